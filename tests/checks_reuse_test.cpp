// The checks of the nests a thread keeps: a nest is found kept only for the
// same bits of everything its checks read, so each design checked through
// one reuse, after any others, gets the checks it gets alone, to the last
// bit, warnings and their order included.

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/design.h"
#include "calc/design_fields.h"
#include "checks/checks.h"
#include "checks/reuse.h"
#include "params/rules.h"
#include "params/settingrows.h"
#include "tests/default_car.h"
#include "tests/fast_compare.h"

namespace kerunda {
namespace {

std::string Bits(double x) { return std::to_string(std::bit_cast<std::uint64_t>(x)); }
std::string Bits(const std::optional<double>& x) { return x ? Bits(*x) : std::string("none"); }
template <class Warning>
std::string Bits(const std::vector<Warning>& warnings) {
  std::string out;
  for (Warning w : warnings) out += std::to_string(static_cast<int>(w)) + " ";
  return out;
}
std::string Bits(bool x) { return x ? "true" : "false"; }
std::string Bits(const std::vector<int>& rows) {
  std::string out;
  for (int row : rows) out += std::to_string(row) + " ";
  return out;
}

#define KERUNDA_SPRING_CHECK_FIELDS(X)                                                                           \
  X(mass) X(surge_frequency) X(solid_length) X(min_gap_sum_static) X(min_gap_sum_dynamic) X(solid_reserve)      \
  X(solid_force) X(tau_solid) X(tau_solid_limit) X(slenderness) X(working_deflection) X(buckling_deflection)    \
  X(bergstraesser) X(tau_k1) X(tau_k7) X(tau_k8) X(tau_k_stroke) X(lateral_stiffness_empty)                     \
  X(lateral_stiffness_loaded) X(lateral_stiffness_f8) X(tau_lateral) X(lateral_offset_given) X(pitch)           \
  X(diameter_growth) X(outside_diameter_solid) X(warnings)
#define KERUNDA_STAGE_CHECK_FIELDS(X)                                                                            \
  X(nest_mass) X(assumed_nest_mass) X(stage_mass) X(nest_mass_differs) X(lateral_stiffness_empty)               \
  X(lateral_stiffness_loaded) X(lateral_stiffness_f8) X(lateral_offset) X(nest_clearance_solid) X(warnings)

// Every figure, flag and warning of two checks, bit for bit: the fields
// that differ, empty when none does.
std::string Differences(const TChecks& want, const TChecks& got) {
  std::string out;
  auto compare = [&out](const std::string& what, const std::string& a, const std::string& b) {
    if (a != b) out += what + " ";
  };
  if (!(want.settings == got.settings)) out += "settings ";
  compare("wheel_frequency", Bits(want.wheel_frequency), Bits(got.wheel_frequency));
  for (std::size_t i = 0; i < want.springs.size(); ++i) {
    const std::string spring = kSprings[i].key;
#define KERUNDA_COMPARE(f) compare(spring + "." #f, Bits(want.springs[i].f), Bits(got.springs[i].f));
    KERUNDA_SPRING_CHECK_FIELDS(KERUNDA_COMPARE)
#undef KERUNDA_COMPARE
  }
  for (TStage stage : {TStage::Secondary, TStage::Primary}) {
    const std::string key = StageKey(stage);
#define KERUNDA_COMPARE(f) compare(key + "." #f, Bits(want.Stage(stage).f), Bits(got.Stage(stage).f));
    KERUNDA_STAGE_CHECK_FIELDS(KERUNDA_COMPARE)
#undef KERUNDA_COMPARE
  }
  compare("f_lateral_empty", Bits(want.f_lateral_empty), Bits(got.f_lateral_empty));
  compare("f_lateral_loaded", Bits(want.f_lateral_loaded), Bits(got.f_lateral_loaded));
  compare("input_range_rows", Bits(want.input_range_rows), Bits(got.input_range_rows));
  compare("warnings", Bits(want.warnings), Bits(got.warnings));
  return out;
}

// A value other than x, for any x.
double Changed(double x) { return x == 0 ? 0.001 : x * 1.01; }

// Settings under which every figure of the checks is there and a few
// springs and nests warn: offsets on both stages, a solid clearance, and
// seatings under which the slenderer springs can buckle.
TCheckSettings OffsetSettings() {
  TCheckSettings settings;
  settings.lateral_offset_sek = 0.04;
  settings.lateral_offset_prim = 0.008;
  settings.min_solid_clearance = 0.004;
  settings.Rm = 1.2e9;
  settings.seating_sek = 1.5;
  settings.seating_prim = 2;
  return settings;
}

// Each input of the checks changed alone, one after the other through one
// reuse that keeps the default car's nests: the changed design must miss
// (else it gets the car's checks), and the car must still find its own.
TEST(ChecksReuse, EveryInputTheChecksReadTellsTheNestsApart) {
  const TSuspensionDesign car = DefaultCar(cmWahl);
  const TCheckSettings settings = OffsetSettings();
  // Nest masses a little off the real ones, within what an "auto" mass
  // may differ by: whether a mass is "auto" tells whether it differs.
  TRuleSet rules;
  rules.sek_nest_auto = true;
  rules.values.sek_nest_mass = NestMass(car, TStage::Secondary, settings.density) + kAutoNestMassTolerance / 2;
  rules.values.prim_nest_mass = NestMass(car, TStage::Primary, settings.density) + kAutoNestMassTolerance / 2;
  const TChecks car_alone = CheckSprings(car, settings, rules);
  ASSERT_TRUE(car_alone.springs[0].tau_lateral.has_value());
  ASSERT_FALSE(car_alone.sek.nest_mass_differs);
  ASSERT_TRUE(car_alone.prim.nest_mass_differs);
  for (TStage stage : {TStage::Secondary, TStage::Primary}) {
    const int inner = stage == TStage::Secondary ? 1 : 3;
    ASSERT_TRUE(car_alone.springs[static_cast<std::size_t>(inner)].buckling_deflection.has_value()) << inner;
  }
  TChecksReuse reuse;

  struct Change {
    std::string what;
    TSuspensionDesign design;
    TCheckSettings settings;
    TRuleSet rules;
  };
  std::vector<Change> changes;
  for (const TSpringInfo& spring : kSprings) {
#define KERUNDA_CHANGE_SPRING(f)                                                    \
  {                                                                                 \
    Change c{std::string(spring.key) + "." #f, car, settings, rules};               \
    (c.design.*spring.member).f = Changed((car.*spring.member).f);                   \
    changes.push_back(c);                                                           \
  }
    KERUNDA_SPRING_FIELDS(KERUNDA_CHANGE_SPRING)
#undef KERUNDA_CHANGE_SPRING
  }
  // The whole car as well: its own checks are made afresh every time.
#define KERUNDA_CHANGE_FIELD(f)                                                         \
  {                                                                                     \
    Change c{#f, car, settings, rules};                                                \
    c.design.f = static_cast<decltype(car.f)>(Changed(static_cast<double>(car.f)) + 1); \
    changes.push_back(c);                                                               \
  }
  KERUNDA_DESIGN_FIELDS(KERUNDA_CHANGE_FIELD)
#undef KERUNDA_CHANGE_FIELD
  for (const TSettingRow& row : kCheckSettings) {
    Change c{row.key, car, settings, rules};
    if (row.check != nullptr) {
      c.settings.*row.check = Changed(settings.*row.check);
      changes.push_back(c);
      continue;
    }
    std::optional<double>& offset = c.settings.*row.optional_check;
    offset = Changed(*offset);
    changes.push_back(c);
    // None, then an offset of zero, which is one.
    c.what = std::string(row.key) + " none";
    c.settings.*row.optional_check = std::nullopt;
    changes.push_back(c);
    c.what = std::string(row.key) + " zero";
    c.settings.*row.optional_check = 0.0;
    changes.push_back(c);
  }
  for (const TSettingRow& row : kRuleRows) {
    Change c{row.key, car, settings, rules};
    c.rules.values.*row.rule = Changed(rules.values.*row.rule);
    changes.push_back(c);
    if (row.auto_flag != nullptr) {
      c = {std::string(row.key) + " auto", car, settings, rules};
      c.rules.*row.auto_flag = !(rules.*row.auto_flag);
      changes.push_back(c);
    }
  }

  int differ = 0;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const TChecks alone = CheckSprings(c.design, c.settings, c.rules);
    differ += Differences(car_alone, alone).empty() ? 0 : 1;
    EXPECT_EQ(Differences(car_alone, reuse.Check(car, settings, rules)), "");
    EXPECT_EQ(Differences(alone, reuse.Check(c.design, c.settings, c.rules)), "");
    // Kept now, and found so.
    EXPECT_EQ(Differences(alone, reuse.Check(c.design, c.settings, c.rules)), "");
  }
  // The changes reach the checks: most of the springs' fields and every
  // setting and nest mass rule the checks read.
  EXPECT_GT(differ, 50);
  EXPECT_GT(reuse.reused, 0u);
  EXPECT_GT(reuse.checked, 0u);
}

// Random studies as a study's thread runs them: each variant calculated
// through one reuse of stage passes, then checked through one reuse of
// nests, now and then with a setting varied along the study and now and
// then with a table of a few slots that replaces its entries all the time.
TEST(ChecksReuse, EachVariantOfRandomStudiesIsCheckedAsAlone) {
  std::uint64_t reused = 0;
  std::uint64_t checked = 0;
  int warned = 0;
  for (unsigned long long i = 0; i < 24; ++i) {
    std::seed_seq seq{20261225ULL, i};
    std::mt19937_64 rng(seq);
    auto whole = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const fastcheck::DesignRange range = i % 3 == 2 ? fastcheck::DesignRange::kCars : fastcheck::DesignRange::kVariants;
    const std::vector<fastcheck::StudyVariant> study = fastcheck::RandomStudy(rng, range);
    TCheckSettings settings;
    if (whole(0, 1) == 0) settings = OffsetSettings();
    settings.Rm = 1e9 + 1e8 * whole(0, 6);
    // A varied setting row: each variant in turn takes one of its values.
    const std::size_t varied = static_cast<std::size_t>(whole(0, static_cast<int>(kCheckSettings.size())));
    const bool auto_masses = whole(0, 1) == 0;
    const std::unique_ptr<TStageReuse> stages = fastcheck::RandomReuse(rng);
    const std::unique_ptr<TChecksReuse> nests =
        whole(0, 2) == 0 ? std::make_unique<TChecksReuse>(2) : std::make_unique<TChecksReuse>();
    for (std::size_t v = 0; v < study.size(); ++v) {
      const fastcheck::StudyVariant& x = study[v];
      const fastcheck::PathRun run = fastcheck::RunPath(x.design, false, x.rules, stages.get());
      if (!run.ok) continue;
      TCheckSettings variant = settings;
      if (varied < kCheckSettings.size()) {
        const TSettingRow& row = kCheckSettings[varied];
        const double by = 1 + 0.05 * static_cast<double>(v % 3);
        if (row.check != nullptr)
          variant.*row.check *= by;
        else
          variant.*row.optional_check = v % 4 == 3 ? std::nullopt : std::optional<double>(0.01 * by);
      }
      TRuleSet rules{x.rules, auto_masses, auto_masses && v % 2 == 0};
      const TChecks alone = CheckSprings(run.state, variant, rules);
      ASSERT_EQ(Differences(alone, nests->Check(run.state, variant, rules)), "")
          << "study " << i << ", variant " << v << ": " << fastcheck::DescribeInputs(x.design, x.rules);
      for (const TSpringChecks& spring : alone.springs) warned += spring.warnings.empty() ? 0 : 1;
    }
    reused += nests->reused;
    checked += nests->checked;
  }
  EXPECT_GT(reused, 0u);
  EXPECT_GT(checked, 0u);
  EXPECT_GT(warned, 0);
}

}  // namespace
}  // namespace kerunda
