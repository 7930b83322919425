#pragma once
// The texts of the results area after a successful calculation: the grid,
// the summary edits, their red marking, the memo lines about changed outer
// diameters and the values written back into parameter rows 11 and 12.
// Plain data; the window copies it into its widgets.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design.h"

namespace kerunda {

inline constexpr int kGridRows = 26;
inline constexpr int kGridColumns = 6;

// The summary's quantities, named as the design state names them, in the
// order ShowResults fills them.
inline constexpr std::array<std::string_view, 10> kSummaryKeys = {
    "k_ratio",     "sek_k_duplex", "prim_k_duplex", "sek_k_stage", "prim_k_stage",
    "k_result",    "f_loaded",     "f_empty",       "f_bogie",     "max_buffer_displacement"};

// The summary values outside their limits, shown red.
struct TRedLimits {
  bool max_buffer_displacement = false;  // above 0.07 m
  bool f_empty = false;                  // outside [1.0, 1.4] Hz
  bool f_loaded = false;                 // outside [1.0, 1.4] Hz
};

// The limits themselves, compared as the doubles the design state stores, so
// a value standing exactly on a limit is inside.
inline constexpr double kBufferDisplacementLimit = 0.07;
inline constexpr double kMinFrequency = 1.0;
inline constexpr double kMaxFrequency = 1.4;
TRedLimits RedLimits(double max_buffer_displacement, double f_empty, double f_loaded);

// Which side of its limits a summary value lies, the reason its field is red.
enum class TLimitSide { Inside, Above, Below };
TLimitSide BufferDisplacementSide(double max_buffer_displacement);
TLimitSide FrequencySide(double f);
// The red field's explanation, in Czech with the limit and its unit (numbers
// with `separator`); empty for a value inside its limits or a key without
// limits.
std::string LimitExplanation(std::string_view key, double value, char separator);

// How the grid and the summary round what they show: to a number of
// decimals, to a whole number (0), or not at all (kAsCalculated). The study
// rounds its figures so too.
inline constexpr int kAsCalculated = -1;
double RoundAsShown(double value, int decimals);
// The summary's decimals, in kSummaryKeys order; -1 for a key it lacks.
inline constexpr std::array<int, 10> kSummaryDecimals = {3, 0, 0, 0, 0, 0, 3, 3, 3, 3};
int SummaryDecimals(std::string_view key);
// The grid's rows of the mean diameter D, the wire diameter and the active
// coils.
inline constexpr int kDiameterDecimals = 3;
inline constexpr int kWireDecimals = kAsCalculated;
inline constexpr int kCoilsDecimals = kAsCalculated;

using TGridTexts = std::array<std::array<std::string, kGridColumns>, kGridRows>;  // [row][column]

struct TResultsView {
  TGridTexts grid;
  std::array<std::string, 10> summary;  // texts in kSummaryKeys order
  TRedLimits red;
  std::vector<std::string> memo;
  std::vector<std::string> lines;  // the parameter table after the write-back

  const std::string& Summary(std::string_view key) const;
};

// Builds every text from the design state and the parameter table as it
// stands (rows 11 and 12 are quoted and rewritten by position).
TResultsView ShowResults(const TSuspensionDesign& s, const std::vector<std::string>& lines);

}  // namespace kerunda
