#pragma once
// What Save and Export tell the engineer when a file cannot be written.

#include <string>

#include "textio/files.h"

namespace kerunda {

// Save's texts: "Cannot create file "%s". %s" or "Stream write error".
std::string SaveErrorText(const TFileWriteError& error);
// Export's texts by the I/O code: "File not found", "Invalid filename",
// "Too many open files", "File access denied", "Disk full", "I/O error %d".
std::string ProtocolErrorText(const TFileWriteError& error);
// Its two steps: the I/O code of a system error code, and the text of an I/O
// code (100 "Read beyond end of file" and 106 "Invalid numeric input"
// included).
int ProtocolIoCode(int error_code);
std::string IoErrorText(int io_code);
// Whether an I/O code has a text of its own, not just "I/O error %d".
bool IoCodeHasText(int io_code);

}  // namespace kerunda
