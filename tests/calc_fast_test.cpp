// The fast pair sizing against the plain one: whole calculations of random
// cars, and single pair sizings with the exact walk forced on many steps.
// Both must leave the same state bit for bit, end the same way and fault
// with the same text; only the iterations walked may be fewer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "calc/compare.h"
#include "calc/fastsearch.h"
#include "calc/fpu.h"
#include "calc/reuse.h"
#include "calc/suspension.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "tests/fast_compare.h"
#include "tests/rows.h"

namespace kerunda {
// The margins as the test's name shows them.
void PrintTo(const TFastSearchMargins& margins, std::ostream* out) {
  *out << "boundary " << margins.boundary << ", replay " << margins.replay;
}
}  // namespace kerunda

using namespace kerunda;
using namespace kerunda::fastcheck;

namespace {

// The rows print by their names here too, outside the namespace kerunda.
using rows::PrintTo;

// The default car's inputs, as a fresh state holds them before its first
// calculation.
TSuspensionDesign DefaultCarInputs(TCoefficientMethod method) {
  TSuspensionDesign s{};
  s.stiffness_ratio_target = 2.25;
  s.target_frequency = 1.4;
  s.sezeni = 78; s.stani = 62; s.m_prazdna_skrin_bez_sek = 14000; s.m_cel_podvozek = 6500;
  s.m_dvojkoli = 1100; s.max_v = 160; s.prim_n_pruzin = 4; s.sek_n_pruzin = 4;
  s.prim_l1 = 180; s.sek_l1 = 300; s.prim_d = 229; s.sek_d = 250; s.naprav = 2; s.m_h2o = 400;
  s.coefficient_method = method;
  return s;
}

// A method's row named as the method.
std::string MethodName(const ::testing::TestParamInfo<TCoefficientMethod>& row) {
  switch (row.param) {
    case cmNone: return "none";
    case cmWahl: return "Wahl";
    case cmSopwith: return "Sopwith";
    case cmUIC: return "UIC";
  }
  return "method_" + std::to_string(static_cast<int>(row.param));
}

// ---------------------------------------------------------------------------
// Whole calculations. 20 shards of 1000 designs, half of them cars as CI
// builds them and half with inputs far out of range (faults, stalled
// searches, no fitting pair). A design whose plain walk would take more than
// about 12,000 inner diameter steps (passes times the outer diameters in
// mm) is passed over here, to keep the shards short; bench/compare_fast
// takes every design. Random studies follow.

constexpr int kShards = 20;
constexpr int kDesignsPerShard = 1000;
constexpr long long kMostPlainSteps = 12000;

struct Tally {
  int calculated = 0, no_pair = 0, faults = 0;
  void Count(const PathRun& run) {
    if (run.faulted)
      ++faults;
    else if (run.ok)
      ++calculated;
    else
      ++no_pair;
  }
};

class RandomDesigns : public ::testing::TestWithParam<int> {};

TEST_P(RandomDesigns, FastSizingLeavesThePlainState) {
  const int shard = GetParam();
  Tally tally;
  int compared = 0;
  for (unsigned long long i = 0; compared < kDesignsPerShard; ++i) {
    std::seed_seq seq{20251222ULL, static_cast<unsigned long long>(shard), i};
    std::mt19937_64 rng(seq);
    const DesignRange range = i % 2 ? DesignRange::kWide : DesignRange::kCars;
    TSuspensionDesign design = RandomDesign(rng, range);
    const TDesignRules rules = RandomRules(rng, range, design);
    const PathRun fast = RunPath(design, false, rules);
    const long long diameters = std::max(design.sek_d, 0) + std::max(design.prim_d, 0);
    if (fast.context.passes * diameters > kMostPlainSteps) continue;
    const PathRun plain = RunPath(design, true, rules);
    ASSERT_EQ(Differences(plain, fast), "") << "design " << i << ": " << DescribeInputs(design, rules);
    tally.Count(plain);
    ++compared;
  }
  // Every shard meets each way a calculation can end.
  EXPECT_GT(tally.calculated, 0);
  EXPECT_GT(tally.no_pair, 0);
  EXPECT_GT(tally.faults, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomDesigns, ::testing::Range(0, kShards));

// Random studies, most of them of the default car's variants and the rest
// of cars and of wide designs: every variant calculated after the ones
// before it through one reuse of stage passes, as a study's thread does,
// against its plain calculation alone (against the fast one alone where the
// plain walk would be long).
class RandomStudies : public ::testing::TestWithParam<int> {};

TEST_P(RandomStudies, EachVariantReusedIsItsPlainCalculationAlone) {
  Tally tally;
  long long reused = 0;
  for (unsigned long long i = 0; i < 16; ++i) {
    std::seed_seq seq{20251223ULL, static_cast<unsigned long long>(GetParam()), i};
    std::mt19937_64 rng(seq);
    static constexpr DesignRange kRanges[] = {DesignRange::kVariants, DesignRange::kVariants, DesignRange::kCars,
                                              DesignRange::kWide};
    const DesignRange range = kRanges[i % 4];
    const std::vector<StudyVariant> study = RandomStudy(rng, range);
    const std::unique_ptr<TStageReuse> reuse = RandomReuse(rng);
    for (std::size_t v = 0; v < study.size(); ++v) {
      const StudyVariant& x = study[v];
      const PathRun with_reuse = RunPath(x.design, false, x.rules, reuse.get());
      const long long diameters = std::max(x.design.sek_d, 0) + std::max(x.design.prim_d, 0);
      const bool plain = with_reuse.context.passes * diameters <= kMostPlainSteps;
      const PathRun alone = RunPath(x.design, plain, x.rules);
      ASSERT_EQ(Differences(alone, with_reuse, false), "")
          << "study " << i << ", variant " << v << ": " << DescribeInputs(x.design, x.rules);
      tally.Count(alone);
    }
    reused += static_cast<long long>(reuse->reused + reuse->passes_balanced);
  }
  EXPECT_GT(tally.calculated, 0);
  EXPECT_GT(tally.no_pair, 0);
  EXPECT_GT(reused, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomStudies, ::testing::Range(0, 8));

class FastSizingMethod : public ::testing::TestWithParam<TCoefficientMethod> {};

TEST_P(FastSizingMethod, DefaultCar) {
  const TCoefficientMethod method = GetParam();
  const TSuspensionDesign s = DefaultCarInputs(method);
  PathRun plain, fast;
  EXPECT_EQ(CompareBothPaths(s, &plain, &fast), "") << method;
  EXPECT_TRUE(fast.ok) << method;
  // Iterations walked: most inner diameters are decided without a walk.
  EXPECT_LT(fast.context.wire_iterations * 100, plain.context.wire_iterations) << method;
}

INSTANTIATE_TEST_SUITE_P(FastSizing, FastSizingMethod, ::testing::Values(cmNone, cmWahl, cmSopwith, cmUIC), MethodName);

// Rules the fast sizing leaves to the plain one: target stresses outside 1
// to 100,000 MPa, one beyond the doubles once in Pa (found by the fuzzer:
// rounding it raised an overflow the plain sizing never meets), one that is
// no number.
struct StressCase {
  const char* what;
  double mpa;
};

const StressCase kStressCases[] = {
    {"half a megapascal", 0.5},
    {"beyond 100000 MPa", 2e5},
    {"beyond the doubles in Pa, negative", -4.4942328371557898e+307},
    {"beyond the doubles in Pa", 4.4942328371557898e+307},
    {"no number", std::nan("")},
};

class FastSizingStress : public ::testing::TestWithParam<StressCase> {};

TEST_P(FastSizingStress, LeftToThePlainSizing) {
  const double mpa = GetParam().mpa;
  for (TCoefficientMethod method : {cmNone, cmWahl}) {
    const TSuspensionDesign s = DefaultCarInputs(method);
    TDesignRules rules;
    rules.target_stress = mpa;
    EXPECT_EQ(CompareBothPaths(s, nullptr, nullptr, rules), "") << mpa << " MPa, method " << method;
  }
}

INSTANTIATE_TEST_SUITE_P(FastSizing, FastSizingStress, ::testing::ValuesIn(kStressCases), TRowByWhat());

// A fault in a later pass, while the other stage is kept from the pass
// before: a secondary outer spring of 32 mm in 16 nests, lowered once for a
// band of 0.5 to 0.625, meets an inner index of exactly 1 with Wahl and
// Sopwith. The state at the fault is the plain path's, field for field.
// A pass that keeps one stage faults in the other: the fast path and a
// reuse of the neighbouring diameters' passes fault as the plain one does.
class FastSizingLaterFault : public ::testing::TestWithParam<TCoefficientMethod> {};

TEST_P(FastSizingLaterFault, IsThePlainPathsFault) {
  const TCoefficientMethod method = GetParam();
  TSuspensionDesign s = DefaultCarInputs(method);
  s.stiffness_ratio_target = 0.55;
  s.sek_n_pruzin = 16;
  s.sek_d = method == cmWahl ? 32 : 33;
  TDesignRules rules;
  rules.stiffness_ratio_min = 0.5;
  rules.stiffness_ratio_max = 0.625;
  rules.stiffness_ratio_target = 0.55;
  rules.sek_nest_mass = 25;
  PathRun plain, fast;
  EXPECT_EQ(CompareBothPaths(s, &plain, &fast, rules), "") << method;
  EXPECT_EQ(fast.error, messages::kDivisionByZero) << method;
  EXPECT_EQ(fast.context.passes, 2) << method;

  TStageReuse reuse;
  bool faulted_after_reuse = false;
  for (std::int32_t sek_d = s.sek_d + 3; sek_d >= s.sek_d - 3; --sek_d) {
    TSuspensionDesign variant = s;
    variant.sek_d = sek_d;
    const PathRun with_reuse = RunPath(variant, false, rules, &reuse);
    EXPECT_EQ(Differences(RunPath(variant, true, rules), with_reuse, false), "") << method << ", " << sek_d;
    faulted_after_reuse = faulted_after_reuse || (with_reuse.faulted && reuse.reused > 0);
  }
  EXPECT_TRUE(faulted_after_reuse) << method;
}

INSTANTIATE_TEST_SUITE_P(FastSizing, FastSizingLaterFault, ::testing::Values(cmWahl, cmSopwith), MethodName);

// ---------------------------------------------------------------------------
// Single pair sizings. Wider margins make the fast sizing walk many of its
// steps (a replayed search, the pending step computed first) and evaluate
// many midpoints of each replay, so those paths meet the plain sizing on
// every kind of step: near a millimetre, at the ends of the wire range, at a
// stall partway down the inner diameters, at an inner index of exactly 1.

struct PairRun {
  TSuspensionDesign state;
  bool fits = false;
  std::string error;
  TCalcContext context;
};

PairRun SizePair(const TSuspensionDesign& start, TStage stage, const TFastSearchMargins* margins) {
  PairRun run;
  run.state = start;
  const TExtendedPrecisionScope precision;
  ClearFloatFaults();
  try {
    run.fits = margins ? SizeDuplexPairFast(run.state, stage, run.context, *margins)
                       : SizeDuplexPairPlain(run.state, stage, run.context);
  } catch (const TFloatError& e) {
    run.error = e.what();
  }
  return run;
}

// The force at which the outer spring's stress reaches the target at wire d
// for an inner spring of ratio r, without correction.
double ForceAtTarget(double D, double r, double d) {
  return 7.2e8 * 3.141592653589793 * d * d * d * (1 + r * r) / (8 * D);
}

TSuspensionDesign RandomPair(std::mt19937_64& rng, TStage stage) {
  auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  TSuspensionDesign s{};
  FillWithMarks(s, rng);
  s.coefficient_method = static_cast<TCoefficientMethod>(pick(20) == 0 ? pick(9) - 3 : pick(4));
  const bool secondary = stage == TStage::Secondary;
  TSpring& O = secondary ? s.sek_outer : s.prim_outer;
  TSpring& I = secondary ? s.sek_inner : s.prim_inner;
  double& F = secondary ? s.sek_F_max_spring : s.prim_F_max_spring;
  double& vule = secondary ? s.sek_vule : s.prim_vule;

  switch (pick(6)) {
    case 0: O.D = uniform(0.05, 0.1); break;  // around the index of 1.6
    case 1: O.D = 0.08 * (1 + 1e-15 * (pick(9) - 4)); break;
    case 2: O.D = uniform(0.3, 0.6); break;
    default: O.D = pick(300) * 0.001 + 0.1; break;
  }
  switch (pick(5)) {
    case 0: I.D = uniform(0.0015, O.D); break;
    case 1: I.D = 0.001 * (2 + pick(6)) + 1e-18 * (pick(3) - 1); break;  // the last steps
    default: I.D = static_cast<double>(O.D - 0.01L); break;
  }
  vule = pick(4) == 0 ? uniform(-0.002, 0.02) : 0.004;

  const double r = I.D / O.D;
  switch (pick(8)) {
    case 0: F = ForceAtTarget(O.D, r, 0.05) * (1 + 1e-9 * uniform(-50, 50)); break;  // thickest wire
    case 1: F = ForceAtTarget(O.D, r, 0.01) * (1 + 1e-9 * uniform(-50, 50)); break;  // thinnest
    case 2: F = ForceAtTarget(O.D, 0.5 * r, 0.05) * uniform(0.8, 1); break;  // a stall partway
    case 3: F = std::exp(uniform(std::log(1e-9), std::log(1e14))); break;
    case 4: F = -uniform(0, 1e5); break;
    default: F = std::exp(uniform(std::log(2e3), std::log(3e5))); break;
  }
  return s;
}

class PairSizingMargins : public ::testing::TestWithParam<TFastSearchMargins> {};

TEST_P(PairSizingMargins, FastSizingLeavesThePlainState) {
  const TFastSearchMargins margins = GetParam();
  int fits = 0, no_pair = 0, faults = 0;
  for (unsigned long long i = 0; i < 3000; ++i) {
    std::seed_seq seq{20251224ULL, static_cast<unsigned long long>(1e4 * margins.boundary), i};
    std::mt19937_64 rng(seq);
    const TStage stage = i % 2 ? TStage::Primary : TStage::Secondary;
    const TSuspensionDesign start = RandomPair(rng, stage);
    const PairRun plain = SizePair(start, stage, nullptr);
    const PairRun fast = SizePair(start, stage, &margins);
    ASSERT_EQ(DifferingFields(plain.state, fast.state), std::vector<std::string>{}) << "pair " << i;
    ASSERT_EQ(plain.fits, fast.fits) << "pair " << i;
    ASSERT_EQ(plain.error, fast.error) << "pair " << i;
    ASSERT_LE(fast.context.wire_iterations, plain.context.wire_iterations) << "pair " << i;
    if (!plain.error.empty())
      ++faults;
    else if (plain.fits)
      ++fits;
    else
      ++no_pair;
  }
  EXPECT_GT(fits, 0);
  EXPECT_GT(no_pair, 0);
  EXPECT_GT(faults, 0);  // an inner index of exactly 1 (Wahl, Sopwith)
}

std::string MarginsName(const ::testing::TestParamInfo<TFastSearchMargins>& info) {
  static const char* const names[] = {"Default", "WalkNearMillimetres", "WalkMost", "WalkEvery"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Margins, PairSizingMargins,
                         ::testing::Values(TFastSearchMargins{}, TFastSearchMargins{1e-3, 1e-9},
                                           TFastSearchMargins{3e-2, 1e-4}, TFastSearchMargins{10, 1e-2}),
                         MarginsName);

// ---------------------------------------------------------------------------
// A reuse that goes on from one car to the next, each differing from the one
// before in one input of its load model (or in a rule the load model reads),
// or the same again: each car is its own plain calculation, whatever the
// reuse kept of the car before. A car whose load model faults keeps nothing
// for the next.

struct LoadModelChange {
  const char* name;
  void (*change)(TSuspensionDesign&, TDesignRules&);
};

void PrintTo(const LoadModelChange& row, std::ostream* out) { *out << row.name; }

class LoadModelReuse : public ::testing::TestWithParam<LoadModelChange> {};

TEST_P(LoadModelReuse, EachCarAfterItsNeighbourIsItsOwn) {
  TSuspensionDesign base{};
  base.stiffness_ratio_target = 2.25;
  base.target_frequency = 1.4;
  base.sezeni = 78; base.stani = 62; base.m_prazdna_skrin_bez_sek = 14000; base.m_cel_podvozek = 6500;
  base.m_dvojkoli = 1100; base.max_v = 160; base.prim_n_pruzin = 4; base.sek_n_pruzin = 4;
  base.prim_l1 = 180; base.sek_l1 = 300; base.prim_d = 229; base.sek_d = 250; base.naprav = 2; base.m_h2o = 400;
  base.coefficient_method = cmWahl;
  StudyVariant changed{base, TDesignRules{}};
  GetParam().change(changed.design, changed.rules);
  const StudyVariant same{base, TDesignRules{}};
  const std::vector<StudyVariant> cars = {same, changed, changed, same, same};
  TStageReuse reuse;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const PathRun with_reuse = RunPath(cars[i].design, false, cars[i].rules, &reuse);
    EXPECT_EQ(Differences(RunPath(cars[i].design, true, cars[i].rules), with_reuse, false), "") << "car " << i;
  }
  EXPECT_GT(reuse.reused, 0u);
  EXPECT_GT(reuse.load_models_reused, 0u);
}

const LoadModelChange kLoadModelChanges[] = {
    {"seats", [](TSuspensionDesign& s, TDesignRules&) { s.sezeni = 80; }},
    {"standing places", [](TSuspensionDesign& s, TDesignRules&) { s.stani = 70; }},
    {"empty body", [](TSuspensionDesign& s, TDesignRules&) { s.m_prazdna_skrin_bez_sek = 14100; }},
    {"bogie", [](TSuspensionDesign& s, TDesignRules&) { s.m_cel_podvozek = 6400; }},
    {"wheelset", [](TSuspensionDesign& s, TDesignRules&) { s.m_dvojkoli = 1150; }},
    {"water", [](TSuspensionDesign& s, TDesignRules&) { s.m_h2o = 500; }},
    {"speed", [](TSuspensionDesign& s, TDesignRules&) { s.max_v = 140; }},
    {"speed below 100 km/h", [](TSuspensionDesign& s, TDesignRules&) { s.max_v = 90; }},
    {"primary springs", [](TSuspensionDesign& s, TDesignRules&) { s.prim_n_pruzin = 5; }},
    {"secondary springs", [](TSuspensionDesign& s, TDesignRules&) { s.sek_n_pruzin = 5; }},
    {"no secondary springs", [](TSuspensionDesign& s, TDesignRules&) { s.sek_n_pruzin = 0; }},
    {"axles", [](TSuspensionDesign& s, TDesignRules&) { s.naprav = 3; }},
    {"one axle", [](TSuspensionDesign& s, TDesignRules&) { s.naprav = 1; }},
    {"outer diameters", [](TSuspensionDesign& s, TDesignRules&) { s.sek_d = 245; s.prim_d = 231; }},
    {"stiffness ratio target",
     [](TSuspensionDesign& s, TDesignRules& r) { s.stiffness_ratio_target = r.stiffness_ratio_target = 2.3; }},
    {"frequency", [](TSuspensionDesign& s, TDesignRules& r) { s.target_frequency = r.target_frequency = 1.3; }},
    {"passenger mass", [](TSuspensionDesign&, TDesignRules& r) { r.passenger_mass = 75; }},
    {"secondary nest mass", [](TSuspensionDesign&, TDesignRules& r) { r.sek_nest_mass = 90; }},
    {"primary nest mass", [](TSuspensionDesign&, TDesignRules& r) { r.prim_nest_mass = 110; }},
};

INSTANTIATE_TEST_SUITE_P(Inputs, LoadModelReuse, ::testing::ValuesIn(kLoadModelChanges), TRowByName{});

// A band end that is exactly the ratio of the pass the loop ends at: the
// walk along the kept stiffnesses must tell it in the band as the balance
// does (at the end, not beyond it), from either end.
TEST(StageReuse, BandEndsMetExactly) {
  TSuspensionDesign s = DefaultCarInputs(cmWahl);
  const PathRun first = RunPath(s, false);
  ASSERT_TRUE(first.ok);
  ASSERT_GT(first.context.passes, 1);
  TDesignRules upper;
  upper.stiffness_ratio_max = first.state.k_ratio;
  TDesignRules lower;
  lower.stiffness_ratio_min = first.state.k_ratio;
  for (const TDesignRules& rules : {upper, lower}) {
    TStageReuse reuse;
    const PathRun with_reuse = RunPath(s, false, rules, &reuse);
    EXPECT_EQ(Differences(RunPath(s, true, rules), with_reuse, false), "")
        << rules.stiffness_ratio_min << " to " << rules.stiffness_ratio_max;
    EXPECT_EQ(with_reuse.state.k_ratio, first.state.k_ratio);
    EXPECT_GT(reuse.passes_balanced, 0u);
  }
}

}  // namespace
