/*
 * Scales SI figures to and from their shown unit by powers of ten and prints them as fixed-point
 * text that does not depend on the locale.
 */
#include "checks/display.h"

#include <charconv>
#include <cmath>

namespace kerunda {

namespace {

double PowerOfTen(int n) {
  double p = 1;
  for (int i = 0; i < n; ++i) p *= 10;  // exact up to 10^22
  return p;
}

}  // namespace

double ToDisplay(double value_si, int exponent) {
  // A negative exponent divides, because 10^-6 has no exact double while 10^6 has: 1.6e9 with -6
  // gives exactly 1600.
  return exponent >= 0 ? value_si * PowerOfTen(exponent) : value_si / PowerOfTen(-exponent);
}

double FromDisplay(double shown_value, int exponent) {
  return exponent >= 0 ? shown_value / PowerOfTen(exponent) : shown_value * PowerOfTen(-exponent);
}

std::string FormatFigure(double value_si, const TDisplay& display) {
  const double shown = ToDisplay(value_si, display.exponent);
  if (std::isnan(shown)) return "nan";
  if (std::isinf(shown)) return shown < 0 ? "-inf" : "inf";
  // The largest double has 309 digits before the point, which leaves room for sign, point and 89
  // decimals; more can end in "?".
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, shown,
                                       std::chars_format::fixed, display.decimals);
  if (ec != std::errc()) return "?";
  std::string text(buffer, end);
  // A value that rounds to zero shows no minus sign.
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace kerunda
