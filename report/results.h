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

#include "design.h"

namespace kerunda {

inline constexpr int kGridRows = 26;
inline constexpr int kGridColumns = 6;

// The summary edits in the order ShowResults fills them.
inline constexpr std::array<std::string_view, 10> kSummaryControls = {
    "Edit5", "Edit6", "Edit12", "Edit8", "Edit13", "Edit7", "Edit9", "Edit10", "Edit11", "Edit1"};

struct TResultsView {
  std::array<std::array<std::string, kGridColumns>, kGridRows> grid;  // [row][column]
  std::array<std::string, 10> summary;  // texts in kSummaryControls order
  bool edit1_red = false;   // maximum buffer displacement above 0.07 m
  bool edit10_red = false;  // empty car frequency outside [1.0, 1.4] Hz
  bool edit9_red = false;   // loaded car frequency outside [1.0, 1.4] Hz
  std::vector<std::string> memo;
  std::vector<std::string> lines;  // the parameter table after the write-back

  const std::string& Summary(std::string_view control) const;
};

// Builds every text from the design state and the parameter table as it
// stands (rows 11 and 12 are quoted and rewritten by position).
TResultsView ShowResults(const TSuspensionDesign& s, const std::vector<std::string>& lines);

}  // namespace kerunda
