#pragma once
// The number entry of the fields beside the parameter table: the settings of
// the checks, the design rules and the study's ranges. An engineer on a Czech
// desktop types the decimal comma, one copying from a drawing or a script the
// point, and both mean the same number here. The parameter table itself keeps
// Calculate's own separator rule and never goes through this.
//
//   ReadEnteredNumber   a typed text to a number, or a Czech error
//   EnteredNumberText   a number as such a field shows it
//   RegionalCellText    a shown figure ("0.077") with the regional separator,
//                       for copying into a spreadsheet

#include <optional>
#include <string>
#include <string_view>

namespace kerunda {

struct TEnteredNumber {
  std::optional<double> value;
  std::string error;  // Czech, quoting the text; empty when value is set
};

// Optional blanks, a sign, digits with one decimal comma or point, an
// optional exponent, optional blanks. A text with both a comma and a point
// is no number: neither can be told for a thousands separator.
TEnteredNumber ReadEnteredNumber(std::string_view text);

// 15 significant digits, as every figure of the program, with `separator`.
std::string EnteredNumberText(long double x, char separator);

// A number written with the point (as the results are) with `separator`
// instead; any other text as it is.
std::string RegionalCellText(std::string_view text, char separator);

}  // namespace kerunda
