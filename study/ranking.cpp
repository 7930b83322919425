/*
 * Filters, sorts and cuts the variants of a study, and turns a chosen one into a parameter table.
 * RankRows does the ranking on bare row numbers and asks two callbacks for the rest, so it needs
 * no study result; RankStudy supplies them from one. The numbers RankStudy returns are positions
 * in the result's records, which is what VariantTable and WriteVariantTable take.
 */
#include "study/ranking.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "calc/numbers.h"
#include "messages/errors.h"
#include "messages/study.h"
#include "params/methods.h"
#include "params/rows.h"
#include "params/settingrows.h"
#include "params/table.h"
#include "textio/textlines.h"
#include "study/csv.h"
#include "study/filter.h"

namespace kerunda {

namespace {

std::string NumericColumnList(const std::vector<std::string>& columns) {
  std::string list;
  for (const std::string& column : columns) {
    if (!IsNumericStudyColumn(column)) continue;
    if (!list.empty()) list += ", ";
    list += column;
  }
  return list;
}

}  // namespace

std::vector<std::size_t> RankRows(std::size_t count, const TStudyRanking& ranking,
                                  const std::function<bool(std::size_t)>& conforming,
                                  const std::function<std::optional<double>(std::size_t)>& key) {
  std::vector<std::size_t> kept;
  kept.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    if (!ranking.conforming || conforming(i)) kept.push_back(i);

  if (ranking.Sorts()) {
    std::vector<std::pair<double, std::size_t>> keyed;
    std::vector<std::size_t> without;
    for (std::size_t i : kept) {
      const std::optional<double> value = key(i);
      // NaN goes with the rows without a figure, as it compares false with all numbers and
      // std::stable_sort needs a consistent order.
      if (value && !std::isnan(*value))
        keyed.emplace_back(*value, i);
      else
        without.push_back(i);
    }
    // Stable: equal figures keep the order the rows came in.
    const bool greatest = ranking.maximize;
    std::stable_sort(keyed.begin(), keyed.end(), [greatest](const auto& a, const auto& b) {
      return StudyFigureBefore(a.first, b.first, greatest);
    });
    kept.clear();
    for (const auto& entry : keyed) kept.push_back(entry.second);
    // Rows without a figure come last whichever way the ranking sorts. Minimizing 3, none, 1, 3
    // gives rows 2, 0, 3, 1.
    kept.insert(kept.end(), without.begin(), without.end());
  }
  // The cut comes last, so it counts only rows that passed the filter, best first: top 2 of that
  // example keeps rows 2 and 0.
  if (ranking.top && kept.size() > *ranking.top) kept.resize(*ranking.top);
  return kept;
}

std::size_t RankColumn(const std::vector<std::string>& columns, std::string_view column) {
  const auto found = std::find(columns.begin(), columns.end(), column);
  // A column that exists but holds no numbers is refused like an unknown one; the message lists
  // those that would do.
  if (found == columns.end() || !IsNumericStudyColumn(column))
    throw TKerundaError(messages::StudyNoRankColumn(column, NumericColumnList(columns)));
  return static_cast<std::size_t>(found - columns.begin());
}

std::vector<std::size_t> RankStudy(const TStudyResult& result, const TStudyRanking& ranking) {
  // Without sorting the 0 is never used, as RankRows then does not call the key.
  const std::size_t column = ranking.Sorts() ? RankColumn(StudyCsvColumns(result.plan), ranking.column) : 0;
  return RankRows(
      result.records.size(), ranking, [&result](std::size_t i) { return result.Conforming(result.records[i]); },
      [&result, column](std::size_t i) { return StudyColumnValue(result, i, column); });
}

TTableLines VariantTable(const TStudyResult& result, std::size_t i) {
  // The base's text is shared, not copied: only the variant's rows are the
  // table's own.
  TTableLines lines = result.plan.VariantLines(result.VariantOf(i));
  // The method travels with the table, as Save keeps the drop-down's pick:
  // the file calculates the row it was ranked by.
  WriteCoefficientRow(lines, result.plan.MethodOf(result.VariantOf(i)));
  return lines;
}

bool WriteVariantTable(const TStudyResult& result, std::size_t i,
                       const std::function<bool(std::string_view)>& write) {
  return WriteTextLines(VariantTable(result, i), write);
}

}  // namespace kerunda
