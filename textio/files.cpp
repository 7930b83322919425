#include "textio/files.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>

#include "messages/messages.h"

namespace kerunda {

namespace {

// The C locale for the system's English error texts, or a null handle where
// the system could not make one; the callers then do without it.
locale_t CLocale() {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c_locale;
}

std::string FileWriteErrorText(FileWriteError::Step step, int error_code, const std::string& path) {
  if (step == FileWriteError::Create)
    return messages::CannotCreateFile(path, SystemErrorText(error_code));
  return messages::kStreamWriteError;
}

// Writes all bytes, taking short writes and interruptions in its stride.
// Returns 0 or the errno of the failure; a write that takes nothing counts as
// a full disk.
int WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Follows symbolic links at the end of the path, so that the new file is
// renamed over the link's target and the link itself stays as it was. A
// dangling link resolves to the path it points to, which is then created.
std::string ResolveFinalLinks(const std::string& path, int& error_code) {
  error_code = 0;
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = 0;
    for (;;) {
      n = ::readlink(current.c_str(), target.data(), target.size());
      if (n < 0) return current;  // the open that follows reports the problem
      if (static_cast<std::size_t>(n) < target.size()) break;
      target.resize(target.size() * 2);
    }
    target.resize(static_cast<std::size_t>(n));
    if (!target.empty() && target[0] == '/') {
      current = target;
    } else {
      const std::size_t slash = current.rfind('/');
      current = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + target;
    }
  }
  error_code = ELOOP;
  return current;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// A short name of fixed length: a long target name must not make the
// temporary one too long for the folder.
int CreateTemporaryBeside(const std::string& folder, std::string& temp_path) {
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".kerunda-";
    for (int k = 0; k < 8; ++k) name.push_back(kLetters[random() % (sizeof(kLetters) - 1)]);
    temp_path = (folder == "/" ? std::string("/") : folder + "/") + name;
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Why a file that is no regular one cannot be read as a parameter file.
std::string NotRegularFileText(mode_t mode) {
  if (S_ISDIR(mode)) return SystemErrorText(EISDIR);
  if (S_ISCHR(mode) || S_ISBLK(mode)) return messages::kIsADevice;
  if (S_ISFIFO(mode)) return messages::kIsAPipe;
  if (S_ISSOCK(mode)) return messages::kIsASocket;
  return messages::kNotARegularFile;
}

// "/proc/self/fd/7", "/proc/1234/fd/7" (this process) or
// "/proc/1234/task/1240/fd/7": the descriptor's number.
std::optional<int> DescriptorInProc(const std::string& path) {
  std::string_view rest = path;
  auto take = [&rest](std::string_view prefix) {
    if (!rest.starts_with(prefix)) return false;
    rest.remove_prefix(prefix.size());
    return true;
  };
  auto take_number = [&rest](long long& number) {
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (ec != std::errc() || end == rest.data()) return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return true;
  };
  long long number = 0;
  if (!take("/proc/")) return std::nullopt;
  if (!take("self/") && !take("thread-self/")) {
    if (!take_number(number) || number != ::getpid() || !take("/")) return std::nullopt;
    if (take("task/") && (!take_number(number) || !take("/"))) return std::nullopt;
  }
  if (!take("fd/") || !take_number(number) || !rest.empty() || number < 0 || number > INT32_MAX)
    return std::nullopt;
  return static_cast<int>(number);
}

// The standard descriptors the program was started without.
bool closed_at_start[3] = {false, false, false};

}  // namespace

std::optional<int> DescriptorOfName(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::string current = std::filesystem::path(FullPath(path)).lexically_normal().string();
  for (int hops = 0; hops < 40; ++hops) {
    // The folder as the system resolves it: /dev/fd is a link to
    // /proc/self/fd, and a link of the user's may lead into either.
    const std::size_t slash = current.rfind('/');
    const std::string folder = slash == 0 ? std::string("/") : current.substr(0, slash);
    const std::string name = current.substr(slash + 1);
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) != nullptr)
      current = (std::string(resolved) == "/" ? std::string() : std::string(resolved)) + "/" + name;
    if (const std::optional<int> fd = DescriptorInProc(current)) return fd;
    // A link at the end (/dev/stdout leads to /proc/self/fd/1) is followed
    // by its text: the descriptor's own link would name the file it leads to.
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n <= 0) return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    const std::string base = current.substr(0, current.rfind('/') + 1);
    current = std::filesystem::path(target[0] == '/' ? target : base + target).lexically_normal().string();
  }
  return std::nullopt;
}

void HoldClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed_at_start[fd] = true;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

bool StandardDescriptorClosed(int fd) { return fd >= 0 && fd <= 2 && closed_at_start[fd]; }

std::string FullPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) return path;
  return full.lexically_normal().string();
}

std::string ForceTxtExtension(const std::string& name) { return ForceExtension(name, ".txt"); }

std::string ForceExtension(const std::string& name, const std::string& extension) {
  // "/" counts with "\" and ":": a dot in a folder name is never an extension.
  const std::size_t last = name.find_last_of(".\\/:");
  if (last != std::string::npos && name[last] == '.') return name.substr(0, last) + extension;
  return name + extension;
}

std::string SystemErrorText(int error_code) {
  // The C locale's English texts, whatever language the desktop speaks: the
  // messages around them are English too.
  std::string text;
  if (const locale_t c_locale = CLocale(); c_locale != static_cast<locale_t>(nullptr)) {
    text = ::strerror_l(error_code, c_locale);
  } else {
    // No handle on the C locale (out of memory at its first use): glibc's
    // own untranslated table says the same.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    const char* description = ::strerrordesc_np(error_code);
    text = description != nullptr ? description : "Unknown error " + std::to_string(error_code);
#else
    text = std::strerror(error_code);
#endif
  }
  auto trim_blanks = [&text] {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' ||
                             text.back() == '\t'))
      text.pop_back();
  };
  trim_blanks();
  if (!text.empty() && text.back() == '.') text.pop_back();
  trim_blanks();
  return text;
}

std::string ReadWholeFile(const std::string& path) {
  auto open_error = [&path](std::string_view description) {
    return KerundaError(messages::CannotOpenFile(FullPath(path), description));
  };
  auto check = [&open_error](const struct stat& st) {
    if (!S_ISREG(st.st_mode)) throw open_error(NotRegularFileText(st.st_mode));
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > kMaxParameterFileBytes)
      throw open_error(SystemErrorText(EFBIG));
  };
  // Looked at before it is opened: opening a device can do something of its
  // own (rewind a tape, wait for a line), and a pipe is no file to wait on.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw open_error(SystemErrorText(errno));
  check(st);
  // Non-blocking, so that a pipe put in the file's place meanwhile cannot
  // hang the open; it is then refused like any other pipe.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw open_error(SystemErrorText(errno));
  try {
    if (::fstat(fd, &st) != 0) throw open_error(SystemErrorText(errno));
    check(st);
  } catch (...) {
    ::close(fd);
    throw;
  }
  // A regular file: the reading itself may wait as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

  // A file that grows while it is read still stops at the limit.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    const std::size_t want = std::min(buffer.size(), kMaxParameterFileBytes + 1 - bytes.size());
    const ssize_t n = ::read(fd, buffer.data(), want);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw KerundaError(messages::kStreamReadError);
    }
    if (n == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
    if (bytes.size() > kMaxParameterFileBytes) {
      ::close(fd);
      throw open_error(SystemErrorText(EFBIG));
    }
  }
  ::close(fd);
  return bytes;
}

FileWriteError::FileWriteError(Step step, int error_code, std::string path)
    : KerundaError(FileWriteErrorText(step, error_code, path)),
      step_(step),
      error_code_(error_code),
      path_(std::move(path)) {}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  TFileReplacement file(path);
  file.Write(bytes);
  file.Commit();
}

TFileReplacement::TFileReplacement(const std::string& path) : full_(FullPath(path)) {
  if (path.empty()) throw FileWriteError(FileWriteError::Create, ENOENT, full_);
  // A descriptor handed over by name is written through itself, in place,
  // whatever it leads to: a file the shell opened to append is appended to.
  if (const std::optional<int> descriptor = DescriptorOfName(path)) {
    fd_ = StandardDescriptorClosed(*descriptor) ? -1 : ::fcntl(*descriptor, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) throw FileWriteError(FileWriteError::Create, EBADF, full_);
    return;
  }

  int link_error = 0;
  target_ = ResolveFinalLinks(path, link_error);
  if (link_error != 0) throw FileWriteError(FileWriteError::Create, link_error, full_);

  // Opening the existing file for writing (without truncating it) asks the
  // system exactly what a direct create would: a file the user may not write
  // fails here with the create error and stays untouched. The name as given:
  // the system follows links that no readlink can (/dev/stdout into a pipe).
  const int existing = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  const bool existed = existing >= 0;
  struct stat st {};
  if (!existed) {
    if (errno != ENOENT) throw FileWriteError(FileWriteError::Create, errno, full_);
  } else {
    if (::fstat(existing, &st) != 0) {
      const int err = errno;
      ::close(existing);
      throw FileWriteError(FileWriteError::Create, err, full_);
    }
    // A device or a pipe cannot be replaced by a file of ours. The open was
    // non-blocking so that a pipe without a reader could not hang it; the
    // writing itself waits as usual.
    if (!S_ISREG(st.st_mode)) {
      const int flags = ::fcntl(existing, F_GETFL);
      if (flags >= 0) ::fcntl(existing, F_SETFL, flags & ~O_NONBLOCK);
      fd_ = existing;
      return;
    }
    ::close(existing);
  }

  // No new file beside the target (a folder the user may not add files to):
  // the file is refused as a whole. Writing it in place instead would empty
  // it first, and a write failing midway would leave neither old nor new.
  {
    // Made and registered with the signals held: a signal in between would
    // leave the new file behind.
    const TSignalsHeld held;
    fd_ = CreateTemporaryBeside(FolderOf(target_), temp_path_);
    if (fd_ >= 0) registered_ = TTemporaryPath(temp_path_);
  }
  if (fd_ < 0) {
    temp_path_.clear();
    throw FileWriteError(FileWriteError::Create, errno, full_);
  }

  // The new file gets the permissions the old one had, or those a plain
  // create would have given; the owner and group are kept where allowed.
  if (existed) {
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
    }
    if (::fchmod(fd_, st.st_mode & 07777) != 0) Fail(FileWriteError::Create, errno);
  } else {
    if (::fchmod(fd_, 0666 & ~CurrentUmask()) != 0) Fail(FileWriteError::Create, errno);
  }
}

TFileReplacement::~TFileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!done_ && !temp_path_.empty()) ::unlink(temp_path_.c_str());
}

void TFileReplacement::Fail(int step, int error_code) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  registered_.Release();
  done_ = true;
  throw FileWriteError(static_cast<FileWriteError::Step>(step), error_code, full_);
}

void TFileReplacement::Write(std::string_view bytes) {
  if (const int err = WriteAll(fd_, bytes); err != 0) Fail(FileWriteError::Write, err);
}

void TFileReplacement::Finish() {
  if (finished_) return;
  finished_ = true;
  if (temp_path_.empty()) {
    const int fd = fd_;
    fd_ = -1;
    done_ = true;
    if (::close(fd) != 0) Fail(FileWriteError::Close, errno);
    return;
  }
  if (::fsync(fd_) != 0) Fail(FileWriteError::Write, errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(FileWriteError::Close, errno);
}

void TFileReplacement::RenameIntoPlace() {
  if (done_) return;
  if (::rename(temp_path_.c_str(), target_.c_str()) != 0) Fail(FileWriteError::Close, errno);
  registered_.Release();
  done_ = true;

  // Make the rename itself durable; a folder that cannot be synced is no
  // reason to report a file that is already in place.
  const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

void TFileReplacement::Commit() {
  Finish();
  RenameIntoPlace();
}

std::optional<TFileId> FileIdOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return TFileId{st.st_dev, st.st_ino};
}

std::optional<TFileId> FileIdOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return TFileId{st.st_dev, st.st_ino};
}

}  // namespace kerunda
