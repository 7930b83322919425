/*
 * Carries text between the program's Windows-1250 files and TTableLines, whole in one string or
 * out through a callback in pieces.
 */
#include "textio/textlines.h"

#include "textio/codepage.h"

namespace kerunda {

TTableLines SplitTextLines(std::string bytes) { return TTableLines::FromFileBytes(std::move(bytes)); }

std::string JoinTextLines(const TTableLines& lines) {
  // Windows-1250 takes no more bytes than the UTF-8 it comes from.
  std::string out;
  out.reserve(lines.SavedBytesBound());
  for (const std::string_view line : lines) {
    AppendUtf8AsCp1250(out, line);
    out.append("\r\n", 2);
  }
  return out;
}


bool WriteTextLines(const TTableLines& lines, const std::function<bool(std::string_view)>& write) {
  constexpr std::size_t kPiece = 64 * 1024;
  std::string out;
  // A piece goes out only after the line that brings it to kPiece, so it may run over by that
  // line; the 256 spare bytes hold an ordinary one without reallocating.
  out.reserve(kPiece + 256);
  for (const std::string_view line : lines) {
    AppendUtf8AsCp1250(out, line);
    out.append("\r\n", 2);
    if (out.size() < kPiece) continue;
    if (!write(out)) return false;
    out.clear();
  }
  return out.empty() || write(out);
}

}  // namespace kerunda
