#pragma once
// The threads a study runs its variants on: a team of std::jthreads started
// for one job, each taking the next index from one shared counter. Variants
// of one car cost very different times (a pair found at once, or many passes
// of the balance loop), so handing out one index at a time keeps every core
// busy to the end, and each index writes only its own slot of the results.

#include <atomic>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

namespace kerunda {

class TIndexWorkers {
 public:
  // Called once for every index of [0, count), from any of the threads; it
  // must not throw.
  using TBody = std::function<void(std::size_t index)>;

  // Starts the threads at once: `threads` of them, one per core for 0, never
  // more than there are indices. Where the system starts fewer, the indices
  // go to those; Threads() tells how many. Throws std::system_error when
  // not one starts.
  TIndexWorkers(std::size_t count, unsigned threads, TBody body);
  // Stops handing out indices and waits for the ones begun.
  ~TIndexWorkers();
  TIndexWorkers(const TIndexWorkers&) = delete;
  TIndexWorkers& operator=(const TIndexWorkers&) = delete;

  // No index is handed out from now on; an index begun is finished.
  void RequestStop() { stop_.request_stop(); }
  bool StopRequested() const { return stop_.stop_requested(); }
  // Indices finished so far.
  std::size_t Done() const { return done_.load(std::memory_order_relaxed); }
  // Every thread has returned. Once true, everything the bodies wrote is
  // visible to the caller.
  bool Finished() const { return running_.load(std::memory_order_acquire) == 0; }
  // Waits until Finished.
  void Wait();
  unsigned Threads() const { return static_cast<unsigned>(threads_.size()); }

  // The threads a job of `count` indices gets for a request of `threads`.
  static unsigned ThreadsFor(std::size_t count, unsigned threads);

 private:
  void Work(std::stop_token stop);

  const std::size_t count_;
  const TBody body_;
  std::stop_source stop_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<unsigned> running_{0};
  // Last: destroyed, and so joined, before anything the threads use.
  std::vector<std::jthread> threads_;
};

}  // namespace kerunda
