#include "textfile.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace kerunda {

namespace {

// Windows-1250, bytes 0x80 to 0xFF. Our own table rather than iconv: the
// code page leaves five bytes undefined and iconv refuses them, while a
// parameter file has to open and save back byte for byte whatever it holds.
// The undefined bytes stand for the C1 control character of the same number.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// The UTF-8 form of each byte, built once.
struct DecodeTable {
  std::array<std::array<char, 3>, 128> utf8{};
  std::array<unsigned char, 128> length{};
  DecodeTable() {
    for (std::size_t i = 0; i < 128; ++i) {
      const unsigned cp = kHighHalf[i];
      if (cp < 0x800) {
        utf8[i] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0};
        length[i] = 2;
      } else {
        utf8[i] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (cp & 0x3F))};
        length[i] = 3;
      }
    }
  }
};

const DecodeTable& Decoder() {
  static const DecodeTable table;
  return table;
}

// Code point to byte: the code page's characters all lie below U+0300 or in
// the punctuation block U+2000..U+21FF; everything else is no character of it.
struct EncodeTable {
  std::array<unsigned char, 0x300> low{};
  std::array<unsigned char, 0x200> punctuation{};
  EncodeTable() {
    for (unsigned b = 0; b < 0x80; ++b) low[b] = static_cast<unsigned char>(b);
    for (unsigned i = 0; i < 128; ++i) {
      const unsigned cp = kHighHalf[i];
      const auto byte = static_cast<unsigned char>(0x80 + i);
      if (cp < low.size()) low[cp] = byte;
      else punctuation[cp - 0x2000] = byte;
    }
  }
  // 0 where the code point has no byte (NUL itself maps to 0 too, handled by the caller).
  unsigned char Byte(char32_t cp) const {
    if (cp < low.size()) return low[cp];
    if (cp >= 0x2000 && cp < 0x2200) return punctuation[cp - 0x2000];
    return 0;
  }
};

const EncodeTable& Encoder() {
  static const EncodeTable table;
  return table;
}

void AppendCp1250AsUtf8(std::string& out, std::string_view bytes) {
  const DecodeTable& table = Decoder();
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      const std::size_t i = b - 0x80u;
      out.append(table.utf8[i].data(), table.length[i]);
    }
  }
}

// Decodes one UTF-8 sequence at text[i]; a malformed one is taken as a single
// invalid unit (returned as U+FFFD, which the code page has no byte for).
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t need = 0;
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + need >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values beyond U+10FFFF are no characters.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[need] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += need + 1;
  return cp;
}

void AppendUtf8AsCp1250(std::string& out, std::string_view text) {
  const EncodeTable& table = Encoder();
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    const unsigned char byte = table.Byte(NextCodePoint(text, i));
    out.push_back(byte != 0 ? static_cast<char>(byte) : '?');
  }
}

locale_t CLocale() {
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c_locale;
}

// The full path that the messages quote: absolute, with "." and ".." resolved
// by name.
std::string FullPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) return path;
  return full.lexically_normal().string();
}

std::string FileWriteErrorText(FileWriteError::Step step, int error_code, const std::string& path) {
  if (step == FileWriteError::Create)
    return "Cannot create file \"" + path + "\". " + SystemErrorText(error_code);
  return "Stream write error";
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

void WriteInPlace(int fd, std::string_view bytes, const std::string& full) {
  // The open was non-blocking so that a pipe without a reader could not hang
  // it; the writing itself waits as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (const int err = WriteAll(fd, bytes); err != 0) {
    ::close(fd);
    throw FileWriteError(FileWriteError::Write, err, full);
  }
  if (::close(fd) != 0) throw FileWriteError(FileWriteError::Close, errno, full);
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendCp1250AsUtf8(out, bytes);
  return out;
}

std::string Utf8ToCp1250(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8AsCp1250(out, text);
  return out;
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  std::vector<std::string> lines;
  std::size_t start = 0;
  const std::size_t n = bytes.size();
  while (start < n) {
    std::size_t end = start;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    lines.push_back(Cp1250ToUtf8(bytes.substr(start, end - start)));
    if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::size_t total = 0;
  for (const std::string& line : lines) total += line.size() + 2;
  std::string out;
  out.reserve(total);
  for (const std::string& line : lines) {
    AppendUtf8AsCp1250(out, line);
    out += "\r\n";
  }
  return out;
}

std::string ForceTxtExtension(const std::string& name) {
  // "/" counts with "\" and ":": a dot in a folder name is never an extension.
  const std::size_t last = name.find_last_of(".\\/:");
  if (last != std::string::npos && name[last] == '.') return name.substr(0, last) + ".txt";
  return name + ".txt";
}

std::string SystemErrorText(int error_code) {
  // The C locale's English texts, whatever language the desktop speaks: the
  // messages around them are English too.
  std::string text = ::strerror_l(error_code, CLocale());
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
  auto open_error = [&path](int err) {
    return KerundaError("Cannot open file \"" + FullPath(path) + "\". " + SystemErrorText(err));
  };
  // Non-blocking, so that a pipe without a writer opens (and reads empty)
  // instead of hanging the window.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw open_error(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    throw open_error(err);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw open_error(EISDIR);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

  std::string bytes;
  if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw KerundaError("Stream read error");
    }
    if (n == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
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
  const std::string full = FullPath(path);
  if (path.empty()) throw FileWriteError(FileWriteError::Create, ENOENT, full);
  int link_error = 0;
  const std::string target = ResolveFinalLinks(path, link_error);
  if (link_error != 0) throw FileWriteError(FileWriteError::Create, link_error, full);

  // Opening the existing file for writing (without truncating it) asks the
  // system exactly what a direct create would: a file the user may not write
  // fails here with the create error and stays untouched.
  const int existing = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  const bool existed = existing >= 0;
  struct stat st {};
  if (!existed) {
    if (errno != ENOENT) throw FileWriteError(FileWriteError::Create, errno, full);
  } else {
    if (::fstat(existing, &st) != 0) {
      const int err = errno;
      ::close(existing);
      throw FileWriteError(FileWriteError::Create, err, full);
    }
    // A device or a pipe cannot be replaced by a file of ours.
    if (!S_ISREG(st.st_mode)) return WriteInPlace(existing, bytes, full);
    ::close(existing);
  }

  std::string temp_path;
  const int fd = CreateTemporaryBeside(FolderOf(target), temp_path);
  if (fd < 0) {
    const int err = errno;
    // A writable file in a folder the user may not add files to: the only
    // way left is the direct write, as the file's own permissions allow it.
    if (existed && (err == EACCES || err == EPERM)) {
      const int direct = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
      if (direct < 0) throw FileWriteError(FileWriteError::Create, errno, full);
      return WriteInPlace(direct, bytes, full);
    }
    throw FileWriteError(FileWriteError::Create, err, full);
  }

  auto fail = [&](FileWriteError::Step step, int err, bool close_fd) {
    if (close_fd) ::close(fd);
    ::unlink(temp_path.c_str());
    throw FileWriteError(step, err, full);
  };

  // The new file gets the permissions the old one had, or those a plain
  // create would have given; the owner and group are kept where allowed.
  if (existed) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    }
    if (::fchmod(fd, st.st_mode & 07777) != 0) fail(FileWriteError::Create, errno, true);
  } else {
    if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0) fail(FileWriteError::Create, errno, true);
  }

  if (const int err = WriteAll(fd, bytes); err != 0) fail(FileWriteError::Write, err, true);
  if (::fsync(fd) != 0) fail(FileWriteError::Write, errno, true);
  if (::close(fd) != 0) fail(FileWriteError::Close, errno, false);
  if (::rename(temp_path.c_str(), target.c_str()) != 0) fail(FileWriteError::Close, errno, false);

  // Make the rename itself durable; a folder that cannot be synced is no
  // reason to report a file that is already in place.
  const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

std::string SaveErrorText(const FileWriteError& error) {
  return FileWriteErrorText(error.step(), error.error_code(), error.path());
}

int ProtocolIoCode(int error_code) {
  // Linux error codes onto the codes the protocol's texts are known by: the
  // numbers of the Windows file system where the text file layer passes them
  // through, and the layer's own 101 for a full disk. A code that needs no
  // text of its own keeps its Linux number, unless that number would pass for
  // one that has (EIO is 5, like "access denied").
  switch (error_code) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;             // a folder of the path does not exist
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS:
    case EISDIR: return 5;              // Windows refuses to create over a folder this way
    case ENOSPC: case EDQUOT: return 101;
    case EBADF: return 6;               // invalid handle
    case ENOMEM: return 8;              // not enough memory
    case EBUSY: case ETXTBSY: return 32;  // in use by another program (sharing violation)
    case EAGAIN: return 33;             // locked region (lock violation)
    case EEXIST: return 80;             // file exists
    case EINVAL: return 87;             // invalid parameter
    case EPIPE: return 109;             // broken pipe
    case ENAMETOOLONG: return 206;      // file name too long
    case EFBIG: return 223;             // file too large
    case ENXIO: return 233;             // no process on the other end of the pipe
    case ELOOP: return 1921;            // symbolic link cannot be resolved
    case EIO: return 29;                // write fault
    case ESRCH: case EINTR: case ENETDOWN: case ENETUNREACH: case EISCONN:
      return 31;                        // device not functioning
    default: return error_code;
  }
}

std::string IoErrorText(int io_code) {
  switch (io_code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(io_code);
  }
}

std::string ProtocolErrorText(const FileWriteError& error) {
  // A file being created cannot itself be missing: what is missing is a
  // folder of its path.
  if (error.step() == FileWriteError::Create && error.error_code() == ENOENT) return IoErrorText(3);
  return IoErrorText(ProtocolIoCode(error.error_code()));
}

}  // namespace kerunda
