#include "textio/codepage.h"

#include <array>

namespace kerunda {

namespace {

// Windows-1250, bytes 0x80 to 0xFF. Our own table rather than iconv: the
// code page leaves five bytes undefined and iconv refuses them, while a
// parameter file has to open and save back byte for byte whatever it holds.
// The undefined bytes stand for the C1 control character of the same number.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// The UTF-8 form of each byte, built once.
struct TDecodeTable {
  std::array<std::array<char, 3>, 128> utf8{};
  std::array<unsigned char, 128> length{};
  TDecodeTable() {
    for (std::size_t i = 0; i < 128; ++i) {
      const unsigned cp = kHighHalf[i];
      if (cp < 0x800) {
        utf8[i] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0};
        length[i] = 2;
      } else {
        utf8[i] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (cp & 0x3F))};
        length[i] = 3;
      }
    }
  }
};

const TDecodeTable& Decoder() {
  static const TDecodeTable table;
  return table;
}

// Code point to byte: the code page's characters all lie below U+0300 or in
// the punctuation block U+2000..U+21FF; everything else is no character of it.
struct TEncodeTable {
  std::array<unsigned char, 0x300> low{};
  std::array<unsigned char, 0x200> punctuation{};
  TEncodeTable() {
    for (unsigned b = 0; b < 0x80; ++b) low[b] = static_cast<unsigned char>(b);
    for (unsigned i = 0; i < 128; ++i) {
      const unsigned cp = kHighHalf[i];
      const auto byte = static_cast<unsigned char>(0x80 + i);
      if (cp < low.size()) low[cp] = byte;
      else punctuation[cp - 0x2000] = byte;
    }
  }
  // 0 where the code point has no byte (NUL itself maps to 0 too, handled by the caller).
  unsigned char Byte(char32_t cp) const {
    if (cp < low.size()) return low[cp];
    if (cp >= 0x2000 && cp < 0x2200) return punctuation[cp - 0x2000];
    return 0;
  }
};

const TEncodeTable& Encoder() {
  static const TEncodeTable table;
  return table;
}

}  // namespace

void AppendCp1250AsUtf8(std::string& out, std::string_view bytes) {
  const TDecodeTable& table = Decoder();
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      const std::size_t i = b - 0x80u;
      out.append(table.utf8[i].data(), table.length[i]);
    }
  }
}

namespace {

// Decodes one UTF-8 sequence at text[i]; a malformed one is taken as a single
// invalid unit (returned as U+FFFD, which the code page has no byte for).
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t need = 0;
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + need >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values beyond U+10FFFF are no characters.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[need] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += need + 1;
  return cp;
}

}  // namespace

void AppendUtf8AsCp1250(std::string& out, std::string_view text) {
  const TEncodeTable& table = Encoder();
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    const unsigned char byte = table.Byte(NextCodePoint(text, i));
    out.push_back(byte != 0 ? static_cast<char>(byte) : '?');
  }
}

std::string Cp1250ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendCp1250AsUtf8(out, bytes);
  return out;
}

std::string Utf8ToCp1250(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8AsCp1250(out, text);
  return out;
}

}  // namespace kerunda
