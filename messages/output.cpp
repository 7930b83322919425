/*
 * Builds the output error texts by plain concatenation, so the path or folder stands between the
 * quotes exactly as passed.
 */
#include "messages/output.h"

namespace kerunda::messages {

std::string CannotWriteFile(std::string_view full_path, std::string_view description) {
  return "Cannot write file \"" + std::string(full_path) + "\". " + std::string(description);
}

std::string FolderDoesNotExist(std::string_view folder) {
  return "The folder \"" + std::string(folder) + "\" does not exist";
}

}  // namespace kerunda::messages
