#pragma once
// The texts of the results area after a successful calculation: the grid,
// the summary edits (their red marks: protocol/quantities.h), the memo lines
// about changed outer diameters and the values written back into parameter
// rows 11 and 12.
// Plain data; the window copies it into its widgets.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design.h"
#include "protocol/quantities.h"

namespace kerunda {

// Two heading rows above the figures of the springs.
inline constexpr int kGridRows = static_cast<int>(kSpringFigures.size()) + 2;
inline constexpr int kGridColumns = 6;

using TGridTexts = std::array<std::array<std::string, kGridColumns>, kGridRows>;  // [row][column]

struct TResultsView {
  TGridTexts grid;
  std::array<std::string, kSummaryFigures.size()> summary;  // texts in kSummaryFigures order
  std::vector<std::string> memo;
  std::vector<std::string> lines;  // the parameter table after the write-back

  const std::string& Summary(std::string_view key) const;
};

// Builds every text from the design state and the parameter table as it
// stands (rows 11 and 12 are quoted and rewritten by position).
TResultsView ShowResults(const TSuspensionDesign& s, const std::vector<std::string>& lines);

}  // namespace kerunda
