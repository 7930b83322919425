#pragma once
// The study's map over two of its axes: each cell, one value of each, holds
// the best figure of a numeric column among the variants of one method that
// share those two values (the least or the greatest, ties to the first in
// the variant order, as the ranking keeps them). A cell without a figure
// tells what kept its variants from one: a variant calculated without the
// figure (or not conforming, when only conforming variants count) before
// one with no combination, before an error, before one not run. The window
// paints it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "study/study.h"

namespace kerunda {

struct TStudyMapOptions {
  std::size_t x = 0;        // axis along x (index into the plan's axes)
  std::size_t y = 1;        // axis along y
  std::optional<std::size_t> column;  // a numeric column of StudyCsvColumns; none shows outcomes only
  std::size_t method = 0;   // index into the plan's methods
  bool greatest = false;    // the best figure is the greatest; else the least
  bool conforming_only = false;
};

// What a cell shows, in the order one variant's outcome outweighs another's.
enum class TStudyMapCellKind : std::uint8_t { NotRun, Error, NoCombination, NoFigure, Figure };

struct TStudyMapCell {
  TStudyMapCellKind kind = TStudyMapCellKind::NoFigure;
  double figure = 0;  // when kind is Figure
  // The record (index of result.records) the cell shows; none for a cell no
  // record of the method falls in, or whose variant the result did not keep.
  std::optional<std::size_t> record;
  // The variant the cell shows (of the full order); none where no variant
  // of the method falls in the cell.
  std::optional<std::size_t> variant;
};

struct TStudyMap {
  std::size_t nx = 0, ny = 0;
  std::vector<TStudyMapCell> cells;  // cells[i * ny + j]: x value i, y value j
  // The least and greatest figure of the method's variants.
  std::optional<double> low, high;

  const TStudyMapCell& Cell(std::size_t i, std::size_t j) const { return cells[i * ny + j]; }
};

// The figure a map or chart shows of records[i]: the column's number when
// it is finite and, with conforming_only, the variant conforms.
std::optional<double> StudyMapFigure(const TStudyResult& result, std::size_t i, std::size_t column,
                                     bool conforming_only);

// The map of the result's records; x and y must be two axes of the plan.
TStudyMap BuildStudyMap(const TStudyResult& result, const TStudyMapOptions& options);

// The map of every method built while a study runs (see TStudyRun), so that
// a run keeping only its ranked rows still maps every variant it ran. The
// variants may come in any order: a cell keeps the better of two by its
// kind, then its figure, then the variant order, which is the cell
// BuildStudyMap gives over the same variants. A cell no variant reached
// shows NotRun. Its memory is that of its cells, whatever the variants.
class TStudyMapAccumulator {
 public:
  // What one variant brings to its cell.
  struct TEntry {
    std::size_t cell = 0;  // of every method's cells, method after method
    std::size_t variant = 0;
    double figure = 0;
    TStudyMapCellKind kind = TStudyMapCellKind::NotRun;
  };

  // The cells of every method over the options' two axes; options.method is
  // not used. Throws std::invalid_argument for axes that are not two of
  // the plan, std::length_error for more than kMostCells cells.
  TStudyMapAccumulator(const TStudyPlan& plan, const TStudyMapOptions& options);
  // A map wider than a screen's pixels shows nothing more and would cost
  // some 24 bytes a cell.
  static constexpr std::size_t kMostCells = 4'000'000;
  // The cells the options would take over the plan's methods.
  static std::size_t CellsFor(const TStudyPlan& plan, const TStudyMapOptions& options);

  const TStudyMapOptions& Options() const { return options_; }
  // The entry of a variant's record; only reads, so any thread may call it.
  // `result` gives the plan and the checks' rule.
  TEntry EntryOf(const TStudyResult& result, const TVariantRecord& record, std::size_t variant) const;
  // Not thread-safe: a run adds its threads' entries under one lock.
  void Add(const TEntry& entry);
  // The cells of one method. A cell's record is set where `result` keeps
  // the cell's variant among its records.
  TStudyMap Map(std::size_t method, const TStudyResult* result = nullptr) const;

  // Every method's cells, for copying a part at a time.
  std::size_t CellCount() const { return cells_.size(); }
  // A picture of a run going on: `into` (a copy of this map, made earlier)
  // takes the cells [first, first + count) and the figures' range. A cell
  // only ever gets better, so parts copied at different moments still show
  // a state each cell has passed through, within the range copied last.
  void CopyCells(TStudyMapAccumulator& into, std::size_t first, std::size_t count) const;

 private:
  struct TCell {
    double figure = 0;
    std::size_t variant = kNoVariant;
    TStudyMapCellKind kind = TStudyMapCellKind::NotRun;
  };
  static constexpr std::size_t kNoVariant = static_cast<std::size_t>(-1);

  TStudyMapOptions options_;
  std::size_t nx_ = 0, ny_ = 0;
  std::vector<TCell> cells_;
  // Per method: the least and greatest figure.
  std::vector<std::optional<double>> low_, high_;
};

}  // namespace kerunda
