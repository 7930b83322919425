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
  // record of the method falls in.
  std::optional<std::size_t> record;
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

}  // namespace kerunda
