#include "study/ranking.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "calc/numbers.h"
#include "messages/errors.h"
#include "messages/study.h"
#include "study/csv.h"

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

std::optional<double> FieldNumber(std::string_view field) {
  double value = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

// The end of the CSV record starting at `from`: just after its "\n" outside
// quotes, or the text's end.
std::size_t RecordEnd(std::string_view csv, std::size_t from) {
  bool quoted = false;
  for (std::size_t i = from; i < csv.size(); ++i) {
    if (csv[i] == '"') quoted = !quoted;
    else if (csv[i] == '\n' && !quoted) return i + 1;
  }
  return csv.size();
}

std::string_view WithoutBreak(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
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
      if (value && !std::isnan(*value))
        keyed.emplace_back(*value, i);
      else
        without.push_back(i);
    }
    // Stable: equal figures keep the order the rows came in.
    if (ranking.maximize)
      std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    else
      std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    kept.clear();
    for (const auto& entry : keyed) kept.push_back(entry.second);
    kept.insert(kept.end(), without.begin(), without.end());
  }
  if (ranking.top && kept.size() > *ranking.top) kept.resize(*ranking.top);
  return kept;
}

std::size_t RankColumn(const std::vector<std::string>& columns, std::string_view column) {
  const auto found = std::find(columns.begin(), columns.end(), column);
  if (found == columns.end() || !IsNumericStudyColumn(column))
    throw KerundaError(text::StudyNoRankColumn(column, NumericColumnList(columns)));
  return static_cast<std::size_t>(found - columns.begin());
}

std::vector<std::size_t> RankStudy(const TStudyResult& result, const TStudyRanking& ranking) {
  const std::size_t column = ranking.Sorts() ? RankColumn(StudyCsvColumns(result.plan), ranking.column) : 0;
  return RankRows(
      result.records.size(), ranking, [&result](std::size_t i) { return result.Conforming(result.records[i]); },
      [&result, column](std::size_t i) { return StudyColumnValue(result, i, column); });
}

std::vector<std::string> VariantTable(const TStudyResult& result, std::size_t i) {
  return result.plan.VariantLines(result.VariantOf(i));
}

void AddStudyCsv(TStudyCsvMerge& merge, std::string_view name, std::string_view csv) {
  const std::size_t header_end = RecordEnd(csv, 0);
  const std::string_view header = csv.substr(0, header_end);
  if (header.empty() || header.back() != '\n') throw KerundaError(text::StudyMergeNoHeader(name));
  std::vector<std::string> columns = SplitStudyCsvLine(WithoutBreak(header));
  if (merge.columns.empty()) {
    if (std::find(columns.begin(), columns.end(), "conforming") == columns.end())
      throw KerundaError(text::StudyMergeNoHeader(name));
    merge.header = header;
    merge.columns = std::move(columns);
  } else if (header != merge.header) {
    throw KerundaError(text::StudyMergeHeaderDiffers(name, merge.header));
  }
  std::size_t line = 2;
  for (std::size_t at = header_end; at < csv.size(); ++line) {
    const std::size_t end = RecordEnd(csv, at);
    const std::string_view row = csv.substr(at, end - at);
    if (row.back() != '\n' || SplitStudyCsvLine(WithoutBreak(row)).size() != merge.columns.size())
      throw KerundaError(text::StudyMergeBadRow(name, line));
    merge.rows.emplace_back(row);
    at = end;
  }
}

std::vector<std::size_t> RankMerge(const TStudyCsvMerge& merge, const TStudyRanking& ranking) {
  const std::size_t conforming = RankColumn(merge.columns, "conforming");
  const std::size_t column = ranking.Sorts() ? RankColumn(merge.columns, ranking.column) : 0;
  // One row's fields at a time: a merge without --top may join a million rows.
  return RankRows(
      merge.rows.size(), ranking,
      [&merge, conforming](std::size_t i) {
        return SplitStudyCsvLine(WithoutBreak(merge.rows[i]))[conforming] == "1";
      },
      [&merge, column](std::size_t i) { return FieldNumber(SplitStudyCsvLine(WithoutBreak(merge.rows[i]))[column]); });
}

std::vector<std::string> MergedRowTable(const TStudyCsvMerge& merge, std::size_t row,
                                        std::vector<std::string> base, char separator) {
  const std::vector<std::string> fields = SplitStudyCsvLine(WithoutBreak(merge.rows[row]));
  for (std::size_t c = 0; c < merge.columns.size() && merge.columns[c] != "method"; ++c)
    if (const std::optional<double> value = FieldNumber(fields[c]))
      SetVariedRow(base, merge.columns[c], FormatNumber(*value, separator));
  return base;
}

}  // namespace kerunda
