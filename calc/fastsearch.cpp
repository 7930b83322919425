#include "calc/fastsearch.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/formulas.h"
#include "calc/fpu.h"
#include "calc/pair_steps.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <xmmintrin.h>
#define KERUNDA_FAST_SEARCH 1
#endif

namespace kerunda {

#if KERUNDA_FAST_SEARCH

// Where the fast sizing is the plain one, bit for bit.
//
// During a search the outer spring carries F8 = F / (1 + r^2) of the duplex
// spring's force F, r = D_i / D the ratio of the mean diameters (the inner
// wire follows the outer as d r), so its stress is
//     tau(d) = 8 F D k(C) / (pi d^3 (1 + r^2)),   C = D / d.
// With the force fixed, a thicker wire lowers the stress as long as C^3 k(C)
// grows with the index: on logarithmic scales the stress rises with the index
// at the slope s = 3 + C k'(C) / k(C). Without a correction s = 3, and no
// coefficient grows with the index, so s <= 3 always. The UIC coefficient
// falls gently (s >= 2.79). Wahl's and Sopwith's rise steeply towards C = 1:
// a thicker wire stops lowering the stress below C = 1.29 (Wahl) and
// C = 1.35 (Sopwith). From C = 1.6 on s >= 1.22 for all four, Sopwith's
// being the smallest. The fast sizing therefore asks for
//   - one of the four methods;
//   - a target stress T between 1 MPa and 1e5 MPa (see below);
//   - a finite force between 1e-6 N and 1e12 N, and an outer mean diameter
//     between 0.08 m (index 1.6 at the thickest wire, 50 mm) and 1000 m: no
//     stress, force share or index of the search or of the rounded pair
//     comes near the double range, and none divides by zero, except the
//     Wahl or Sopwith coefficient of an inner spring of index exactly 1,
//     which is walked (and faults) as in the plain sizing;
//   - a finite inner diameter not above the outer one, and a clearance of
//     at most 1000 m either way;
//   - the x87 unit at its 64-bit mantissa, both units rounding to nearest
//     with faults masked and none pending, no flushing of tiny values: the
//     double arithmetic below relies on it.
// Outside, the plain sizing runs.
//
// Why decisions can be taken from the root: the computed stress differs from
// tau(d) by less than 1e-15 of its value (a handful of roundings to double).
// A search ends once its stress is within 0.1 Pa of T; at the default
// 7.2e8 Pa that is 1.4e-10 of it, so its last wire lies within
// 1.4e-10 / 1.22 = 1.2e-10 of the root. A root that clears a whole
// millimetre b by a stress margin of 1e-8 lies at least 1e-8 / 3 = 3.3e-9
// from b, far beyond that, and the search's last wire rounds up to the
// millimetre the root does; the same holds for the inner wire, whose
// millimetre boundary e is met where the outer wire is e / r. A replayed
// midpoint more than 1e-9 from the root has a stress at least 1.22e-9 of the
// target (0.88 Pa) away from it: it falls on the root's side and the search
// does not end there. A lower T makes the tolerance a larger share of it, so
// both margins grow by 7.2e8 / T; a higher one keeps them. Up to 1e11 Pa the
// tolerance stays far above the stress's rounding (1e-15 of 1e11 Pa is
// 1e-4 Pa), so a search whose root lies in the wire range always ends there
// rather than stalls; from 1e6 Pa up, the grown margins stay small shares. Where a step's clearance suffices, its
// two stresses are told apart from 1e6 Pa in double only when they clearly
// are (by 1e-12 of their size), and only for inner indices from 1.6 on;
// otherwise the step's pair is computed exactly.

namespace {

constexpr double kLeastTarget = 1e6, kMostTarget = 1e11;  // Pa, the target stresses decided here
constexpr double kDefaultTarget = 7.2e8;                   // Pa, the margins' own target
constexpr double kPiDouble = 3.141592653589793;
constexpr double kThinnest = static_cast<double>(pair::kThinnestWire);  // the wire range, m
constexpr double kThickest = static_cast<double>(pair::kThickestWire);
constexpr int kThinnestMm = 10, kThickestMm = 50;
constexpr double kMinIndex = 1.6;
constexpr double kMinForce = 1e-6, kMaxForce = 1e12;  // N
constexpr double kMaxDiameter = 1000;                 // m
constexpr double kInf = std::numeric_limits<double>::infinity();

// x87: faults masked, 64-bit mantissa, to nearest. SSE: faults masked, to
// nearest, no flush to zero, denormals kept.
bool ControlsAsExpected() {
  unsigned short control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return (control & 0x0F3F) == 0x033F && (_mm_getcsr() & 0xFFC0) == 0x1F80;
}

// No fault pending in the x87 unit, the one the stored values test.
bool NoX87FaultPending() {
  unsigned short status;
  __asm__ volatile("fnstsw %0" : "=am"(status));
  return (status & kX87FaultBits) == 0;
}

// And no fault pending in the x87 unit, which the plain sizing would throw
// at its first stored value (a flag of the SSE unit waits for the pass's
// full test on either path).
bool UnitsAsExpected() { return ControlsAsExpected() && NoX87FaultPending(); }

bool InSafeDomain(const TSpring& O, const TSpring& I, double F, double vule,
                  TCoefficientMethod method, double target) {
  if (method != cmNone && method != cmWahl && method != cmSopwith && method != cmUIC) return false;
  if (!std::isfinite(target) || target < kLeastTarget || target > kMostTarget) return false;
  if (!std::isfinite(O.D) || !std::isfinite(I.D) || !std::isfinite(F) || !std::isfinite(vule))
    return false;
  return F >= kMinForce && F <= kMaxForce && O.D >= kMinIndex * kThickest &&
         O.D <= kMaxDiameter && I.D <= O.D && std::fabs(vule) <= kMaxDiameter &&
         UnitsAsExpected();
}

// Many steps of the inner diameter at once. A step rounds D - 0.001 first
// to the extended grid and then to a double. While D and D - 0.001 stay in
// one binade, D is a whole number of the binade's units u, so the first
// rounding takes away 0.001 rounded to the extended grid, c, the same in
// every step (its ties fall alike: D is an even number of grid units), and
// the second takes away c rounded to whole units, the same too unless c
// lies halfway between two of them. Then every step takes away the first
// one's D - next. Returns the inner diameter of the last step that stays
// above `above` and in the binade, from the step of D on; D itself when no
// step can be taken at once.
double PassOverInBinade(double D, double next, double above) {
  int exponent;
  std::frexp(D, &exponent);
  const double binade_low = std::ldexp(1.0, exponent - 1);
  const double unit = std::ldexp(1.0, exponent - 53);
  // Every difference D_j - 0.001 of the steps taken stays in the binade.
  const double lowest = binade_low + 2.0 * static_cast<double>(pair::kInnerStep);
  if (!(next >= lowest) || !(next > above)) return D;
  const long double c = static_cast<long double>(D) - (static_cast<long double>(D) - pair::kInnerStep);
  if (std::fmod(c / unit, 1.0L) == 0.5L) return D;
  const double step = D - next;  // exact: both in one binade, close together
  double k = std::floor(std::min(D - lowest, D - above) / step);
  // D_j = D - j step for j <= k: the last one above `above`, and every one
  // before it (whose difference the next step rounds) at or above `lowest`.
  while (k > 1 && !(D - k * step > above && D - (k - 1) * step >= lowest)) k -= 1;
  if (k < 2) return D;
  return D - k * step;
}

// The smallest whole number not below x, for 0 <= x < 2^31.
double CeilPositive(double x) {
  const double whole = static_cast<double>(static_cast<int>(x));
  return whole < x ? whole + 1.0 : whole;
}

// The stress of the search in double, for the decisions only: never stored.
// The coefficient is written over u = d / D = 1 / C as a fraction N / M with
// M > 0 in the safe range, so that the tests of a step need no division.
class TStressModel {
 public:
  TStressModel(double D, double F, TCoefficientMethod method, double target)
      : D_(D), inverse_D_(1.0 / D), method_(method), a_(8.0 * F * D / (kPiDouble * target)) {}

  double D() const { return D_; }
  double InverseD() const { return inverse_D_; }
  double A() const { return a_; }

  // The coefficient at u = 1 / C as numerator and denominator.
  void Coefficient(double u, double& numerator, double& denominator) const {
    switch (method_) {
      case cmWahl:  // (4C - 1) / (4C - 4) + 0.615 / C
        denominator = 4.0 - 4.0 * u;
        numerator = (4.0 - u) + 0.615 * u * denominator;
        return;
      case cmSopwith:  // (C + 0.2) / (C - 1)
        denominator = 1.0 - u;
        numerator = 1.0 + 0.2 * u;
        return;
      case cmUIC:
        denominator = 1.0;
        numerator = std::clamp(1.1 * (1.0 + 1.25 * u * (1.0 + u)), 1.15, 1.35);
        return;
      default:
        denominator = 1.0;
        numerator = 1.0;
        return;
    }
  }

  double CoefficientAt(double u) const {
    double numerator, denominator;
    Coefficient(u, numerator, denominator);
    return numerator / denominator;
  }

  // The outer spring's stress at wire d over the target, times 1 + r^2.
  double Reach(double d) const { return a_ * CoefficientAt(d * inverse_D_) / (d * d * d); }

  // s = 3 + C k'(C) / k(C) at u = 1 / C, the stress's slope over the index.
  double Slope(double u) const {
    switch (method_) {
      case cmWahl: {
        // k' = -0.75 / (C - 1)^2 - 0.615 / C^2
        const double c = 1.0 / u;
        const double dk = -0.75 / ((c - 1.0) * (c - 1.0)) - 0.615 * u * u;
        return 3.0 + c * dk / CoefficientAt(u);
      }
      case cmSopwith: {
        const double c = 1.0 / u;
        return 3.0 - 1.2 * c / ((c - 1.0) * (c + 0.2));
      }
      case cmUIC: {
        const double raw = 1.1 * (1.0 + 1.25 * u * (1.0 + u));
        if (raw <= 1.15 || raw >= 1.35) return 3.0;
        return 3.0 - 1.1 * 1.25 * (u + 2.0 * u * u) / raw;
      }
      default:
        return 3.0;
    }
  }

 private:
  double D_;
  double inverse_D_;
  TCoefficientMethod method_;
  double a_;  // 8 F D / (pi T)
};

// Where the step's root lies: the outer wire of the target stress.
struct TRoot {
  enum Kind { kBelowRange, kAboveRange, kInRange, kUnknown } kind;
  double d;
};

// t = 1 + r^2. Below or above the wire range means: beyond it by `margin`
// in stress, so that no midpoint of a search comes within its tolerance.
TRoot SolveRoot(const TStressModel& model, double t, double margin) {
  const double thinnest = model.Reach(kThinnest) / t;
  if (thinnest < 1.0 - margin) return {TRoot::kBelowRange, 0};
  const double thickest = model.Reach(kThickest) / t;
  if (thickest > 1.0 + margin) return {TRoot::kAboveRange, 0};
  // Newton on the logarithms, kept inside a bracket that holds the root.
  double lo = kThinnest * (1.0 - 1e-7);
  double hi = kThickest * (1.0 + 1e-7);
  double d = std::clamp(std::cbrt(kThinnest * kThinnest * kThinnest * thinnest), lo, hi);
  for (int i = 0; i < 200; ++i) {
    const double h = model.Reach(d) / t;
    if (std::fabs(h - 1.0) < 1e-14) return {TRoot::kInRange, d};
    if (h > 1.0)
      lo = d;
    else
      hi = d;
    double next = d * (1.0 + (h - 1.0) / model.Slope(d * model.InverseD()));
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (next == d) break;
    d = next;
  }
  return {TRoot::kUnknown, 0};
}

using pair::EvaluateMidpoint;
using pair::RoundPair;
using pair::StressesMatch;

// Midpoints below `thin` carry more than the target stress, those above
// `thick` less, both by more than the search's tolerance; the others are
// evaluated. thin = -inf, thick = +inf evaluates all: the plain bisection.
struct TCuts {
  double thin;
  double thick;
};

TCuts CutsOf(const TRoot& root, double margin) {
  switch (root.kind) {
    case TRoot::kBelowRange: return {0, 0};
    case TRoot::kAboveRange: return {kInf, kInf};
    case TRoot::kInRange: return {root.d * (1.0 - margin), root.d * (1.0 + margin)};
    case TRoot::kUnknown: break;
  }
  return {-kInf, kInf};
}

enum class TSearchEnd { kMet, kStalled };

// The wire diameter search of the plain sizing, midpoint for midpoint, with
// the stresses evaluated only near the root. The fields it leaves are those
// of its last iteration, as in the plain search.
TSearchEnd ReplaySearch(TSpring& O, TSpring& I, double F, TCoefficientMethod method,
                       long double target, TCuts cuts, TCalcContext& context) {
  double last = 0;
  bool last_evaluated = true;
  // Returns +1 for a wire too thin (stress at or above the target), -1 for
  // one too thick, 0 when the search ends there.
  auto side_of = [&](double d) {
    last = d;
    if (d < cuts.thin) {
      last_evaluated = false;
      return 1;
    }
    if (d > cuts.thick) {
      last_evaluated = false;
      return -1;
    }
    last_evaluated = true;
    const double tau = EvaluateMidpoint(O, I, F, method, d);
    if (pair::StressMet(tau, target)) return 0;
    return tau >= target ? 1 : -1;
  };

  // While a bound is still one of the range's extended literals, the
  // midpoint is formed in extended precision as the plain search does.
  long double lower = pair::kThinnestWire;
  long double upper = pair::kThickestWire;
  bool lower_moved = false;
  bool upper_moved = false;
  while (!(lower_moved && upper_moved)) {
    const long double mid = (lower + upper) / 2.0L;
    const double d = static_cast<double>(mid);
    if (d == lower || d == upper) goto stalled;
    ++context.wire_iterations;
    const int side = side_of(d);
    if (side == 0) return TSearchEnd::kMet;
    if (side > 0) {
      lower = d;
      lower_moved = true;
    } else {
      upper = d;
      upper_moved = true;
    }
  }
  {
    // Both bounds are doubles of one binade or two: their extended sum is
    // exact and halving commutes with rounding, so the double midpoint is
    // the stored one.
    double lo = static_cast<double>(lower);
    double hi = static_cast<double>(upper);
    for (;;) {
      const double d = (lo + hi) * 0.5;
      if (d == lo || d == hi) break;
      ++context.wire_iterations;
      const int side = side_of(d);
      if (side == 0) return TSearchEnd::kMet;
      if (side > 0)
        lo = d;
      else
        hi = d;
    }
  }
stalled:
  // The target stress lies outside the wire range; the fields are those of
  // the last midpoint evaluated.
  if (!last_evaluated) EvaluateMidpoint(O, I, F, method, last);
  return TSearchEnd::kStalled;
}

// The millimetres a step's search rounds its wires up to, told from the root
// by the stress at the millimetre boundaries around it.
class TStepRounding {
 public:
  TStepRounding(const TStressModel& model, double margin) : model_(model), margin_(margin) {}

  // The two sides that can have moved since the step before, as Side and
  // InnerSide tell them: the root still before the outer millimetre and
  // still beyond the inner millimetre below.
  bool Stays(double inner_D, int outer_mm, int inner_mm) {
    const double r = inner_D * model_.InverseD();
    const double t = 1.0 + r * r;
    if (!(OuterReach(outer_mm) < t * (1.0 - margin_))) return false;
    if (inner_mm <= 1) return true;
    const double e = (inner_mm - 1) * 0.001;
    if (e <= kThinnest * r) return true;
    if (e >= kThickest * r) return false;
    double numerator, denominator;
    model_.Coefficient(e * (1.0 / inner_D), numerator, denominator);
    return model_.A() * numerator * (r * r * r) > t * (1.0 + margin_) * (denominator * e * e * e);
  }

  // For the step of inner mean diameter inner_D: true when the outer wire
  // rounds up to outer_mm and the inner to inner_mm (both updated from the
  // previous step's, 0 for none); false when the step must be walked.
  // `follows` tells that the millimetres are those this decided for the
  // step just before, 1 mm of inner diameter more. A smaller inner diameter
  // only moves the root to a thicker outer wire and a thinner inner one (its
  // inner wire r w grows with r wherever the slope s exceeds 2 r^2 / (1 + r^2),
  // below 1, and s >= 1.22 here), so the sides it told then of the outer
  // millimetre below and the inner millimetre above still hold: only the
  // other two are asked again.
  bool Decide(double inner_D, int& outer_mm, int& inner_mm, bool follows = false) {
    if (follows && outer_mm > 0 && Stays(inner_D, outer_mm, inner_mm)) return true;
    r_ = inner_D * model_.InverseD();
    const double t = 1.0 + r_ * r_;
    above_ = t * (1.0 + margin_);
    below_ = t * (1.0 - margin_);
    inverse_inner_D_ = 1.0 / inner_D;
    r3_ = r_ * r_ * r_;
    if (outer_mm == 0) {
      const TRoot root = SolveRoot(model_, t, 0);
      if (root.kind != TRoot::kInRange) return false;
      outer_mm = std::clamp(static_cast<int>(std::ceil(1000.0 * root.d)), kThinnestMm + 1, kThickestMm);
      inner_mm = std::max(1, static_cast<int>(std::ceil(1000.0 * r_ * root.d)));
    }
    for (;;) {
      const int upper = Side(OuterReach(outer_mm));
      if (upper == 0) return false;
      if (upper > 0) {
        if (outer_mm == kThickestMm) return false;  // the search stalls
        ++outer_mm;
        continue;
      }
      const int lower = Side(OuterReach(outer_mm - 1));
      if (lower == 0) return false;
      if (lower < 0) {
        if (outer_mm - 1 == kThinnestMm) return false;  // the search stalls
        --outer_mm;
        continue;
      }
      break;
    }
    // The root now lies clearly inside the wire range and inside the outer
    // millimetre; the inner wire's boundaries outside the range follow.
    for (;;) {
      const int upper = InnerSide(inner_mm);
      if (upper == 0) return false;
      if (upper > 0) {
        ++inner_mm;
        continue;
      }
      if (inner_mm > 1) {
        const int lower = InnerSide(inner_mm - 1);
        if (lower == 0) return false;
        if (lower < 0) {
          --inner_mm;
          continue;
        }
      }
      break;
    }
    return true;
  }

 private:
  // +1: the root lies beyond the wire at which `reach` was taken, -1: before
  // it, 0: too close to tell.
  int Side(double reach) const {
    if (reach > above_) return 1;
    if (reach < below_) return -1;
    return 0;
  }

  double OuterReach(int mm) {
    const std::uint64_t bit = std::uint64_t{1} << mm;
    if (!(known_ & bit)) {
      outer_reach_[mm] = model_.Reach(mm * 0.001);
      known_ |= bit;
    }
    return outer_reach_[mm];
  }

  // The side of the root from the outer wire x = e / r at which the inner
  // wire is e: Reach(x) = a N(u) r^3 / (M(u) e^3), u = x / D = e / D_i.
  int InnerSide(int mm) const {
    const double e = mm * 0.001;
    if (e <= kThinnest * r_) return 1;
    if (e >= kThickest * r_) return -1;
    double numerator, denominator;
    model_.Coefficient(e * inverse_inner_D_, numerator, denominator);
    const double reach = model_.A() * numerator * r3_;
    const double scale = denominator * e * e * e;
    if (reach > above_ * scale) return 1;
    if (reach < below_ * scale) return -1;
    return 0;
  }

  const TStressModel& model_;
  double margin_;
  double r_ = 0, r3_ = 0, inverse_inner_D_ = 0;
  double above_ = 0, below_ = 0;
  double outer_reach_[kThickestMm + 1];
  std::uint64_t known_ = 0;
};

// Whether the rounded pair's stresses differ by less than 1e6 Pa, told in
// double: +1 they do, -1 they do not (inner_below then tells whether the
// inner spring's stress is the lower one), 0 too close to tell. Only for
// inner indices from 1.6 on, where every coefficient is smooth and its value
// known to a few roundings.
int StressesMatchSide(const TStressModel& model, double F, double outer_wire, double inner_wire,
                      double inner_D, bool& inner_below) {
  const double u_outer = outer_wire * model.InverseD();
  const double u_inner = inner_wire / inner_D;
  if (u_inner > 1.0 / kMinIndex) return 0;
  // tau = 8 F D_x k(C_x) / (pi d_x (d_o^2 + d_i^2)) for either spring
  const double common = 8.0 * F / (kPiDouble * (outer_wire * outer_wire + inner_wire * inner_wire));
  const double outer = common * model.D() * model.CoefficientAt(u_outer) / outer_wire;
  const double inner = common * inner_D * model.CoefficientAt(u_inner) / inner_wire;
  const double difference = std::fabs(outer - inner);
  const double margin = 1e-12 * (outer + inner) + 1e-3;
  constexpr double mismatch = static_cast<double>(pair::kStressMismatch);
  if (difference < mismatch - margin) return 1;
  if (difference > mismatch + margin) {
    inner_below = inner < outer;
    return -1;
  }
  return 0;
}

// The guard of the fast sizing: the stage's spring figures, force, clearance
// and target inside the range where its decisions are the plain sizing's.
// The target is told in range in extended precision, with quiet compares:
// rounding one beyond the doubles would raise the overflow, and comparing
// one that is no number the invalid operation, that the plain sizing never
// meets before it begins.
bool InSafeRange(const pair::TStageFields& st, TCoefficientMethod method, long double target) {
  if (!(std::isgreaterequal(target, static_cast<long double>(kLeastTarget)) &&
        std::islessequal(target, static_cast<long double>(kMostTarget))))
    return false;
  return InSafeDomain(st.outer, st.inner, st.F_max_spring, st.vule, method, static_cast<double>(target));
}

// What every step of one stage's sizing shares: its springs, force and
// target, the stress model and the margins grown for the target.
struct TPairSizing {
  TPairSizing(pair::TStageFields& st, TCoefficientMethod method_in, long double target_in,
             const TFastSearchMargins& margins, TCalcContext& context_in)
      : O(st.outer),
        I(st.inner),
        F(st.F_max_spring),
        vule(st.vule),
        method(method_in),
        target(target_in),
        // Margins for the default target, grown where the tolerance is a
        // larger share of a lower one.
        stretch(std::max(1.0, kDefaultTarget / static_cast<double>(target_in))),
        boundary(std::max(margins.boundary, TFastSearchMargins{}.boundary) * stretch),
        replay(std::max(margins.replay, TFastSearchMargins{}.replay) * stretch),
        index_near_one_faults(method_in == cmWahl || method_in == cmSopwith),
        model(O.D, F, method_in, static_cast<double>(target_in)),
        rounding(model, boundary),
        twice_vule(2.0 * st.vule),
        gap_slack(1e-13 * (O.D + std::fabs(twice_vule))),
        context(context_in) {}

  // An inner index of exactly 1 divides by zero in the coefficient.
  bool IndexFaults(double inner_D, double inner_wire) const {
    return index_near_one_faults && std::fabs(inner_D - inner_wire) <= 1e-9 * inner_D;
  }

  // The millimetres of the step of inner diameter D_i decided from scratch;
  // false where the step must be walked.
  bool DecideAlone(double D_i, int& outer_mm, int& inner_mm) {
    outer_mm = inner_mm = 0;
    return rounding.Decide(D_i, outer_mm, inner_mm) &&
           !IndexFaults(D_i, static_cast<double>(inner_mm / 1000.0L));
  }

  // The step of inner diameter I.D walked as the plain sizing walks it, its
  // search replayed and its wires rounded up; false when the search stalls.
  bool Walk() {
    const double r = I.D / O.D;
    const TCuts cuts = CutsOf(SolveRoot(model, 1.0 + r * r, replay), replay);
    if (ReplaySearch(O, I, F, method, target, cuts, context) == TSearchEnd::kStalled) return false;
    pair::RoundSearchedPair(O, I, F, method);
    return true;
  }

  // The pair of the step of inner diameter I.D from decided millimetres.
  void Round(int outer_mm, int inner_mm) { RoundPair(O, I, F, method, outer_mm, inner_mm); }

  TSpring& O;
  TSpring& I;
  const double F;
  double& vule;
  const TCoefficientMethod method;
  const long double target;
  const double stretch;
  const double boundary;  // the decisions' margin, TStepRounding's
  const double replay;    // the replayed midpoints' margin
  const bool index_near_one_faults;
  const TStressModel model;
  TStepRounding rounding;
  const double twice_vule;
  const double gap_slack;  // the rounding of the clearance told in double
  TCalcContext& context;
};

// The prelude: the first steps, whose clearance fails whatever wires their
// searches end with, are passed over undecided. A thinner inner spring (a
// smaller ratio r) leaves the outer spring more of the force, so the root of
// every later step lies at or beyond the first step's: the outer wire of the
// search is at least that root w and the inner one at least r w, both less
// the margin, and the outer one rounds up to at least the whole millimetre m
// above that bound. Twice the clearance is then at most
// D - D_i - m - D_i w / D, which falls as D_i grows: every step above the
// inner diameter where it meets twice the pass start's clearance fails.
// Those steps' searches must not stall (the root clear of the wire range's
// ends, at the first step and at the last one passed over) and their inner
// index must stay clear of 1 (an inner diameter above 10 mm; its wire is
// then at most 0.625 of it, plus the millimetre it rounds up).
struct TPassOver {
  double above = kInf;  // inner diameters above this are passed over
  // Where the millimetres of the first step decided after those passed
  // over are looked for first: the first step's root.
  int outer_hint = 0, inner_hint = 0;
};

TPassOver HopelessSteps(const TPairSizing& p) {
  constexpr double kLeastPassedInner = 0.01;  // m
  TPassOver pass;
  const TStressModel& model = p.model;
  const double first_D = pair::NextInner(p.I.D);
  const double r = first_D * model.InverseD();
  const TRoot root = SolveRoot(model, 1.0 + r * r, 0);
  if (root.kind != TRoot::kInRange || !(model.Reach(kThinnest) > (1.0 + r * r) * (1.0 + p.boundary)))
    return pass;
  const double least_wire = root.d * (1.0 - p.boundary);
  const double least_outer = CeilPositive(1000.0 * least_wire) / 1000.0;
  const double cut = (p.O.D - least_outer - p.twice_vule + p.gap_slack) / (1.0 + least_wire * model.InverseD()) +
                     1e-12 * p.O.D;
  const double last = std::max(cut, kLeastPassedInner);
  const double last_r = last * model.InverseD();
  if (model.Reach(kThickest) < (1.0 + last_r * last_r) * (1.0 - p.boundary)) pass.above = last;
  pass.outer_hint = std::clamp(static_cast<int>(CeilPositive(1000.0 * root.d)), kThinnestMm + 1, kThickestMm);
  pass.inner_hint = std::max(1, static_cast<int>(CeilPositive(1000.0 * r * root.d)));
  return pass;
}

// The next smaller inner diameter. In the safe range the subtraction cannot
// fault (its terms are finite and far from the double range), so only its
// rounding is done here, not the test a stored value makes.
double NextInnerRounded(double D_i) { return static_cast<double>(D_i - pair::kInnerStep); }

// The inner diameter of the last step passed over, one after the other from
// D_i on, many at once where PassOverInBinade allows; D_i when none is.
double LastPassedOver(double D_i, double above) {
  for (double next = NextInnerRounded(D_i); next > above;) {
    D_i = next;
    next = NextInnerRounded(D_i);
    const double skipped = PassOverInBinade(D_i, next, above);
    if (skipped != D_i) {
      D_i = skipped;
      next = NextInnerRounded(D_i);
    }
  }
  return D_i;
}

// The last step not computed: the fields the plain sizing leaves are those
// of its last step, so that one is computed before a step is walked and
// before the sizing ends. A step is held either with its millimetres decided
// or undecided (passed over); an undecided one has them decided when it is
// computed, or its search replayed, and the replay's stall would end the
// plain sizing at that step, so it ends this one there too.
class THeldStep {
 public:
  void Hold(double D_i, int outer_mm, int inner_mm) {
    held_ = true;
    decided_ = true;
    D_ = D_i;
    outer_mm_ = outer_mm;
    inner_mm_ = inner_mm;
  }
  void HoldUndecided(double D_i) {
    held_ = true;
    decided_ = false;
    D_ = D_i;
  }
  // The step is computed in place, so none is held.
  void Drop() { held_ = false; }

  // Leaves the held step's fields in the springs, I.D as it was; false when
  // its replayed search stalls (I.D then the held step's).
  bool Compute(TPairSizing& p) {
    if (!held_) return true;
    held_ = false;
    const double current = p.I.D;
    p.I.D = D_;
    if (!decided_) {
      decided_ = p.DecideAlone(D_, outer_mm_, inner_mm_);
      if (!decided_) {
        if (!p.Walk()) return false;
        p.I.D = current;
        return true;
      }
    }
    p.Round(outer_mm_, inner_mm_);
    p.I.D = current;
    return true;
  }

 private:
  bool held_ = false;
  bool decided_ = false;
  double D_ = 0;
  int outer_mm_ = 0, inner_mm_ = 0;
};

// With the wires of a step fixed, the outer spring's stress does not depend
// on the inner diameter, and the inner one's, 8 F_i D_i k(D_i / d_i)
// / (pi d_i^3), falls with it wherever s > 2, which all four coefficients
// meet from an inner index of 3 on. So once the inner stress lies below the
// outer one by more than the limit, every following step of the same
// millimetres (decided one after the other) misses it too.
constexpr double kLeastFallingIndex = 3.0;

// The steps of the inner diameter after the prelude, down to the first pair
// that fits or to no inner spring left.
bool SizeSteps(TPairSizing& p, THeldStep& held, double inner_D, int outer_mm, int inner_mm) {
  TSpring& O = p.O;
  TSpring& I = p.I;
  double outer_wire = 0, inner_wire = 0;
  int outer_wire_mm = 0, inner_wire_mm = 0;
  bool follows = false;  // outer_mm and inner_mm are the last step's, decided
  int below_outer_mm = 0, below_inner_mm = 0;  // the millimetres missing the limit below, 0 for none
  for (;;) {
    // The next smaller inner spring, until none is left.
    inner_D = NextInnerRounded(inner_D);
    if (pair::NoInnerLeft(inner_D)) {
      I.D = inner_D;
      held.Compute(p);
      return false;
    }

    const bool followed = follows;
    bool decided = p.rounding.Decide(inner_D, outer_mm, inner_mm, follows);
    follows = decided;
    if (!followed) below_outer_mm = 0;
    if (decided) {
      if (outer_wire_mm != outer_mm) {
        outer_wire = static_cast<double>(outer_mm / 1000.0L);
        outer_wire_mm = outer_mm;
      }
      if (inner_wire_mm != inner_mm) {
        inner_wire = static_cast<double>(inner_mm / 1000.0L);
        inner_wire_mm = inner_mm;
      }
      if (p.IndexFaults(inner_D, inner_wire)) decided = false;
    }
    if (decided && outer_mm == below_outer_mm && inner_mm == below_inner_mm &&
        inner_D >= kLeastFallingIndex * inner_wire) {
      held.Hold(inner_D, outer_mm, inner_mm);
      continue;
    }
    if (decided) {
      // The clearance in double first; exactly only where it is too close
      // to tell (the terms are stored doubles, each rounding is a few ulps).
      const double rough_gap = ((O.D - inner_D) - outer_wire) - inner_wire - p.twice_vule;
      const bool clear = rough_gap > p.gap_slack ||
                         (rough_gap >= -p.gap_slack &&
                          pair::ClearEnough(pair::TwiceClearance(O.D, inner_D, outer_wire, inner_wire),
                                            p.vule));
      bool inner_below = false;
      if (!clear || StressesMatchSide(p.model, p.F, outer_wire, inner_wire, inner_D, inner_below) < 0) {
        if (inner_below && inner_D >= kLeastFallingIndex * inner_wire) {
          below_outer_mm = outer_mm;
          below_inner_mm = inner_mm;
        }
        held.Hold(inner_D, outer_mm, inner_mm);
        continue;
      }
      // The clearance suffices and the stresses may match: computed exactly.
      held.Drop();
      I.D = inner_D;
      p.Round(outer_mm, inner_mm);
      if (StressesMatch(O, I)) {
        pair::KeepClearance(p.vule, pair::TwiceClearance(O, I));
        return true;
      }
      continue;
    }

    // Walk this step as the plain sizing does, its search replayed.
    if (!held.Compute(p)) return false;
    I.D = inner_D;
    if (!p.Walk()) return false;
    if (pair::AcceptPair(O, I, p.vule)) return true;
    outer_mm = inner_mm = 0;
    follows = false;
  }
}

}  // namespace

bool SizeDuplexPairFast(TSuspensionDesign& s, TStage stage, TCalcContext& context,
                        const TFastSearchMargins& margins) {
  pair::TStageFields st = pair::Fields(s, stage);
  const long double target = pair::TargetStress(context.rules);
  if (!InSafeRange(st, s.coefficient_method, target)) return SizeDuplexPairPlain(s, stage, context);

  TPairSizing sizing(st, s.coefficient_method, target, margins, context);
  const TPassOver pass = HopelessSteps(sizing);
  THeldStep held;
  const double inner_D = LastPassedOver(st.inner.D, pass.above);
  if (inner_D != st.inner.D) {
    held.HoldUndecided(inner_D);
    return SizeSteps(sizing, held, inner_D, pass.outer_hint, pass.inner_hint);
  }
  return SizeSteps(sizing, held, inner_D, 0, 0);
}

// The coil count search decided from its solved gap.
//
// With k = K / n, K = G d^4 / (8 D^3), the search's gap at n active coils is
//     a8(n) = (l1 + F1 n / K - (n + 1) d - F8 n / K) / n = P / n + Q,
//     P = l1 - d,   Q = (F1 - F8) / K - d,
// which the search evaluates through a handful of roundings: its computed
// gap lies within 1e-15 of S = |l1| + 2 |d| + (|F1| + |F8|) / K + |target|
// of P / n + Q for every n from 1 to 25 (each term is at most its part of S).
// A midpoint is decided from P / n + Q in double unless that lies within
// 1e-13 S of either end of the tolerance band around the target; only the
// band's ends decide anything, since a midpoint outside the band lies on
// its side of the target by more than the tolerance less the margin, and
// one inside ends the search whatever its side. Midpoints too close to call
// are evaluated as the plain search evaluates them, and the midpoints
// themselves are the plain search's, so the count it ends with (or its
// stall) is the plain one. The argument asks for finite, positive d and D,
// K between 1e-100 and 1e100, finite forces, length and target below 1e100
// (no evaluation can then fault) and the units as the sizing asks; outside,
// the plain search runs.
bool FindCoilCountFast(TSpring& X, TCalcContext& context) {
  const long double target = coil::TargetGap(context.rules);
  const double target_double = static_cast<double>(target);
  const double d = X.d, D = X.D;
  constexpr double kLimit = 1e100;
  if (!(std::isfinite(d) && std::isfinite(D) && d > 0 && D > 0 && std::isfinite(X.F1) &&
        std::isfinite(X.F8) && std::isfinite(X.l1) && std::isfinite(target_double)) ||
      std::fabs(X.F1) > kLimit || std::fabs(X.F8) > kLimit || std::fabs(X.l1) > kLimit ||
      std::fabs(target_double) > kLimit || d > kLimit || D > kLimit || !ControlsAsExpected() ||
      !NoX87FaultPending())
    return FindCoilCount(X, context);
  // In the checked ranges d^4 and D^3 stay finite and above the smallest
  // normal double whenever K itself lies in its range.
  const double d2 = d * d;
  const double K = static_cast<double>(kShearModulus) * (d2 * d2) / (8.0 * D * D * D);
  if (!(K >= 1e-100 && K <= kLimit) || d < 1e-60 || D < 1e-60) return FindCoilCount(X, context);

  const double P = X.l1 - d;
  const double Q = (X.F1 - X.F8) / K - d;
  const double tolerance = static_cast<double>(coil::kGapTolerance);
  const double margin = 1e-13 * (std::fabs(X.l1) + 2.0 * d + (std::fabs(X.F1) + std::fabs(X.F8)) / K +
                                 std::fabs(target_double) + tolerance);
  const double inside = tolerance - margin;   // nearer than this to the target ends the search
  const double outside = tolerance + margin;  // farther than this does not

  long double lower = coil::kFewestCoils;
  long double upper = coil::kMostCoils;
  for (;;) {
    const long double nc = (lower + upper) / 2.0L;
    if (nc == lower || nc == upper) return false;  // the target gap lies outside 1 to 25 coils
    ++context.coil_iterations;
    const double deviation = (P / static_cast<double>(nc) + Q) - target_double;
    const double distance = std::fabs(deviation);
    bool met;
    bool more_coils;
    if (distance < inside) {
      met = true;
      more_coils = deviation >= 0;
    } else if (distance > outside) {
      met = false;
      more_coils = deviation > 0;
    } else {
      const double a8 = coil::GapAt(X, nc);
      met = coil::GapMet(a8, target);
      more_coils = a8 >= target;
    }
    if (more_coils)
      lower = nc;  // gap too large, more coils needed
    else
      upper = nc;
    if (met) {
      X.nc = Stored(nc);
      return true;
    }
  }
}

#else

bool SizeDuplexPairFast(TSuspensionDesign& s, TStage stage, TCalcContext& context,
                        const TFastSearchMargins&) {
  return SizeDuplexPairPlain(s, stage, context);
}

bool FindCoilCountFast(TSpring& X, TCalcContext& context) { return FindCoilCount(X, context); }

#endif

}  // namespace kerunda
