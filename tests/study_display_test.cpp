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
#include "tests/rows.h"

namespace kerunda {
namespace {

// sek_l1 = 280 with 0, 2 and 4 primary springs: an error, no pair, a design.
class StudyCells : public ::testing::Test {
 protected:
  // Sets up three variants: one sek_l1 value under one method, with prim_n_pruzin stepping 0, 2,
  // 4, so record i is the i-th spring count. gtest calls this once for StudyCells and once more
  // for StudyCellsRead, which inherits it, so each suite starts from its own run.
  static void SetUpTestSuite() {
    result_ = RunStudy(
        PlanStudy(DefaultParameterLines(), {{"sek_l1", "280", "280", "1"}, {"prim_n_pruzin", "0", "4", "2"}},
                  {cmWahl}),
        1);
  }
  // Drops the shared result at the end of a suite. A later suite on this fixture must run
  // SetUpTestSuite before it reads result_ again.
  static void TearDownTestSuite() { result_.reset(); }

  // Looks the column up by its CSV key, so the cases don't depend on column positions. An unknown
  // key has to record a failure here: the empty text returned would otherwise pass for a case that
  // expects an empty cell.
  static std::string Cell(std::size_t i, const char* key) {
    const std::vector<std::string> columns = StudyCsvColumns(result_->plan);
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c] == key) return StudyCellText(*result_, i, c, ',');
    ADD_FAILURE() << "no column " << key;
    return std::string();
  }

  static std::shared_ptr<const TStudyResult> result_;
};

std::shared_ptr<const TStudyResult> StudyCells::result_;

// The variant is a record index into the shared result, and the column is a CSV key that Cell
// resolves.
struct CellCase {
  const char* what;
  std::size_t variant;
  const char* column;
  const char* text;  // nothing: the figure unrounded
};

// An empty text and nullptr mean different things: "" demands an empty cell, while nullptr makes
// the test work out the expected text from the record.
const CellCase kCellCases[] = {
    {"the error's outcome", 0, "outcome", "chyba"},
    {"the error's passes", 0, "passes", "0"},  // the load model failed before the first pass
    {"the error's frequency", 0, "f_empty", ""},  // no figure where the calculation failed
    {"no pair's outcome", 1, "outcome", "bez kombinace"},
    {"no pair does not conform", 1, "conforming", "ne"},
    {"the design's installed length", 2, "sek_l1", "280"},
    {"the design's spring count", 2, "prim_n_pruzin", "4"},
    {"the design's method", 2, "method", "podle Wahla"},
    {"the design's outcome", 2, "outcome", "ok"},
    {"the design's outer diameter", 2, "sek_outer.D", "0,217"},  // the grid's 3 decimals
    {"the design's wire", 2, "sek_outer.d", nullptr},  // the grid shows the wire unrounded
    {"the design's stiffness", 2, "k_result", "1072548"},  // the summary's whole N/m
    {"the design's frequency", 2, "f_empty", "1,383"},
    {"the design's red limits", 2, "red_limits", "0"},
    {"the design does not conform", 2, "conforming", "ne"},
};

// Takes the shared result from StudyCells and the row from gtest's parameter interface, so a case
// reads cells without running a study of its own.
class StudyCellsRead : public StudyCells, public ::testing::WithParamInterface<CellCase> {};

TEST_P(StudyCellsRead, ReadsAsTheMainWindowShowsItWithTheRegionalSeparator) {
  const CellCase& c = GetParam();
  // For a null text the expected value is always the outer secondary wire at full precision, so
  // nullptr suits only the sek_outer.d column.
  const std::string text = c.text != nullptr
                               ? std::string(c.text)
                               : FormatNumber(result_->records[c.variant].Figure(TStudyFigure::kSekOuterWire), ',');
  EXPECT_EQ(Cell(c.variant, c.column), text);
}

INSTANTIATE_TEST_SUITE_P(StudyDisplay, StudyCellsRead, ::testing::ValuesIn(kCellCases), TRowByWhat());

TEST_F(StudyCells, EveryColumnHasACzechTitleAndTheFiguresAndTheMassUnits) {
  const std::vector<std::string> columns = StudyCsvColumns(result_->plan);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::string title = StudyColumnTitle(result_->plan, c);
    EXPECT_NE(title, columns[c]);
    // Only columns with a look are held to a unit in square brackets. k_ratio and the .nc columns
    // are left out, being pure numbers without one.
    if (StudyColumnLook(columns[c]) != nullptr && columns[c] != "k_ratio" &&
        columns[c].find(".nc") == std::string::npos) {
      EXPECT_EQ(title.back(), ']') << title;
    }
  }
  // Column 0 is the study's first varied parameter, since the axes lead the CSV columns; here that
  // is sek_l1.
  EXPECT_EQ(StudyColumnTitle(result_->plan, 0), "Zástavbová délka l1, sekundár [mm]");
  EXPECT_EQ(StudyFigureTitle(*StudyColumnLook("spring_mass")), "Hmotnost pružin obou stupňů [kg]");
}

TEST(StudyDisplay, EveryRowAnAxisOffersIsOneTheStudyVaries) {
  for (const std::string& key : StudyAxisKeys()) {
    SCOPED_TRACE(key);
    // The range 1, 2 in steps of 1 is whole throughout, so it also fits the rows that refuse
    // fractions.
    EXPECT_NO_THROW(PlanStudy(DefaultParameterLines(), {{key, "1", "2", "1"}}, {cmWahl}));
    // A key without a title comes back unchanged, as no_such_row does below, so a title that
    // differs from its key shows the row is named.
    EXPECT_NE(StudyRowTitle(key), key);
  }
}

struct RowTitleCase {
  const char* what;  // the row's key
  const char* title;
};

const RowTitleCase kRowTitleCases[] = {
    {"prim_d", "Průměr D vnější pružiny, primár [mm]"},
    {"mezera_f8", "Cílová mezera mezi závity při F8 [mm]"},
    {"pomer_tuhosti_min", "Nejmenší poměr tuhosti"},
    {"mez_pevnosti", "Mez pevnosti v tahu Rm [MPa]"},
    {"no_such_row", "no_such_row"},
};

class StudyRowTitles : public ::testing::TestWithParam<RowTitleCase> {};

TEST_P(StudyRowTitles, NamesTheRowInCzech) { EXPECT_EQ(StudyRowTitle(GetParam().what), GetParam().title); }

INSTANTIATE_TEST_SUITE_P(StudyDisplay, StudyRowTitles, ::testing::ValuesIn(kRowTitleCases), TRowByWhat());

TEST(StudyDisplay, ChartsMarkTheBaseTablesRatioBandAndTheRedLimits) {
  std::vector<std::string> base = DefaultParameterLines();
  // Read as the variants read them: with the comma of a first Calculate.
  base.push_back("pomer_tuhosti_min=1,8");
  base.push_back("pomer_tuhosti_max=2,6");
  // The comma given to the plan governs the base's rows only: 1,8 becomes 1.8 there, while range
  // texts are written with a point.
  const TStudyPlan plan = PlanStudy(base, {{"sek_l1", "290", "300", "10"}}, {cmWahl}, ',');
  const TStudyFigureMarks ratio = StudyFigureMarks("k_ratio", StudyBaseRules(plan));
  EXPECT_EQ(ratio.band_low, 1.8);
  EXPECT_EQ(ratio.band_high, 2.6);
  EXPECT_FALSE(ratio.red_below || ratio.red_above);
  for (const char* frequency : {"f_empty", "f_loaded"}) {
    // These are the limits by which a variant's red limits are counted: a frequency under 1.0 or
    // over 1.4, and a buffer displacement over 0.07.
    const TStudyFigureMarks marks = StudyFigureMarks(frequency, TDesignRules{});
    EXPECT_EQ(marks.red_below, 1.0);
    EXPECT_EQ(marks.red_above, 1.4);
    EXPECT_FALSE(marks.band_low);
  }
  EXPECT_EQ(StudyFigureMarks("max_buffer_displacement", TDesignRules{}).red_above, 0.07);
  // The displacement is limited from above only, so no lower mark may appear.
  EXPECT_FALSE(StudyFigureMarks("max_buffer_displacement", TDesignRules{}).red_below);
  const TStudyFigureMarks none = StudyFigureMarks("f_bogie", TDesignRules{});
  EXPECT_FALSE(none.band_low || none.band_high || none.red_below || none.red_above);
}

struct DurationCase {
  const char* what;
  double seconds;
  const char* text;
};

// Pins both changes of form: 0.04 rounds to 0.0 and loses its decimal, and at 120 s the text turns
// to minutes, where 179 / 60 = 2.98 gives 3. There is no hour form, so 3600 s stays 60 min.
const DurationCase kDurationCases[] = {
    {"a few hundredths", 0.04, "0 s"}, {"tenths", 0.44, "0,4 s"}, {"just under two minutes", 119.9, "119,9 s"},
    {"two minutes", 120, "2 min"},     {"minutes rounded", 179, "3 min"}, {"an hour", 3600, "60 min"},
};

class StudyDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(StudyDuration, ReadsInSecondsThenWholeMinutes) {
  EXPECT_EQ(StudyDurationText(GetParam().seconds, ','), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(StudyDisplay, StudyDuration, ::testing::ValuesIn(kDurationCases), TRowByWhat());

// The time left is the rest at the pace so far; nothing before the first
// variant or once none is left. The percent is rounded down, never up to a
// 100 % that is not done.
struct PaceCase {
  const char* what;
  // Given as variants done, then total.
  TStudyProgress progress;
  double seconds;
  int percent;
  std::optional<double> per_second, left;
};

// A quarter in 5 s: 250 / 5 = 50 a second, and the remaining 750 / 50 = 15 s. The 29 of 100 row
// guards the percent's arithmetic, as 0.29 * 100 in doubles falls just under 29 and would be cut
// to 28. The last row has a total of 0, which must not be divided by.
const PaceCase kPaceCases[] = {
    {"no variant done", {0, 1000}, 5, 0, std::nullopt, std::nullopt},
    {"no time gone", {250, 1000}, 0, 25, std::nullopt, std::nullopt},
    {"a quarter in 5 s", {250, 1000}, 5, 25, 50, 15},
    {"29 of 100 in a second", {29, 100}, 1, 29, 29, 71.0 / 29},
    {"one short of a million", {999'999, 1'000'000}, 10, 99, 99'999.9, 1 / 99'999.9},
    {"all done", {1000, 1000}, 8, 100, 125, std::nullopt},
    {"no variants", {0, 0}, 1, 0, std::nullopt, std::nullopt},
};

class StudyPaces : public ::testing::TestWithParam<PaceCase> {};

TEST_P(StudyPaces, AndTheTimeLeftAtIt) {
  const PaceCase& c = GetParam();
  const TStudyPace pace = StudyPace(c.progress, c.seconds);
  EXPECT_EQ(pace.percent, c.percent);
  EXPECT_EQ(pace.per_second.has_value(), c.per_second.has_value());
  // The presence check above doesn't stop the test, so both sides are tested again before either
  // is dereferenced.
  if (pace.per_second && c.per_second) {
    EXPECT_DOUBLE_EQ(*pace.per_second, *c.per_second);
  }
  EXPECT_EQ(pace.seconds_left.has_value(), c.left.has_value());
  if (pace.seconds_left && c.left) {
    EXPECT_DOUBLE_EQ(*pace.seconds_left, *c.left);
  }
}

INSTANTIATE_TEST_SUITE_P(StudyDisplay, StudyPaces, ::testing::ValuesIn(kPaceCases), TRowByWhat());

struct ClockCase {
  const char* what;
  double seconds;
  const char* text;
};

// Rounding to whole seconds comes before the choice of units: 59.5 becomes 60 and so 1 min 00 s,
// never 60 s. A half goes up, 44.5 to 45, and a negative time is held at 0. From an hour on the
// seconds are dropped: 12,000 s is 3 * 3600 + 20 * 60.
const ClockCase kClockCases[] = {
    {"less than nothing", -1, "0 s"},
    {"under half a second", 0.4, "0 s"},
    {"a half second up", 44.5, "45 s"},
    {"under a minute", 59.4, "59 s"},
    {"rounded up to a minute", 59.5, "1 min 00 s"},
    {"minutes and seconds", 80, "1 min 20 s"},
    {"seconds with a zero", 725, "12 min 05 s"},
    {"under an hour", 3599.4, "59 min 59 s"},
    {"an hour", 3600, "1 h 00 min"},
    {"hours and minutes", 12'000, "3 h 20 min"},
    {"a hundred hours", 360'000, "100 h 00 min"},
};

class StudyClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(StudyClock, TheTimeLeftReadsAsAClock) { EXPECT_EQ(StudyClockText(GetParam().seconds), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(StudyDisplay, StudyClock, ::testing::ValuesIn(kClockCases), TRowByWhat());

}  // namespace
}  // namespace kerunda
