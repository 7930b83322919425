#pragma once
// Number conventions shared by the calculation, the parameter reader and the
// results: rounding, the one number-to-text conversion and the text-to-number
// conversions. None of it depends on the C locale, which Qt sets from the
// environment at start-up, and none of it keeps state: the decimal separator
// is an argument, and the command core decides which one a Calculate uses.

#include <cstdint>
#include <string>
#include <string_view>

namespace kerunda {

// x rounded to the nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4).
long double RoundHalfEven(long double x);

// x rounded to n decimals: with f the double nearest to 10^-n, x / f is formed
// in extended precision, rounded half-even and multiplied by f. Where 10^-n
// is beyond the doubles, x comes back as it is (n above 323) or as a zero of
// its sign (n below -308); every int n is taken.
double RoundToDecimals(double x, int n);

// The separator of the user's regional settings (LC_ALL, LC_NUMERIC, LANG),
// "." where none is set or the locale is unknown.
char RegionalDecimalSeparator();

// The one conversion of a real number to text: 15 significant digits, no
// trailing zeros, fixed notation for 1e-4 <= |x| < 1e15, otherwise "1.5E-5".
// Results are always shown with ".": they exist only after a calculation.
inline constexpr char kResultSeparator = '.';
std::string FormatNumber(long double x);
std::string FormatNumber(long double x, char separator);

// A real typed into the parameter table: optional blanks, sign, digits with
// the separator, optional exponent, optional blanks. Rounded straight from
// the decimal text to the nearest double.
// Throws TKerundaError "'%s' is not a valid floating point value", or
// "Floating point overflow" beyond the double range.
double TextToReal(std::string_view text, char separator);

// A 32-bit signed whole number: leading blanks, an optional sign, digits.
// Throws TKerundaError "'%s' is not a valid integer value".
std::int32_t TextToInt(std::string_view text);

// The same without throwing; false where the conversion fails.
bool TryTextToReal(std::string_view text, char separator, double& value, bool& overflow);
bool TryTextToInt(std::string_view text, std::int32_t& value);

}  // namespace kerunda
