#include "calc/numbers.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "messages/errors.h"
#include "messages/messages.h"

namespace kerunda {

namespace {

locale_t CLocale() {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c_locale;
}

// strtod by the C locale's rules, for a text of digits, at most one ".", a
// sign and an exponent. errno is cleared first and then set as strtod sets it.
double ReadCNumber(std::string text) {
  if (const locale_t c_locale = CLocale(); c_locale != static_cast<locale_t>(nullptr)) {
    errno = 0;
    return strtod_l(text.c_str(), nullptr, c_locale);
  }
  // No handle on the C locale (out of memory at its first use): the current
  // locale reads the same digits, sign and exponent, once its own decimal
  // point stands in place of the ".".
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) {
    const char* point = nl_langinfo(RADIXCHAR);
    text.replace(dot, 1, point != nullptr && point[0] != '\0' ? point : ".");
  }
  errno = 0;
  return std::strtod(text.c_str(), nullptr);
}

// The double nearest to 10^-n, read from its decimal text so that it is the
// correctly rounded one. Negated in long long: -INT_MIN has no int.
double FactorFromText(int n) {
  return ReadCNumber("1e" + std::to_string(-static_cast<long long>(n)));
}

// The shown values need only a few n: those are read once.
double DecimalFactor(int n) {
  constexpr int kKept = 16;
  static const std::array<double, 2 * kKept + 1> kept = [] {
    std::array<double, 2 * kKept + 1> factors{};
    for (int i = -kKept; i <= kKept; ++i) factors[i + kKept] = FactorFromText(i);
    return factors;
  }();
  return n >= -kKept && n <= kKept ? kept[n + kKept] : FactorFromText(n);
}

}  // namespace

long double RoundHalfEven(long double x) {
  // Spelled out rather than left to the unit's rounding mode, which a
  // library could have changed.
  const long double down = std::floor(x);
  const long double diff = x - down;
  long double rounded;
  if (diff < 0.5L)
    rounded = down;
  else if (diff > 0.5L)
    rounded = down + 1.0L;
  else
    rounded = std::fmod(down, 2.0L) == 0.0L ? down : down + 1.0L;
  // -0.4 rounds to -0, as the arithmetic's own rounding gives it.
  return rounded == 0.0L ? std::copysign(0.0L, x) : rounded;
}

double RoundToDecimals(double x, int n) {
  // f is the double nearest to 10^-n, not the exact decimal: the grid shows
  // the values a double-based rounding gives.
  const double f = DecimalFactor(n);
  // Beyond the doubles: more decimals than any double has leave x as it is;
  // a unit above the largest double leaves nothing but zero.
  if (f == 0.0) return x;
  if (std::isinf(f)) return std::isfinite(x) ? std::copysign(0.0, x) : x;
  const long double q = static_cast<long double>(x) / f;
  return static_cast<double>(RoundHalfEven(q) * static_cast<long double>(f));
}

char RegionalDecimalSeparator() {
  // An empty name makes newlocale read LC_ALL, LC_NUMERIC and LANG itself.
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, loc);
  char result = '.';
  if (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') result = radix[0];
  freelocale(loc);
  return result;
}

std::string FormatNumber(long double x) { return FormatNumber(x, kResultSeparator); }

std::string FormatNumber(long double x, char separator) {
  if (x == 0.0L) return "0";
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";

  const bool negative = std::signbit(x);
  const long double magnitude = negative ? -x : x;

  // 18 significant digits, correctly rounded with ties to even.
  std::array<char, 64> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                           std::chars_format::scientific, 17);
  std::string sci(buf.data(), res.ptr);
  // sci is "d.ddddddddddddddddde[+-]xx"
  std::string digits;
  std::size_t pos = 0;
  for (; pos < sci.size() && sci[pos] != 'e'; ++pos) {
    if (sci[pos] >= '0' && sci[pos] <= '9') digits.push_back(sci[pos]);
  }
  int exponent10 = std::atoi(sci.c_str() + pos + 1);

  // Then 15 significant digits: a 16th digit of 5 or more raises the 15th.
  const bool round_up = digits[15] >= '5';
  digits.resize(15);
  if (round_up) {
    int i = 14;
    while (i >= 0 && digits[i] == '9') {
      digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent10;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // The value is 0.d1d2...dk times 10^E.
  const int E = exponent10 + 1;
  const int k = static_cast<int>(digits.size());
  std::string out;
  if (negative) out.push_back('-');
  if (E >= -3 && E <= 15) {
    if (E > 0) {
      if (k <= E) {
        out += digits;
        out.append(static_cast<std::size_t>(E - k), '0');
      } else {
        out.append(digits, 0, static_cast<std::size_t>(E));
        out.push_back(separator);
        out.append(digits, static_cast<std::size_t>(E), std::string::npos);
      }
    } else {
      out.push_back('0');
      out.push_back(separator);
      out.append(static_cast<std::size_t>(-E), '0');
      out += digits;
    }
  } else {
    out.push_back(digits[0]);
    if (k > 1) {
      out.push_back(separator);
      out.append(digits, 1, std::string::npos);
    }
    out.push_back('E');
    out += std::to_string(E - 1);
  }
  return out;
}

bool TryTextToReal(std::string_view text, char separator, double& value, bool& overflow) {
  overflow = false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::string normal;
  if (i < n && (text[i] == '+' || text[i] == '-')) normal.push_back(text[i++]);
  std::size_t mantissa_digits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    normal.push_back(text[i++]);
    ++mantissa_digits;
  }
  if (i < n && text[i] == separator) {
    normal.push_back('.');
    ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      normal.push_back(text[i++]);
      ++mantissa_digits;
    }
  }
  if (mantissa_digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    normal.push_back('e');
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) normal.push_back(text[i++]);
    std::size_t exponent_digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      normal.push_back(text[i++]);
      ++exponent_digits;
    }
    if (exponent_digits == 0) return false;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;

  // glibc's strtod rounds correctly from the decimal text; the C locale keeps
  // the environment's separator out of it.
  const double parsed = ReadCNumber(normal);
  if (errno == ERANGE && std::isinf(parsed)) {
    overflow = true;
    return false;
  }
  value = parsed;  // an underflow to a tiny number or zero is no error
  return true;
}

double TextToReal(std::string_view text, char separator) {
  double value = 0;
  bool overflow = false;
  if (!TryTextToReal(text, separator, value, overflow)) {
    if (overflow) throw KerundaError(messages::kOverflow);
    throw KerundaError(messages::NotValidFloat(text));
  }
  return value;
}

bool TryTextToInt(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n) return false;
  long long acc = 0;
  for (; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    acc = acc * 10 + (text[i] - '0');
    if (acc > 2147483648LL) return false;
  }
  if (negative) acc = -acc;
  if (acc < std::numeric_limits<std::int32_t>::min() || acc > std::numeric_limits<std::int32_t>::max())
    return false;
  value = static_cast<std::int32_t>(acc);
  return true;
}

std::int32_t TextToInt(std::string_view text) {
  std::int32_t value = 0;
  if (!TryTextToInt(text, value))
    throw KerundaError(messages::NotValidInteger(text));
  return value;
}

}  // namespace kerunda
