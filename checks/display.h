#pragma once
// How a figure of the checks is shown: its unit and the power of ten that
// takes the SI value (Pa, m, N) to it (MPa, mm, kN), and the decimals. The
// window, the report and the batch tool's table all show the figures so.

#include <optional>
#include <string>

namespace kerunda {

struct TDisplay {
  const char* unit;  // "" for a pure number
  int exponent;      // shown value = SI value · 10^exponent
  int decimals;      // decimals in tables
};

// The SI value in the shown unit and back. Each is one multiplication or
// division by an exact power of ten, so 920 mm reads as the double nearest
// to 0.92 m and 1600 MPa as exactly 1.6e9 Pa.
double ToDisplay(double value_si, int exponent);
double FromDisplay(double shown_value, int exponent);

// The figure in its unit with its decimals and ".", as the results are
// shown; independent of the C locale. "inf" and "nan" for settings that
// leave a figure without a finite value.
std::string FormatFigure(double value_si, const TDisplay& display);

}  // namespace kerunda
