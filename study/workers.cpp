#include "study/workers.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <system_error>

namespace kerunda {

unsigned TIndexWorkers::ThreadsFor(std::size_t count, unsigned threads) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(count, 1)));
}

TIndexWorkers::TIndexWorkers(std::size_t count, unsigned threads, TBody body, std::size_t run)
    : count_(count), body_(std::move(body)) {
  const unsigned n = count == 0 ? 0 : ThreadsFor(count, threads);
  // Some 16 runs a thread at least, so that the last ones even out.
  if (n > 0) run_ = std::clamp<std::size_t>(count / (std::size_t{n} * 16), 1, std::max<std::size_t>(run, 1));
  running_.store(n, std::memory_order_relaxed);
  threads_.reserve(n);
  // Address space held back while the threads start: under a limit of it
  // (as clusters set), the threads that cannot start leave this much to the
  // variants' own tables instead of none.
  constexpr std::size_t kHeadroom = std::size_t{64} << 20;
  void* const headroom = ::mmap(nullptr, kHeadroom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  for (unsigned t = 0; t < n; ++t) {
    try {
      threads_.emplace_back([this, t, token = stop_.get_token()] { Work(token, t); });
    } catch (const std::system_error&) {
      // A limit of the machine (address space, processes) allows no more
      // threads: the indices are shared among the ones that did start, and
      // they share the memory allocator's one arena, rather than reserve
      // address space for one each that the limit no longer has.
      ::mallopt(M_ARENA_MAX, 1);
      running_.fetch_sub(n - t, std::memory_order_release);
      break;
    }
  }
  if (headroom != MAP_FAILED) ::munmap(headroom, kHeadroom);
  if (threads_.empty() && n > 0)
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                            "no thread could be started");
}

TIndexWorkers::~TIndexWorkers() {
  RequestStop();
  Wait();
}

void TIndexWorkers::Work(std::stop_token stop, unsigned worker) {
  const std::size_t threads = std::max<std::size_t>(running_.load(std::memory_order_relaxed), 1);
  std::size_t first = next_.load(std::memory_order_relaxed);
  while (!stop.stop_requested()) {
    // Runs shrink as the indices run out, from `run` down to a few
    // thousand, so that long runs early keep a thread on its neighbours and
    // short ones at the end let every thread finish together.
    if (first >= count_) break;
    const std::size_t run = std::clamp((count_ - first) / (2 * threads), std::min(run_, kShortestRun), run_);
    if (!next_.compare_exchange_weak(first, first + run, std::memory_order_relaxed)) continue;
    const std::size_t end = std::min(count_, first + run);
    // A Cancel is seen between any two indices of a run; a long run is
    // counted done a few thousand indices at a time, for the progress.
    for (std::size_t index = first; index < end && !stop.stop_requested();) {
      const std::size_t part_first = index;
      const std::size_t part_end = std::min(end, index + kShortestRun);
      for (; index < part_end && !stop.stop_requested(); ++index) body_(index, worker);
      done_.fetch_add(index - part_first, std::memory_order_relaxed);
    }
    first = next_.load(std::memory_order_relaxed);
  }
  running_.fetch_sub(1, std::memory_order_release);
}

void TIndexWorkers::Wait() {
  for (std::jthread& thread : threads_)
    if (thread.joinable()) thread.join();
}

}  // namespace kerunda
