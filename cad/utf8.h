#pragma once
// The code points of a UTF-8 text, for the CAD formats' own escapes of the
// Czech names and data.

#include <cstddef>
#include <string>

namespace kerunda {

// The code point at `i`, and `i` moved past it; a broken sequence counts as
// its first byte.
inline unsigned NextCodePoint(const std::string& utf8, std::size_t& i) {
  const unsigned char c = static_cast<unsigned char>(utf8[i]);
  unsigned code = c;
  std::size_t length = 1;
  if (c >= 0xf0) code = c & 0x07u, length = 4;
  else if (c >= 0xe0) code = c & 0x0fu, length = 3;
  else if (c >= 0xc0) code = c & 0x1fu, length = 2;
  if (i + length > utf8.size()) length = 1, code = c;
  for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3fu);
  i += length;
  return code;
}

}  // namespace kerunda
