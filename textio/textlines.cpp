#include "textio/textlines.h"

#include "textio/codepage.h"

namespace kerunda {

TTableLines SplitTextLines(std::string bytes) { return TTableLines::FromFileBytes(std::move(bytes)); }

std::string JoinTextLines(const TTableLines& lines) {
  std::size_t total = 0;
  for (const std::string_view line : lines) total += line.size() + 2;
  std::string out;
  out.reserve(total);
  for (const std::string_view line : lines) {
    AppendUtf8AsCp1250(out, line);
    out += "\r\n";
  }
  return out;
}


bool WriteTextLines(const TTableLines& lines, const std::function<bool(std::string_view)>& write) {
  constexpr std::size_t kPiece = 64 * 1024;
  std::string out;
  out.reserve(kPiece + 256);
  for (const std::string_view line : lines) {
    AppendUtf8AsCp1250(out, line);
    out += "\r\n";
    if (out.size() < kPiece) continue;
    if (!write(out)) return false;
    out.clear();
  }
  return out.empty() || write(out);
}

}  // namespace kerunda
