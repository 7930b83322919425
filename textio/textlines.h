#pragma once
// The lines of the program's text files: CR LF after every line, the last
// one included.

#include <string>
#include <string_view>
#include <vector>

namespace kerunda {

// Open's line splitting: a NUL ends the text; CR LF, CR and LF each end a
// line; a last line without a break is a line; nothing is trimmed and no
// byte-order mark is recognised. Lines in UTF-8.
std::vector<std::string> SplitTextLines(std::string_view bytes);
// Every line followed by CR LF, in Windows-1250.
std::string JoinTextLines(const std::vector<std::string>& lines);

}  // namespace kerunda
