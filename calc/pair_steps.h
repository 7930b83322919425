#pragma once
// The steps that the plain walk and the fast one both take: of a duplex pair
// sizing the fields of a stage's pair, the inner diameter's steps, one
// iteration of the wire diameter search, the pair rounded to whole
// millimetres and its acceptance; of the coil count search its range, its
// target and its end. Internal to the calculation. Both paths call these,
// so they leave the same bits by construction.

#include <cmath>

#include "calc/design.h"
#include "calc/formulas.h"
#include "calc/fpu.h"
#include "calc/rules.h"

namespace kerunda::pair {

// The inner mean diameter starts 10 mm below the outer one at every pass
// and shrinks in 1 mm steps; at 1 mm or less no inner spring is left.
inline constexpr long double kInnerOffset = 0.01L;  // m
inline constexpr long double kInnerStep = 0.001L;   // m
inline constexpr long double kLeastInnerDiameter = 0.001L;  // m
// Radial clearance a pair must exceed, written at every pass start.
inline constexpr double kLeastClearance = 0.004;  // m
// The outer wire diameter search: its range and its stress tolerance.
inline constexpr long double kThinnestWire = 0.01L;  // m
inline constexpr long double kThickestWire = 0.05L;  // m
inline constexpr long double kStressTolerance = 0.1L;  // Pa
// The two springs of a pair must work within this of each other's stress.
inline constexpr long double kStressMismatch = 1e6L;  // Pa

// The target stress of the outer spring under F8, Pa, from its rule in MPa.
inline long double TargetStress(const TDesignRules& rules) { return rules.target_stress * 1e6L; }

// The fields one procedure uses for either stage's duplex pair.
struct TStageFields {
  TSpring& outer;
  TSpring& inner;
  const double& F_max_spring;
  const double& weight_empty;
  const double& weight_loaded;
  const double& n_springs;
  double& vule;
};

inline TStageFields Fields(TSuspensionDesign& s, TStage stage) {
  if (stage == TStage::Secondary)
    return {s.sek_outer, s.sek_inner, s.sek_F_max_spring, s.sek_weight_empty,
            s.sek_weight_loaded, s.sek_n_pruzin, s.sek_vule};
  return {s.prim_outer, s.prim_inner, s.prim_F_max_spring, s.prim_weight_empty,
          s.prim_weight_loaded, s.prim_n_pruzin, s.prim_vule};
}

// The inner mean diameter at a pass start, and the next smaller one.
inline double FirstInner(double outer_D) { return Stored(outer_D - kInnerOffset); }
inline double NextInner(double inner_D) { return Stored(inner_D - kInnerStep); }
// True once the inner mean diameter leaves no inner spring.
inline bool NoInnerLeft(double inner_D) { return inner_D <= kLeastInnerDiameter; }

// One iteration of the wire diameter search at outer wire d: both springs
// keep the same index; only the outer spring's index, force, coefficient
// and stress are computed. The outer stress is returned.
inline double EvaluateMidpoint(TSpring& O, TSpring& I, double F, TCoefficientMethod method, double d) {
  O.d = d;
  I.d = Stored(static_cast<long double>(I.D) * O.d / O.D);
  O.C = SpringIndex(O.D, O.d);
  O.F8 = LoadShare(F, O.d, I.d);
  O.koeficient = CorrectionCoefficient(O.C, method);
  O.tau8 = ShearStress(O.F8, O.D, O.d, O.koeficient);
  return O.tau8;
}

// Whether a midpoint's stress ends the search.
inline bool StressMet(double tau, long double target) {
  return std::fabs(tau - target) < kStressTolerance;
}

// Whole millimetres, rounded up, of a wire the search left.
inline long double MillimetresUp(double d) { return std::ceil(1000.0L * d); }

// The pair with its wires in whole millimetres, and its forces and stresses.
inline void RoundPair(TSpring& O, TSpring& I, double F, TCoefficientMethod method, long double outer_mm,
                      long double inner_mm) {
  O.d = Stored(outer_mm / 1000.0L);
  O.C = SpringIndex(O.D, O.d);
  I.d = Stored(inner_mm / 1000.0L);
  I.C = SpringIndex(I.D, I.d);
  O.F8 = LoadShare(F, O.d, I.d);
  I.F8 = LoadShare(F, I.d, O.d);
  O.koeficient = CorrectionCoefficient(O.C, method);
  O.tau8 = ShearStress(O.F8, O.D, O.d, O.koeficient);
  I.koeficient = CorrectionCoefficient(I.C, method);
  I.tau8 = ShearStress(I.F8, I.D, I.d, I.koeficient);
}

// The rounded pair after the search: whole millimetres from the wires of
// its last iteration. The inner wire is rounded from its own search value,
// not derived again from the rounded outer one.
inline void RoundSearchedPair(TSpring& O, TSpring& I, double F, TCoefficientMethod method) {
  RoundPair(O, I, F, method, MillimetresUp(O.d), MillimetresUp(I.d));
}

inline bool StressesMatch(const TSpring& O, const TSpring& I) {
  return std::fabs(static_cast<long double>(O.tau8) - I.tau8) < kStressMismatch;
}

// Twice the radial clearance of a rounded pair, and whether it exceeds
// twice the clearance the pass started with.
inline long double TwiceClearance(double outer_D, double inner_D, double outer_d, double inner_d) {
  return static_cast<long double>(outer_D) - inner_D - outer_d - inner_d;
}
inline long double TwiceClearance(const TSpring& O, const TSpring& I) {
  return TwiceClearance(O.D, I.D, O.d, I.d);
}
inline bool ClearEnough(long double twice_clearance, double vule) {
  return twice_clearance - 2.0L * vule > 0.0L;
}

// The clearance kept once a pair is accepted.
inline void KeepClearance(double& vule, long double twice_clearance) {
  vule = Stored(twice_clearance / 2.0L);
}

// Acceptance of a rounded pair: a radial clearance above the one the pass
// started with, and nearly equal stresses. On acceptance the clearance
// found is kept.
inline bool AcceptPair(const TSpring& O, const TSpring& I, double& vule) {
  const long double gap = TwiceClearance(O, I);
  CheckPendingFaults(gap);
  if (ClearEnough(gap, vule) && StressesMatch(O, I)) {
    KeepClearance(vule, gap);
    return true;
  }
  return false;
}

}  // namespace kerunda::pair

namespace kerunda::coil {

// The coil count search: active coils between these bounds, ended once the
// gap between the coils under F8 is within the tolerance of its target.
inline constexpr long double kFewestCoils = 1.0L;
inline constexpr long double kMostCoils = 25.0L;
inline constexpr long double kGapTolerance = 0.0001L;  // m

// The target gap, m, from its rule in mm.
inline long double TargetGap(const TDesignRules& rules) { return rules.target_coil_gap * 0.001L; }

inline bool GapMet(double a8, long double target) { return std::fabs(a8 - target) < kGapTolerance; }

// The gap between the coils under F8 at nc active coils, one iteration of
// the search. Its stiffness, deflections and free length are working values:
// the spring's own fields are set afresh once the count is known.
inline double GapAt(const TSpring& X, long double nc) {
  const long double k = SpringStiffness(X.d, X.D, static_cast<double>(nc));
  const long double z8 = X.F8 / k;
  const long double z1 = X.F1 / k;
  const long double l0 = X.l1 + z1;
  return CoilGap(static_cast<double>(l0), static_cast<double>(nc), X.d, static_cast<double>(z8));
}

}  // namespace kerunda::coil
