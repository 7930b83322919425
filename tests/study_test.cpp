// The variant study: every variant is its own table calculated alone, bit for
// bit and in the same order on one thread or many; ranges that cannot run are
// told before anything runs; Cancel leaves the variants not begun as not run;
// the CSV reads back to the same doubles. Run under ThreadSanitizer in CI.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "calc/numbers.h"
#include "checks/checks.h"
#include "core/calculation.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "params/methods.h"
#include "params/table.h"
#include "protocol/results.h"
#include "study/csv.h"
#include "study/map.h"
#include "study/ranking.h"
#include "study/study.h"
#include "tests/rows.h"
#include "textio/textlines.h"

namespace kerunda {
namespace {

constexpr int kWahl = cmWahl;
constexpr int kSopwith = cmSopwith;
constexpr int kUic = cmUIC;

// A varied parameter with the texts its row must hold, in order.
struct Axis {
  // What the user would type: key, first value, last value and step.
  TStudyRangeText range;
  // Written out by hand with a decimal point, so the study's own stepping is checked against texts
  // it had no part in.
  std::vector<std::string> texts;
};

// Comparing bit patterns is stricter than ==: 0.0 and -0.0 differ, and a NaN equals a NaN with the
// same bits. That is what "the same double" has to mean in these tests.
std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Holds the base table and the reference calculation that the study's records are compared with.
// gtest builds a new fixture for each test, so a test may change base freely.
class StudyTest : public ::testing::Test {
 protected:
  std::vector<std::string> base = DefaultParameterLines();

  // Strips the expected texts, leaving what PlanStudy takes.
  static std::vector<TStudyRangeText> Ranges(const std::vector<Axis>& axes) {
    std::vector<TStudyRangeText> ranges;
    for (const Axis& axis : axes) ranges.push_back(axis.range);
    return ranges;
  }

  // The table of one variant built here from the texts, apart from the
  // study's own layout.
  std::vector<std::string> LinesWith(const std::vector<Axis>& axes, const std::vector<std::size_t>& at,
                                     char separator) const {
    // at[a] picks the text of axis a: with the axes sek_l1 and prim_n_pruzin of the first case, at
    // = {1, 2} gives a table with sek_l1 at 290 and prim_n_pruzin at 4. The base is copied, so
    // every variant starts from the unchanged rows.
    std::vector<std::string> lines = base;
    for (std::size_t a = 0; a < axes.size(); ++a) {
      std::string text = axes[a].texts[at[a]];
      // The expected texts have a point; the table must have the separator its Calculate will read
      // with.
      if (separator != '.') std::replace(text.begin(), text.end(), '.', separator);
      // Rows are counted from 1, and 0 means that the key is not one of the 14 fixed rows, hence
      // the row - 1 below.
      const int row = ParameterRowOf(axes[a].range.key.c_str());
      if (row != 0) {
        std::string& line = lines[static_cast<std::size_t>(row - 1)];
        line = LineWithValue(line, text);
        continue;
      }
      // A settings row: the first after the 14 rows, else a new last line.
      auto found = std::find_if(lines.begin() + 14, lines.end(),
                                [&](const std::string& line) { return LineKey(line) == axes[a].range.key; });
      // The search starts behind the 14 rows, so the base must have at least that many lines. It
      // stops at the first match: with mez_pevnosti=1200 and a later mez_pevnosti=1, only the 1200
      // is replaced and the second row stays as it is.
      if (found == lines.end())
        lines.push_back(axes[a].range.key + "=" + text);
      else
        *found = LineWithValue(*found, text);
    }
    return lines;
  }

  // The record against the Calculate of `lines` alone, on a fresh design.
  static void ExpectCalculatedAlone(const TStudyResult& result, std::size_t v,
                                    const std::vector<std::string>& lines, int item, char separator) {
    const TVariantRecord& r = result.records[v];
    // The study's threads carry work over from one variant to the next; starting from a zeroed
    // design here makes any leftover of another variant show up as a difference.
    TSuspensionDesign s{};
    const TCalcRun run = CalculateTable(lines, item, separator, s);
    // The lines and the passes are compared for every outcome, before the switch, so a failed
    // variant must also have failed on the same table after the same number of passes.
    EXPECT_EQ(result.plan.VariantLines(v), lines);
    EXPECT_EQ(r.passes, run.counters.passes);
    switch (run.kind) {
      case TOutcomeKind::Ok: {
        // An ASSERT leaves only this helper, not the calling test. It keeps a record without
        // figures from being compared number by number.
        ASSERT_EQ(r.outcome, TVariantOutcome::Ok) << result.MessageOf(r);
        EXPECT_EQ(result.MessageOf(r), "");
        // The first twelve figures are three blocks of four springs: D at 0 to 3, d at 4 to 7 and
        // nc at 8 to 11. Spring 2, for example, has its wire at figure 6.
        for (int i = 0; i < 4; ++i) {
          EXPECT_EQ(Bits(r.figures[i]), Bits(s.Spring(i).D)) << i;
          EXPECT_EQ(Bits(r.figures[i + 4]), Bits(s.Spring(i).d)) << i;
          EXPECT_EQ(Bits(r.figures[i + 8]), Bits(s.Spring(i).nc)) << i;
        }
        EXPECT_EQ(Bits(r.Figure(TStudyFigure::kKRatio)), Bits(s.k_ratio));
        EXPECT_EQ(Bits(r.Figure(TStudyFigure::kKResult)), Bits(s.k_result));
        EXPECT_EQ(Bits(r.Figure(TStudyFigure::kFEmpty)), Bits(s.f_empty));
        EXPECT_EQ(Bits(r.Figure(TStudyFigure::kFLoaded)), Bits(s.f_loaded));
        EXPECT_EQ(Bits(r.Figure(TStudyFigure::kFBogie)), Bits(s.f_bogie));
        EXPECT_EQ(Bits(r.Figure(TStudyFigure::kMaxBufferDisplacement)), Bits(s.max_buffer_displacement));
        // The checks need the design just calculated as well as the lines, because the settings
        // rows behind the 14 feed them.
        const TChecksRun checks = CheckSpringsOfTable(s, lines, separator);
        // The checks are dereferenced from here on, so a run that could not read its settings must
        // stop here with its error.
        ASSERT_TRUE(checks.checks.has_value()) << checks.error;
        EXPECT_EQ(Bits(r.Figure(TStudyFigure::kSekNestMass)), Bits(checks.checks->sek.nest_mass));
        EXPECT_EQ(Bits(r.Figure(TStudyFigure::kPrimNestMass)), Bits(checks.checks->prim.nest_mass));
        std::size_t warnings = 0;
        // A record keeps one total, the warnings of all springs of both stages.
        for (const TSpringChecks& spring : checks.checks->springs) warnings += spring.warnings.size();
        EXPECT_EQ(r.warnings, warnings);
        // The record's mass adds up the two stage masses, which are separate from the nest masses
        // compared above.
        EXPECT_EQ(Bits(r.spring_mass), Bits(checks.checks->sek.stage_mass + checks.checks->prim.stage_mass));
        // The limits themselves are still allowed: exactly 1.0, 1.4 or 0.07 counts as no red
        // limit. The count runs from 0 to 3; a displacement of 0.08 with frequencies of 1.2 and
        // 0.95 gives 2.
        auto off_ride = [](double f) { return f < 1.0 || f > 1.4; };
        EXPECT_EQ(r.red_limits, int{s.max_buffer_displacement > 0.07} + int{off_ride(s.f_empty)} +
                                    int{off_ride(s.f_loaded)});
        break;
      }
      case TOutcomeKind::NoCombination:
        // This outcome has one fixed message, and only the outcome and that text are compared,
        // since there is no pair to take figures from.
        EXPECT_EQ(r.outcome, TVariantOutcome::NoCombination);
        EXPECT_EQ(result.MessageOf(r), messages::kNoFittingPair);
        break;
      case TOutcomeKind::Error:
        EXPECT_EQ(r.outcome, TVariantOutcome::Error);
        // The study must pass on the very text that Calculate gives for this table, since the
        // window and the CSV show it as the reason.
        EXPECT_EQ(result.MessageOf(r), run.error);
        break;
    }
  }
};

// One study, with everything needed to rebuild its variants by hand. The fields after
// every_outcome have defaults, so most cases leave them out.
struct StudyCase {
  const char* name;
  std::vector<Axis> axes;
  std::vector<int> methods;
  char separator;
  bool every_outcome;  // the case is worth only what its variants cover
  std::vector<std::string> extra_lines = {};  // after the 14 rows of the base
  bool trailing_blanks = false;  // thousands of blank lines after those
  std::vector<std::string> first_rows = {};   // in place of the base's first rows
};

// The texts of an axis must list every value of its range in order, since the test walks them to
// know how many variants to expect.
const std::vector<StudyCase> kStudyCases = {
    // Installed lengths against spring counts: designs that calculate,
    // find no pair, and divide by a zero spring count.
    {"two parameters, three methods",
     {{{"sek_l1", "270", "330", "20"}, {"270", "290", "310", "330"}},
      {{"prim_n_pruzin", "0", "4", "2"}, {"0", "2", "4"}}},
     {kNoItem, kWahl, kUic},
     '.',
     true},
    // Steps of 0.1 in binary: the rows hold the decimal texts.
    {"a real parameter in tenths, counting down",
     {{{"m_h2o", "400.3", "400", "-0.1"}, {"400.3", "400.2", "400.1", "400"}}},
     {kSopwith},
     '.',
     false},
    // The window's table before its first Calculate under a Czech desktop.
    {"decimal comma",
     {{{"max_v", "159.5", "160.5", "0.5"}, {"159.5", "160", "160.5"}},
      {{"sek_d", "250", "250", "1"}, {"250"}}},
     {kWahl, 0},
     ',',
     false},
    // Six axes, two of them settings rows: one the base has (before a
    // second row of its key, which is not read), one it lacks; the base
    // trails thousands of lines no variant reads, and none copies.
    {"six axes with settings rows after the 14th",
     {{{"sek_l1", "280", "300", "20"}, {"280", "300"}},
      {{"mez_pevnosti", "800", "1600", "800"}, {"800", "1600"}},
      {{"prim_l1", "180", "180", "1"}, {"180"}},
      {{"ulozeni_sek", "0.5", "1", "0.5"}, {"0.5", "1"}},
      {{"m_h2o", "0", "400", "400"}, {"0", "400"}},
      {{"naprav", "2", "3", "1"}, {"2", "3"}}},
     {kUic},
     '.',
     false,
     {"", "poznamka=vuz 2", "mez_pevnosti=1200", "prumer_kola=850", "mez_pevnosti=1", "ulozeni_prim=1"},
     true},
    // Auto nest masses weighed with a varied density, over the rules'
    // target stress and coil gap; the base's seats are no number, but
    // every variant's are.
    {"auto nest masses over the density and the rules, a varied row that is no number in the base",
     {{{"sezeni", "70", "80", "10"}, {"70", "80"}},
      {{"hustota", "7800", "7900", "100"}, {"7800", "7900"}},
      {{"mezera_f8", "4", "6", "2"}, {"4", "6"}},
      {{"napeti_f8", "700", "800", "100"}, {"700", "800"}}},
     {kWahl, kNoItem},
     '.',
     false,
     {"hmotnost_dvojice_sek=auto", "hmotnost_dvojice_prim=auto"},
     false,
     {"sezeni=mnoho"}},
    // An unvaried row that is no number fails every variant as its table does.
    {"an unvaried row that is no number",
     {{{"sek_d", "240", "250", "10"}, {"240", "250"}}},
     {kWahl},
     '.',
     false,
     {},
     false,
     {"sezeni=78", "stani=6 2"}},
};

// Joins the fixture's base and reference calculation with a case as parameter.
class StudyVariants : public StudyTest, public ::testing::WithParamInterface<StudyCase> {};

TEST_P(StudyVariants, EachIsItsTableCalculatedAloneInTheSameOrderOnAnyThreads) {
  const StudyCase& c = GetParam();
  base = DefaultParameterLines();
  // The first rows are overwritten in place, so the table keeps its 14 rows and their order; the
  // extra lines are appended behind them. Swapping the two would shift nothing, but a case must
  // not give more first rows than the base has.
  std::copy(c.first_rows.begin(), c.first_rows.end(), base.begin());
  base.insert(base.end(), c.extra_lines.begin(), c.extra_lines.end());
  if (c.trailing_blanks) base.resize(base.size() + 5000);
  const TStudyPlan plan = PlanStudy(base, Ranges(c.axes), c.methods, c.separator);
  if (c.trailing_blanks) {
    // Three settings keys of this base are parameters a study knows: mez_pevnosti, prumer_kola and
    // ulozeni_prim. The blank lines, the unknown poznamka and the second mez_pevnosti must add
    // nothing to the 14 rows.
    EXPECT_EQ(plan.compact.size(), 14u + 3u);
  }
  std::vector<std::shared_ptr<const TStudyResult>> results;
  // One thread gives the plain order, three share the work unevenly, and sixteen are more than
  // some cases have variants, such as the four of m_h2o.
  for (unsigned threads : {1u, 3u, 16u}) results.push_back(RunStudy(plan, threads));
  for (std::size_t t = 0; t < results.size(); ++t) {
    const TStudyResult& result = *results[t];
    SCOPED_TRACE("run " + std::to_string(t));
    ASSERT_FALSE(result.cancelled);
    // Methods outermost, then the axes in order, the last changing fastest.
    std::size_t v = 0;
    // Works like an odometer with one wheel per axis, kept apart from the plan's own arithmetic,
    // so that PlaceOf and VariantAt are tested against an independent count.
    std::vector<std::size_t> at(c.axes.size(), 0);
    for (int method : c.methods) {
      // v is raised after every variant, including the last of a method, so it runs on across the
      // methods and ends as the number of variants.
      for (bool more = true; more; ++v) {
        SCOPED_TRACE("variant " + std::to_string(v));
        // Stops the test before a missing record is read past the end.
        ASSERT_LT(v, result.records.size());
        EXPECT_EQ(result.plan.MethodOf(v), method);
        TVariantPlace place = result.plan.PlaceOf(v);
        for (std::size_t a = 0; a < c.axes.size(); ++a) {
          EXPECT_EQ(place.at[a], at[a]) << a;
          // The value must be the double its decimal text reads as. Adding the step up would
          // drift: 400.3 - 0.1 need not be the double nearest 400.2. The point is right here even
          // in the comma case, since the expected texts have one.
          EXPECT_EQ(result.plan.ValueOf(v, a), TextToReal(c.axes[a].texts[at[a]], '.')) << a;
        }
        // PlaceOf and VariantAt must undo each other; the place already taken from v has to lead
        // back to it.
        EXPECT_EQ(result.plan.VariantAt(place), v);
        ExpectCalculatedAlone(result, v, LinesWith(c.axes, at, c.separator), method, c.separator);
        more = false;
        // Raises the last axis and carries to the one before when it wraps: with 4 and 3 values
        // {0, 2} is followed by {1, 0}. After {3, 2} every wheel is back at 0 and more stays
        // false, which ends this method and leaves the count ready for the next one.
        for (std::size_t a = c.axes.size(); a-- > 0;) {
          if (++at[a] < c.axes[a].texts.size()) {
            more = true;
            break;
          }
          at[a] = 0;
        }
      }
    }
    // Catches surplus records, which the walk above would never reach.
    EXPECT_EQ(v, result.records.size());
    // Without this the case could pass while its ranges no longer produce one of the three
    // outcomes.
    if (c.every_outcome) {
      for (TVariantOutcome outcome : {TVariantOutcome::Ok, TVariantOutcome::NoCombination, TVariantOutcome::Error})
        EXPECT_TRUE(std::any_of(result.records.begin(), result.records.end(),
                                [outcome](const TVariantRecord& r) { return r.outcome == outcome; }))
            << OutcomeName(outcome);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(StudyTest, StudyVariants, ::testing::ValuesIn(kStudyCases), TRowByName());

// A range that runs, with the texts its values must have.
struct RangeCase {
  const char* what;
  Axis axis;
};

const RangeCase kRangeCases[] = {
    {"a single value", {{"sek_l1", "300", "300", "5"}, {"300"}}},
    {"counting down", {{"sek_l1", "320", "280", "-20"}, {"320", "300", "280"}}},
    {"tenths", {{"m_h2o", "0", "1", "0.1"}, {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}}},
    {"through zero", {{"sezeni", "-1", "1", "1"}, {"-1", "0", "1"}}},
    {"exponents", {{"m_dvojkoli", "1e3", "1.2e3", "1e2"}, {"1000", "1100", "1200"}}},
    {"blanks and a plus", {{"prim_d", " 200 ", "+230", "15"}, {"200", "215", "230"}}},
    {"hundred thousandths", {{"max_v", "0.00001", "0.00003", "0.00001"}, {"1E-5", "2E-5", "3E-5"}}},
};

class StudyRanges : public StudyTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(StudyRanges, ThatRunTakeTheirEndsAndEveryStepBetween) {
  const Axis& c = GetParam().axis;
  const TStudyPlan plan = PlanStudy(base, {c.range}, {kWahl});
  ASSERT_EQ(plan.axes.size(), 1u);
  const TStudyAxis& axis = plan.axes[0];
  std::vector<std::string> texts;
  // Each value is held to the double that its own text reads as, so what a variant calculates with
  // and what its table says can't drift apart.
  for (std::size_t i = 0; i < axis.Count(); ++i) {
    texts.push_back(axis.Text(i, '.'));
    EXPECT_EQ(axis.values[i], TextToReal(texts.back(), '.'));
  }
  EXPECT_EQ(texts, c.texts);
  // With one axis and one method the study has exactly as many variants as the axis has values.
  EXPECT_EQ(plan.VariantCount(), c.texts.size());
}

INSTANTIATE_TEST_SUITE_P(StudyTest, StudyRanges, ::testing::ValuesIn(kRangeCases), TRowByWhat());

// Ranges or methods that PlanStudy refuses, with the whole message it must give.
struct BadRangeCase {
  const char* what;
  std::vector<TStudyRangeText> ranges;
  std::vector<int> methods;
  std::string error;
};

// The figures in the messages follow from the ranges: 280 + 13 * 3 = 319 is the last value before
// 320, and 0.3 * 3 = 0.9 the last before 1. Both ends count, so 0 to 1000000 is 1,000,001 values,
// and 0 to 999 by 0 to 1000 is 1000 * 1001. Methods multiply as well: 1000 * 500 values alone
// would fit, but three methods make 1,500,000.
const std::vector<BadRangeCase> kBadRangeCases = {
    {"a step of 0", {{"sek_l1", "280", "320", "0"}}, {kWahl}, "sek_l1: the step is 0"},
    {"a step of 0e5", {{"m_h2o", "0", "1", "0e5"}}, {kWahl}, "m_h2o: the step is 0"},
    {"whole steps past the end", {{"sek_l1", "280", "320", "3"}}, {kWahl},
     "sek_l1: 280 in steps of 3 does not reach 320 (the last value before it is 319)"},
    {"tenths past the end", {{"m_h2o", "0", "1", "0.3"}}, {kWahl},
     "m_h2o: 0 in steps of 0.3 does not reach 1 (the last value before it is 0.9)"},
    {"counting up from above", {{"sek_l1", "320", "280", "1"}}, {kWahl}, "sek_l1: 320 in steps of 1 never reaches 280"},
    {"counting down from below",
     {{"sek_l1", "280", "320", "-1"}}, {kWahl}, "sek_l1: 280 in steps of -1 never reaches 320"},
    {"a real range counting up from above",
     {{"m_h2o", "1", "0.7", "1"}}, {kWahl}, "m_h2o: 1 in steps of 1 never reaches 0.7"},
    {"a million and one variants",
     {{"sezeni", "0", "1000000", "1"}}, {kWahl}, "The study has more than 1,000,000 variants"},
    {"a step too small to count",
     {{"sezeni", "0", "1", "1e-300"}}, {kWahl}, "The study has more than 1,000,000 variants"},
    {"two axes over a million", {{"sezeni", "0", "999", "1"}, {"stani", "0", "1000", "1"}}, {kWahl},
     "The study has more than 1,000,000 variants"},
    {"three methods over a million",
     {{"sezeni", "1", "1000", "1"}, {"stani", "1", "500", "1"}}, {kWahl, kSopwith, kUic},
     "The study has more than 1,000,000 variants"},
    // Six axes of 1000 values: 10^18 variants, far beyond a count that a
    // shard's bounds could hold.
    {"six axes of a thousand values",
     {{"sezeni", "1", "1000", "1"}, {"stani", "1", "1000", "1"}, {"max_v", "1", "1000", "1"},
      {"m_h2o", "1", "1000", "1"}, {"naprav", "1", "1000", "1"}, {"m_dvojkoli", "1", "1001", "1"}},
     {kWahl},
     "The study has more than 1,000,000,000,000,000,000 variants"},
    // Steps below the 15 digits the table keeps: neighbours read alike.
    {"steps below the 15 digits", {{"m_h2o", "400", "400.0000000000001", "1e-14"}}, {kWahl},
     "m_h2o: in steps of 1E-14 neighbouring values both read 400; the table keeps 15 significant digits"},
    {"steps below the 15 digits at 1", {{"sezeni", "1", "1.00000000000001", "1e-15"}}, {kWahl},
     "sezeni: in steps of 1E-15 neighbouring values both read 1; the table keeps 15 significant digits"},
    {"from no number", {{"sek_l1", "abc", "320", "1"}}, {kWahl}, "sek_l1: from 'abc' is not a number"},
    {"to nothing", {{"sek_l1", "280", "", "1"}}, {kWahl}, "sek_l1: to '' is not a number"},
    {"a step with a comma", {{"m_h2o", "0", "1", "0,5"}}, {kWahl}, "m_h2o: step '0,5' is not a number"},
    {"from beyond the doubles", {{"m_h2o", "1e400", "1", "1"}}, {kWahl}, "m_h2o: from '1e400' is not a number"},
    {"to infinity", {{"m_h2o", "0", "inf", "1"}}, {kWahl}, "m_h2o: to 'inf' is not a number"},
    {"a key the table has not", {{"sek_l2", "1", "2", "1"}}, {kWahl},
     "'sek_l2' is no parameter of the table (sezeni, stani, m_prazdna_skrin_bez_sek, m_cel_podvozek, "
     "m_dvojkoli, max_v, prim_n_pruzin, sek_n_pruzin, prim_l1, sek_l1, prim_d, sek_d, naprav, m_h2o, "
     "hmotnost_osoby, hmotnost_dvojice_sek, hmotnost_dvojice_prim, cilova_frekvence, pomer_tuhosti, "
     "pomer_tuhosti_min, pomer_tuhosti_max, napeti_f8, mezera_f8, "
     "modul_pruznosti, hustota, mez_pevnosti, ulozeni_sek, ulozeni_prim, prumer_kola, "
     "pricny_posuv_sek, pricny_posuv_prim, min_vule_dosednuti)"},
    {"an empty key", {{"", "1", "2", "1"}}, {kWahl},
     "'' is no parameter of the table (sezeni, stani, m_prazdna_skrin_bez_sek, m_cel_podvozek, "
     "m_dvojkoli, max_v, prim_n_pruzin, sek_n_pruzin, prim_l1, sek_l1, prim_d, sek_d, naprav, m_h2o, "
     "hmotnost_osoby, hmotnost_dvojice_sek, hmotnost_dvojice_prim, cilova_frekvence, pomer_tuhosti, "
     "pomer_tuhosti_min, pomer_tuhosti_max, napeti_f8, mezera_f8, "
     "modul_pruznosti, hustota, mez_pevnosti, ulozeni_sek, ulozeni_prim, prumer_kola, "
     "pricny_posuv_sek, pricny_posuv_prim, min_vule_dosednuti)"},
    {"a whole-number row from a fraction",
     {{"sek_l1", "280.5", "320.5", "1"}}, {kWahl}, "sek_l1 takes whole numbers only: from 280.5 is not one"},
    {"a whole-number row in half steps",
     {{"prim_d", "200", "230", "0.5"}}, {kWahl}, "prim_d takes whole numbers only: step 0.5 is not one"},
    {"beyond the whole numbers", {{"sek_d", "2147483000", "3000000000", "1"}}, {kWahl},
     "sek_d takes whole numbers from -2147483648 to 2147483647: 3000000000 is outside"},
    {"one row varied twice",
     {{"sek_l1", "280", "320", "10"}, {"sek_l1", "1", "2", "1"}}, {kWahl}, "sek_l1 is varied twice"},
    {"no axis", {}, {kWahl}, "A study varies one to six parameters, not 0"},
    {"seven axes",
     {{"sezeni", "1", "2", "1"}, {"stani", "1", "2", "1"}, {"max_v", "1", "2", "1"}, {"m_h2o", "1", "2", "1"},
      {"naprav", "1", "2", "1"}, {"sek_d", "1", "2", "1"}, {"prim_d", "1", "2", "1"}},
     {kWahl},
     "A study varies one to six parameters, not 7"},
    {"no method", {{"sek_l1", "280", "320", "10"}}, {}, "A study needs at least one coefficient method"},
};

class StudyBadRanges : public StudyTest, public ::testing::WithParamInterface<BadRangeCase> {};

// Only the planning is called, so the error has to come without a single variant being calculated.
TEST_P(StudyBadRanges, ThatCannotRunAreToldBeforeAnything) {
  const BadRangeCase& c = GetParam();
  try {
    PlanStudy(base, c.ranges, c.methods);
    // Reached only if nothing was thrown; without it a range wrongly accepted would pass unseen.
    // An exception of another type isn't caught here and fails the test through gtest.
    ADD_FAILURE() << "the study was planned";
  } catch (const TKerundaError& error) {
    EXPECT_EQ(std::string(error.what()), c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(StudyTest, StudyBadRanges, ::testing::ValuesIn(kBadRangeCases), TRowByWhat());

TEST_F(StudyTest, CancelLeavesTheVariantsNotBegunAsNotRun) {
  // Some 50,000 variants on 4 threads: many seconds' work, cancelled once
  // the first few are done, so the cancel can never come after the end.
  const TStudyPlan plan = PlanStudy(
      base, {{"sek_l1", "250", "350", "1"}, {"prim_l1", "150", "250", "1"}, {"sek_d", "240", "244", "1"}}, {kWahl});
  // The threads start working with the constructor; the loop below only waits for them to get
  // through the first variants.
  TStudyRun run(plan, 4);
  EXPECT_EQ(run.Threads(), 4u);
  while (run.Progress().done < 8) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Cancel doesn't wait. Only after Wait has returned are the records and the progress final, so
  // everything below is read after it.
  run.Cancel();
  const auto result = run.Wait();
  ASSERT_TRUE(run.Finished());
  const TStudyProgress progress = run.Progress();
  // 101 values of sek_l1, 101 of prim_l1 and 5 of sek_d: 101 * 101 * 5 = 51,005.
  EXPECT_EQ(progress.total, 51005u);
  ASSERT_LT(progress.done, progress.total);
  EXPECT_TRUE(result->cancelled);
  std::string csv;
  AppendStudyCsvRow(*result, result->records.size() - 1, csv);
  // The 26 commas enclose 25 empty fields: message, passes, 20 figures, warnings, red limits and
  // mass. Then comes conforming, which is 0 and never empty, and five empty lateral figures. A new
  // column changes these counts.
  EXPECT_EQ(csv, "350,250,244,wahl,not_run" + std::string(26, ',') + "0,,,,,\n");
  std::size_t ran = 0;
  for (std::size_t v = 0; v < result->records.size(); ++v) {
    const TVariantRecord& r = result->records[v];
    // A variant that was not begun must show no trace of work, so its passes are 0.
    if (r.outcome == TVariantOutcome::NotRun) {
      EXPECT_EQ(r.passes, 0);
      continue;
    }
    ++ran;
    std::string message;
    // A variant that did run must be complete despite the cancel: calculated alone it gives the
    // same outcome and figures, so no half-finished record is left behind.
    const TVariantRecord alone = CalculateVariant(plan, v, message);
    EXPECT_EQ(r.outcome, alone.outcome) << v;
    EXPECT_EQ(r.figures, alone.figures) << v;
  }
  // The progress counts exactly the variants that have a result, neither those skipped nor those
  // still to come.
  EXPECT_EQ(ran, progress.done);

  // A study given up without waiting stops as well.
  { TStudyRun dropped(plan, 2); }
}

// A base row with a decimal comma fails every variant of a "." study, and
// its text has a comma the CSV must quote. A settings row that is no number
// leaves the checks' columns empty.
struct CsvCase {
  const char* what;
  std::string first_row;   // in place of the base's first, if any
  std::string extra_line;  // after the base's lines, if any
  std::vector<TStudyRangeText> ranges;
  std::vector<int> methods;
  // Empty when the settings can be read. Otherwise it is the error kept in the plan, and the
  // checks' columns stay empty for every variant.
  std::string checks_error;
};

// The first case covers calculated, failed and pairless rows; the other two each put one
// unreadable text into the table, once in a fixed row and once in a settings row.
const std::vector<CsvCase> kCsvCases = {
    {"every outcome", "", "", {{"sek_l1", "280", "320", "20"}, {"prim_n_pruzin", "0", "4", "2"}}, {kNoItem, kWahl}, ""},
    {"a decimal comma in the base", "sezeni=78,5", "", {{"m_h2o", "0", "0.2", "0.1"}}, {kUic}, ""},
    {"a settings row that is no number", "", "mez_pevnosti=pevna", {{"sek_l1", "300", "300", "1"}}, {kWahl},
     "'pevna' is not a valid floating point value"},
};

class StudyCsv : public StudyTest, public ::testing::WithParamInterface<CsvCase> {};

TEST_P(StudyCsv, ReadsBackToTheRecordsWithFailedFiguresEmpty) {
  const CsvCase& c = GetParam();
  std::vector<std::string> lines = base;
  if (!c.first_row.empty()) lines[0] = c.first_row;
  if (!c.extra_line.empty()) lines.push_back(c.extra_line);
  const auto result = RunStudy(PlanStudy(lines, c.ranges, c.methods), 2);
  // A settings row that can't be read doesn't stop the planning or the run. The error is kept once
  // in the plan, and the designs are still calculated.
  EXPECT_EQ(result->plan.checks_error, c.checks_error);
  std::string csv;
  // The writer hands over the text in pieces of any size, so they are joined before being split
  // into lines. Returning true says that the piece was taken.
  ASSERT_TRUE(WriteStudyCsv(*result, [&csv](std::string_view piece) {
    csv += piece;
    return true;
  }));
  std::istringstream in(csv);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  // Reading line by line works as long as no field holds a line break. A comma inside a quoted
  // message is left to SplitStudyCsvLine.
  std::vector<std::string> header = SplitStudyCsvLine(line);
  EXPECT_EQ(header, StudyCsvColumns(result->plan));
  const std::size_t keys = c.ranges.size();
  for (std::size_t v = 0; v < result->records.size(); ++v) {
    SCOPED_TRACE("variant " + std::to_string(v));
    ASSERT_TRUE(std::getline(in, line));
    const std::vector<std::string> f = SplitStudyCsvLine(line);
    // An ASSERT, because the fields are indexed by position from here on.
    ASSERT_EQ(f.size(), header.size()) << line;
    const TVariantRecord& r = result->records[v];
    for (std::size_t a = 0; a < keys; ++a)
      EXPECT_EQ(Bits(std::strtod(f[a].c_str(), nullptr)), Bits(result->plan.ValueOf(v, a)));
    // The fixed columns follow the varied keys: method, outcome, message and passes, then the
    // figures from keys + 4 on.
    EXPECT_EQ(f[keys], BatchNameOfItem(result->plan.MethodOf(v)));
    EXPECT_EQ(f[keys + 1], OutcomeName(r.outcome));
    EXPECT_EQ(f[keys + 2], result->MessageOf(r));
    EXPECT_EQ(f[keys + 3], std::to_string(r.passes));
    const bool ok = r.outcome == TVariantOutcome::Ok;
    // The checks have results only for a calculated design whose settings could be read; both
    // conditions decide whether their columns are filled.
    const bool checks = ok && c.checks_error.empty();
    // The nest's figures come after conforming, where they joined the CSV.
    const std::size_t warnings = keys + 4 + kFirstLateralFigure;
    for (std::size_t i = 0; i < kStudyFigures; ++i) {
      // Figures before kFirstLateralFigure sit from keys + 4 on; the rest come after the four
      // columns warnings, red limits, mass and conforming. With two varied keys figure 0 is column
      // 6, and the first lateral figure is column warnings + 4.
      const std::size_t column = i < kFirstLateralFigure ? keys + 4 + i : warnings + 4 + (i - kFirstLateralFigure);
      const std::string& field = f[column];
      EXPECT_EQ(header[column], kStudyFigureKeys[i]);
      // The design's figures need only a calculated variant, those from kFirstCheckFigure on need
      // the checks too. A NaN counts as no figure and leaves the field empty in both groups.
      if ((i < kFirstCheckFigure ? ok : checks) && !std::isnan(r.figures[i]))
        EXPECT_EQ(Bits(std::strtod(field.c_str(), nullptr)), Bits(r.figures[i])) << header[column];
      else
        EXPECT_EQ(field, "") << header[column];
    }
    EXPECT_EQ(f[warnings], checks ? std::to_string(r.warnings) : "");
    // The red limits come from the design itself, so they are written even when the checks could
    // not be made.
    EXPECT_EQ(f[warnings + 1], ok ? std::to_string(r.red_limits) : "");
    if (checks)
      EXPECT_EQ(Bits(std::strtod(f[warnings + 2].c_str(), nullptr)), Bits(r.spring_mass));
    else
      EXPECT_EQ(f[warnings + 2], "");
    // Conforming is never empty: 1 needs the checks made with neither a red limit nor a warning,
    // and everything else is 0, failed variants and missing checks included.
    EXPECT_EQ(f[warnings + 3], checks && r.red_limits == 0 && r.warnings == 0 ? "1" : "0");
    // Ties the number of fields to the layout above, so a column added at the end can't go
    // unnoticed.
    EXPECT_EQ(f.size(), warnings + 4 + (kStudyFigures - kFirstLateralFigure));
  }
  // One line for each record and nothing behind the last.
  EXPECT_FALSE(std::getline(in, line));
}

INSTANTIATE_TEST_SUITE_P(StudyTest, StudyCsv, ::testing::ValuesIn(kCsvCases), TRowByWhat());

// The parameter is the number of shards the same study is split into.
class StudyShards : public StudyTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(StudyShards, AreContiguousNearEqualBlocksOfTheVariantOrder) {
  // 2 methods x 6 values: 12 variants.
  const std::vector<TStudyRangeText> ranges = {{"sek_l1", "280", "330", "10"}};
  // The reference: the same plan without shards, on another number of threads than the shards use.
  const auto whole = RunStudy(PlanStudy(base, ranges, {kWahl, kNoItem}), 2);
  const std::size_t count = GetParam();
  std::size_t next = 0;
  for (std::size_t k = 1; k <= count; ++k) {
    // Shards are numbered from 1, so the first of five is {1, 5}.
    const auto shard = RunStudy(PlanStudy(base, ranges, {kWahl, kNoItem}, '.', {k, count}), 3);
    const TVariantBlock block = shard->plan.block;
    // Each block must begin where the last one ended, which rules out both gaps and overlaps.
    EXPECT_EQ(block.first, next);
    // The two bounds are 12 / count rounded down and up: 2 or 3 variants for five shards, 0 or 1
    // for thirteen.
    EXPECT_GE(block.count, 12 / count);
    EXPECT_LE(block.count, (12 + count - 1) / count);
    ASSERT_EQ(shard->records.size(), block.count);
    for (std::size_t i = 0; i < block.count; ++i) {
      const TVariantRecord& r = shard->records[i];
      // A shard's records count from 0 within its block, so record i belongs to variant
      // block.first + i of the whole study.
      const TVariantRecord& w = whole->records[block.first + i];
      EXPECT_EQ(r.outcome, w.outcome);
      EXPECT_EQ(r.figures, w.figures);
      EXPECT_EQ(r.spring_mass, w.spring_mass);
      std::string row, expected;
      AppendStudyCsvRow(*shard, i, row);
      AppendStudyCsvRow(*whole, block.first + i, expected);
      // The rows must be byte for byte those of the whole run, so the shards' CSV rows put one
      // after another give the whole study's.
      EXPECT_EQ(row, expected);
    }
    next += block.count;
  }
  // The blocks together cover all 12 variants; with contiguous blocks this total is enough to show
  // it.
  EXPECT_EQ(next, 12u);
}

// Thirteen and forty shards are more than there are variants, so some blocks are empty, and such a
// shard must still plan and run, giving no records.
INSTANTIATE_TEST_SUITE_P(StudyTest, StudyShards, ::testing::Values(1u, 2u, 5u, 12u, 13u, 40u),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                           return std::to_string(row.param) + "_shards";
                         });

// The limit is a run's: two million variants in two shards plan, whole not.
TEST_F(StudyTest, TheVariantLimitIsAShardsOwn) {
  const std::vector<TStudyRangeText> big = {{"sezeni", "1", "2000", "1"}, {"stani", "1", "1000", "1"}};
  // 2000 * 1000 variants halve into two blocks of exactly 1,000,000, which is still allowed; the
  // second therefore starts at variant 1,000,000.
  EXPECT_EQ(PlanStudy(base, big, {kWahl}, '.', {2, 2}).block.first, 1'000'000u);
  EXPECT_THROW(PlanStudy(base, big, {kWahl}, '.', {1, 1}), TKerundaError);
  // Refused for another reason than the size: there is no third shard of two.
  EXPECT_THROW(PlanStudy(base, big, {kWahl}, '.', {3, 2}), TKerundaError);
}

// The map over two axes: each cell shows, of one method's variants with
// its two values, the one the ranking by the cell's column puts first (the
// conforming ones only, when asked), and without a figure what kept them
// from one. The study has every outcome: no spring counts fail, a short
// primary finds no pair, wide coil gaps conform.
// The map's study: two methods over four axes.
std::shared_ptr<const TStudyResult> MapStudy() {
  // Calculated on the first call and then shared by all map tests, which only read it. Two values
  // on each of four axes make 16 variants a method, 32 in all.
  static const std::shared_ptr<const TStudyResult> result = RunStudy(PlanStudy(
      DefaultParameterLines(),
      {{"sek_l1", "320", "360", "40"}, {"prim_l1", "150", "250", "100"}, {"mezera_f8", "10", "12", "2"},
       {"prim_n_pruzin", "0", "4", "4"}},
      {kWahl, kNoItem}));
  return result;
}

struct MapCellsCase {
  const char* what;
  // x and y are indices into the four axes in MapStudy's order, 0 for sek_l1 to 3 for
  // prim_n_pruzin. The method is an index into its method list, not the method's own number.
  std::size_t x, y, method;
  const char* column;
  bool greatest, conforming_only;
};

// The rows use each axis for a direction at least once, and map both figures and plain columns:
// passes is a count, and mezera_f8 is the very parameter that its x axis varies.
const MapCellsCase kMapCellsCases[] = {
    {"least mass", 0, 1, 0, "spring_mass", false, false},
    {"least mass conforming, second method", 0, 1, 1, "spring_mass", false, true},
    {"greatest loaded frequency, axes swapped", 1, 0, 0, "f_loaded", true, false},
    {"fewest passes", 2, 0, 0, "passes", false, false},
    {"greatest ratio conforming, second method", 3, 1, 1, "k_ratio", true, true},
    {"greatest coil gap, an axis itself", 2, 3, 0, "mezera_f8", true, false},
};

class StudyMapCells : public ::testing::TestWithParam<MapCellsCase> {};

TEST_P(StudyMapCells, EachShowsTheVariantTheRankingPutsFirstAmongItsOwn) {
  const MapCellsCase& c = GetParam();
  const std::shared_ptr<const TStudyResult> result = MapStudy();
  const std::vector<std::string> columns = StudyCsvColumns(result->plan);
  // The ranking takes the column by name, the map by its index; both have to mean the same column
  // for the comparison to hold.
  const std::size_t column = RankColumn(columns, c.column);
  const TStudyMap map = BuildStudyMap(*result, {c.x, c.y, column, c.method, c.greatest, c.conforming_only});
  TStudyRanking ranking;
  ranking.conforming = c.conforming_only;
  ranking.column = c.column;
  ranking.maximize = c.greatest;
  // No top is set, so every row that passes the ranking's filter is here, in the order that
  // decides each cell.
  const std::vector<std::size_t> ranked = RankStudy(*result, ranking);
  ASSERT_EQ(map.nx, result->plan.axes[c.x].Count());
  ASSERT_EQ(map.ny, result->plan.axes[c.y].Count());
  std::optional<double> low, high;
  for (std::size_t i = 0; i < map.nx; ++i) {
    for (std::size_t j = 0; j < map.ny; ++j) {
      // With two axes and the method fixed, the other two axes leave four variants in a cell.
      auto in_cell = [&](std::size_t r) {
        const TVariantPlace place = result->plan.PlaceOf(result->VariantOf(r));
        return place.method == c.method && place.at[c.x] == i && place.at[c.y] == j;
      };
      const TStudyMapCell& cell = map.Cell(i, j);
      // The ranking covers the whole study, so its first row inside the cell is the cell's best.
      // Rows without a figure also appear in it, at the end, and have to be skipped.
      const auto first = std::find_if(ranked.begin(), ranked.end(), [&](std::size_t r) {
        return in_cell(r) && StudyMapFigure(*result, r, column, c.conforming_only).has_value();
      });
      if (first != ranked.end()) {
        const double figure = *StudyColumnValue(*result, *first, column);
        EXPECT_EQ(cell.kind, TStudyMapCellKind::Figure);
        EXPECT_EQ(cell.record, *first);
        EXPECT_EQ(cell.figure, figure);
        // Collects the range of the figures the cells show, not of every variant's figure.
        low = low ? std::min(*low, figure) : figure;
        high = high ? std::max(*high, figure) : figure;
        continue;
      }
      // No figure: a calculated variant before no combination before an
      // error, the first of them in the variant order.
      std::optional<std::size_t> expected;
      // Stays NotRun only if none of the cell's variants has one of the three outcomes below.
      TStudyMapCellKind kind = TStudyMapCellKind::NotRun;
      // The order of this list is the order of precedence: one calculated variant without a usable
      // figure outweighs any number of errors in the same cell.
      for (auto [outcome, as] : {std::pair{TVariantOutcome::Ok, TStudyMapCellKind::NoFigure},
                                 {TVariantOutcome::NoCombination, TStudyMapCellKind::NoCombination},
                                 {TVariantOutcome::Error, TStudyMapCellKind::Error}}) {
        // Stops at the first match, which is the lowest variant since the records are in variant
        // order.
        for (std::size_t r = 0; r < result->records.size() && !expected; ++r)
          if (in_cell(r) && result->records[r].outcome == outcome) expected = r;
        if (expected) {
          kind = as;
          break;
        }
      }
      EXPECT_EQ(cell.kind, kind) << i << "," << j;
      EXPECT_EQ(cell.record, expected) << i << "," << j;
    }
  }
  // The scale's ends: the least and greatest figure of the method's cells.
  if (c.greatest) {
    EXPECT_EQ(map.high, high);
  } else {
    EXPECT_EQ(map.low, low);
  }
}

INSTANTIATE_TEST_SUITE_P(StudyMap, StudyMapCells, ::testing::ValuesIn(kMapCellsCases), TRowByWhat());

// Between them the maps above show every kind of cell.
TEST(StudyMap, TheMapsShowEveryKindOfCell) {
  const std::shared_ptr<const TStudyResult> result = MapStudy();
  const std::vector<std::string> columns = StudyCsvColumns(result->plan);
  // A set, so a kind that appears in several maps still counts once. NotRun isn't asked for, as
  // this study runs to its end.
  std::set<TStudyMapCellKind> kinds;
  for (const MapCellsCase& c : kMapCellsCases) {
    const TStudyMap map = BuildStudyMap(
        *result, {c.x, c.y, RankColumn(columns, c.column), c.method, c.greatest, c.conforming_only});
    for (const TStudyMapCell& cell : map.cells) kinds.insert(cell.kind);
  }
  for (TStudyMapCellKind kind : {TStudyMapCellKind::Figure, TStudyMapCellKind::NoFigure,
                                 TStudyMapCellKind::NoCombination, TStudyMapCellKind::Error})
    EXPECT_EQ(kinds.count(kind), 1u) << static_cast<int>(kind);
}

// The map built while a run streams holds, cell for cell, what the map of
// every record gives: for a ranked run that keeps three rows, over every
// method, and for the variants added in reverse order (threads hand them in
// any order). Ties of equal figures go to the first variant either way.
struct StreamedMapCase {
  // There is no method here: one accumulator gathers all methods, and the test asks it for each in
  // turn.
  const char* what;
  std::size_t x, y;
  const char* column;  // "" maps the outcomes only
  bool greatest, conforming_only;
};

const StreamedMapCase kStreamedMapCases[] = {
    {"least mass", 0, 1, "spring_mass", false, false},
    {"greatest loaded frequency conforming", 1, 0, "f_loaded", true, true},
    {"greatest coil gap, an axis itself", 2, 3, "mezera_f8", true, false},
    {"fewest passes", 3, 1, "passes", false, false},
    {"the outcomes only", 0, 2, "", false, false},
};

class StudyStreamedMap : public ::testing::TestWithParam<StreamedMapCase> {};

TEST_P(StudyStreamedMap, IsTheMapOfEveryRecord) {
  const StreamedMapCase& c = GetParam();
  const std::vector<std::string> base = DefaultParameterLines();
  const std::vector<TStudyRangeText> ranges = {
      {"sek_l1", "320", "360", "40"}, {"prim_l1", "150", "250", "100"}, {"mezera_f8", "10", "12", "2"},
      {"prim_n_pruzin", "0", "4", "4"}};
  const std::vector<int> methods = {kWahl, kNoItem};
  // The reference keeps every record, so BuildStudyMap can work from all of them.
  const std::shared_ptr<const TStudyResult> full = RunStudy(PlanStudy(base, ranges, methods), 3);
  const std::vector<std::string> columns = StudyCsvColumns(full->plan);
  TStudyMapOptions options{c.x, c.y, std::nullopt, 0, c.greatest, c.conforming_only};
  // Tests the first character: an empty name leaves the column unset, and the map then shows
  // outcomes only.
  if (*c.column) options.column = RankColumn(columns, c.column);

  // Shared with the run, whose threads feed it while they calculate. It sees every variant,
  // including those the ranking later drops.
  auto streamed = std::make_shared<TStudyMapAccumulator>(full->plan, options);
  TStudyRanking ranking;
  ranking.column = "spring_mass";
  ranking.top = 3;
  // The run is a temporary, but Wait returns shared ownership of the result, which outlives it.
  const std::shared_ptr<const TStudyResult> ranked =
      TStudyRun(PlanStudy(base, ranges, methods), ranking, 4, streamed).Wait();
  // Only three of the 32 records are left, so a correct map can't have been made from the ranked
  // result alone.
  ASSERT_EQ(ranked->records.size(), 3u);

  // Filled by hand from the last record to the first. If a tie went to whichever variant came
  // first in time, this map would name the last of the equals.
  TStudyMapAccumulator reversed(full->plan, options);
  for (std::size_t i = full->records.size(); i-- > 0;)
    reversed.Add(reversed.EntryOf(*full, full->records[i], full->VariantOf(i)));

  for (std::size_t method = 0; method < methods.size(); ++method) {
    options.method = method;
    const TStudyMap expected = BuildStudyMap(*full, options);
    // The result passed in serves to find the record of a cell's variant; the figures come from
    // the accumulator.
    const TStudyMap from_run = streamed->Map(method, ranked.get());
    const TStudyMap from_reversed = reversed.Map(method, full.get());
    for (const TStudyMap* map : {&from_run, &from_reversed}) {
      // The sizes are asserted first because the cells are then compared by index.
      ASSERT_EQ(map->nx, expected.nx);
      ASSERT_EQ(map->ny, expected.ny);
      EXPECT_EQ(map->low, expected.low);
      EXPECT_EQ(map->high, expected.high);
      for (std::size_t k = 0; k < expected.cells.size(); ++k) {
        const TStudyMapCell& want = expected.cells[k];
        const TStudyMapCell& got = map->cells[k];
        EXPECT_EQ(got.kind, want.kind) << method << " cell " << k;
        // Compared as bits, so that even the sign of a zero has to match.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got.figure), std::bit_cast<std::uint64_t>(want.figure))
            << method << " cell " << k;
        // The variant settles ties: equal figures would hide a cell that picked another one of the
        // equals.
        EXPECT_EQ(got.variant, want.variant) << method << " cell " << k;
      }
    }
    // A cell names its record only where the run kept the variant.
    for (std::size_t k = 0; k < expected.cells.size(); ++k) {
      EXPECT_EQ(from_reversed.cells[k].record, expected.cells[k].record);
      // Most cells' variants are not among the three kept rows, so an empty record is right there.
      // Where one is given, it must lead back to the cell's own variant.
      if (const std::optional<std::size_t> record = from_run.cells[k].record) {
        EXPECT_EQ(ranked->VariantOf(*record), from_run.cells[k].variant);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(StudyMap, StudyStreamedMap, ::testing::ValuesIn(kStreamedMapCases), TRowByWhat());

// Eight rows: keys with ties, a row without the key, one with NaN; some
// conforming.
struct RankRowsCase {
  const char* what;
  bool conforming;
  const char* column;
  bool maximize;
  // Without a value every row is returned.
  std::optional<std::size_t> top;
  std::vector<std::size_t> rows;
};

// By least first: -0.0 and 0 tie at rows 6 and 7, then the ones at 2 and 5, the threes at 0 and 3,
// and last rows 1 and 4 without a usable key. Greatest first turns the groups round but not the
// order inside a tie, and rows 1 and 4 stay last. Conforming only, rows 2 and 6 drop out before
// the top is cut, which leaves 7, 5, 0.
const RankRowsCase kRankRowsCases[] = {
    {"variant order", false, "", false, {}, {0, 1, 2, 3, 4, 5, 6, 7}},
    {"least first, minus zero ties zero", false, "k", false, {}, {6, 7, 2, 5, 0, 3, 1, 4}},
    {"greatest first", false, "k", true, {}, {0, 3, 2, 5, 6, 7, 1, 4}},
    {"the least three conforming", true, "k", false, 3, {7, 5, 0}},
    {"the first two conforming", true, "", false, 2, {0, 1}},
    {"a top beyond the rows", false, "k", true, 20, {0, 3, 2, 5, 6, 7, 1, 4}},
};

class StudyRankRows : public ::testing::TestWithParam<RankRowsCase> {};

TEST_P(StudyRankRows, FilterThenStableSortWithRowsWithoutTheFigureLast) {
  const RankRowsCase& c = GetParam();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The position is the row number. Row 1 has no key and row 4 a NaN, which must be sorted alike.
  const std::vector<std::optional<double>> keys = {3, std::nullopt, 1, 3, nan, 1, -0.0, 0};
  const std::vector<bool> conforming = {true, true, false, true, true, true, false, true};
  TStudyRanking ranking;
  ranking.conforming = c.conforming;
  ranking.column = c.column;
  ranking.maximize = c.maximize;
  ranking.top = c.top;
  // The rows are reached only through the two functions, so the order is tested without running a
  // study.
  EXPECT_EQ(RankRows(
                keys.size(), ranking, [&](std::size_t i) { return conforming[i]; },
                [&](std::size_t i) { return keys[i]; }),
            c.rows);
}

INSTANTIATE_TEST_SUITE_P(StudyRanking, StudyRankRows, ::testing::ValuesIn(kRankRowsCases), TRowByWhat());

// The best file written straight from the base holds the bytes of the
// variant's table as Save writes it: rows among the 14, kept rows present,
// missing or in a table of many lines, the method's row, a short table.
struct BestTableCase {
  // A base table and ranges whose variants are written out in two ways.
  const char* what;
  std::vector<std::string> base;
  std::vector<TStudyRangeText> ranges;
};

std::vector<BestTableCase> BestTableCases() {
  std::vector<std::string> long_base = DefaultParameterLines();
  // Puts the settings rows far behind the 14, so a writer that looks only at the start of the
  // table would miss them.
  long_base.insert(long_base.end(), 1000, "");
  long_base.push_back("mezera_f8=3");
  // The base names wahl, while the test runs cmUIC and kNoItem, so the method's row is already
  // there with another value.
  long_base.push_back("koeficient=wahl");
  // Only the first two of the 14 rows are present, so the writer can't count on the others.
  const std::vector<std::string> short_base = {"sezeni=78", "stani=62"};
  return {
      {"rows among the 14", DefaultParameterLines(), {{"sek_l1", "280", "300", "20"}, {"sezeni", "70", "80", "5"}}},
      {"kept rows missing", DefaultParameterLines(), {{"mezera_f8", "1", "2", "1"}, {"napeti_f8", "700", "720", "20"}}},
      {"kept rows after many lines", long_base, {{"mezera_f8", "1", "2", "1"}, {"prim_l1", "180", "200", "20"}}},
      {"a short table", short_base, {{"sezeni", "70", "80", "10"}, {"mezera_f8", "1", "2", "1"}}},
  };
}

class BestVariantTable : public ::testing::TestWithParam<BestTableCase> {};

TEST_P(BestVariantTable, TheTableWrittenFromTheBaseIsTheVariantsTable) {
  const BestTableCase& c = GetParam();
  const auto result = RunStudy(PlanStudy(c.base, c.ranges, {cmUIC, kNoItem}), 2);
  // Every record is written, whatever its outcome: a variant that could not be calculated still
  // has its table.
  for (std::size_t i = 0; i < result->records.size(); ++i) {
    std::string bytes;
    ASSERT_TRUE(WriteVariantTable(*result, i, [&bytes](std::string_view piece) {
      bytes += piece;
      return true;
    }));
    // Two routes to the same table: one streams it in pieces, the other builds all lines in memory
    // and joins them. Whole texts are compared, so line ends count too.
    EXPECT_EQ(bytes, JoinTextLines(VariantTable(*result, i))) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(StudyBest, BestVariantTable, ::testing::ValuesIn(BestTableCases()), TRowByWhat());

struct ShortestCase {
  const char* what;
  double x;
  std::string text;
};

// 0.1 + 0.2 needs all 17 digits because 0.3 reads back as another double, while 0.1 needs one.
// Whole numbers get no decimals, minus zero keeps its sign, and the two extremes check the ends of
// the range of doubles.
const ShortestCase kShortestCases[] = {
    {"a tenth", 0.1, "0.1"},
    {"a tenth and two", 0.1 + 0.2, "0.30000000000000004"},
    {"a whole number", 250, "250"},
    {"minus zero", -0.0, "-0"},
    {"a small number", 1e-5, "1e-05"},
    {"seventeen digits", 0.054859924926299444, "0.054859924926299444"},
    {"a large number", 1e21, "1e+21"},
    {"the least double", 5e-324, "5e-324"},
    {"the greatest double", 1.7976931348623157e308, "1.7976931348623157e+308"},
};

class StudyShortestNumber : public ::testing::TestWithParam<ShortestCase> {};

TEST_P(StudyShortestNumber, HasTheShortestDigitsThatReadBack) {
  const ShortestCase& c = GetParam();
  EXPECT_EQ(ShortestNumber(c.x), c.text);
  // Shows that the expected text itself reads back to the same bits, so together with the line
  // above the number written does as well.
  EXPECT_EQ(Bits(std::strtod(c.text.c_str(), nullptr)), Bits(c.x));
}

INSTANTIATE_TEST_SUITE_P(StudyNumbers, StudyShortestNumber, ::testing::ValuesIn(kShortestCases), TRowByWhat());

}  // namespace
}  // namespace kerunda
