#pragma once
// A study as CSV, for the batch tool and the window's export: UTF-8, comma
// separated, a header, one row per variant in the study's order, "." as the
// decimal point and every number with the shortest digits that read back to
// the same double. A variant that did not calculate leaves its figures empty.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/study.h"

namespace kerunda {

// The shortest text that reads back to the same double ("0.1", "1e-05").
std::string ShortestNumber(double value);

// The columns: the varied keys, method, outcome, message, passes, the
// figures in kStudyFigureKeys order up to kFirstLateralFigure, warnings,
// red_limits (the red summary marks), spring_mass (kg, every spring of both
// stages), conforming, then the nest's figures from kFirstLateralFigure.
std::vector<std::string> StudyCsvColumns(const TStudyPlan& plan);

// Every column but method, outcome and message holds numbers; those are the
// ones a study can be ranked by.
bool IsNumericStudyColumn(std::string_view column);
// The number of a numeric column (an index of StudyCsvColumns) in
// records[i]; nothing where the row leaves the field empty. The CSV writes
// exactly this number, so ranking the records and ranking the CSV's fields
// read back agree.
std::optional<double> StudyColumnValue(const TStudyResult& result, std::size_t i, std::size_t column);
// The same of a record of `variant` not (yet) among the result's records.
std::optional<double> StudyRecordValue(const TStudyResult& result, const TVariantRecord& record,
                                       std::size_t variant, std::size_t column);

// One line each, ended by "\n". `i` indexes result.records.
void AppendStudyCsvHeader(const TStudyPlan& plan, std::string& out);
void AppendStudyCsvRow(const TStudyResult& result, std::size_t i, std::string& out);

// The header and every row of `rows` (indices of result.records; all of
// them, in order, when not given), handed to `write` in pieces of some
// 64 KiB; false from `write` ends the writing, and then false comes back.
bool WriteStudyCsv(const TStudyResult& result, const std::function<bool(std::string_view)>& write,
                   const std::vector<std::size_t>* rows = nullptr);

// Splits one CSV line (without its "\n") into its fields, undoing the
// quoting AppendStudyCsvRow does.
std::vector<std::string> SplitStudyCsvLine(std::string_view line);

}  // namespace kerunda
