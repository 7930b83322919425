#include "checks/ordersheet.h"

#include "checks/quantities.h"
#include "messages/report.h"

namespace kerunda {

namespace {

const TSpring& Outer(const TSuspensionDesign& s, TStage stage) {
  return stage == TStage::Secondary ? s.sek_outer : s.prim_outer;
}
const TSpring& Inner(const TSuspensionDesign& s, TStage stage) {
  return stage == TStage::Secondary ? s.sek_inner : s.prim_inner;
}

}  // namespace

TPlateLengths PlateLengths(const TSuspensionDesign& s, TStage stage) {
  const TSpring& o = Outer(s, stage);
  const TSpring& i = Inner(s, stage);
  TPlateLengths plates;
  plates.empty = 0.001 * (stage == TStage::Secondary ? s.sek_l1 : s.prim_l1);
  // The loaded car adds F7 - F1 to each spring's share; between common
  // plates the nest takes the sum at the sum of the rates.
  plates.loaded = plates.empty - ((o.F7 - o.F1) + (i.F7 - i.F1)) / (o.k + i.k);
  // The equalisation leaves both l8 equal to the shown millimetres; the
  // outer one is their mean.
  plates.f8 = o.l8;
  return plates;
}

TMakerPoints MakerPoints(const TSuspensionDesign& s, std::size_t spring_index) {
  const TSpring& spring = s.Spring(static_cast<int>(spring_index));
  const TPlateLengths plates = PlateLengths(s, kSprings[spring_index].stage);
  const auto at = [&spring](double length) { return TTestPoint{length, spring.k * (spring.l0 - length)}; };
  return {at(plates.empty), at(plates.loaded), at(plates.f8)};
}

double EndCoilsPerEnd(const TSpring& spring) { return (spring.ncelk - spring.nc) / 2; }

double ActivePitch(const TSpring& spring, double length, double wire) {
  return spring.nc > 0 ? (length - wire) / spring.nc : 0;
}

double QuantityPerCar(const TSuspensionDesign& s, TStage stage) {
  return stage == TStage::Secondary ? s.sek_n_pruzin : s.prim_n_pruzin;
}

std::vector<std::string> FailedChecks(const TChecks& checks, std::size_t spring_index) {
  std::vector<std::string> failed;
  for (TCheckWarning w : checks.springs[spring_index].warnings)
    failed.emplace_back(WarningInfo(w).verdict);
  // A spring is no better than the nest it sits in.
  for (TStageWarning w : checks.Stage(kSprings[spring_index].stage).warnings)
    failed.emplace_back(StageWarningInfo(w).verdict);
  return failed;
}

}  // namespace kerunda
