#include "study/map.h"

#include <algorithm>
#include <cmath>

#include "study/csv.h"

namespace kerunda {

namespace {

TStudyMapCellKind KindOf(TVariantOutcome outcome) {
  switch (outcome) {
    case TVariantOutcome::NoCombination: return TStudyMapCellKind::NoCombination;
    case TVariantOutcome::Error: return TStudyMapCellKind::Error;
    case TVariantOutcome::NotRun: return TStudyMapCellKind::NotRun;
    case TVariantOutcome::Ok: break;
  }
  return TStudyMapCellKind::NoFigure;
}

}  // namespace

std::optional<double> StudyMapFigure(const TStudyResult& result, std::size_t i, std::size_t column,
                                     bool conforming_only) {
  if (conforming_only && !result.Conforming(result.records[i])) return std::nullopt;
  const std::optional<double> value = StudyColumnValue(result, i, column);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

TStudyMap BuildStudyMap(const TStudyResult& result, const TStudyMapOptions& options) {
  const TStudyPlan& plan = result.plan;
  TStudyMap map;
  map.nx = plan.axes[options.x].Count();
  map.ny = plan.axes[options.y].Count();
  map.cells.assign(map.nx * map.ny, TStudyMapCell{});
  for (std::size_t v = 0; v < result.records.size(); ++v) {
    const TVariantPlace place = plan.PlaceOf(result.VariantOf(v));
    if (place.method != options.method) continue;
    TStudyMapCell& cell = map.cells[place.at[options.x] * map.ny + place.at[options.y]];
    const std::optional<double> value =
        options.column ? StudyMapFigure(result, v, *options.column, options.conforming_only) : std::nullopt;
    if (value) {
      map.low = map.low ? std::min(*map.low, *value) : *value;
      map.high = map.high ? std::max(*map.high, *value) : *value;
      const bool better = cell.kind != TStudyMapCellKind::Figure ||
                          (options.greatest ? *value > cell.figure : *value < cell.figure);
      if (better) cell = {TStudyMapCellKind::Figure, *value, v};
    } else if (cell.kind != TStudyMapCellKind::Figure) {
      const TStudyMapCellKind kind = KindOf(result.records[v].outcome);
      if (!cell.record || kind > cell.kind) cell = {kind, 0, v};
    }
  }
  return map;
}

}  // namespace kerunda
