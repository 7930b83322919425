#pragma once
// Temporary files and folders that a caught signal removes before the
// process ends. A write in progress registers the path of its temporary file
// here while it exists; a SIGTERM, SIGINT or SIGHUP in that time unlinks it
// (unlink and rmdir are async-signal-safe) and ends the process with the
// same signal, so the caller sees the usual status. Without the handlers a
// registered path is only bookkeeping.

#include <string>

namespace kerunda {

// Installs the handlers of SIGTERM, SIGINT and SIGHUP (unless the signal is
// ignored, as nohup leaves SIGHUP), and ignores SIGXFSZ: a file beyond the
// size limit then fails with "File too large" instead of killing the
// process mid-write. For programs that only write files, such as the batch
// tool; the window keeps Qt's own signal handling.
void RemoveTemporariesOnSignals();

// A registration that lasts as long as the object: the path is removed by a
// caught signal until the object is released or destroyed. A folder is
// removed with rmdir, after every file registered: register its files while
// it is registered. Up to a fixed number of paths at once; beyond that a
// path is simply not covered.
class TTemporaryPath {
 public:
  TTemporaryPath() = default;
  TTemporaryPath(const std::string& path, bool folder = false);
  ~TTemporaryPath();
  TTemporaryPath(const TTemporaryPath&) = delete;
  TTemporaryPath& operator=(const TTemporaryPath&) = delete;
  TTemporaryPath(TTemporaryPath&& other) noexcept;
  TTemporaryPath& operator=(TTemporaryPath&& other) noexcept;

  // The path no longer needs removing (it was renamed into place or removed).
  void Release();

 private:
  int slot_ = -1;
};

// Holds back SIGTERM, SIGINT and SIGHUP while it exists, so that a group of
// renames (a set of pictures) is done as a whole before a signal ends the
// process; a signal that came meanwhile is taken when the object ends.
class TSignalsHeld {
 public:
  TSignalsHeld();
  ~TSignalsHeld();
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;
};

}  // namespace kerunda
