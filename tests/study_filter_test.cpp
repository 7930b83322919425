// What the study window's table shows of a study: the filter by outcome,
// method, red limits and conformity, the order by a figure with the rows
// without it last, and the ranking's best row among those shown; over a
// study's records set here by hand, so every kind of row is present.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "messages/errors.h"
#include "params/methods.h"
#include "params/table.h"
#include "study/csv.h"
#include "study/filter.h"
#include "study/ranking.h"
#include "study/study.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Four installed lengths under Wahl, then under UIC: variants 0-3 and 4-7.
// Each row is a kind an engineer filters by.
TStudyResult MixedResult() {
  TStudyResult result;
  result.plan = PlanStudy(DefaultParameterLines(), {{"sek_l1", "270", "300", "10"}}, {cmWahl, cmUIC});
  result.messages = {""};
  struct Row {
    TVariantOutcome outcome;
    bool checked;
    int red_limits, warnings;
    double mass;
  };
  const Row rows[] = {
      {TVariantOutcome::Ok, true, 0, 0, 310},              // 0 conforming
      {TVariantOutcome::Ok, true, 1, 0, 290},              // 1 a red limit
      {TVariantOutcome::Ok, true, 0, 2, 280},              // 2 within the limits, spring warnings
      {TVariantOutcome::NoCombination, false, 0, 0, 0},    // 3
      {TVariantOutcome::Error, false, 0, 0, 0},            // 4
      {TVariantOutcome::NotRun, false, 0, 0, 0},           // 5
      {TVariantOutcome::Ok, false, 0, 0, 0},               // 6 within the limits, no checks: no mass
      {TVariantOutcome::Ok, true, 0, 0, 310},              // 7 conforming, as heavy as 0
  };
  for (const Row& row : rows) {
    TVariantRecord& record = result.records.emplace_back();
    record.outcome = row.outcome;
    record.checked = row.checked;
    record.red_limits = static_cast<std::uint8_t>(row.red_limits);
    record.warnings = static_cast<std::uint8_t>(row.warnings);
    record.spring_mass = row.mass;
  }
  return result;
}

std::vector<std::size_t> Shown(const TStudyResult& result, const TStudyFilter& filter) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < result.records.size(); ++i)
    if (StudyFilterShows(result, filter, i)) rows.push_back(i);
  return rows;
}

// The window's filter: an outcome and a method, or every one.
TStudyFilter Filter(std::optional<TVariantOutcome> outcome, std::optional<std::size_t> method, bool within_limits_only,
                    bool conforming_only) {
  TStudyFilter filter;
  filter.outcome = outcome;
  filter.method = method;
  filter.within_limits_only = within_limits_only;
  filter.conforming_only = conforming_only;
  return filter;
}

struct FilterCase {
  const char* name;
  TStudyFilter filter;
  std::vector<std::size_t> rows;
};

const FilterCase kFilterCases[] = {
    {"every row", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
    {"calculated", Filter(TVariantOutcome::Ok, {}, false, false), {0, 1, 2, 6, 7}},
    {"no combination", Filter(TVariantOutcome::NoCombination, {}, false, false), {3}},
    {"not run", Filter(TVariantOutcome::NotRun, {}, false, false), {5}},
    {"UIC", Filter({}, 1, false, false), {4, 5, 6, 7}},
    {"within the limits", Filter({}, {}, true, false), {0, 2, 6, 7}},
    {"conforming", Filter({}, {}, false, true), {0, 7}},
    {"within the limits, Wahl", Filter({}, 0, true, false), {0, 2}},
    {"failed and conforming", Filter(TVariantOutcome::Error, {}, false, true), {}},
};

class StudyFilterRows : public ::testing::TestWithParam<FilterCase> {};

TEST_P(StudyFilterRows, KeepTheOutcomeMethodLimitsAndConformityAsked) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(Shown(MixedResult(), c.filter), c.rows);
}

INSTANTIATE_TEST_SUITE_P(StudyFilter, StudyFilterRows, ::testing::ValuesIn(kFilterCases), TRowByName());

TEST(StudyFilter, NoRowBeyondTheRecordsAndARankedRunsRowsByTheirVariants) {
  const TStudyResult result = MixedResult();
  TStudyFilter uic;
  uic.method = 1;
  TStudyFilter conforming;
  conforming.conforming_only = true;
  EXPECT_FALSE(StudyFilterShows(result, {}, result.records.size()));

  // A ranked run's rows are of other variants: the method is the variant's.
  TStudyResult ranked = result;
  ranked.records = {result.records[7], result.records[0], result.records[4]};
  ranked.variants = {7, 0, 4};
  ranked.ranked = true;
  EXPECT_EQ(Shown(ranked, uic), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(Shown(ranked, conforming), (std::vector<std::size_t>{0, 1}));
}

struct SortCase {
  const char* what;
  double a, b;
  bool least_first, greatest_first;  // a goes before b
};

const SortCase kSortCases[] = {
    {"1 before 2", 1, 2, true, false},
    {"2 before 1", 2, 1, false, true},
    {"equals", 1, 1, false, false},
    {"minus zero and zero", -0.0, 0.0, false, false},
    {"minus infinity before 1", -kInf, 1, true, false},
    {"1 before NaN", 1, kNan, true, true},
    {"NaN after 1", kNan, 1, false, false},
    {"NaN and NaN", kNan, kNan, false, false},
    {"minus infinity before NaN", -kInf, kNan, true, true},
};

class StudyFigureOrder : public ::testing::TestWithParam<SortCase> {};

TEST_P(StudyFigureOrder, RowsWithoutTheFigureGoLastEitherWay) {
  const SortCase& c = GetParam();
  EXPECT_EQ(StudyFigureBefore(c.a, c.b, false), c.least_first);
  EXPECT_EQ(StudyFigureBefore(c.a, c.b, true), c.greatest_first);
  // A row without the figure sorts as NaN does.
  const auto figure = [](double x) { return std::isnan(x) ? std::nullopt : std::optional<double>(x); };
  EXPECT_EQ(StudyFigureBefore(figure(c.a), figure(c.b), false), c.least_first);
  EXPECT_EQ(StudyFigureBefore(figure(c.a), figure(c.b), true), c.greatest_first);
}

INSTANTIATE_TEST_SUITE_P(StudyFilter, StudyFigureOrder, ::testing::ValuesIn(kSortCases), TRowByWhat());

struct BestShownCase {
  const char* name;
  TStudyFilter filter;
  const char* column;
  bool greatest;
  std::optional<std::size_t> best;
};

const BestShownCase kBestShownCases[] = {
    {"lightest", {}, "spring_mass", false, 2},
    {"heaviest, the first of equals", {}, "spring_mass", true, 0},
    {"lightest conforming", Filter({}, {}, false, true), "spring_mass", false, 0},
    {"UIC, whose only mass is row 7", Filter({}, 1, false, false), "spring_mass", false, 7},
    {"failed rows have no mass", Filter(TVariantOutcome::Error, {}, false, false), "spring_mass", false,
     std::nullopt},
    {"longest within the limits, Wahl", Filter({}, 0, true, false), "sek_l1", true, 2},
    {"shortest calculated UIC", Filter({}, 1, false, false), "sek_l1", false, 4},
};

class StudyBestShownRow : public ::testing::TestWithParam<BestShownCase> {};

TEST_P(StudyBestShownRow, IsTheRankingsFirstShownRowWithTheFigure) {
  const BestShownCase& c = GetParam();
  const TStudyResult result = MixedResult();
  const TStudyFilter& filter = c.filter;
  EXPECT_EQ(StudyBestShown(result, filter, c.column, c.greatest), c.best);
  // The same row the ranking puts first among those shown.
  TStudyRanking ranking;
  ranking.conforming = filter.conforming_only;
  ranking.column = c.column;
  ranking.maximize = c.greatest;
  std::optional<std::size_t> first;
  const std::size_t column = RankColumn(StudyCsvColumns(result.plan), c.column);
  for (std::size_t i : RankStudy(result, ranking))
    if (StudyFilterShows(result, filter, i) && StudyColumnValue(result, i, column)) {
      first = i;
      break;
    }
  EXPECT_EQ(first, c.best);
}

INSTANTIATE_TEST_SUITE_P(StudyFilter, StudyBestShownRow, ::testing::ValuesIn(kBestShownCases), TRowByName());

TEST(StudyFilter, TheBestOfATextColumnIsRefused) {
  EXPECT_THROW(StudyBestShown(MixedResult(), {}, "outcome", false), TKerundaError);
}

}  // namespace
}  // namespace kerunda
