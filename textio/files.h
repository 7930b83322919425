#pragma once
// Reading and writing the program's files: parameter files (Open, Save) and
// the protocol (Export).

#include <string>
#include <string_view>

#include "messages/errors.h"

namespace kerunda {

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

}  // namespace kerunda
