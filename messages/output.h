#pragma once
// What the program says when a file it makes (the protocol, the report, a
// picture, a study's table) cannot be written where it was asked to go.

#include <string>
#include <string_view>

namespace kerunda::messages {

// A write or a close that failed after the file was made, with the system's
// description ("File too large", "No space left on device").
std::string CannotWriteFile(std::string_view full_path, std::string_view description);

// Why a name is refused before anything is written.
inline constexpr const char* kIsTheParameterFile = "It is the parameter file being read";
inline constexpr const char* kExistsUnnamed =
    "It exists and its name was not given (the extension was forced); give that name to replace it";
inline constexpr const char* kNotAFolder = "Not a directory";
std::string FolderDoesNotExist(std::string_view folder);

}  // namespace kerunda::messages
