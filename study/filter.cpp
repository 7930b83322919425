#include "study/filter.h"

#include <cmath>

#include "study/csv.h"
#include "study/ranking.h"

namespace kerunda {

bool StudyWithinLimits(const TVariantRecord& record) {
  return record.outcome == TVariantOutcome::Ok && record.red_limits == 0;
}

bool StudyFilterShows(const TStudyResult& result, const TStudyFilter& filter, std::size_t i) {
  if (i >= result.records.size()) return false;
  const TVariantRecord& record = result.records[i];
  if (filter.outcome && record.outcome != *filter.outcome) return false;
  if (filter.method && result.plan.PlaceOf(result.VariantOf(i)).method != *filter.method) return false;
  if (filter.within_limits_only && !StudyWithinLimits(record)) return false;
  if (filter.conforming_only && !result.Conforming(record)) return false;
  return true;
}

bool StudyFigureBefore(double a, double b, bool greatest_first) {
  if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
  return greatest_first ? a > b : a < b;
}

bool StudyFigureBefore(const std::optional<double>& a, const std::optional<double>& b, bool greatest_first) {
  const double nan = std::nan("");
  return StudyFigureBefore(a.value_or(nan), b.value_or(nan), greatest_first);
}

std::optional<std::size_t> StudyBestShown(const TStudyResult& result, const TStudyFilter& filter,
                                          const std::string& column_key, bool greatest_first) {
  const std::size_t column = RankColumn(StudyCsvColumns(result.plan), column_key);
  // The ranking's first row is the best figure, the first of equals: one
  // pass finds it without sorting a million rows. Only conforming rows are
  // ranked when only they are shown, and the filter keeps no others then.
  std::optional<std::size_t> best;
  double best_figure = std::nan("");
  for (std::size_t i = 0; i < result.records.size(); ++i) {
    if (!StudyFilterShows(result, filter, i)) continue;
    const std::optional<double> figure = StudyColumnValue(result, i, column);
    if (!figure || std::isnan(*figure)) continue;
    if (!best || StudyFigureBefore(*figure, best_figure, greatest_first)) {
      best = i;
      best_figure = *figure;
    }
  }
  return best;
}

}  // namespace kerunda
