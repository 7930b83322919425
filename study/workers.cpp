#include "study/workers.h"

#include <algorithm>
#include <system_error>

namespace kerunda {

unsigned TIndexWorkers::ThreadsFor(std::size_t count, unsigned threads) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(count, 1)));
}

TIndexWorkers::TIndexWorkers(std::size_t count, unsigned threads, TBody body)
    : count_(count), body_(std::move(body)) {
  const unsigned n = count == 0 ? 0 : ThreadsFor(count, threads);
  running_.store(n, std::memory_order_relaxed);
  threads_.reserve(n);
  for (unsigned t = 0; t < n; ++t) {
    try {
      threads_.emplace_back([this, token = stop_.get_token()] { Work(token); });
    } catch (const std::system_error&) {
      // A limit of the machine (address space, processes) allows no more
      // threads: the indices are shared among the ones that did start.
      running_.fetch_sub(n - t, std::memory_order_release);
      break;
    }
  }
  if (threads_.empty() && n > 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                                         "no thread could be started");
}

TIndexWorkers::~TIndexWorkers() {
  RequestStop();
  Wait();
}

void TIndexWorkers::Work(std::stop_token stop) {
  while (!stop.stop_requested()) {
    const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
    if (index >= count_) break;
    body_(index);
    done_.fetch_add(1, std::memory_order_relaxed);
  }
  running_.fetch_sub(1, std::memory_order_release);
}

void TIndexWorkers::Wait() {
  for (std::jthread& thread : threads_)
    if (thread.joinable()) thread.join();
}

}  // namespace kerunda
