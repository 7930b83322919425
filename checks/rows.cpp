/*
 * Fills the cells of one table row from the checks, choosing the source by whichever of the row's
 * three pointers is set and taking the wheel's frequency when none is.
 */
#include "checks/rows.h"

namespace kerunda {

std::vector<TCheckCell> CheckRowCells(const TChecks& checks, const TCheckRow& row) {
  std::vector<TCheckCell> cells;
  if (row.spring != nullptr) {
    for (const TSpringChecks& c : checks.springs)
      cells.push_back({QuantityText(c, *row.spring), QuantityWarnings(c, *row.spring)});
  } else if (row.stage != nullptr) {
    for (TStage stage : kCheckStages) {
      const TStageChecks& s = checks.Stage(stage);
      cells.push_back({StageQuantityText(s, *row.stage), StageQuantityWarnings(s, *row.stage)});
    }
  } else if (row.car != nullptr) {
    cells.push_back({CarFigureText(checks, *row.car), {}});
  } else {
    // Repeated once per spring so the row fills the spring columns.
    for (std::size_t i = 0; i < checks.springs.size(); ++i)
      cells.push_back({FormatFigure(checks.wheel_frequency, row.display), {}});
  }
  return cells;
}

}  // namespace kerunda
