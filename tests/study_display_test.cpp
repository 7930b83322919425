// How a study reads in the windows: every column by its Czech name with the
// unit, every cell rounded as the main window rounds it and written with the
// regional separator, the rows an axis offers all accepted by the study, and
// the marks a chart draws from the base table's own rules.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "calc/numbers.h"
#include "params/methods.h"
#include "params/table.h"
#include "study/csv.h"
#include "study/display.h"
#include "study/progress.h"
#include "study/study.h"

namespace kerunda {
namespace {

TEST(StudyDisplay, CellsReadAsTheMainWindowShowsThemWithTheRegionalSeparator) {
  // sek_l1 = 280 with 0, 2 and 4 primary springs: an error, no pair, a design.
  const auto result = RunStudy(
      PlanStudy(DefaultParameterLines(), {{"sek_l1", "280", "280", "1"}, {"prim_n_pruzin", "0", "4", "2"}}, {cmWahl}),
      1);
  const std::vector<std::string> columns = StudyCsvColumns(result->plan);
  const auto cell = [&](std::size_t i, const char* key) {
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c] == key) return StudyCellText(*result, i, c, ',');
    ADD_FAILURE() << "no column " << key;
    return std::string();
  };
  struct Case {
    std::size_t variant;
    const char* column;
    std::string text;
  };
  const double wire = result->records[2].Figure(TStudyFigure::kSekOuterWire);
  const Case cases[] = {
      {0, "outcome", "chyba"},
      {0, "passes", "0"},  // the load model failed before the first pass
      {0, "f_empty", ""},           // no figure where the calculation failed
      {1, "outcome", "bez kombinace"},
      {1, "conforming", "ne"},
      {2, "sek_l1", "280"},
      {2, "prim_n_pruzin", "4"},
      {2, "method", "podle Wahla"},
      {2, "outcome", "ok"},
      {2, "sek_outer.D", "0,217"},  // the grid's 3 decimals
      {2, "sek_outer.d", FormatNumber(wire, ',')},  // the grid shows the wire unrounded
      {2, "k_result", "1072548"},   // the summary's whole N/m
      {2, "f_empty", "1,383"},
      {2, "red_limits", "0"},
      {2, "conforming", "ne"},
  };
  for (const Case& c : cases) EXPECT_EQ(cell(c.variant, c.column), c.text) << c.variant << " " << c.column;

  // Every column has a Czech title; the figures and the mass carry units.
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::string title = StudyColumnTitle(result->plan, c);
    EXPECT_NE(title, columns[c]);
    if (StudyColumnLook(columns[c]) != nullptr && columns[c] != "k_ratio" &&
        columns[c].find(".nc") == std::string::npos) {
      EXPECT_EQ(title.back(), ']') << title;
    }
  }
  EXPECT_EQ(StudyColumnTitle(result->plan, 0), "Zástavbová délka l1, sekundár [mm]");
  EXPECT_EQ(StudyFigureTitle(*StudyColumnLook("spring_mass")), "Hmotnost pružin obou stupňů [kg]");
}

TEST(StudyDisplay, EveryRowAnAxisOffersIsOneTheStudyVaries) {
  for (const std::string& key : StudyAxisKeys()) {
    SCOPED_TRACE(key);
    EXPECT_NO_THROW(PlanStudy(DefaultParameterLines(), {{key, "1", "2", "1"}}, {cmWahl}));
    EXPECT_NE(StudyRowTitle(key), key);
  }
  const std::pair<const char*, const char*> titles[] = {
      {"prim_d", "Průměr D vnější pružiny, primár [mm]"},
      {"mezera_f8", "Cílová mezera mezi závity při F8 [mm]"},
      {"pomer_tuhosti_min", "Nejmenší poměr tuhosti"},
      {"mez_pevnosti", "Mez pevnosti v tahu Rm [MPa]"},
      {"no_such_row", "no_such_row"},
  };
  for (const auto& [key, title] : titles) EXPECT_EQ(StudyRowTitle(key), title);
}

TEST(StudyDisplay, ChartsMarkTheBaseTablesRatioBandAndTheRedLimits) {
  std::vector<std::string> base = DefaultParameterLines();
  // Read as the variants read them: with the comma of a first Calculate.
  base.push_back("pomer_tuhosti_min=1,8");
  base.push_back("pomer_tuhosti_max=2,6");
  const TStudyPlan plan = PlanStudy(base, {{"sek_l1", "290", "300", "10"}}, {cmWahl}, ',');
  const TStudyFigureMarks ratio = StudyFigureMarks("k_ratio", StudyBaseRules(plan));
  EXPECT_EQ(ratio.band_low, 1.8);
  EXPECT_EQ(ratio.band_high, 2.6);
  EXPECT_FALSE(ratio.red_below || ratio.red_above);
  for (const char* frequency : {"f_empty", "f_loaded"}) {
    const TStudyFigureMarks marks = StudyFigureMarks(frequency, TDesignRules{});
    EXPECT_EQ(marks.red_below, 1.0);
    EXPECT_EQ(marks.red_above, 1.4);
    EXPECT_FALSE(marks.band_low);
  }
  EXPECT_EQ(StudyFigureMarks("max_buffer_displacement", TDesignRules{}).red_above, 0.07);
  EXPECT_FALSE(StudyFigureMarks("max_buffer_displacement", TDesignRules{}).red_below);
  const TStudyFigureMarks none = StudyFigureMarks("f_bogie", TDesignRules{});
  EXPECT_FALSE(none.band_low || none.band_high || none.red_below || none.red_above);
}

TEST(StudyDisplay, RunningTimesInSecondsThenWholeMinutes) {
  const std::pair<double, const char*> cases[] = {
      {0.04, "0 s"}, {0.44, "0,4 s"}, {119.9, "119,9 s"}, {120, "2 min"}, {179, "3 min"}, {3600, "60 min"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(StudyDurationText(seconds, ','), text) << seconds;
}

// The time left is the rest at the pace so far; nothing before the first
// variant or once none is left. The percent is rounded down, never up to a
// 100 % that is not done.
TEST(StudyDisplay, ThePaceAndTheTimeLeftAtIt) {
  struct Case {
    TStudyProgress progress;
    double seconds;
    int percent;
    std::optional<double> per_second, left;
  };
  const Case cases[] = {
      {{0, 1000}, 5, 0, std::nullopt, std::nullopt},
      {{250, 1000}, 0, 25, std::nullopt, std::nullopt},
      {{250, 1000}, 5, 25, 50, 15},
      {{29, 100}, 1, 29, 29, 71.0 / 29},
      {{999'999, 1'000'000}, 10, 99, 99'999.9, 1 / 99'999.9},
      {{1000, 1000}, 8, 100, 125, std::nullopt},
      {{0, 0}, 1, 0, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.progress.done) + " of " + std::to_string(c.progress.total));
    const TStudyPace pace = StudyPace(c.progress, c.seconds);
    EXPECT_EQ(pace.percent, c.percent);
    EXPECT_EQ(pace.per_second.has_value(), c.per_second.has_value());
    if (pace.per_second && c.per_second) {
      EXPECT_DOUBLE_EQ(*pace.per_second, *c.per_second);
    }
    EXPECT_EQ(pace.seconds_left.has_value(), c.left.has_value());
    if (pace.seconds_left && c.left) {
      EXPECT_DOUBLE_EQ(*pace.seconds_left, *c.left);
    }
  }
}

TEST(StudyDisplay, TheTimeLeftReadsAsAClock) {
  const std::pair<double, const char*> cases[] = {
      {-1, "0 s"},           {0.4, "0 s"},           {44.5, "45 s"},           {59.4, "59 s"},
      {59.5, "1 min 00 s"},  {80, "1 min 20 s"},     {725, "12 min 05 s"},     {3599.4, "59 min 59 s"},
      {3600, "1 h 00 min"},  {12'000, "3 h 20 min"}, {360'000, "100 h 00 min"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(StudyClockText(seconds), text) << seconds;
}

}  // namespace
}  // namespace kerunda
