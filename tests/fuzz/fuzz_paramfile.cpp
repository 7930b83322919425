// Parameter file bytes: opened into the table's lines and saved back, they
// give the text up to the first NUL with every line break made CR LF and a
// CR LF after the last line; every line reads the same by its number as
// walking the table. Every byte value must survive the code page.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "textio/codepage.h"
#include "textio/textlines.h"

namespace {

std::string Expected(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  std::string out;
  bool open_line = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      out += "\r\n";
      open_line = false;
    } else if (c == '\n') {
      out += "\r\n";
      open_line = false;
    } else {
      out.push_back(c);
      open_line = true;
    }
  }
  if (open_line) out += "\r\n";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kerunda::TTableLines lines = kerunda::SplitTextLines(std::string(bytes));
  const std::string saved = kerunda::JoinTextLines(lines);
  if (saved != Expected(bytes)) std::abort();
  // Each line by its number is the line met walking the table.
  std::size_t i = 0;
  for (const std::string_view line : lines)
    if (lines[i++] != line) std::abort();
  if (i != lines.size()) std::abort();

  // The code page both ways, byte for byte.
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  if (kerunda::Utf8ToCp1250(kerunda::Cp1250ToUtf8(text)) != text) std::abort();
  return 0;
}
