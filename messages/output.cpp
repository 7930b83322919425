#include "messages/output.h"

namespace kerunda::text {

std::string CannotWriteFile(std::string_view full_path, std::string_view description) {
  return "Cannot write file \"" + std::string(full_path) + "\". " + std::string(description);
}

}  // namespace kerunda::text
