// The order sheet's test points: the lengths the nest's plates take, the
// same for both springs of a pair, and each spring's force there from its own
// rate and free length.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "checks/checks.h"
#include "checks/ordersheet.h"
#include "core/calculation.h"
#include "params/table.h"
#include "tests/default_car.h"

namespace kerunda {
namespace {

// The default car with each drop-down item, and a car whose secondary inner
// spring comes out longer and is shortened by the equalisation.
struct CarCase {
  const char* name;
  int item;
  const char* sek_l1;
};

class PlateLengthsOfCars : public testing::TestWithParam<CarCase> {};

TEST_P(PlateLengthsOfCars, BothSpringsOfAPairAreTestedBetweenTheSamePlates) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines[9] = std::string("sek_l1=") + GetParam().sek_l1;
  const TSuspensionDesign s = CalculatedCar(lines, GetParam().item);
  for (TStage stage : {TStage::Secondary, TStage::Primary}) {
    const std::size_t outer = stage == TStage::Secondary ? 0 : 2;
    const TSpring& o = s.Spring(static_cast<int>(outer));
    const TSpring& i = s.Spring(static_cast<int>(outer + 1));
    const TMakerPoints po = MakerPoints(s, outer);
    const TMakerPoints pi = MakerPoints(s, outer + 1);
    const TPlateLengths plates = PlateLengths(s, stage);
    // Empty: the stage's installed length, never a spring's shifted l1.
    EXPECT_EQ(plates.empty, 0.001 * (stage == TStage::Secondary ? s.sek_l1 : s.prim_l1));
    for (const auto& [a, b] : {std::pair{po.empty, pi.empty}, {po.loaded, pi.loaded}, {po.f8, pi.f8}})
      EXPECT_EQ(a.length, b.length) << StageKey(stage);
    EXPECT_EQ(po.f8.length, o.l8);
    // Each force from the spring's own rate and free length.
    EXPECT_DOUBLE_EQ(pi.loaded.force, i.k * (i.l0 - plates.loaded));
    EXPECT_DOUBLE_EQ(po.empty.force, o.k * (o.l0 - plates.empty));
    // Between common plates the nest takes what the loaded car adds, shared
    // by the two rates.
    const double added = (po.loaded.force + pi.loaded.force) - (po.empty.force + pi.empty.force);
    EXPECT_NEAR(added, (o.F7 - o.F1) + (i.F7 - i.F1), 1e-9 * (o.F7 + i.F7)) << StageKey(stage);
    // The spring that was not shortened carries its grid force at the
    // installed length; the shortened one less by its rate times the shift.
    const double shift = stage == TStage::Secondary ? s.sek_length_shift : s.prim_length_shift;
    const bool inner_shortened = o.l1 == plates.empty && i.l1 < plates.empty;
    if (inner_shortened) {
      EXPECT_NEAR(po.empty.force, o.F1, 1e-9 * o.F1);
      EXPECT_NEAR(pi.empty.force, i.F1 - i.k * shift, 1e-9 * i.F1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cars, PlateLengthsOfCars,
                         testing::Values(CarCase{"none", 0, "300"}, CarCase{"wahl", 1, "300"},
                                         CarCase{"uic", 3, "350"}, CarCase{"sopwith", 2, "420"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MakerFigures, EndCoilsQuantityAndFailedChecks) {
  const TSuspensionDesign s = CalculatedCar(DefaultParameterLines(), 0);
  EXPECT_EQ(EndCoilsPerEnd(s.sek_outer), 0.75);  // 1.5 coils beyond the active ones
  EXPECT_EQ(QuantityPerCar(s, TStage::Secondary), 4);
  EXPECT_EQ(QuantityPerCar(s, TStage::Primary), 4);
  TChecks checks = CheckSprings(s, TCheckSettings{});
  checks.springs[1].warnings = {TCheckWarning::Buckling, TCheckWarning::Wire};
  EXPECT_EQ(FailedChecks(checks, 1), (std::vector<std::string>{"vybočení", "průměr drátu"}));
  checks.springs[0].warnings.clear();
  EXPECT_TRUE(FailedChecks(checks, 0).empty());
}

}  // namespace
}  // namespace kerunda
