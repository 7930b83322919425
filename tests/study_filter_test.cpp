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

TEST(StudyFilter, KeepsTheRowsOfTheOutcomeMethodLimitsAndConformityAsked) {
  const TStudyResult result = MixedResult();
  struct Case {
    const char* name;
    TStudyFilter filter;
    std::vector<std::size_t> rows;
  };
  const auto outcome = [](TVariantOutcome o) {
    TStudyFilter f;
    f.outcome = o;
    return f;
  };
  TStudyFilter uic;
  uic.method = 1;
  TStudyFilter within;
  within.within_limits_only = true;
  TStudyFilter conforming;
  conforming.conforming_only = true;
  TStudyFilter within_wahl = within;
  within_wahl.method = 0;
  TStudyFilter failed_conforming = outcome(TVariantOutcome::Error);
  failed_conforming.conforming_only = true;
  const Case cases[] = {
      {"every row", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"calculated", outcome(TVariantOutcome::Ok), {0, 1, 2, 6, 7}},
      {"no combination", outcome(TVariantOutcome::NoCombination), {3}},
      {"not run", outcome(TVariantOutcome::NotRun), {5}},
      {"UIC", uic, {4, 5, 6, 7}},
      {"within the limits", within, {0, 2, 6, 7}},
      {"conforming", conforming, {0, 7}},
      {"within the limits, Wahl", within_wahl, {0, 2}},
      {"failed and conforming", failed_conforming, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(result, c.filter), c.rows) << c.name;
  EXPECT_FALSE(StudyFilterShows(result, {}, result.records.size()));

  // A ranked run's rows are of other variants: the method is the variant's.
  TStudyResult ranked = result;
  ranked.records = {result.records[7], result.records[0], result.records[4]};
  ranked.variants = {7, 0, 4};
  ranked.ranked = true;
  EXPECT_EQ(Shown(ranked, uic), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(Shown(ranked, conforming), (std::vector<std::size_t>{0, 1}));
}

TEST(StudyFilter, RowsSortByTheFigureWithTheRowsWithoutItLastEitherWay) {
  struct Case {
    double a, b;
    bool least_first, greatest_first;  // a goes before b
  };
  const Case cases[] = {
      {1, 2, true, false},    {2, 1, false, true},      {1, 1, false, false}, {-0.0, 0.0, false, false},
      {-kInf, 1, true, false}, {1, kNan, true, true},   {kNan, 1, false, false}, {kNan, kNan, false, false},
      {-kInf, kNan, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StudyFigureBefore(c.a, c.b, false), c.least_first) << c.a << " " << c.b;
    EXPECT_EQ(StudyFigureBefore(c.a, c.b, true), c.greatest_first) << c.a << " " << c.b;
    // A row without the figure sorts as NaN does.
    const auto figure = [](double x) { return std::isnan(x) ? std::nullopt : std::optional<double>(x); };
    EXPECT_EQ(StudyFigureBefore(figure(c.a), figure(c.b), false), c.least_first) << c.a << " " << c.b;
    EXPECT_EQ(StudyFigureBefore(figure(c.a), figure(c.b), true), c.greatest_first) << c.a << " " << c.b;
  }
}

TEST(StudyFilter, TheBestIsTheRankingsFirstShownRowWithTheFigure) {
  const TStudyResult result = MixedResult();
  struct Case {
    const char* name;
    TStudyFilter filter;
    const char* column;
    bool greatest;
    std::optional<std::size_t> best;
  };
  TStudyFilter conforming;
  conforming.conforming_only = true;
  TStudyFilter uic;
  uic.method = 1;
  TStudyFilter failed;
  failed.outcome = TVariantOutcome::Error;
  TStudyFilter within_wahl;
  within_wahl.within_limits_only = true;
  within_wahl.method = 0;
  const Case cases[] = {
      {"lightest", {}, "spring_mass", false, 2},
      {"heaviest, the first of equals", {}, "spring_mass", true, 0},
      {"lightest conforming", conforming, "spring_mass", false, 0},
      {"UIC, whose only mass is row 7", uic, "spring_mass", false, 7},
      {"failed rows have no mass", failed, "spring_mass", false, std::nullopt},
      {"longest within the limits, Wahl", within_wahl, "sek_l1", true, 2},
      {"shortest calculated UIC", uic, "sek_l1", false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StudyBestShown(result, c.filter, c.column, c.greatest), c.best);
    // The same row the ranking puts first among those shown.
    TStudyRanking ranking;
    ranking.conforming = c.filter.conforming_only;
    ranking.column = c.column;
    ranking.maximize = c.greatest;
    std::optional<std::size_t> first;
    const std::size_t column = RankColumn(StudyCsvColumns(result.plan), c.column);
    for (std::size_t i : RankStudy(result, ranking))
      if (StudyFilterShows(result, c.filter, i) && StudyColumnValue(result, i, column)) {
        first = i;
        break;
      }
    EXPECT_EQ(first, c.best);
  }
  EXPECT_THROW(StudyBestShown(result, {}, "outcome", false), TKerundaError);
}

}  // namespace
}  // namespace kerunda
