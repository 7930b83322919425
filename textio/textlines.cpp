#include "textio/textlines.h"

#include "textio/codepage.h"

namespace kerunda {

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  const std::size_t n = bytes.size();
  // Counted first: a file of millions of short lines must not pass through
  // a vector that doubles, holding two copies while it moves.
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == n || bytes[i + 1] != '\n'))) ++count;
  if (n > 0 && bytes[n - 1] != '\r' && bytes[n - 1] != '\n') ++count;
  std::vector<std::string> lines;
  lines.reserve(count);
  std::size_t start = 0;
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

}  // namespace kerunda
