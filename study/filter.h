#pragma once
// Which of a study's rows the engineer is shown, and in what order: a filter
// by outcome, method, the summary's red limits and conformity; the order of
// a table sorted by a figure (least or greatest first, the rows without the
// figure last either way, equals in the order they came); and the ranking's
// best row among those shown, which "Nejlepší do tabulky" takes.

#include <cstddef>
#include <optional>
#include <string>

#include "study/study.h"

namespace kerunda {

struct TStudyFilter {
  std::optional<TVariantOutcome> outcome;  // none: every outcome
  std::optional<std::size_t> method;       // index into the plan's methods; none: every method
  bool within_limits_only = false;         // calculated, and no summary value red
  bool conforming_only = false;            // TStudyResult::Conforming

  bool operator==(const TStudyFilter&) const = default;
};

// Calculated, and none of its summary values is red; unlike conforming, the
// springs' check warnings do not count.
bool StudyWithinLimits(const TVariantRecord& record);

// Whether the filter keeps records[i]; false beyond the records.
bool StudyFilterShows(const TStudyResult& result, const TStudyFilter& filter, std::size_t i);

// Whether a row whose figure is `a` goes strictly before one whose figure is
// `b`, the least first or the greatest first. A row without the figure
// (nothing, or NaN) goes after every row with one, whichever way; two rows
// without it, or with equal figures, keep their order in a stable sort.
bool StudyFigureBefore(double a, double b, bool greatest_first);
bool StudyFigureBefore(const std::optional<double>& a, const std::optional<double>& b, bool greatest_first);

// The first row of the ranking by the numeric column `column_key` (least or
// greatest first, only conforming rows when the filter keeps only those)
// that the filter shows and that has the figure; nothing when none is left.
// The index is of result.records. Throws TKerundaError for a column that is
// no numeric one of the study.
std::optional<std::size_t> StudyBestShown(const TStudyResult& result, const TStudyFilter& filter,
                                          const std::string& column_key, bool greatest_first);

}  // namespace kerunda
