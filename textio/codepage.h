#pragma once
// The code page of the program's text files: Windows-1250, one byte per
// character. Texts are UTF-8 in memory.

#include <string>
#include <string_view>

namespace kerunda {

// Windows-1250 bytes to UTF-8 and back, byte for byte: every byte value
// comes back as itself, the five undefined positions (0x81, 0x83, 0x88,
// 0x90, 0x98) as the C1 control characters of the same number. A character
// outside the code page is written as "?".
std::string Cp1250ToUtf8(std::string_view bytes);
std::string Utf8ToCp1250(std::string_view text);

// The same, appending to `out`.
void AppendCp1250AsUtf8(std::string& out, std::string_view bytes);
void AppendUtf8AsCp1250(std::string& out, std::string_view text);

}  // namespace kerunda
