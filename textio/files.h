#pragma once
// Reading and writing the program's files: parameter files (Open, Save) and
// the protocol (Export).

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "messages/errors.h"
#include "textio/cleanup.h"

namespace kerunda {

// Save and Export force ".txt": the last ".", "\", "/" or ":" of the name
// decides; a "." there is replaced with everything after it, otherwise
// ".txt" is appended.
std::string ForceTxtExtension(const std::string& name);
// The same rule for another extension (".csv", with its dot).
std::string ForceExtension(const std::string& name, const std::string& extension);

// The full path that the messages quote: absolute, with "." and ".."
// resolved by name.
std::string FullPath(const std::string& path);

// The system's description of an error code, without its final full stop.
std::string SystemErrorText(int error_code);

// The most a parameter file may hold: a table of 14 rows takes some 200
// bytes, so anything near this is no parameter file, and the window must not
// sit reading it into memory.
inline constexpr std::size_t kMaxParameterFileBytes = std::size_t{64} << 20;  // 64 MiB

// Reads a whole regular file of at most kMaxParameterFileBytes. Anything else
// fails at once, before a byte is read and without waiting on a pipe that has
// no writer: a folder ("Is a directory"), a device ("Is a device"), a pipe
// ("Is a pipe"), a socket ("Is a socket") or a larger file ("File too large").
// Throws TKerundaError "Cannot open file "<full path>". <description>", or
// "Stream read error" when reading fails midway.
std::string ReadWholeFile(const std::string& path);

// Which step of writing a file failed, with the system's error code.
class TFileWriteError : public TKerundaError {
 public:
  enum Step { Create, Write, Close };
  TFileWriteError(Step step, int error_code, std::string path);
  Step step() const { return step_; }
  int error_code() const { return error_code_; }
  const std::string& path() const { return path_; }

 private:
  Step step_;
  int error_code_;
  std::string path_;
};

// Replaces the file's content with the bytes only once they are written
// whole: they go into a new file beside the target, which is then renamed
// over it. An existing regular file therefore either holds all the new bytes
// or keeps all its old ones, whatever fails (a full disk, a file size limit,
// a folder the user may not add files to: then the create error, and nothing
// is written at all). A target that is no regular file (a device, a pipe)
// has no content to lose and is written in place; a failure there may leave
// part of the bytes written. A symbolic link keeps pointing where it did.
// Throws TFileWriteError.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// The same in pieces, for a file too big to hold whole (a study's table):
// the constructor opens the new file (or the device in place), Write adds
// bytes, Commit renames it over the target. Until Commit the target keeps
// its old content; an object that ends uncommitted removes its new file. A
// caught signal removes it too (textio/cleanup.h). Every step throws
// TFileWriteError.
class TFileReplacement {
 public:
  explicit TFileReplacement(const std::string& path);
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  void Write(std::string_view bytes);
  void Commit();
  // For a set of files that go into place together: everything but the
  // rename, which RenameIntoPlace then does.
  void Finish();
  void RenameIntoPlace();

 private:
  void Fail(int step, int error_code);

  std::string full_;       // the target's full path, as the messages quote it
  std::string target_;     // the target with final links followed
  std::string temp_path_;  // empty when written in place
  TTemporaryPath registered_;
  int fd_ = -1;
  bool finished_ = false;
  bool done_ = false;
};

// The descriptor a name stands for: /dev/stdin, /dev/stdout, /dev/stderr,
// /dev/fd/N and /proc/self/fd/N (or /proc/<this process>/fd/N), also when
// reached through links or a folder that leads there. Such a name is the
// descriptor the caller handed over (a shell redirection): writing it must
// go through that descriptor, at its offset and appending where it was
// opened to append, never by a new file renamed over whatever it leads to.
std::optional<int> DescriptorOfName(const std::string& path);

// Descriptors 0 to 2 that the program was started without are held by
// /dev/null, so that no file opened later becomes standard output by
// chance; each one is remembered, and what is meant for it fails with "Bad
// file descriptor" instead of vanishing. Called once, first thing.
void HoldClosedStandardDescriptors();
// Whether descriptor `fd` (0 to 2) was closed when the program started.
bool StandardDescriptorClosed(int fd);

// The device and inode of an existing file (links followed), to tell that
// two names are one file.
struct TFileId {
  dev_t device;
  ino_t inode;
  bool operator==(const TFileId&) const = default;
};
std::optional<TFileId> FileIdOf(const std::string& path);
std::optional<TFileId> FileIdOf(int fd);

}  // namespace kerunda
