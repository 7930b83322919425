/*
 * Reduces a study to a grid over two of its axes, where each cell keeps the best variant that
 * falls into it. BuildStudyMap makes one method's grid from a result's records in one pass.
 * TStudyMapAccumulator does the same for all methods, record by record: EntryOf works out a
 * record's cell and figure without changing anything, Add merges the entry into the shared cells
 * and ranges, and Map reads one method's grid out. Add takes no lock itself, so calls that touch
 * the same accumulator must not overlap.
 */
#include "study/map.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "study/csv.h"

namespace kerunda {

namespace {

// Used only for a record that gave no figure, so Ok here means calculated but without a usable
// value, or left out as not conforming.
TStudyMapCellKind KindOf(TVariantOutcome outcome) {
  switch (outcome) {
    case TVariantOutcome::NoCombination: return TStudyMapCellKind::NoCombination;
    case TVariantOutcome::Error: return TStudyMapCellKind::Error;
    case TVariantOutcome::NotRun: return TStudyMapCellKind::NotRun;
    case TVariantOutcome::Ok: break;
  }
  return TStudyMapCellKind::NoFigure;
}

// Infinite and NaN values count as no figure, which keeps them out of the ranges and out of the
// comparisons that choose a cell's best.
std::optional<double> RecordFigure(const TStudyResult& result, const TVariantRecord& record, std::size_t variant,
                                   std::size_t column, bool conforming_only) {
  if (conforming_only && !result.Conforming(record)) return std::nullopt;
  const std::optional<double> value = StudyRecordValue(result, record, variant, column);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> StudyMapFigure(const TStudyResult& result, std::size_t i, std::size_t column,
                                     bool conforming_only) {
  return RecordFigure(result, result.records[i], result.VariantOf(i), column, conforming_only);
}

// options.x and options.y must be indices of plan.axes. Axes other than these two are folded: all
// their variants compete for the same cell.
TStudyMap BuildStudyMap(const TStudyResult& result, const TStudyMapOptions& options) {
  const TStudyPlan& plan = result.plan;
  TStudyMap map;
  map.nx = plan.axes[options.x].Count();
  map.ny = plan.axes[options.y].Count();
  map.cells.assign(map.nx * map.ny, TStudyMapCell{});
  for (std::size_t v = 0; v < result.records.size(); ++v) {
    const TVariantPlace place = plan.PlaceOf(result.VariantOf(v));
    if (place.method != options.method) continue;
    // Cells run along y first: with ny = 3, x = 2 and y = 1 is cell 7. TStudyMapAccumulator uses
    // the same order within a method.
    TStudyMapCell& cell = map.cells[place.at[options.x] * map.ny + place.at[options.y]];
    const std::optional<double> value =
        options.column ? StudyMapFigure(result, v, *options.column, options.conforming_only) : std::nullopt;
    if (value) {
      // The range covers every figure met, not just the winners. If 5 and 8 share a cell and the
      // greatest counts, the cell shows 8 while low can still be 5.
      map.low = map.low ? std::min(*map.low, *value) : *value;
      map.high = map.high ? std::max(*map.high, *value) : *value;
      // The comparison is strict, so of equal figures the earlier record stays.
      const bool better = cell.kind != TStudyMapCellKind::Figure ||
                          (options.greatest ? *value > cell.figure : *value < cell.figure);
      if (better) cell = {TStudyMapCellKind::Figure, *value, v, result.VariantOf(v)};
    } else if (cell.kind != TStudyMapCellKind::Figure) {
      const TStudyMapCellKind kind = KindOf(result.records[v].outcome);
      // The first record always enters, whatever the cell's initial kind; after that only a higher
      // kind replaces it. The order of TStudyMapCellKind is therefore a ranking, and changing it
      // changes what the cells show.
      if (!cell.record || kind > cell.kind) cell = {kind, 0, v, result.VariantOf(v)};
    }
  }
  return map;
}

// Returns kMostCells + 1 for anything above the limit, so a caller needs only one comparison. An
// axis index outside the plan throws from at().
std::size_t TStudyMapAccumulator::CellsFor(const TStudyPlan& plan, const TStudyMapOptions& options) {
  const std::size_t nx = plan.axes.at(options.x).Count(), ny = plan.axes.at(options.y).Count();
  // Counted without overflow: every factor is at most the variant count.
  const long double cells = static_cast<long double>(nx) * static_cast<long double>(ny) *
                            static_cast<long double>(plan.methods.size());
  // The whole-number product is formed only once it is known to fit within kMostCells.
  return cells > static_cast<long double>(kMostCells) ? kMostCells + 1 : nx * ny * plan.methods.size();
}

TStudyMapAccumulator::TStudyMapAccumulator(const TStudyPlan& plan, const TStudyMapOptions& options)
    : options_(options) {
  // Tested before CellsFor, so a wrong axis is reported as invalid_argument and not as at()'s
  // out_of_range.
  if (options.x == options.y || options.x >= plan.axes.size() || options.y >= plan.axes.size())
    throw std::invalid_argument("a study map needs two different axes of the study");
  const std::size_t cells = CellsFor(plan, options);
  // Refused before the cells are allocated.
  if (cells > kMostCells) throw std::length_error("the study map has too many cells");
  nx_ = plan.axes[options.x].Count();
  ny_ = plan.axes[options.y].Count();
  cells_.assign(cells, TCell{});
  // One range per method, since each method is shown as a map of its own.
  low_.assign(plan.methods.size(), std::nullopt);
  high_.assign(plan.methods.size(), std::nullopt);
}

// The variant is passed in because the record need not be among the result's records.
TStudyMapAccumulator::TEntry TStudyMapAccumulator::EntryOf(const TStudyResult& result, const TVariantRecord& record,
                                                           std::size_t variant) const {
  const TVariantPlace place = result.plan.PlaceOf(variant);
  TEntry entry;
  // Each method has a block of nx * ny cells. With nx = 4 and ny = 3, method 1 at x = 2, y = 1
  // gives (4 + 2) * 3 + 1 = 19, which is cell 7 of the second block of 12.
  entry.cell = (place.method * nx_ + place.at[options_.x]) * ny_ + place.at[options_.y];
  entry.variant = variant;
  const std::optional<double> value =
      options_.column ? RecordFigure(result, record, variant, *options_.column, options_.conforming_only)
                      : std::nullopt;
  if (value) {
    entry.kind = TStudyMapCellKind::Figure;
    entry.figure = *value;
  } else {
    entry.kind = KindOf(record.outcome);
  }
  return entry;
}

void TStudyMapAccumulator::Add(const TEntry& entry) {
  TCell& cell = cells_.at(entry.cell);
  if (entry.kind == TStudyMapCellKind::Figure) {
    // Undoes EntryOf's numbering: 19 / 12 gives method 1.
    const std::size_t method = entry.cell / (nx_ * ny_);
    std::optional<double>& low = low_[method];
    std::optional<double>& high = high_[method];
    low = low ? std::min(*low, entry.figure) : entry.figure;
    high = high ? std::max(*high, entry.figure) : entry.figure;
  }
  // A higher kind wins outright, so a figure displaces any cell without one; this needs Figure to
  // be the highest kind. An untouched cell takes whatever comes first.
  bool better = entry.kind > cell.kind || cell.variant == kNoVariant;
  if (entry.kind == cell.kind && !better) {
    // Equal figures, or two variants without one: the first in the variant
    // order, as a stable ranking keeps them.
    const bool is_figure = entry.kind == TStudyMapCellKind::Figure;
    const bool figure_better =
        is_figure && (options_.greatest ? entry.figure > cell.figure : entry.figure < cell.figure);
    const bool figure_worse =
        is_figure && (options_.greatest ? entry.figure < cell.figure : entry.figure > cell.figure);
    // Ties go to the lower variant number, so the cells come out the same in whatever order the
    // entries arrive.
    better = figure_better || (!figure_worse && entry.variant < cell.variant);
  }
  if (better) cell = {entry.figure, entry.variant, entry.kind};
}

// Copies a slice, so a large map can be carried over in several calls. `into` should be built from
// the same plan and options: only the number of cells is compared, and its axes and options are
// not copied.
void TStudyMapAccumulator::CopyCells(TStudyMapAccumulator& into, std::size_t first, std::size_t count) const {
  if (into.cells_.size() != cells_.size()) throw std::invalid_argument("a study map copies into one of its shape");
  first = std::min(first, cells_.size());
  // Limiting the count before adding keeps the sum from overflowing. With 10 cells, first 8 and
  // count 5 end at 10; a first beyond the end copies nothing.
  const std::size_t last = first + std::min(count, cells_.size() - first);
  std::copy(cells_.begin() + static_cast<std::ptrdiff_t>(first), cells_.begin() + static_cast<std::ptrdiff_t>(last),
            into.cells_.begin() + static_cast<std::ptrdiff_t>(first));
  // The ranges are copied whole with every slice, so they may already cover cells that a later
  // slice brings.
  into.low_ = low_;
  into.high_ = high_;
}

TStudyMap TStudyMapAccumulator::Map(std::size_t method, const TStudyResult* result) const {
  TStudyMap map;
  map.nx = nx_;
  map.ny = ny_;
  // at() also guards the unchecked cell index below: a method outside the plan throws here.
  map.low = low_.at(method);
  map.high = high_.at(method);
  map.cells.resize(nx_ * ny_);
  // The records the result keeps, by variant: a ranked run's few.
  std::unordered_map<std::size_t, std::size_t> kept;
  // Without a result the lookup stays empty and no cell gets a record index. If a variant occurs
  // twice, emplace keeps the first.
  if (result)
    for (std::size_t i = 0; i < result->records.size(); ++i) kept.emplace(result->VariantOf(i), i);
  for (std::size_t c = 0; c < map.cells.size(); ++c) {
    const TCell& cell = cells_[method * nx_ * ny_ + c];
    TStudyMapCell& out = map.cells[c];
    out.kind = cell.kind;
    out.figure = cell.kind == TStudyMapCellKind::Figure ? cell.figure : 0;
    // No entry reached this cell, so its variant and record keep their defaults.
    if (cell.variant == kNoVariant) continue;
    out.variant = cell.variant;
    // A variant whose record was not kept still shows its kind, figure and number; only the record
    // index stays empty.
    if (const auto found = kept.find(cell.variant); found != kept.end()) out.record = found->second;
  }
  return map;
}

}  // namespace kerunda
