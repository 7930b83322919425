#pragma once
// Text files of the program: Windows-1250 bytes, CR LF after every line.
// Parameter files (Open, Save) and the protocol (Export) share this code.

#include <string>
#include <string_view>
#include <vector>

#include "errors.h"

namespace kerunda {

// Windows-1250 bytes to UTF-8 and back, byte for byte: every byte value
// comes back as itself, the five undefined positions (0x81, 0x83, 0x88,
// 0x90, 0x98) as the C1 control characters of the same number. A character
// outside the code page is written as "?".
std::string Cp1250ToUtf8(std::string_view bytes);
std::string Utf8ToCp1250(std::string_view text);

// Open's line splitting: a NUL ends the text; CR LF, CR and LF each end a
// line; a last line without a break is a line; nothing is trimmed and no
// byte-order mark is recognised. Lines in UTF-8.
std::vector<std::string> SplitTextLines(std::string_view bytes);
// Every line followed by CR LF, in Windows-1250.
std::string JoinTextLines(const std::vector<std::string>& lines);

// Save and Export force ".txt": the last ".", "\", "/" or ":" of the name
// decides; a "." there is replaced with everything after it, otherwise
// ".txt" is appended.
std::string ForceTxtExtension(const std::string& name);

// The system's description of an error code, without its final full stop.
std::string SystemErrorText(int error_code);

// Reads a whole file. Throws KerundaError
// "Cannot open file "<full path>". <description>".
std::string ReadWholeFile(const std::string& path);

// Which step of writing a file failed, with the system's error code.
class FileWriteError : public KerundaError {
 public:
  enum Step { Create, Write, Close };
  FileWriteError(Step step, int error_code, std::string path);
  Step step() const { return step_; }
  int error_code() const { return error_code_; }
  const std::string& path() const { return path_; }

 private:
  Step step_;
  int error_code_;
  std::string path_;
};

// Replaces the file's content with the bytes only once they are written
// whole: written beside the target and renamed over it, so a failure leaves
// an existing file as it was. A target that is no regular file (a device, a
// pipe) is written in place; a symbolic link keeps pointing where it did.
// Throws FileWriteError.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// Save's texts: "Cannot create file "%s". %s" or "Stream write error".
std::string SaveErrorText(const FileWriteError& error);
// Export's texts by the I/O code: "File not found", "Invalid filename",
// "Too many open files", "File access denied", "Disk full", "I/O error %d".
std::string ProtocolErrorText(const FileWriteError& error);
// Its two steps: the I/O code of a system error code, and the text of an I/O
// code (100 "Read beyond end of file" and 106 "Invalid numeric input"
// included).
int ProtocolIoCode(int error_code);
std::string IoErrorText(int io_code);

}  // namespace kerunda
