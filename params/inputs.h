#pragma once
// What an engineer is told about the 14 rows beyond the calculation's own
// errors: a text that does not convert, and a value that makes no sense for
// a car (a negative mass, half a spring, a speed of zero). The calculation
// still takes such values as they are; the window marks their rows and the
// checks warn about the car.

#include <string>
#include <vector>

#include "textio/tablelines.h"

namespace kerunda {

// The Czech reason a value makes no sense in its row (1-based), empty when
// it does: a mass, the seats or the standing places below 0; a spring or
// axle count below 1 or not whole; a speed, installed length or diameter
// not above 0.
std::string InputRangeProblem(int row, double value);
// The same text as a constant, null when the value makes sense: for the
// checks of every design a study makes.
const char* InputRangeReason(int row, double value);

struct TRowProblem {
  int row = 0;            // 1-based
  bool conversion = false;  // the text is no number the row takes
  std::string text;       // Czech: the row's number and name, and why
};

// The problems of rows 1 to 14, those present in `lines`, in row order;
// texts convert with `separator` as the next Calculate converts them.
std::vector<TRowProblem> InputProblems(const TTableLines& lines, char separator);

// What the line at `index` (0-based) of a table is, for its tooltip: the
// Czech name and the unit of one of the 14 rows (by position), or of a
// setting, property or coefficient row after them (by key); empty for a line
// nothing reads.
std::string RowDescription(const TTableLines& lines, std::size_t index);

}  // namespace kerunda
