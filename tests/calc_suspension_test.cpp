// The whole calculation and its phases, on the default car and on cars made
// to reach each way it can end.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "messages/errors.h"
#include "messages/messages.h"
#include "calc/compare.h"
#include "calc/formulas.h"
#include "calc/fpu.h"
#include "calc/numbers.h"
#include "calc/suspension.h"
#include "tests/rows.h"

using namespace kerunda;

namespace {

// The rows print by their names here too, outside the namespace kerunda.
using rows::PrintTo;

// The design state as the parameter table's defaults fill it.
TSuspensionDesign DefaultCar(TCoefficientMethod method = cmNone) {
  TSuspensionDesign s{};
  s.stiffness_ratio_target = 2.25;
  s.target_frequency = 1.4;
  s.sezeni = 78;
  s.stani = 62;
  s.m_prazdna_skrin_bez_sek = 14000;
  s.m_cel_podvozek = 6500;
  s.m_dvojkoli = 1100;
  s.max_v = 160;
  s.prim_n_pruzin = 4;
  s.sek_n_pruzin = 4;
  s.prim_l1 = 180;
  s.sek_l1 = 300;
  s.prim_d = 229;
  s.sek_d = 250;
  s.naprav = 2;
  s.m_h2o = 400;
  s.coefficient_method = method;
  return s;
}

struct Outcome {
  bool ok = false;
  std::string error;  // the text of an arithmetic fault, empty without one
  std::vector<std::string> messages;
  TCalcContext context;
};

// The fast pair sizing unless `plain` asks for every wire search walked.
Outcome Calculate(TSuspensionDesign& s, bool plain = false) {
  Outcome out;
  out.context.plain_search = plain;
  try {
    out.ok = CalculateSuspension(s, out.context);
    if (!out.ok) out.messages.push_back(messages::kNoFittingPair);
  } catch (const TFloatError& e) {
    out.error = e.what();
  }
  return out;
}

TEST(LoadModel, DefaultCar) {
  TSuspensionDesign s = DefaultCar();
  ClearFloatFaults();
  ComputeLoadModel(s);
  EXPECT_EQ(s.m_passengers, 5600);
  EXPECT_EQ(s.m_payload, 6000);
  EXPECT_EQ(s.m_sek_springs, 400);
  EXPECT_EQ(s.m_empty_body, 14200);
  EXPECT_EQ(s.m_loaded_body, 20200);
  EXPECT_EQ(s.m_all_springs, 800);
  EXPECT_EQ(s.m_bogie_sprung, 4700);
  EXPECT_NEAR(s.k_target, 1098763.3, 0.05);
  EXPECT_NEAR(s.sek_k_stage_target, 1587102.6, 0.05);
  EXPECT_NEAR(s.prim_k_stage_target, 3570980.8, 0.05);
  EXPECT_NEAR(s.sek_weight_loaded, 198094.33, 0.005);
  EXPECT_NEAR(s.prim_weight_loaded, 244185.585, 1e-9);  // g · 24900 kg
  EXPECT_NEAR(s.static_deflection_mm, 193.1956, 0.00005);
  EXPECT_EQ(s.axle_factor, 1);
  EXPECT_NEAR(s.sek_dyn_coef, 0.169568, 5e-7);
  EXPECT_NEAR(s.prim_dyn_coef, 0.219568, 5e-7);
  EXPECT_NEAR(s.sek_F_max_spring, 57921.19, 0.005);
  EXPECT_NEAR(s.prim_F_max_spring, 74450.23, 0.005);
  EXPECT_EQ(s.sek_outer.D, 0.25);
  EXPECT_EQ(s.prim_outer.D, 0.229);
  // The stage targets in series give the body target, primary 2.25 times
  // the secondary.
  EXPECT_NEAR(s.prim_k_stage_target / s.sek_k_stage_target, 2.25, 1e-12);
}

struct AxleFactorCase {
  const char* what;
  double naprav, factor;
};

const AxleFactorCase kAxleFactorCases[] = {
    {"one axle", 1, 1}, {"two axles", 2, 1}, {"three axles", 3, 5.0 / 6.0}, {"four axles", 4, 0.75},
    {"six axles", 6, 2.0 / 3.0},
};

class AxleFactor : public ::testing::TestWithParam<AxleFactorCase> {};

TEST_P(AxleFactor, FollowsTheAxles) {
  const AxleFactorCase& c = GetParam();
  TSuspensionDesign s = DefaultCar();
  s.naprav = c.naprav;
  ComputeLoadModel(s);
  EXPECT_DOUBLE_EQ(s.axle_factor, c.factor);
}

INSTANTIATE_TEST_SUITE_P(LoadModel, AxleFactor, ::testing::ValuesIn(kAxleFactorCases), TRowByWhat());

TEST(LoadModel, SpeedTermChangesFormulaAtOneHundred) {
  TSuspensionDesign s = DefaultCar();
  s.max_v = 100;
  ComputeLoadModel(s);
  EXPECT_NEAR(s.sek_dyn_coef - 0.05, 9.9 / s.static_deflection_mm, 1e-15);
  EXPECT_NEAR(s.prim_dyn_coef - 0.1, 9.9 / s.static_deflection_mm, 1e-15);
  s.max_v = 99.999;
  ComputeLoadModel(s);
  EXPECT_NEAR(s.sek_dyn_coef - 0.05, 0.1 * 99.999 / s.static_deflection_mm, 1e-15);
}

class PrimaryWeight : public ::testing::TestWithParam<double> {};

TEST_P(PrimaryWeight, DoesNotDependOnThePrimarySpringCount) {
  TSuspensionDesign s = DefaultCar();
  s.prim_n_pruzin = GetParam();
  ComputeLoadModel(s);
  EXPECT_NEAR(s.prim_weight_loaded, 9.80665 * (6000 + 14000 + 6500 - 2 * 1100 + 600), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(LoadModel, PrimaryWeight, ::testing::Values(2.0, 4.0, 8.0),
                         [](const ::testing::TestParamInfo<double>& row) {
                           return RowName(FormatNumber(row.param) + " springs");
                         });

TEST(Calculation, DefaultCarWithoutCorrection) {
  TSuspensionDesign s = DefaultCar();
  Outcome out = Calculate(s);
  ASSERT_TRUE(out.ok);
  EXPECT_TRUE(out.messages.empty());
  EXPECT_EQ(out.context.passes, 19);
  // 18 subtractions of 0.001 from 0.25, each rounded to a double.
  EXPECT_EQ(s.sek_outer.D, 0.23199999999999998);
  EXPECT_EQ(s.prim_outer.D, 0.229);
  EXPECT_NEAR(s.k_ratio, 2.4316, 5e-5);
  EXPECT_NEAR(s.sek_k_duplex, 269863, 0.5);
  EXPECT_NEAR(s.prim_k_duplex, 656187, 0.5);
  EXPECT_NEAR(s.sek_k_stage, 1079453, 0.5);
  EXPECT_NEAR(s.prim_k_stage, 2624749, 0.5);
  EXPECT_NEAR(s.k_result, 764886, 0.5);
  EXPECT_NEAR(s.max_buffer_displacement, 0.07693, 5e-6);
  EXPECT_NEAR(s.f_empty, 1.1681, 5e-5);
  EXPECT_NEAR(s.f_loaded, 0.9794, 5e-5);
  EXPECT_NEAR(s.f_bogie, 4.4681, 5e-5);
  // About 80,000 wire search iterations make up the work of a default run
  // when every search is walked; the fast sizing walks a small part of them.
  TSuspensionDesign walked = DefaultCar();
  Outcome plain = Calculate(walked, true);
  EXPECT_GT(plain.context.wire_iterations, 70000);
  EXPECT_LT(plain.context.wire_iterations, 90000);
  EXPECT_LT(out.context.wire_iterations, plain.context.wire_iterations / 20);

  // Golden doubles of the final pass, to the last bit.
  EXPECT_EQ(s.k_ratio, 2.431555115536904);
  EXPECT_EQ(s.sek_outer.d, 0.034);
  EXPECT_EQ(s.sek_outer.nc, 5);
  EXPECT_EQ(s.sek_inner.nc, 9.25);
  EXPECT_EQ(s.prim_outer.nc, 2.75);
  EXPECT_EQ(s.prim_inner.nc, 4);
  EXPECT_EQ(FormatNumber(s.sek_outer.k, '.'), "210020.350491");
  EXPECT_EQ(FormatNumber(s.prim_inner.l0, '.'), "0.250463720611466");
}

struct CorrectionCase {
  const char* what;
  TCoefficientMethod method;
  int passes;
  double sek_D;
  double ratio;
};

const CorrectionCase kCorrectionCases[] = {
    {"UIC", cmUIC, 30, 0.221, 2.4724},
    {"Wahl", cmWahl, 43, 0.208, 2.3646},
    {"Sopwith", cmSopwith, 43, 0.208, 2.3646},
};

class DefaultCarCorrected : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(DefaultCarCorrected, Calculates) {
  const CorrectionCase& c = GetParam();
  TSuspensionDesign s = DefaultCar(c.method);
  Outcome out = Calculate(s);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.context.passes, c.passes);
  EXPECT_NEAR(s.sek_outer.D, c.sek_D, 1e-12);
  EXPECT_EQ(s.prim_outer.D, 0.229);
  EXPECT_NEAR(s.k_ratio, c.ratio, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(Calculation, DefaultCarCorrected, ::testing::ValuesIn(kCorrectionCases), TRowByWhat());

TEST(Calculation, SameInputsGiveTheSameStateBitForBit) {
  TSuspensionDesign a = DefaultCar(cmUIC);
  Calculate(a);
  // Calculating again over the finished state, as the window does on a
  // second click, overwrites every field with the same bits.
  TSuspensionDesign first = a;
  Calculate(a);
  EXPECT_EQ(DifferingFields(a, first), std::vector<std::string>{});

  TSuspensionDesign b = DefaultCar(cmUIC);
  Calculate(b);
  EXPECT_EQ(DifferingFields(a, b), std::vector<std::string>{});
}

struct FaultCase {
  const char* what;
  void (*change)(TSuspensionDesign&);
  const char* text;
};

const FaultCase kFaultCases[] = {
    {"no secondary springs", [](TSuspensionDesign& s) { s.sek_n_pruzin = 0; }, messages::kDivisionByZero},
    {"no primary springs", [](TSuspensionDesign& s) { s.prim_n_pruzin = 0; }, messages::kDivisionByZero},
    {"no axles", [](TSuspensionDesign& s) { s.naprav = 0; }, messages::kDivisionByZero},
    {"a weightless body", [](TSuspensionDesign& s) { s.m_prazdna_skrin_bez_sek = -200; }, messages::kDivisionByZero},
    {"a negative sprung bogie mass", [](TSuspensionDesign& s) { s.m_cel_podvozek = 1000; },
     messages::kInvalidOperation},
    // Found by the random designs: wheelsets of 1730 kg under a bogie of
    // 3010 kg with 4 + 5 springs leave no sprung bogie mass at all.
    {"no sprung bogie mass",
     [](TSuspensionDesign& s) {
       s.m_cel_podvozek = 3010; s.m_dvojkoli = 1730; s.prim_n_pruzin = 4; s.sek_n_pruzin = 5;
       s.sek_d = 180; s.prim_d = 258; s.sek_l1 = 286; s.prim_l1 = 391; s.naprav = 4;
       s.sezeni = 13; s.stani = 80; s.m_prazdna_skrin_bez_sek = 18230; s.max_v = 122; s.m_h2o = 1470;
       s.coefficient_method = cmWahl; }, messages::kDivisionByZero},
    {"masses beyond the double range",
     [](TSuspensionDesign& s) { s.sezeni = 1e308; s.m_h2o = 1e308; }, messages::kOverflow},
};

class ArithmeticFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ArithmeticFault, EndsItWithItsText) {
  const FaultCase& c = GetParam();
  TSuspensionDesign s = DefaultCar();
  c.change(s);
  Outcome out = Calculate(s);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error, c.text);
  EXPECT_TRUE(out.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Calculation, ArithmeticFault, ::testing::ValuesIn(kFaultCases), TRowByWhat());

TEST(Calculation, AFaultKeepsTheFieldsStoredBeforeIt) {
  TSuspensionDesign s = DefaultCar();
  s.sek_n_pruzin = 0;
  s.sek_F_max_spring = -1;   // marks: a faulting step must not store
  s.prim_F_max_spring = -2;
  s.sek_outer.D = -3;
  Outcome out = Calculate(s);
  EXPECT_EQ(out.error, messages::kDivisionByZero);
  EXPECT_EQ(s.m_passengers, 5600);
  EXPECT_EQ(s.m_empty_body, 14000);
  EXPECT_GT(s.sek_weight_loaded, 0);
  EXPECT_GT(s.sek_F_max, 0);
  EXPECT_EQ(s.sek_F_max_spring, -1);
  EXPECT_EQ(s.prim_F_max_spring, -2);
  EXPECT_EQ(s.sek_outer.D, -3);

  // The axle factor keeps its old value when two axles become none.
  TSuspensionDesign t = DefaultCar();
  t.naprav = 0;
  t.axle_factor = 7;
  Calculate(t);
  EXPECT_EQ(t.axle_factor, 7);
  EXPECT_NEAR(t.static_deflection_mm, 193.1956, 5e-5);  // written before
}

struct NoPairCase {
  const char* what;
  void (*change)(TSuspensionDesign&);
  bool wire_searched;
};

const NoPairCase kNoPairCases[] = {
    // The outer spring leaves no room for an inner one at the first step.
    {"outer diameter 11 mm", [](TSuspensionDesign& s) { s.sek_d = 11; }, false},
    // Every inner diameter is tried and the ratio never reaches the band.
    {"a light body", [](TSuspensionDesign& s) {
       s.m_prazdna_skrin_bez_sek = 1000; s.sezeni = 0; s.stani = 0; s.m_h2o = 0; }, true},
    // The target stress lies above the thickest wire: the wire search
    // cannot end within its range.
    {"a huge body", [](TSuspensionDesign& s) { s.m_prazdna_skrin_bez_sek = 1e7; }, true},
    // Negative forces never reach the target stress at the thinnest wire.
    {"a negative speed", [](TSuspensionDesign& s) { s.max_v = -1e300; }, true},
    {"a negative body mass", [](TSuspensionDesign& s) { s.m_prazdna_skrin_bez_sek = -20000; }, true},
    // The coil gap stays above 0.5 mm even at 25 coils.
    {"a 100 m installed length", [](TSuspensionDesign& s) { s.sek_l1 = 100000; }, true},
    // The coil gap is below 0.5 mm already at one coil.
    {"a 10 mm installed length", [](TSuspensionDesign& s) { s.sek_l1 = 10; }, true},
};

class NoFittingPair : public ::testing::TestWithParam<NoPairCase> {};

TEST_P(NoFittingPair, EndsWithItsMessage) {
  const NoPairCase& c = GetParam();
  for (bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain" : "fast");
    TSuspensionDesign s = DefaultCar();
    c.change(s);
    Outcome out = Calculate(s, plain);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.empty()) << out.error;
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0], messages::kNoFittingPair);
    // Whether a wire search began shows in the walked iterations of the
    // plain sizing; the fast one may decide every step without a walk.
    if (plain) {
      EXPECT_EQ(out.context.wire_iterations > 0, c.wire_searched);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Calculation, NoFittingPair, ::testing::ValuesIn(kNoPairCases), TRowByWhat());

TEST(Calculation, StalledSearchesGiveUpAfterFewIterations) {
  // One pass each: the searches end by themselves, not by a pass limit.
  TSuspensionDesign huge = DefaultCar();
  huge.m_prazdna_skrin_bez_sek = 1e7;
  Outcome a = Calculate(huge);
  EXPECT_EQ(a.context.passes, 1);
  EXPECT_LT(a.context.wire_iterations, 200);

  TSuspensionDesign tall = DefaultCar();
  tall.sek_l1 = 100000;
  Outcome b = Calculate(tall);
  EXPECT_EQ(b.context.passes, 1);
  EXPECT_LT(b.context.coil_iterations, 200);
}

TEST(PairSizing, InnerDiameterStartsElevenMillimetresBelowTheOuter) {
  TSuspensionDesign s = DefaultCar();
  ClearFloatFaults();
  ComputeLoadModel(s);
  StartPass(s);
  EXPECT_EQ(s.sek_inner.D, 0.24);
  EXPECT_EQ(s.sek_vule, 0.004);
  TCalcContext context;
  ASSERT_TRUE(SizeDuplexPair(s, TStage::Secondary, context));
  EXPECT_LE(s.sek_inner.D, 0.239);
  // Whole millimetres of wire, and a clearance of more than 4 mm.
  EXPECT_EQ(s.sek_outer.d * 1000, std::round(s.sek_outer.d * 1000));
  EXPECT_EQ(s.sek_inner.d * 1000, std::round(s.sek_inner.d * 1000));
  EXPECT_GT(s.sek_vule, 0.004);
  EXPECT_NEAR(s.sek_vule * 2, s.sek_outer.D - s.sek_inner.D - s.sek_outer.d - s.sek_inner.d, 1e-15);
  EXPECT_LT(std::fabs(s.sek_outer.tau8 - s.sek_inner.tau8), 1e6);
  EXPECT_NEAR(s.sek_outer.F8 + s.sek_inner.F8, s.sek_F_max_spring, 1e-9);
  // The primary stage is not touched by the secondary search.
  EXPECT_EQ(s.prim_outer.d, 0);

  ComputeSpringForces(s);
  EXPECT_NEAR(s.sek_outer.load_share + s.sek_inner.load_share, 1, 1e-15);
  EXPECT_NEAR((s.sek_outer.F1 + s.sek_inner.F1) * s.sek_n_pruzin, s.sek_weight_empty, 1e-8);
  EXPECT_NEAR((s.sek_outer.F7 + s.sek_inner.F7) * s.sek_n_pruzin, s.sek_weight_loaded, 1e-8);
}

TEST(CoilCounts, QuarterCoilsAreLoweredNeverRaised) {
  TSuspensionDesign s{};
  for (int i = 0; i < 4; ++i) {
    TSpring& x = s.Spring(i);
    x.d = 0.03; x.D = 0.2; x.F1 = 1000; x.F7 = 2000; x.F8 = 3000; x.l1 = 0.3;
  }
  s.sek_outer.nc = 7.9;
  s.prim_outer.nc = 7.74;
  // The inner count D_o n_o / D_i is 6.9 for the secondary pair.
  s.sek_inner.D = 0.2 * 7.75 / 6.9;
  s.prim_outer.D = 0.2;
  s.prim_inner.D = 0.2;
  ClearFloatFaults();
  ComputeSpringLengths(s);
  EXPECT_EQ(s.sek_outer.nc, 7.75);
  EXPECT_EQ(s.prim_outer.nc, 7.5);
  EXPECT_EQ(s.sek_inner.nc, 6.75);
  EXPECT_EQ(s.prim_inner.nc, 7.5);
  EXPECT_EQ(s.sek_outer.ncelk, 9.25);
  const TSpring& o = s.sek_outer;
  EXPECT_EQ(o.k, SpringStiffness(0.03, 0.2, 7.75));
  EXPECT_DOUBLE_EQ(o.l9, (7.75 + 1) * 0.03);
  EXPECT_DOUBLE_EQ(o.l0, o.l1 + o.z1);
  EXPECT_DOUBLE_EQ(o.l8, o.l0 - o.z8);
  EXPECT_DOUBLE_EQ(o.a8, (o.l8 - o.d) / o.nc - o.d);

  s.sek_outer.nc = 8.0;
  ComputeSpringLengths(s);
  EXPECT_EQ(s.sek_outer.nc, 8.0);
}

struct GapCase {
  const char* what;
  double a8, rounded;
};

const GapCase kGapCases[] = {
    {"0.53 mm", 0.00053, 0.001},      {"1.2 mm", 0.0012, 0.002},         {"a whole 2 mm", 0.002, 0.003},
    {"minus 0.3 mm", -0.0003, 0.001}, {"minus 1.7 mm", -0.0017, 0},      {"no gap", 0, 0.001},
};

class CoilGapRounding : public ::testing::TestWithParam<GapCase> {};

TEST_P(CoilGapRounding, IsRoundedUpToTheNextWholeMillimetre) {
  const GapCase& c = GetParam();
  TSuspensionDesign s{};
  s.sek_outer.a8 = c.a8;
  ClearFloatFaults();
  RoundUpCoilGaps(s);
  EXPECT_DOUBLE_EQ(s.sek_outer.a8, c.rounded);
}

INSTANTIATE_TEST_SUITE_P(CoilCounts, CoilGapRounding, ::testing::ValuesIn(kGapCases), TRowByWhat());

TEST(CoilCounts, SearchMeetsTheTargetGap) {
  TSuspensionDesign s = DefaultCar();
  TCalcContext context;
  ClearFloatFaults();
  ComputeLoadModel(s);
  StartPass(s);
  ASSERT_TRUE(SizeDuplexPair(s, TStage::Secondary, context));
  ComputeSpringForces(s);
  SetInstalledLengths(s);
  EXPECT_EQ(s.sek_outer.l1, 0.3);
  ASSERT_TRUE(FindCoilCount(s.sek_outer, context));
  const TSpring& o = s.sek_outer;
  const double k = SpringStiffness(o.d, o.D, o.nc);
  const double gap = (o.l1 + o.F1 / k - (o.nc + 1) * o.d - o.F8 / k) / o.nc;
  EXPECT_NEAR(gap, 0.0005, 0.0001);
}

TEST(PairLengths, EqualisedUnderTheMaximumForce) {
  {
    // Equal to the millimetre's thousandth: only the averaging applies, and
    // the inner average already reads the new outer value.
    TSpring o{}, i{};
    o.l8 = 0.2344;
    i.l8 = 0.2341;
    double shift = 42;
    ClearFloatFaults();
    EqualisePairLengths(o, i, shift);
    EXPECT_DOUBLE_EQ(o.l8, 0.23425);
    EXPECT_DOUBLE_EQ(i.l8, 0.234175);
    EXPECT_EQ(shift, 42);
  }
  {
    // The longer inner spring is moved down with all five lengths.
    TSpring o{}, i{};
    o.l8 = 0.235; o.d = 0.03; o.nc = 5; o.t8 = 1; o.a8 = 2;
    i.l8 = 0.24; i.l0 = 0.3; i.l1 = 0.28; i.l7 = 0.25; i.l9 = 0.2; i.d = 0.02; i.nc = 8;
    double shift = 0;
    EqualisePairLengths(o, i, shift);
    EXPECT_NEAR(shift, 0.005, 1e-15);
    EXPECT_NEAR(i.l0, 0.295, 1e-15);
    EXPECT_NEAR(i.l1, 0.275, 1e-15);
    EXPECT_NEAR(i.l7, 0.245, 1e-15);
    EXPECT_NEAR(i.l9, 0.195, 1e-15);
    EXPECT_NEAR(i.t8, (0.235 - 0.02) / 8, 1e-15);
    EXPECT_NEAR(i.a8, (0.235 - 0.02) / 8 - 0.02, 1e-15);
    EXPECT_EQ(o.t8, 1);  // the outer spring keeps its pitch and gap
    EXPECT_EQ(o.a8, 2);
    EXPECT_NEAR(o.l8, 0.235, 1e-15);
    EXPECT_NEAR(i.l8, 0.235, 1e-15);
  }
  {
    // The longer outer spring.
    TSpring o{}, i{};
    o.l8 = 0.25; o.l0 = 0.3; o.d = 0.03; o.nc = 5;
    i.l8 = 0.24;
    double shift = 0;
    EqualisePairLengths(o, i, shift);
    EXPECT_NEAR(shift, 0.01, 1e-15);
    EXPECT_NEAR(o.l0, 0.29, 1e-15);
    EXPECT_NEAR(o.l8, 0.24, 1e-15);
  }
}

struct BandCase {
  const char* what;
  double sek_k, prim_k;
  bool in_band;
  double sek_D, prim_D;
};

const BandCase kBandCases[] = {
    {"exactly 2", 100000, 200000, true, 0.25, 0.229},
    {"exactly 2.5", 100000, 250000, true, 0.25, 0.229},
    {"2.6 shrinks the secondary spring", 100000, 260000, false, 0.249, 0.229},
    {"1.9 shrinks the primary spring", 100000, 190000, false, 0.25, 0.228},
};

class StiffnessBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(StiffnessBand, LimitsAndTheDiameterSteps) {
  const BandCase& c = GetParam();
  TSuspensionDesign s = DefaultCar();
  ClearFloatFaults();
  ComputeLoadModel(s);
  s.sek_outer.k = c.sek_k * 0.6;
  s.sek_inner.k = c.sek_k * 0.4;
  s.prim_outer.k = c.prim_k * 0.5;
  s.prim_inner.k = c.prim_k * 0.5;
  EXPECT_EQ(BalanceStages(s), c.in_band);
  EXPECT_NEAR(s.sek_outer.D, c.sek_D, 1e-15);
  EXPECT_NEAR(s.prim_outer.D, c.prim_D, 1e-15);
  EXPECT_DOUBLE_EQ(s.sek_outer.pomer_k + s.sek_inner.pomer_k, 1);
  EXPECT_DOUBLE_EQ(s.prim_outer.pomer_k + s.prim_inner.pomer_k, 1);
}

INSTANTIATE_TEST_SUITE_P(Balance, StiffnessBand, ::testing::ValuesIn(kBandCases), TRowByWhat());

TEST(Balance, SeriesStiffnessFrequenciesAndBufferTravel) {
  TSuspensionDesign s = DefaultCar();
  ClearFloatFaults();
  ComputeLoadModel(s);
  // Two equal stages of 2,000,000 N/m.
  s.sek_outer.k = 250000; s.sek_inner.k = 250000;
  s.prim_outer.k = 250000; s.prim_inner.k = 250000;
  BalanceStages(s);
  EXPECT_EQ(s.k_result, 1000000);
  EXPECT_NEAR(s.max_buffer_displacement, 0.0588399, 5e-8);
  EXPECT_NEAR(s.f_empty, std::sqrt(1000000.0 / 14200) / (2 * M_PI), 1e-15);
  EXPECT_NEAR(s.f_empty, 1.3356, 5e-5);
  // The bogie sits between both stages: their sum, not the series value.
  EXPECT_NEAR(s.f_bogie, std::sqrt(4000000.0 / 4700) / (2 * M_PI), 1e-15);
}

}  // namespace

// ---------------------------------------------------------------------------
// The design rules reach their places in the calculation.

namespace {

struct RuleMassCase {
  const char* what;
  double person, sek_nest, prim_nest, passengers, sek_springs, all_springs, empty, bogie;
};

const RuleMassCase kRuleMassCases[] = {
    {"the defaults", 40, 100, 100, 5600, 400, 800, 14200, 4700},
    {"nests of the default car as built", 75, 45, 37, 10500, 180, 328, 14090, 4464},
    {"one nest mass for both stages", 80, 60, 60, 11200, 240, 480, 14120, 4540},
};

class RuleMasses : public ::testing::TestWithParam<RuleMassCase> {};

TEST_P(RuleMasses, LoadModelCountsThem) {
  const RuleMassCase& c = GetParam();
  TSuspensionDesign s = DefaultCar();
  TDesignRules rules;
  rules.passenger_mass = c.person;
  rules.sek_nest_mass = c.sek_nest;
  rules.prim_nest_mass = c.prim_nest;
  ClearFloatFaults();
  ComputeLoadModel(s, rules);
  EXPECT_EQ(s.m_passengers, c.passengers);
  EXPECT_EQ(s.m_sek_springs, c.sek_springs);
  EXPECT_EQ(s.m_all_springs, c.all_springs);
  EXPECT_EQ(s.m_empty_body, c.empty);
  EXPECT_EQ(s.m_bogie_sprung, c.bogie);
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleMasses, ::testing::ValuesIn(kRuleMassCases), TRowByWhat());

// A band of 2.2 to 2.4 in the rules.
struct RuleBandCase {
  const char* what;
  double prim_k;
  bool in_band;
  double sek_D, prim_D;
};

const RuleBandCase kRuleBandCases[] = {
    {"exactly the lower end", 220000, true, 0.25, 0.229},
    {"exactly the upper end", 240000, true, 0.25, 0.229},
    {"in the default band, above this one", 245000, false, 0.249, 0.229},
    {"below this band", 210000, false, 0.25, 0.228},
};

class RuleBand : public ::testing::TestWithParam<RuleBandCase> {};

TEST_P(RuleBand, BalanceLoopAimsAtIt) {
  const RuleBandCase& c = GetParam();
  TDesignRules rules;
  rules.stiffness_ratio_min = 2.2;
  rules.stiffness_ratio_max = 2.4;
  TSuspensionDesign s = DefaultCar();
  ClearFloatFaults();
  ComputeLoadModel(s, rules);
  s.sek_outer.k = 60000; s.sek_inner.k = 40000;
  s.prim_outer.k = c.prim_k / 2; s.prim_inner.k = c.prim_k / 2;
  EXPECT_EQ(BalanceStages(s, rules), c.in_band);
  EXPECT_NEAR(s.sek_outer.D, c.sek_D, 1e-15);
  EXPECT_NEAR(s.prim_outer.D, c.prim_D, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleBand, ::testing::ValuesIn(kRuleBandCases), TRowByWhat());

// An end that is no number cannot be compared with: the first pass ends
// in the invalid operation instead of repeating for ever.
TEST(Rules, ABandEndThatIsNoNumberFaultsTheFirstPass) {
  for (bool plain : {false, true}) {
    TSuspensionDesign s = DefaultCar();
    TCalcContext context;
    context.plain_search = plain;
    context.rules.stiffness_ratio_max = std::nan("");
    try {
      CalculateSuspension(s, context);
      ADD_FAILURE() << "no fault";
    } catch (const TFloatError& e) {
      EXPECT_STREQ(e.what(), messages::kInvalidOperation);
    }
    EXPECT_EQ(context.passes, 1);
  }
}

// A value's row named with its unit: "720 MPa", "0.5 mm".
std::string Megapascals(const ::testing::TestParamInfo<double>& row) {
  return RowName(FormatNumber(row.param) + " MPa");
}

std::string Millimetres(const ::testing::TestParamInfo<double>& row) {
  return RowName(FormatNumber(row.param) + " mm");
}

class RuleStress : public ::testing::TestWithParam<double> {};

TEST_P(RuleStress, PairSizingAimsAtIt) {
  // Without correction the outer stress at wire w, the inner wire following
  // at the same index, is 8 F D / (pi w^3 (1 + r^2)) with r = D_i / D; the
  // accepted outer wire is that root rounded up to whole millimetres.
  const double mpa = GetParam();
  for (bool plain : {false, true}) {
    TSuspensionDesign s = DefaultCar();
    TCalcContext context;
    context.plain_search = plain;
    context.rules.target_stress = mpa;
    ClearFloatFaults();
    ComputeLoadModel(s, context.rules);
    StartPass(s);
    ASSERT_TRUE(SizeDuplexPair(s, TStage::Secondary, context)) << mpa;
    const double r = s.sek_inner.D / s.sek_outer.D;
    const double root =
        std::cbrt(8 * s.sek_F_max_spring * s.sek_outer.D / (M_PI * mpa * 1e6 * (1 + r * r)));
    EXPECT_EQ(s.sek_outer.d, std::ceil(root * 1000) / 1000) << mpa << (plain ? " plain" : " fast");
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleStress, ::testing::Values(400.0, 720.0, 1100.0), Megapascals);

class RuleCoilGap : public ::testing::TestWithParam<double> {};

TEST_P(RuleCoilGap, CoilCountAimsAtIt) {
  const double mm = GetParam();
  TSuspensionDesign s = DefaultCar();
  TCalcContext context;
  context.rules.target_coil_gap = mm;
  ClearFloatFaults();
  ComputeLoadModel(s);
  StartPass(s);
  ASSERT_TRUE(SizeDuplexPair(s, TStage::Secondary, context));
  ComputeSpringForces(s);
  SetInstalledLengths(s);
  ASSERT_TRUE(FindCoilCount(s.sek_outer, context)) << mm;
  const TSpring& o = s.sek_outer;
  const double k = SpringStiffness(o.d, o.D, o.nc);
  const double gap = (o.l1 + o.F1 / k - (o.nc + 1) * o.d - o.F8 / k) / o.nc;
  EXPECT_NEAR(gap, mm / 1000, 0.0001) << mm;
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleCoilGap, ::testing::Values(0.5, 3.0, 15.0), Millimetres);

// 15 mm fits the default car: every spring keeps at least that gap under
// F8 (quarter coils only ever lower the count, which widens the gap).
struct CoilRangeCase {
  const char* what;
  double mm;
  bool ok;
};

const CoilRangeCase kCoilRangeCases[] = {
    {"15 mm fits", 15, true}, {"1000 mm is wider than one coil", 1000, false}, {"minus 100 mm", -100, false}};

class RuleCoilGapRange : public ::testing::TestWithParam<CoilRangeCase> {};

TEST_P(RuleCoilGapRange, BeyondTheCoilRangeNoPair) {
  const CoilRangeCase& c = GetParam();
  for (bool plain : {false, true}) {
    TSuspensionDesign s = DefaultCar(cmWahl);
    Outcome out;
    out.context.plain_search = plain;
    out.context.rules.target_coil_gap = c.mm;
    out.ok = CalculateSuspension(s, out.context);
    ASSERT_EQ(out.ok, c.ok) << c.mm;
    if (c.ok) {
      EXPECT_GE(s.sek_outer.a8, c.mm / 1000 - 0.0001) << c.mm;
      EXPECT_GE(s.prim_outer.a8, c.mm / 1000 - 0.0001) << c.mm;
    } else {
      // Wider than the gap of a single coil (1 m), or narrower than the
      // gap of 25 coils (coils pressed 100 mm into each other): the
      // search gives up by itself after a few dozen halvings.
      EXPECT_EQ(out.context.passes, 1) << c.mm;
      EXPECT_LT(out.context.coil_iterations, 200) << c.mm;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleCoilGapRange, ::testing::ValuesIn(kCoilRangeCases), TRowByWhat());

}  // namespace
