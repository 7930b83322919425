#pragma once
// A study as CSV, for the batch tool and the window's export: UTF-8, comma
// separated, a header, one row per variant in the study's order, "." as the
// decimal point and every number with the shortest digits that read back to
// the same double. A variant that did not calculate leaves its figures empty.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "study/study.h"

namespace kerunda {

// The shortest text that reads back to the same double ("0.1", "1e-05").
std::string ShortestNumber(double value);

// The columns: the varied keys, method, outcome, message, passes, the
// figures in kStudyFigureKeys order, then warnings.
std::vector<std::string> StudyCsvColumns(const TStudyPlan& plan);

// One line each, ended by "\n".
void AppendStudyCsvHeader(const TStudyPlan& plan, std::string& out);
void AppendStudyCsvRow(const TStudyResult& result, std::size_t variant, std::string& out);

// The header and every row, handed to `write` in pieces of some 64 KiB;
// false from `write` ends the writing, and then false comes back.
bool WriteStudyCsv(const TStudyResult& result, const std::function<bool(std::string_view)>& write);

}  // namespace kerunda
