#pragma once
// The lines of the program's text files: CR LF after every line, the last
// one included.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/tablelines.h"

namespace kerunda {

// Open's line splitting (TTableLines::FromFileBytes): a NUL ends the text;
// CR LF, CR and LF each end a line; a last line without a break is a line;
// nothing is trimmed and no byte-order mark is recognised. Lines in UTF-8.
TTableLines SplitTextLines(std::string bytes);
// Every line followed by CR LF, in Windows-1250.
std::string JoinTextLines(const TTableLines& lines);
// The same bytes handed to `write` in pieces of some 64 KiB, for a table of
// millions of lines. False when `write` refused a piece.
bool WriteTextLines(const TTableLines& lines, const std::function<bool(std::string_view)>& write);

}  // namespace kerunda
