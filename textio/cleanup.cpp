#include "textio/cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace kerunda {

namespace {

// Free, claimed (being filled in), a file, a folder. Lock-free atomics are
// safe to read in a signal handler.
enum : int { kFree, kClaimed, kFile, kFolder };

struct TSlot {
  std::atomic<int> state{kFree};
  char path[4096];
};

constexpr int kSlots = 16;
TSlot slots[kSlots];

constexpr int kCaught[] = {SIGTERM, SIGINT, SIGHUP};

// While a group of renames is under way a signal only notes itself; the
// group's end takes it. A flag rather than a signal mask, so that the
// threads Qt starts cannot take the signal meanwhile either.
std::atomic<int> holding{0};
std::atomic<int> pending_signal{0};

void RemoveAndDie(int signal_number) {
  for (TSlot& slot : slots)
    if (slot.state.load() == kFile) ::unlink(slot.path);
  for (TSlot& slot : slots)
    if (slot.state.load() == kFolder) ::rmdir(slot.path);
  // Ended by the signal itself, so that a shell or a scheduler sees why.
  ::signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal_number);
  ::_exit(128 + signal_number);
}

void OnSignal(int signal_number) {
  if (holding.load() != 0) {
    pending_signal.store(signal_number);
    return;
  }
  RemoveAndDie(signal_number);
}

void Free(int slot) {
  if (slot >= 0) slots[slot].state.store(kFree);
}

}  // namespace

void RemoveTemporariesOnSignals() {
  ::signal(SIGXFSZ, SIG_IGN);
  for (int signal_number : kCaught) {
    struct sigaction old {};
    if (::sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int other : kCaught) sigaddset(&action.sa_mask, other);
    ::sigaction(signal_number, &action, nullptr);
  }
}

TTemporaryPath::TTemporaryPath(const std::string& path, bool folder) {
  if (path.size() >= sizeof(TSlot::path)) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kClaimed)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].state.store(folder ? kFolder : kFile);
    slot_ = i;
    return;
  }
}

TTemporaryPath::~TTemporaryPath() { Free(slot_); }

TTemporaryPath::TTemporaryPath(TTemporaryPath&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }

TTemporaryPath& TTemporaryPath::operator=(TTemporaryPath&& other) noexcept {
  if (this != &other) {
    Free(slot_);
    slot_ = other.slot_;
    other.slot_ = -1;
  }
  return *this;
}

void TTemporaryPath::Release() {
  Free(slot_);
  slot_ = -1;
}

TSignalsHeld::TSignalsHeld() { holding.fetch_add(1); }

TSignalsHeld::~TSignalsHeld() {
  if (holding.fetch_sub(1) == 1)
    if (const int signal_number = pending_signal.exchange(0); signal_number != 0) RemoveAndDie(signal_number);
}

}  // namespace kerunda
