// Calculate with design rule rows: the defaults as rows change no bit, other
// rules reach the load model, the pair sizing, the coil gap and the band as
// worked out here by hand, auto nest masses settle on the springs' own mass,
// and the protocol lists the rules that differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "calc/compare.h"
#include "calc/numbers.h"
#include "checks/checks.h"
#include "core/calculation.h"
#include "core/commands.h"
#include "messages/rules.h"
#include "params/methods.h"
#include "params/rules.h"
#include "params/table.h"
#include "protocol/protocol.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

std::vector<std::string> DefaultsWith(std::vector<std::string> rows) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.insert(lines.end(), rows.begin(), rows.end());
  return lines;
}

std::vector<std::string> WithValues(std::vector<std::string> lines,
                                    const std::vector<std::pair<int, const char*>>& rows) {
  for (const auto& [row, value] : rows)
    lines[static_cast<std::size_t>(row - 1)] = LineWithValue(lines[static_cast<std::size_t>(row - 1)], value);
  return lines;
}

std::vector<std::string> DefaultRuleRows() {
  std::vector<std::string> rows;
  for (const TSettingRow& row : kRuleRows) rows.push_back(std::string(row.key) + "=" + row.default_value);
  rows.push_back("modul_pruznosti=206000");
  rows.push_back("hustota=7850");
  return rows;
}

// 2023-11-14 22:13:20, the date of the golden protocols.
std::tm GoldenTime() {
  const std::time_t when = 1700000000;
  std::tm tm{};
  gmtime_r(&when, &tm);
  return tm;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ChoiceCase {
  const char* name;  // the batch name, and the golden protocol's
  int item;
};

const ChoiceCase kChoices[] = {{"none", -1}, {"zadny", 0}, {"wahl", 1}, {"sopwith", 2}, {"uic", 3}};

class DefaultRulesTable : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DefaultRulesTable, DefaultRulesAsRowsGiveTheSameBitsAndProtocol) {
  const auto& [name, item] = GetParam();
  // In front of other lines and behind them, with the regional comma.
  const std::vector<std::string> rows = DefaultRuleRows();
  std::vector<std::string> among = {"poznamka=vuz B"};
  for (std::string row : rows) {
    std::replace(row.begin(), row.end(), '.', ',');
    among.push_back(row);
  }
  among.push_back("mezera_f8=15");  // a second row of a key counts for nothing
  TSuspensionDesign plain;
  const TCalcRun without = CalculateTable(DefaultParameterLines(), item, '.', plain);
  ASSERT_EQ(without.kind, TOutcomeKind::Ok) << without.error;
  for (const auto& [lines, separator] :
       {std::pair{DefaultsWith(rows), '.'}, std::pair{DefaultsWith(among), ','}}) {
    TSuspensionDesign with;
    const TCalcRun run = CalculateTable(lines, item, separator, with);
    ASSERT_EQ(run.kind, TOutcomeKind::Ok) << run.error;
    EXPECT_TRUE(DifferingFields(plain, with).empty());
    EXPECT_EQ(run.counters.passes, without.counters.passes);
    EXPECT_EQ(run.runs, 1);
    EXPECT_EQ(run.rules, TRuleSet{});
  }

  // The protocol keeps its 64 lines, byte for byte.
  TCommandCore core('.');
  core.SetLines(DefaultsWith(rows));
  core.SetCoefficientItem(item);
  ASSERT_TRUE(core.Calculate().ok());
  const std::string golden =
      ReadBytes(std::filesystem::path(KERUNDA_GOLDEN_DIR) / ("protokol-" + std::string(name) + ".txt"));
  EXPECT_EQ(ProtocolBytes(core.ProtocolLines(GoldenTime())), golden);
}

INSTANTIATE_TEST_SUITE_P(CalculateWithRules, DefaultRulesTable, ::testing::ValuesIn(kChoices), TRowByName());

// The wire the pair sizing gives without correction: the root of
// 8 F D / (pi d^3 (1 + r^2)) = target stress, r the inner/outer diameter
// ratio (both springs keep one index), rounded up to whole millimetres.
double OuterWireFor(double F_max_spring, const TSpring& outer, const TSpring& inner, double mpa) {
  const double r = inner.D / outer.D;
  const double root = std::cbrt(8 * F_max_spring * outer.D / (std::numbers::pi * mpa * 1e6 * (1 + r * r)));
  return std::ceil(root * 1000) / 1000;
}

struct HandCarCase {
  const char* name;
  std::vector<std::pair<int, const char*>> values;  // among the 14 rows
  std::vector<std::string> rules;
  // By hand from the rows: kg, Hz, the band.
  double passengers, sek_springs, empty_body, all_springs, bogie_sprung;
  double frequency, ratio, ratio_min, ratio_max, stress_mpa, gap_mm;
};

const HandCarCase kHandCars[] = {
    {"the default car with its nests as built, a softer ride and a lower band",
     {},
     {"hmotnost_osoby=75", "hmotnost_dvojice_sek=45", "hmotnost_dvojice_prim=37", "cilova_frekvence=1.2",
      "pomer_tuhosti=2", "pomer_tuhosti_min=1.8", "pomer_tuhosti_max=2.3", "napeti_f8=650", "mezera_f8=3"},
     // 140 places · 75; 4 · 45; 14000 + 4 · 45 / 2; 4 · 37 + 4 · 45;
     // 6500 − 2 · 1100 + 328 / 2.
     10500, 180, 14090, 328, 4464, 1.2, 2, 1.8, 2.3, 650, 3},
    // Its final ratio, about 2.52, lies beyond the default band.
    {"a light body on six secondary springs, with a coil gap for the dynamic reserve",
     {{3, "9000"}, {8, "6"}},
     {"mezera_f8=15", "napeti_f8=700", "hmotnost_dvojice_sek=50", "pomer_tuhosti=2.4", "pomer_tuhosti_max=2.6"},
     // 140 places · 40; 6 · 50; 9000 + 150; 4 · 100 + 300; 4300 + 350.
     5600, 300, 9150, 700, 4650, 1.4, 2.4, 2, 2.6, 700, 15},
};

class HandCarTable : public ::testing::TestWithParam<HandCarCase> {};

TEST_P(HandCarTable, OtherRulesGiveTheFiguresWorkedOutByHand) {
  const HandCarCase& car = GetParam();
  TSuspensionDesign s;
  const std::vector<std::string> lines = WithValues(DefaultsWith(car.rules), car.values);
  const TCalcRun run = CalculateTable(lines, 0, '.', s);
  ASSERT_EQ(run.kind, TOutcomeKind::Ok) << run.error;
  EXPECT_EQ(s.m_passengers, car.passengers);
  EXPECT_EQ(s.m_sek_springs, car.sek_springs);
  EXPECT_EQ(s.m_empty_body, car.empty_body);
  EXPECT_EQ(s.m_all_springs, car.all_springs);
  EXPECT_EQ(s.m_bogie_sprung, car.bogie_sprung);
  EXPECT_EQ(s.target_frequency, car.frequency);
  EXPECT_EQ(s.stiffness_ratio_target, car.ratio);
  const double omega = 2 * std::numbers::pi * car.frequency;
  const double k_target = omega * omega * car.empty_body;
  EXPECT_NEAR(s.k_target / k_target, 1, 1e-13);
  EXPECT_NEAR(s.sek_k_stage_target / ((1 + car.ratio) / car.ratio * k_target), 1, 1e-13);
  EXPECT_NEAR(s.prim_k_stage_target / ((1 + car.ratio) * k_target), 1, 1e-13);

  EXPECT_GE(s.k_ratio, car.ratio_min);
  EXPECT_LE(s.k_ratio, car.ratio_max);
  EXPECT_EQ(s.sek_outer.d, OuterWireFor(s.sek_F_max_spring, s.sek_outer, s.sek_inner, car.stress_mpa));
  EXPECT_EQ(s.prim_outer.d, OuterWireFor(s.prim_F_max_spring, s.prim_outer, s.prim_inner, car.stress_mpa));
  // The coil count search aims the outer springs at the gap within 0.1 mm,
  // and whole quarter coils and the rounding up of a8 only widen it; the
  // inner springs are then brought to their outer one's length.
  EXPECT_GE(s.sek_outer.a8, (car.gap_mm - 0.1) / 1000);
  EXPECT_GE(s.prim_outer.a8, (car.gap_mm - 0.1) / 1000);
}

INSTANTIATE_TEST_SUITE_P(CalculateWithRules, HandCarTable, ::testing::ValuesIn(kHandCars), TRowByName());

// Each item with both nest masses auto, and with the primary one alone on a
// lighter steel and a wider coil gap.
struct AutoNestCase {
  std::string name;
  int item;
  std::vector<std::string> rows;
};

std::vector<AutoNestCase> AutoNestCases() {
  std::vector<AutoNestCase> cases;
  for (int item : {0, 1, 2, 3}) {
    const std::string method = BatchNameOfItem(item);
    cases.push_back({method + " both auto", item, {"hmotnost_dvojice_sek=auto", "hmotnost_dvojice_prim=auto"}});
    cases.push_back({method + " primary auto, wider gap, lighter steel", item,
                     {"hmotnost_dvojice_prim=auto", "mezera_f8=15", "hustota=7800"}});
  }
  return cases;
}

class AutoNestTable : public ::testing::TestWithParam<AutoNestCase> {};

TEST_P(AutoNestTable, AutoNestMassesSettleOnTheSpringsOwnMass) {
  const int item = GetParam().item;
  const std::vector<std::string>& rows = GetParam().rows;
  TSuspensionDesign s;
  const TCalcRun run = CalculateTable(DefaultsWith(rows), item, '.', s);
  ASSERT_EQ(run.kind, TOutcomeKind::Ok) << run.error;
  EXPECT_GE(run.runs, 2);  // 100 kg is no nest of the default car
  EXPECT_LE(run.runs, kAutoMaxCalculations);
  const double density = rows.size() == 3 ? 7800 : 7850;
  const TRuleSet& used = run.rules;
  EXPECT_EQ(used.sek_nest_auto, rows.size() == 2);
  EXPECT_TRUE(used.prim_nest_auto);
  if (used.sek_nest_auto) {
    EXPECT_NEAR(used.values.sek_nest_mass, NestMass(s, TStage::Secondary, density), 0.01);
  } else {
    EXPECT_EQ(used.values.sek_nest_mass, 100);
  }
  EXPECT_NEAR(used.values.prim_nest_mass, NestMass(s, TStage::Primary, density), 0.01);
  // The result is the calculation with the masses as used.
  TSuspensionDesign again;
  ReadInputs(DefaultsWith(rows), item, '.', again, used.values);
  TCalcContext context;
  context.rules = used.values;
  ASSERT_TRUE(CalculateSuspension(again, context));
  EXPECT_TRUE(DifferingFields(again, s).empty());
  EXPECT_EQ(run.counters.passes, context.passes);

  // The checks agree with the load model: no note.
  TCheckSettings settings;
  settings.density = density;
  const TChecks checks = CheckSprings(s, settings, used);
  EXPECT_EQ(checks.sek.nest_mass_differs, !used.sek_nest_auto);
  EXPECT_FALSE(checks.prim.nest_mass_differs);
  EXPECT_EQ(checks.prim.assumed_nest_mass, used.values.prim_nest_mass);
  // Read back from the table alone, the checks find the same masses.
  const TChecksRun of_table = CheckSpringsOfTable(s, DefaultsWith(rows), '.');
  ASSERT_TRUE(of_table.checks.has_value()) << of_table.error;
  EXPECT_FALSE(of_table.checks->prim.nest_mass_differs);
  EXPECT_NEAR(of_table.checks->prim.assumed_nest_mass, used.values.prim_nest_mass, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(CalculateWithRules, AutoNestTable, ::testing::ValuesIn(AutoNestCases()), TRowByName());

TEST(CalculateWithRules, ASetMassOtherThanTheNestsGetsTheNote) {
  TSuspensionDesign s;
  const TCalcRun set = CalculateTable(DefaultsWith({"hmotnost_dvojice_sek=42"}), 0, '.', s);
  ASSERT_EQ(set.kind, TOutcomeKind::Ok);
  const TChecks checks = CheckSprings(s, TCheckSettings{}, set.rules);
  EXPECT_TRUE(checks.sek.nest_mass_differs);
  EXPECT_EQ(checks.sek.assumed_nest_mass, 42);
  EXPECT_EQ(checks.prim.assumed_nest_mass, 100);
}

TEST(CalculateWithRules, AutoEndsAfterFiftyCalculationsOrAtOnceWithoutAPair) {
  // A light body on heavy springs of a dense steel: each nest's own mass
  // shifts its load so far that the sizing never lands on the same nests.
  const std::vector<std::string> lines =
      WithValues(DefaultsWith({"hmotnost_dvojice_sek=auto", "hmotnost_dvojice_prim=auto", "hustota=20000"}),
                 {{2, "0"}, {3, "50"}, {4, "2250"}, {7, "1"}, {8, "2"}, {9, "292"}, {10, "274"},
                  {11, "209"}, {12, "224"}, {14, "0"}});
  TSuspensionDesign s;
  const TCalcRun run = CalculateTable(lines, 0, '.', s);
  EXPECT_EQ(run.kind, TOutcomeKind::Error);
  EXPECT_EQ(run.error, messages::NestMassesUnsettled(kAutoMaxCalculations));
  EXPECT_EQ(run.runs, kAutoMaxCalculations);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_TRUE(run.messages[0].error);
  // A calculation without a fitting pair ends the iteration as it ends any
  // Calculate.
  TSuspensionDesign narrow;
  const TCalcRun no_pair = CalculateTable(
      WithValues(DefaultsWith({"hmotnost_dvojice_sek=auto"}), {{12, "100"}}), 0, '.', narrow);
  EXPECT_EQ(no_pair.kind, TOutcomeKind::NoCombination);
  EXPECT_EQ(no_pair.runs, 1);
  // With the masses fixed the same car calculates.
  TSuspensionDesign fixed;
  EXPECT_EQ(CalculateTable(WithValues(DefaultsWith({"hustota=20000"}),
                                      {{2, "0"}, {3, "50"}, {4, "2250"}, {7, "1"}, {8, "2"}, {9, "292"},
                                       {10, "274"}, {11, "209"}, {12, "224"}, {14, "0"}}),
                           0, '.', fixed)
                .kind,
            TOutcomeKind::Ok);
}

struct BadRuleCase {
  const char* what;
  std::vector<std::string> rows;
  std::string error;
};

std::vector<BadRuleCase> BadRuleCases() {
  return {
      {"coil gap in words", {"mezera_f8=abc"}, messages::RuleNotANumber("mezera_f8", "abc", false)},
      {"ratio above the band", {"pomer_tuhosti=3"}, messages::RuleTargetOutsideBand("pomer_tuhosti", "3", "2", "2.5")},
      // Only an auto mass weighs the springs: then the density must be usable.
      {"auto mass of a steel without density", {"hmotnost_dvojice_sek=auto", "hustota=0"},
       messages::SettingOutOfRange("hustota", "0", "od 1000 do 20000 kg/m³")},
  };
}

class BadRuleTable : public ::testing::TestWithParam<BadRuleCase> {};

TEST_P(BadRuleTable, ABadRuleOrDensityEndsCalculateBeforeAnythingIsWritten) {
  const BadRuleCase& c = GetParam();
  TSuspensionDesign s;
  s.sezeni = -7;
  const TCalcRun run = CalculateTable(DefaultsWith(c.rows), 0, '.', s);
  EXPECT_EQ(run.kind, TOutcomeKind::Error);
  EXPECT_EQ(run.error, c.error);
  EXPECT_FALSE(run.calculation_started);
  EXPECT_EQ(s.sezeni, -7);
  EXPECT_EQ(run.runs, 0);
}

INSTANTIATE_TEST_SUITE_P(CalculateWithRules, BadRuleTable, ::testing::ValuesIn(BadRuleCases()), TRowByWhat());

TEST(CalculateWithRules, ABadCheckSettingLeavesCalculateAndABadRuleTheCoresTable) {
  // Without auto a bad check setting is the checks' business alone.
  TSuspensionDesign s;
  EXPECT_EQ(CalculateTable(DefaultsWith({"hustota=0"}), 0, '.', s).kind, TOutcomeKind::Ok);

  // The core keeps its table and its separator: the window stays usable.
  TCommandCore core(',');
  core.SetLines(DefaultsWith({"napeti_f8=-720"}));
  const TOutcome outcome = core.Calculate();
  EXPECT_EQ(outcome.error, messages::RuleNotPositive("napeti_f8", "-720"));
  EXPECT_EQ(core.ConversionSeparator(), ',');
  EXPECT_FALSE(core.Results().has_value());
}

TEST(CalculateWithRules, TheProtocolListsTheRulesThatDifferAfterItsSixtyFourLines) {
  TCommandCore plain('.');
  ASSERT_TRUE(plain.Calculate().ok());
  const std::vector<std::string> before = plain.ProtocolLines(GoldenTime());
  ASSERT_EQ(before.size(), 64u);

  TCommandCore core('.');
  // The default as a row is no difference; auto always is.
  core.SetLines(DefaultsWith({"mezera_f8=15", "hmotnost_osoby=40", "hmotnost_dvojice_prim=auto",
                              "pomer_tuhosti_min=1,9", "pomer_tuhosti_min=1.9"}));
  // The first pomer_tuhosti_min is no number with the full stop.
  EXPECT_EQ(core.Calculate().error, messages::RuleNotANumber("pomer_tuhosti_min", "1,9", false));
  std::vector<std::string> lines = core.Lines().Strings();
  lines.erase(lines.end() - 2);
  core.SetLines(lines);
  ASSERT_TRUE(core.Calculate().ok());
  const std::vector<std::string> protocol = core.ProtocolLines(GoldenTime());
  ASSERT_EQ(protocol.size(), 64u + 4);
  EXPECT_EQ(protocol[64], "Návrhová pravidla");
  const std::string prim_mass = FormatNumber(RoundToDecimals(core.ResultRules()->values.prim_nest_mass, 2));
  EXPECT_EQ(protocol[65], "Hmotnost dvojice pružin, primár\tauto (" + prim_mass + ")\tkg");
  EXPECT_EQ(protocol[66], "Nejmenší poměr tuhosti\t1.9");  // a ratio has no unit, as line 60
  EXPECT_EQ(protocol[67], "Cílová mezera mezi závity při F8\t15\tmm");
  // Above them the protocol is built as ever: the same fixed lines.
  for (std::size_t i : {0, 6, 8, 9, 23, 26, 28})
    EXPECT_EQ(protocol[i], before[i]) << i;
  // In the file as every other line: Windows-1250, CR LF.
  const std::string bytes = ProtocolBytes(protocol);
  EXPECT_NE(bytes.find(std::string("\r\nN\xE1vrhov\xE1 pravidla\r\n")), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "\t15\tmm\r\n");
}

}  // namespace
}  // namespace kerunda
