// A nest in the bogie: Haringx's lateral stiffness across its load
// parameter, the stress under a lateral offset, the diameters at solid
// length and the nest's clearance, against values worked out by hand from
// the formulas in 50-digit decimal arithmetic (E 2.06e11 Pa, G 7.85e10 Pa).

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/compare.h"
#include "checks/checks.h"
#include "checks/lateral.h"
#include "checks/quantities.h"
#include "checks/settings.h"
#include "checks/text.h"
#include "core/calculation.h"
#include "params/table.h"
#include "tests/default_car.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

constexpr double kE = 2.06e11;
constexpr double kG = 7.85e10;

// Near a pole of the tangent (κL close to π) the figures keep fewer digits
// than elsewhere; 1e-11 of the value still tells every formula fault.
void ExpectClose(double expected, double actual, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-11 * std::fabs(expected)) << what;
}

struct LateralStiffnessCase {
  const char* name;
  TCoilSection section;
  double F, L;
  std::optional<double> expected;  // N/m
};
const TCoilSection kStocky{0.03, 0.2, 5};
const TCoilSection kSlender{0.02, 0.12, 10};

class LateralStiffnessTable : public ::testing::TestWithParam<LateralStiffnessCase> {};

TEST_P(LateralStiffnessTable, HandValuesAcrossTheLoadParameter) {
  const LateralStiffnessCase& c = GetParam();
  const std::optional<double> k = LateralStiffness(c.section, kE, kG, c.F, c.L);
  ASSERT_EQ(k.has_value(), c.expected.has_value()) << (k ? *k : 0);
  if (k) ExpectClose(*c.expected, *k, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    LateralStiffness, LateralStiffnessTable,
    ::testing::Values(
        LateralStiffnessCase{"no force: the plain column 1 / (L/S + L³/(12 B))", kStocky, 0, 0.3, 190717.96738497375},
        // The formula as written divides two numbers that both vanish with F:
        // a thousandth of a newton must still read next to the unloaded value.
        LateralStiffnessCase{"a thousandth of a newton, κL 1e-4 π", kStocky, 1e-3, 0.3, 190717.96422938245},
        LateralStiffnessCase{"κL 0.38 π", kSlender, 2000, 0.25, 46275.740258795366},
        LateralStiffnessCase{"κL 0.99 π, nearly swaying", kSlender, 12000, 0.25, 817.38621415835542},
        LateralStiffnessCase{"κL 1.09 π: negative", kSlender, 14000, 0.25, -8862.073204662292},
        // Towards κL = 2π the stiffness tends to −F/L = −140 000 N/m, finite.
        LateralStiffnessCase{"κL 1.95 π: negative, near −F/L", kSlender, 35000, 0.25, -134177.90711187135},
        // Beyond 2π the formula alone would give −159 706 N/m again; the spring
        // has buckled with its ends held and has none.
        LateralStiffnessCase{"κL 2.06 π: none", kSlender, 38000, 0.25, std::nullopt},
        LateralStiffnessCase{"no length: none", kStocky, 1000, 0, std::nullopt}),
    TRowByName());

TEST(LateralStiffness, SignChangesAtPiAndEndsAtTwoPi) {
  const TCoilSection& slender = kSlender;
  // π and 2π where the hand search put them: the stiffness changes sign at
  // κL = π, and it has none from 2π on.
  EXPECT_NEAR(LateralLoadParameter(slender, kE, kG, 12170.706498526167, 0.25), std::numbers::pi, 1e-12);
  EXPECT_LT(std::fabs(*LateralStiffness(slender, kE, kG, 12170.706498526167, 0.25)), 1e-6);
  EXPECT_TRUE(LateralStiffness(slender, kE, kG, 36397.5, 0.25).has_value());
  EXPECT_FALSE(LateralStiffness(slender, kE, kG, 36397.7, 0.25).has_value());
}

// The default car with no coefficient, calculated once for all the cases.
const TSuspensionDesign& CachedDefaultCar() {
  static const TSuspensionDesign state = DefaultCar(0);
  return state;
}

TEST(ChecksLateral, DefaultCarAgainstHandValues) {
  const TChecks checks = CheckSprings(CachedDefaultCar(), {});
  struct Spring {
    const char* key;
    double empty, loaded, f8, pitch, growth, outside;  // N/m, m
  };
  // The secondary inner spring (C 6.8, 9.25 coils, 214 mm at F8) stands
  // past κL = π in every state: its lateral stiffness is negative, carried
  // by the outer one.
  const Spring springs[] = {
      {"sek_outer", 158075.66841585147, 166658.62979486705, 174145.95919682858, 0.07773487172920196,
       0.001593586970569478, 0.26759358697056946},
      {"sek_inner", -1136.5052803510918, -11739.276279189504, -19332.089975550087,
       0.043713521908245458, 0.00098910348141782296, 0.14198910348141771},
      {"prim_outer", 689066.90518390913, 720887.98789865008, 752357.69327984322, 0.07588574429606326,
       0.0014798451297282646, 0.26547984512972828},
      {"prim_inner", 205079.39380851371, 214950.44942343454, 226322.11363284505, 0.05541593015286644,
       0.0012049295896639089, 0.18220492958966385},
  };
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    const Spring& h = springs[i];
    const TSpringChecks& c = checks.springs[i];
    SCOPED_TRACE(h.key);
    ASSERT_TRUE(c.lateral_stiffness_empty && c.lateral_stiffness_loaded && c.lateral_stiffness_f8);
    ExpectClose(h.empty, *c.lateral_stiffness_empty, "empty");
    ExpectClose(h.loaded, *c.lateral_stiffness_loaded, "loaded");
    ExpectClose(h.f8, *c.lateral_stiffness_f8, "F8");
    ExpectClose(h.pitch, c.pitch, "pitch");
    ExpectClose(h.growth, c.diameter_growth, "growth");
    ExpectClose(h.outside, c.outside_diameter_solid, "outside diameter");
    EXPECT_FALSE(c.tau_lateral.has_value());
    EXPECT_FALSE(c.Has(TCheckWarning::LateralStress));
  }
  ExpectClose(627756.65254200149, *checks.sek.lateral_stiffness_empty, "sek empty");
  ExpectClose(619677.41406271019, *checks.sek.lateral_stiffness_loaded, "sek loaded");
  ExpectClose(619255.47688511396, *checks.sek.lateral_stiffness_f8, "sek F8");
  ExpectClose(3743353.7492883385, *checks.prim.lateral_stiffness_loaded, "prim loaded");
  ExpectClose(0.028802241744575875, checks.sek.nest_clearance_solid, "sek clearance");
  ExpectClose(0.0066374577700322079, checks.prim.nest_clearance_solid, "prim clearance");
  ExpectClose(0.97601591268328165, *checks.f_lateral_empty, "f lateral empty");
  ExpectClose(0.81651385445433885, *checks.f_lateral_loaded, "f lateral loaded");
  // The figures the engineer quotes: 619.7 kN/m with the inner spring at
  // −11.7 kN/m, 3 743 kN/m, 28.8 mm, 0.976 Hz.
  EXPECT_EQ(FormatFigure(*checks.sek.lateral_stiffness_loaded, {"kN/m", -3, 1}), "619.7");
  EXPECT_EQ(FormatFigure(*checks.springs[1].lateral_stiffness_loaded, {"kN/m", -3, 1}), "-11.7");
  EXPECT_EQ(FormatFigure(*checks.prim.lateral_stiffness_loaded, {"kN/m", -3, 0}), "3743");
  EXPECT_EQ(FormatFigure(checks.sek.nest_clearance_solid, {"mm", 3, 1}), "28.8");
  EXPECT_EQ(FormatFigure(*checks.f_lateral_empty, {"Hz", 0, 3}), "0.976");
  EXPECT_TRUE(checks.sek.warnings.empty());
  EXPECT_TRUE(checks.prim.warnings.empty());
  EXPECT_FALSE(checks.sek.lateral_offset.has_value());
}

struct OffsetCase {
  const char* name;
  std::optional<double> sek, prim;  // offsets, m
  std::vector<double> tau;          // Pa, NaN where none
  std::vector<bool> warned;
};

std::vector<OffsetCase> OffsetCases() {
  const double none = std::nan("");
  // No offset is the plain uncorrected stress at F8 (coefficient 1: tau8).
  const TSuspensionDesign& s = CachedDefaultCar();
  return {
      {"no offset given: no figure", std::nullopt, std::nullopt, {none, none, none, none},
       {false, false, false, false}},
      {"zero offset: the stress at F8", 0.0, 0.0, {s.sek_outer.tau8, s.sek_inner.tau8, s.prim_outer.tau8,
                                                   s.prim_inner.tau8},
       {false, false, false, false}},
      // 894 MPa against 896 MPa: the flexicoil's 40 mm just fits.
      {"40 mm on the secondary stage", 0.04, std::nullopt, {893879217.45246383, 830189451.31444183, none, none},
       {false, false, false, false}},
      {"41 mm tips the outer spring over", 0.041, std::nullopt, {none, none, none, none},
       {true, false, false, false}},
      {"40 mm on the primary stage is far too much", std::nullopt, 0.04,
       {none, none, 1054247178.1204699, 1092885329.5969849}, {false, false, true, true}},
  };
}

class OffsetTable : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetTable, StressUnderOffsetAgainstTheSolidLimit) {
  const OffsetCase& c = GetParam();
  const TSuspensionDesign& s = CachedDefaultCar();
  TCheckSettings settings;
  settings.lateral_offset_sek = c.sek;
  settings.lateral_offset_prim = c.prim;
  const TChecks checks = CheckSprings(s, settings);
  EXPECT_EQ(checks.sek.lateral_offset, c.sek);
  EXPECT_EQ(checks.prim.lateral_offset, c.prim);
  // The report and the table say which stage has no offset.
  const std::string text = ChecksText(checks);
  EXPECT_EQ(text.find("Sekundár: příčný posuv nezadán") != std::string::npos, !c.sek);
  EXPECT_EQ(text.find("Primár: příčný posuv nezadán") != std::string::npos, !c.prim);
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    const TSpringChecks& spring = checks.springs[i];
    SCOPED_TRACE(kSprings[i].key);
    const std::optional<double>& offset = kSprings[i].stage == TStage::Secondary ? c.sek : c.prim;
    EXPECT_EQ(spring.tau_lateral.has_value(), offset.has_value());
    if (!std::isnan(c.tau[i])) ExpectClose(c.tau[i], spring.tau_lateral.value_or(0), "tau");
    EXPECT_EQ(spring.Has(TCheckWarning::LateralStress), c.warned[i]);
    EXPECT_EQ(QuantityText(spring, kLateralQuantities[3]) == "–", !offset);
  }
}

INSTANTIATE_TEST_SUITE_P(ChecksLateral, OffsetTable, ::testing::ValuesIn(OffsetCases()), TRowByName());

struct StageWarningCase {
  const char* name;
  void (*change)(TSuspensionDesign&);
  double min_clearance;  // m
  std::vector<TStageWarning> sek, prim;
  bool sek_stiffness;  // the secondary stage has a lateral stiffness at F8
  bool frequencies;
};

const StageWarningCase kStageWarningCases[] = {
    {"the default car", [](TSuspensionDesign&) {}, 0, {}, {}, true, true},
    {"6 mm of clearance asked", [](TSuspensionDesign&) {}, 0.006, {}, {}, true, true},
    {"7 mm: the primary nest's 6.6 mm falls short", [](TSuspensionDesign&) {}, 0.007, {},
     {TStageWarning::NestClearance}, true, true},
    {"29 mm: both fall short", [](TSuspensionDesign&) {}, 0.029, {TStageWarning::NestClearance},
     {TStageWarning::NestClearance}, true, true},
    // Two slender inner springs in a nest: negative sideways, the body sways.
    {"an inner spring in place of the outer one", [](TSuspensionDesign& s) { s.sek_outer = s.sek_inner; },
     0, {TStageWarning::LateralSway, TStageWarning::NestClearance}, {}, true, false},
    // Ten times F8 takes the inner spring past κL = 2π: buckled, no stiffness.
    {"the inner spring buckled at F8", [](TSuspensionDesign& s) { s.sek_inner.F8 *= 10; }, 0,
     {TStageWarning::LateralSway}, {}, false, true},
};

class StageWarningTable : public ::testing::TestWithParam<StageWarningCase> {};

TEST_P(StageWarningTable, StageWarnings) {
  const StageWarningCase& c = GetParam();
  TSuspensionDesign state = CachedDefaultCar();
  c.change(state);
  TCheckSettings settings;
  settings.min_solid_clearance = c.min_clearance;
  settings.lateral_offset_sek = 0.04;
  const TChecks checks = CheckSprings(state, settings);
  EXPECT_EQ(checks.sek.warnings, c.sek);
  EXPECT_EQ(checks.prim.warnings, c.prim);
  EXPECT_EQ(checks.sek.lateral_stiffness_f8.has_value(), c.sek_stiffness);
  EXPECT_EQ(checks.springs[1].tau_lateral.has_value(), c.sek_stiffness);
  EXPECT_EQ(checks.f_lateral_empty.has_value(), c.frequencies);
  EXPECT_EQ(checks.f_lateral_loaded.has_value(), c.frequencies);
  // Every stage warning is told below the tables, its figure marked.
  const std::string text = ChecksText(checks);
  for (TStageWarning w : c.sek)
    EXPECT_NE(text.find(std::string("Sekundár: ") + StageWarningInfo(w).explanation), std::string::npos);
  for (TStageWarning w : c.prim)
    EXPECT_NE(text.find(std::string("Primár: ") + StageWarningInfo(w).explanation), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(ChecksLateral, StageWarningTable, ::testing::ValuesIn(kStageWarningCases), TRowByName());

struct LateralRowsCase {
  const char* name;
  std::vector<std::string> rows;
  std::optional<double> sek, prim;  // m
  double min_clearance;             // m
  const char* error;                // a part of the settings error; null for none
};

const LateralRowsCase kLateralRowsCases[] = {
    {"no rows: no offsets, no least clearance", {}, std::nullopt, std::nullopt, 0, nullptr},
    {"both offsets and a clearance", {"pricny_posuv_sek=40", "pricny_posuv_prim=12.5", "min_vule_dosednuti=5"},
     0.04, 0.0125, 0.005, nullptr},
    {"a blank offset is not given", {"pricny_posuv_sek="}, std::nullopt, std::nullopt, 0, nullptr},
    {"the ends of the ranges", {"pricny_posuv_sek=300", "pricny_posuv_prim=0", "min_vule_dosednuti=50"}, 0.3,
     0.0, 0.05, nullptr},
    {"a secondary offset beyond 300 mm", {"pricny_posuv_sek=301"}, {}, {}, 0,
     "pricny_posuv_sek: hodnota '301' leží mimo platný rozsah od 0 do 300 mm"},
    {"a primary offset beyond 100 mm", {"pricny_posuv_prim=100.5"}, {}, {}, 0,
     "pricny_posuv_prim: hodnota '100.5' leží mimo platný rozsah od 0 do 100 mm"},
    {"a negative clearance", {"min_vule_dosednuti=-1"}, {}, {}, 0,
     "min_vule_dosednuti: hodnota '-1' leží mimo platný rozsah od 0 do 50 mm"},
    {"an offset that is no number", {"pricny_posuv_prim=abc"}, {}, {}, 0, "'abc' is not a valid floating point value"},
};

class LateralRowsTable : public ::testing::TestWithParam<LateralRowsCase> {};

TEST_P(LateralRowsTable, RowsAfterTheFourteenth) {
  const LateralRowsCase& c = GetParam();
  TSuspensionDesign without{};
  ASSERT_EQ(CalculateTable(DefaultParameterLines(), 0, '.', without).kind, TOutcomeKind::Ok);
  std::vector<std::string> lines = DefaultParameterLines();
  lines.insert(lines.end(), c.rows.begin(), c.rows.end());
  const TCheckSettingsRead read = ReadCheckSettings(lines, '.');
  if (c.error != nullptr) {
    EXPECT_FALSE(read.settings.has_value());
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  } else {
    ASSERT_TRUE(read.settings.has_value()) << read.error;
    EXPECT_EQ(read.settings->lateral_offset_sek, c.sek);
    EXPECT_EQ(read.settings->lateral_offset_prim, c.prim);
    EXPECT_EQ(read.settings->min_solid_clearance, c.min_clearance);
  }
  // The calculation does not read them, bad or good.
  TSuspensionDesign state{};
  ASSERT_EQ(CalculateTable(lines, 0, '.', state).kind, TOutcomeKind::Ok);
  EXPECT_EQ(DifferingFields(state, without), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ChecksLateral, LateralRowsTable, ::testing::ValuesIn(kLateralRowsCases), TRowByName());

}  // namespace
}  // namespace kerunda
