/*
 * Fills the results view from a calculated design and the parameter table. ShowResults writes the
 * grid and summary texts first, then copies the table into the view and compares the typed outer
 * diameters with the calculated ones. A changed diameter adds a memo line and rewrites its row in
 * that copy; the caller's table is untouched.
 */
#include "protocol/results.h"

#include <stdexcept>

#include "calc/numbers.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/results.h"
#include "messages/windows.h"
#include "params/table.h"

namespace kerunda {

namespace {

// The outer diameter of one stage against the one typed into its row: a
// message and the whole millimetres written back when they differ.
using ChangedText = std::string (*)(std::string_view typed, std::string_view now);

void ReportChangedDiameter(std::int32_t typed_mm, double outer_D, std::size_t row,
                           ChangedText message, TResultsView& view) {
  const long double difference = static_cast<long double>(typed_mm) - outer_D * 1000.0L;
  // Less than a whole millimetre can pass as unchanged: typed 250 against 0.2504 m differs by
  // -0.4, which rounds to 0. Against 0.2512 m it is -1.2, so 251 is written back.
  if (RoundHalfEven(difference) == 0.0L) return;
  const std::size_t index = row - 1;
  // A table too short for the row throws only when the diameter has changed, since equal values
  // return earlier.
  if (index >= view.lines.size())
    throw KerundaError(messages::ListIndexOutOfBounds(static_cast<long>(view.lines.size())));
  const std::string new_value = FormatNumber(RoundHalfEven(outer_D * 1000.0L));
  // The message quotes the old value, so it must be built before the line is overwritten.
  view.memo.push_back(message(LineValue(view.lines[index]), new_value));
  view.lines[index] = LineWithValue(view.lines[index], new_value);
}

}  // namespace

const std::string& TResultsView::Summary(std::string_view key) const {
  for (std::size_t i = 0; i < kSummaryFigures.size(); ++i)
    if (kSummaryFigures[i].key == key) return summary[i];
  throw std::invalid_argument("no summary figure " + std::string(key));
}

TResultsView ShowResults(const TSuspensionDesign& s, const std::vector<std::string>& lines) {
  TResultsView view;
  auto& grid = view.grid;

  grid[0] = {"", "", "", "", "", ""};
  grid[1] = {"", "", "", "", "", "jednotka"};
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    grid[0][i + 1] = kSprings[i].stage_heading;
    grid[1][i + 1] = kSprings[i].role_heading;
  }
  for (std::size_t r = 0; r < kSpringFigures.size(); ++r) {
    const TSpringFigure& figure = kSpringFigures[r];
    // Two heading rows come first, so figure 0 lands in grid row 2; columns 1 to 4 hold the
    // springs and 5 the unit.
    std::array<std::string, kGridColumns>& row = grid[r + 2];
    row[0] = figure.heading;
    for (std::size_t i = 0; i < kSprings.size(); ++i) row[i + 1] = GridText(figure, s, kSprings[i]);
    row[5] = figure.unit;
  }
  for (std::size_t i = 0; i < kSummaryFigures.size(); ++i) view.summary[i] = SummaryText(kSummaryFigures[i], s);

  // Must precede both calls below, which read and rewrite view.lines.
  view.lines = lines;
  ReportChangedDiameter(s.prim_d, s.prim_outer.D, kPrimDiameterRow, messages::PrimaryDiameterChanged,
                        view);
  ReportChangedDiameter(s.sek_d, s.sek_outer.D, kSekDiameterRow, messages::SecondaryDiameterChanged,
                        view);
  return view;
}

}  // namespace kerunda
