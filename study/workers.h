#pragma once
// The threads a study runs its variants on: a team of std::jthreads started
// for one job, each taking the next run of neighbouring indices from one
// shared counter. Neighbouring variants share most of their stage sizings,
// so a thread that takes them together reuses what it sized, and the runs
// are long while many indices are left; variants of one car cost very
// different times (a pair found at once, or many passes of the balance
// loop), so they shorten towards the end, to keep every core busy to it. Each index writes only its own slot of the results, or its
// thread's own part.

#include <atomic>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

namespace kerunda {

class TIndexWorkers {
 public:
  // Called once for every index of [0, count), from any of the threads,
  // with the number of the thread (0 to Threads() - 1); it must not throw.
  using TBody = std::function<void(std::size_t index, unsigned worker)>;

  // Starts the threads at once: `threads` of them, one per core for 0, never
  // more than there are indices. A thread takes up to `run` neighbouring
  // indices at a time (up to a sixteenth of a thread's share), fewer where
  // that would leave a thread idle at the end: half a thread's share of
  // what is left, down to kShortestRun.
  // Where the system starts fewer threads, the indices go to those;
  // Threads() tells how many. Throws std::system_error when not one starts.
  TIndexWorkers(std::size_t count, unsigned threads, TBody body, std::size_t run = 1);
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
  void Work(std::stop_token stop, unsigned worker);

  // The shortest run a thread takes while there are enough indices left.
  static constexpr std::size_t kShortestRun = 4096;

  const std::size_t count_;
  std::size_t run_ = 1;
  const TBody body_;
  std::stop_source stop_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<unsigned> running_{0};
  // Last: destroyed, and so joined, before anything the threads use.
  std::vector<std::jthread> threads_;
};

}  // namespace kerunda
