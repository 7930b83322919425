#include "calc/suspension.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "calc/fastsearch.h"
#include "calc/formulas.h"
#include "calc/fpu.h"
#include "calc/numbers.h"
#include "calc/pair_steps.h"
#include "calc/reuse.h"

namespace kerunda {

namespace {

constexpr long double g = 9.80665L;  // standard gravity, m/s^2

using pair::Fields;
using pair::TStageFields;

// The next midpoint of a bisection whose bounds can no longer be told apart:
// evaluating it again would give a value already rejected, so the search
// would never meet its tolerance.
bool Stalled(long double mid, long double lower, long double upper) {
  return mid == lower || mid == upper;
}

// The library's square root of a negative number reports the invalid
// operation outside the x87 unit; the full test sees it.
long double SquareRoot(long double x) {
  const long double root = std::sqrt(x);
  CheckFloatFaults();
  return root;
}

}  // namespace

void ComputeLoadModel(TSuspensionDesign& s, const TDesignRules& rules) {
  const long double m_person = rules.passenger_mass;
  const long double m_sek = rules.sek_nest_mass;
  const long double m_prim = rules.prim_nest_mass;
  s.m_passengers = Stored((static_cast<long double>(s.sezeni) + s.stani) * m_person);
  s.m_payload = Stored(static_cast<long double>(s.m_passengers) + s.m_h2o);
  s.m_sek_springs = Stored(static_cast<long double>(s.sek_n_pruzin) * m_sek);
  s.m_empty_body = Stored(0.5L * s.m_sek_springs + s.m_prazdna_skrin_bez_sek);
  s.m_loaded_body = Stored(static_cast<long double>(s.m_empty_body) + s.m_payload);
  // Nests of one mass on both stages are weighed as they always were, the
  // spring counts added first: the same figure, to the last bit of every
  // count.
  if (m_prim == m_sek)
    s.m_all_springs = Stored((static_cast<long double>(s.prim_n_pruzin) + s.sek_n_pruzin) * m_sek);
  else
    s.m_all_springs = Stored(static_cast<long double>(s.prim_n_pruzin) * m_prim + s.sek_n_pruzin * m_sek);
  s.m_bogie_sprung =
      Stored((s.m_cel_podvozek - 2.0L * s.m_dvojkoli) + 0.5L * s.m_all_springs);

  // The stiffness that gives the empty body the target natural frequency.
  const long double omega = 2.0L * kPi * s.target_frequency;
  s.k_target = Stored(omega * omega * s.m_empty_body);
  s.sek_k_stage_target =
      Stored((1.0L + s.stiffness_ratio_target) * s.k_target / s.stiffness_ratio_target);
  s.prim_k_stage_target = Stored((1.0L + s.stiffness_ratio_target) * s.k_target);

  // Half of the primary springs' mass went into the bogie above; it is taken
  // away again here, while the secondary springs count one and a half times.
  s.sek_weight_empty = Stored(g * s.m_empty_body);
  s.prim_weight_empty =
      Stored(g * (static_cast<long double>(s.m_sek_springs) + s.m_prazdna_skrin_bez_sek +
                  s.m_bogie_sprung - 0.5L * (static_cast<long double>(s.m_all_springs) - s.m_sek_springs)));
  s.sek_weight_loaded = Stored(g * s.m_loaded_body);
  s.prim_weight_loaded =
      Stored(g * (static_cast<long double>(s.m_sek_springs) + s.m_payload + s.m_prazdna_skrin_bez_sek +
                  s.m_bogie_sprung - 0.5L * (static_cast<long double>(s.m_all_springs) - s.m_sek_springs)));

  s.sek_static_deflection = Stored(static_cast<long double>(s.sek_weight_loaded) / s.sek_k_stage_target);
  s.prim_static_deflection = Stored(static_cast<long double>(s.prim_weight_loaded) / s.prim_k_stage_target);
  s.static_deflection_mm =
      Stored((static_cast<long double>(s.sek_static_deflection) + s.prim_static_deflection) * 1000.0L);

  // A single axle would get 1.5 from the general formula; it is taken as 1.
  if (s.naprav == 1)
    s.axle_factor = 1;
  else
    s.axle_factor = Stored((s.naprav + 2.0L) / (2.0L * s.naprav));

  // The speed term of the dynamic coefficient changes formula at 100 km/h.
  long double speed_term;
  if (s.max_v < 100.0L)
    speed_term = 0.1L * s.axle_factor * s.max_v / s.static_deflection_mm;
  else
    speed_term = 0.22L * s.axle_factor * (s.max_v - 55.0L) / s.static_deflection_mm;
  s.sek_dyn_coef = Stored(speed_term + 0.05L);
  s.prim_dyn_coef = Stored(speed_term + 0.1L);

  s.sek_F_max = Stored((1.0L + s.sek_dyn_coef) * s.sek_weight_loaded);
  s.prim_F_max = Stored((1.0L + s.prim_dyn_coef) * s.prim_weight_loaded);
  s.sek_F_max_spring = Stored(static_cast<long double>(s.sek_F_max) / s.sek_n_pruzin);
  s.prim_F_max_spring = Stored(static_cast<long double>(s.prim_F_max) / s.prim_n_pruzin);

  s.sek_outer.D = Stored(s.sek_d * 0.001L);
  s.prim_outer.D = Stored(s.prim_d * 0.001L);
}

namespace {

// What the load model reads, but the outer diameters, and what it writes.
constexpr double TSuspensionDesign::*kLoadModelReads[] = {
    &TSuspensionDesign::sezeni, &TSuspensionDesign::stani, &TSuspensionDesign::m_prazdna_skrin_bez_sek,
    &TSuspensionDesign::m_cel_podvozek, &TSuspensionDesign::m_dvojkoli, &TSuspensionDesign::m_h2o,
    &TSuspensionDesign::max_v, &TSuspensionDesign::prim_n_pruzin, &TSuspensionDesign::sek_n_pruzin,
    &TSuspensionDesign::naprav, &TSuspensionDesign::stiffness_ratio_target, &TSuspensionDesign::target_frequency,
};
constexpr double TDesignRules::*kLoadModelRules[] = {
    &TDesignRules::passenger_mass, &TDesignRules::sek_nest_mass, &TDesignRules::prim_nest_mass,
};
constexpr double TSuspensionDesign::*kLoadModelWrites[] = {
    &TSuspensionDesign::m_passengers, &TSuspensionDesign::m_payload, &TSuspensionDesign::m_sek_springs,
    &TSuspensionDesign::m_empty_body, &TSuspensionDesign::m_loaded_body, &TSuspensionDesign::m_all_springs,
    &TSuspensionDesign::m_bogie_sprung, &TSuspensionDesign::k_target, &TSuspensionDesign::sek_k_stage_target,
    &TSuspensionDesign::prim_k_stage_target, &TSuspensionDesign::sek_weight_empty,
    &TSuspensionDesign::prim_weight_empty, &TSuspensionDesign::sek_weight_loaded,
    &TSuspensionDesign::prim_weight_loaded, &TSuspensionDesign::sek_static_deflection,
    &TSuspensionDesign::prim_static_deflection, &TSuspensionDesign::static_deflection_mm,
    &TSuspensionDesign::axle_factor, &TSuspensionDesign::sek_dyn_coef, &TSuspensionDesign::prim_dyn_coef,
    &TSuspensionDesign::sek_F_max, &TSuspensionDesign::prim_F_max, &TSuspensionDesign::sek_F_max_spring,
    &TSuspensionDesign::prim_F_max_spring,
};
static_assert(std::size(kLoadModelReads) + std::size(kLoadModelRules) == TLoadModel::kInputs);
static_assert(std::size(kLoadModelWrites) == TLoadModel::kOutputs);

// The load model, taken from the calculation before where it read the same
// bits (the outer diameters are turned into metres either way), else
// computed and kept.
void ComputeLoadModel(TSuspensionDesign& s, const TDesignRules& rules, TLoadModel& kept,
                      std::uint64_t& reused) {
  std::uint64_t inputs[TLoadModel::kInputs];
  std::size_t n = 0;
  for (double TSuspensionDesign::*field : kLoadModelReads) inputs[n++] = std::bit_cast<std::uint64_t>(s.*field);
  for (double TDesignRules::*rule : kLoadModelRules) inputs[n++] = std::bit_cast<std::uint64_t>(rules.*rule);
  if (kept.kept && std::equal(std::begin(inputs), std::end(inputs), std::begin(kept.inputs))) {
    ++reused;
    n = 0;
    for (double TSuspensionDesign::*field : kLoadModelWrites) s.*field = kept.outputs[n++];
    s.sek_outer.D = Stored(s.sek_d * 0.001L);
    s.prim_outer.D = Stored(s.prim_d * 0.001L);
    return;
  }
  kept.kept = false;
  ComputeLoadModel(s, rules);
  if (PendingFloatFaults() != 0) return;
  std::copy(std::begin(inputs), std::end(inputs), std::begin(kept.inputs));
  n = 0;
  for (double TSuspensionDesign::*field : kLoadModelWrites) kept.outputs[n++] = s.*field;
  kept.kept = true;
}

}  // namespace

void StartPass(TSuspensionDesign& s) {
  s.sek_inner.D = pair::FirstInner(s.sek_outer.D);
  s.prim_inner.D = pair::FirstInner(s.prim_outer.D);
  s.sek_vule = pair::kLeastClearance;
  s.prim_vule = pair::kLeastClearance;
}

bool SizeDuplexPair(TSuspensionDesign& s, TStage stage, TCalcContext& context) {
  if (context.plain_search) return SizeDuplexPairPlain(s, stage, context);
  return SizeDuplexPairFast(s, stage, context);
}

bool SizeDuplexPairPlain(TSuspensionDesign& s, TStage stage, TCalcContext& context) {
  TStageFields st = Fields(s, stage);
  TSpring& O = st.outer;
  TSpring& I = st.inner;
  const double F = st.F_max_spring;
  const TCoefficientMethod method = s.coefficient_method;
  const long double target_stress = pair::TargetStress(context.rules);

  for (;;) {
    // The next smaller inner spring, until none is left.
    I.D = pair::NextInner(I.D);
    if (pair::NoInnerLeft(I.D)) return false;

    // Bisection over the outer wire diameter for the target stress.
    long double lower = pair::kThinnestWire;
    long double upper = pair::kThickestWire;
    for (;;) {
      const long double mid = (lower + upper) / 2.0L;
      const double d = Stored(mid);
      if (Stalled(d, lower, upper)) {
        // The target stress lies outside the wire range: no fitting pair.
        return false;
      }
      ++context.wire_iterations;
      const double tau = pair::EvaluateMidpoint(O, I, F, method, d);
      if (tau >= target_stress)
        lower = d;  // wire too thin
      else
        upper = d;
      if (pair::StressMet(tau, target_stress)) break;
    }

    pair::RoundSearchedPair(O, I, F, method);
    if (pair::AcceptPair(O, I, st.vule)) return true;
  }
}

namespace {

// Which stages a step of the pass computes: the fast path leaves out a
// stage it keeps from the last pass. The springs are taken in their order
// either way.
struct TStages {
  bool sek = true;
  bool prim = true;
  bool Has(int spring) const { return spring < 2 ? sek : prim; }
};

void ComputeSpringForces(TSuspensionDesign& s, TStages stages) {
  TStageFields sek = Fields(s, TStage::Secondary);
  TStageFields prim = Fields(s, TStage::Primary);
  TStageFields* stage_of[4] = {&sek, &sek, &prim, &prim};

  for (int i = 0; i < 4; ++i) {
    if (!stages.Has(i)) continue;
    TSpring& x = s.Spring(i);
    x.load_share = Stored(static_cast<long double>(x.F8) / stage_of[i]->F_max_spring);
  }
  for (int i = 0; i < 4; ++i) {
    if (!stages.Has(i)) continue;
    TSpring& x = s.Spring(i);
    x.F1 = Stored(static_cast<long double>(stage_of[i]->weight_empty) * x.load_share /
                  stage_of[i]->n_springs);
  }
  for (int i = 0; i < 4; ++i) {
    if (!stages.Has(i)) continue;
    TSpring& x = s.Spring(i);
    x.F7 = Stored(static_cast<long double>(stage_of[i]->weight_loaded) * x.load_share /
                  stage_of[i]->n_springs);
  }
}

void SetInstalledLengths(TSuspensionDesign& s, TStages stages) {
  if (stages.sek) {
    s.sek_outer.l1 = Stored(0.001L * s.sek_l1);
    s.sek_inner.l1 = Stored(0.001L * s.sek_l1);
  }
  if (stages.prim) {
    s.prim_outer.l1 = Stored(0.001L * s.prim_l1);
    s.prim_inner.l1 = Stored(0.001L * s.prim_l1);
  }
}

// Whether the x87 unit rounds to nearest at its 64-bit mantissa, as a
// calculation holds it.
bool RoundsToNearestExtended() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  unsigned short control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return (control & 0x0F00) == 0x0300;
#else
  return false;
#endif
}

// x truncated toward zero, as std::trunc gives it, without the two changes
// of the x87 unit's rounding control that std::trunc makes (each stalls the
// unit, and a pass truncates a dozen times): rounding to nearest at the
// 64-bit mantissa, adding and taking away 2^63 rounds a value below 2^63 to
// a whole number, and one step toward zero corrects where it rounded away.
long double Truncated(long double x) {
  constexpr long double kTwo63 = 9223372036854775808.0L;
  if (!std::isless(std::fabs(x), kTwo63) || x == 0.0L || !RoundsToNearestExtended()) return std::trunc(x);
  if (x > 0.0L) {
    long double whole = (x + kTwo63) - kTwo63;
    if (whole > x) whole -= 1.0L;
    return whole;
  }
  long double whole = (x - kTwo63) + kTwo63;
  if (whole < x) whole += 1.0L;
  return whole == 0.0L ? -0.0L : whole;
}

// Quarter coils of an outer spring, lowered, never raised.
void QuarterCoils(TSpring& x) { x.nc = Stored(Truncated(4.0L * x.nc) / 4.0L); }

// The inner count follows from the outer one, so both springs of a pair
// have one length of wire per diameter.
void InnerCoils(const TSpring& outer, TSpring& inner) {
  inner.nc = Stored(static_cast<long double>(outer.D) * outer.nc / inner.D);
}

void ComputeSpringLengths(TSuspensionDesign& s, TStages stages) {
  if (stages.sek) QuarterCoils(s.sek_outer);
  if (stages.prim) QuarterCoils(s.prim_outer);
  if (stages.sek) InnerCoils(s.sek_outer, s.sek_inner);
  if (stages.prim) InnerCoils(s.prim_outer, s.prim_inner);
  if (stages.sek) QuarterCoils(s.sek_inner);
  if (stages.prim) QuarterCoils(s.prim_inner);

  for (int i = 0; i < 4; ++i) {
    if (!stages.Has(i)) continue;
    TSpring& x = s.Spring(i);
    x.ncelk = Stored(x.nc + 1.5L);
    x.k = SpringStiffness(x.d, x.D, x.nc);
    x.z1 = Stored(static_cast<long double>(x.F1) / x.k);
    x.z7 = Stored(static_cast<long double>(x.F7) / x.k);
    x.z8 = Stored(static_cast<long double>(x.F8) / x.k);
    x.l9 = Stored((x.nc + 1.0L) * x.d);
  }
  for (int i = 0; i < 4; ++i) {
    if (!stages.Has(i)) continue;
    TSpring& x = s.Spring(i);
    x.l0 = Stored(static_cast<long double>(x.l1) + x.z1);
  }
  for (int i = 0; i < 4; ++i) {
    if (!stages.Has(i)) continue;
    TSpring& x = s.Spring(i);
    x.l7 = Stored(static_cast<long double>(x.l0) - x.z7);
    x.l8 = Stored(static_cast<long double>(x.l0) - x.z8);
    x.t8 = Stored((static_cast<long double>(x.l8) - x.d) / x.nc);
    x.a8 = Stored(static_cast<long double>(x.t8) - x.d);
  }
}

void RoundUpCoilGaps(TSuspensionDesign& s, TStages stages) {
  for (int i = 0; i < 4; ++i) {
    if (!stages.Has(i)) continue;
    TSpring& x = s.Spring(i);
    x.a8 = Stored((Truncated(1000.0L * x.a8) + 1.0L) / 1000.0L);
  }
}

}  // namespace

void ComputeSpringForces(TSuspensionDesign& s) { ComputeSpringForces(s, TStages{}); }

void SetInstalledLengths(TSuspensionDesign& s) { SetInstalledLengths(s, TStages{}); }

bool FindCoilCount(TSpring& X, TCalcContext& context) {
  // Bisection over the active coils for the target gap between the coils
  // under the maximum force. The working values stay extended; they are
  // rounded only where they enter the spring formulas.
  const long double target_gap = coil::TargetGap(context.rules);
  long double lower = coil::kFewestCoils;
  long double upper = coil::kMostCoils;
  for (;;) {
    const long double nc = (lower + upper) / 2.0L;
    if (Stalled(nc, lower, upper)) {
      // The target gap lies outside 1 to 25 coils.
      return false;
    }
    ++context.coil_iterations;
    const double a8 = coil::GapAt(X, nc);
    if (a8 >= target_gap)
      lower = nc;  // gap too large, more coils needed
    else
      upper = nc;
    if (coil::GapMet(a8, target_gap)) {
      X.nc = Stored(nc);
      return true;
    }
  }
}

void ComputeSpringLengths(TSuspensionDesign& s) { ComputeSpringLengths(s, TStages{}); }

namespace {

// Shortens all five lengths of the longer spring of a pair by the shift.
void ShortenSpring(TSpring& x, double shift) {
  x.l0 = Stored(static_cast<long double>(x.l0) - shift);
  x.l1 = Stored(static_cast<long double>(x.l1) - shift);
  x.l7 = Stored(static_cast<long double>(x.l7) - shift);
  x.l8 = Stored(static_cast<long double>(x.l8) - shift);
  x.l9 = Stored(static_cast<long double>(x.l9) - shift);
  x.t8 = Stored((static_cast<long double>(x.l8) - x.d) / x.nc);
  x.a8 = Stored(static_cast<long double>(x.t8) - x.d);
}

}  // namespace

void EqualisePairLengths(TSpring& O, TSpring& I, double& S) {
  // Both springs of a duplex pair sit between the same plates, so they must
  // end at one length under F8; compared to the tenth of a millimetre.
  // A length is rounded again only once it has moved.
  double inner_rounded = RoundToDecimals(I.l8, 3);
  const double outer_rounded = RoundToDecimals(O.l8, 3);
  if (inner_rounded > outer_rounded) {
    S = Stored(static_cast<long double>(I.l8) - O.l8);
    ShortenSpring(I, S);
    inner_rounded = RoundToDecimals(I.l8, 3);
  }
  if (inner_rounded < outer_rounded) {
    S = Stored(static_cast<long double>(O.l8) - I.l8);
    ShortenSpring(O, S);
  }
  // The inner average already reads the new outer value.
  O.l8 = Stored((static_cast<long double>(O.l8) + I.l8) / 2.0L);
  I.l8 = Stored((static_cast<long double>(O.l8) + I.l8) / 2.0L);
}

void RoundUpCoilGaps(TSuspensionDesign& s) { RoundUpCoilGaps(s, TStages{}); }

bool BalanceStages(TSuspensionDesign& s, const TDesignRules& rules) {
  const long double ratio_min = rules.stiffness_ratio_min;
  const long double ratio_max = rules.stiffness_ratio_max;
  s.sek_k_duplex = Stored(static_cast<long double>(s.sek_outer.k) + s.sek_inner.k);
  s.prim_k_duplex = Stored(static_cast<long double>(s.prim_outer.k) + s.prim_inner.k);
  s.k_ratio = Stored(static_cast<long double>(s.prim_k_duplex) / s.sek_k_duplex);

  s.sek_outer.pomer_k = Stored(static_cast<long double>(s.sek_outer.k) / s.sek_k_duplex);
  s.sek_inner.pomer_k = Stored(1.0L - s.sek_outer.pomer_k);
  s.prim_outer.pomer_k = Stored(static_cast<long double>(s.prim_outer.k) / s.prim_k_duplex);
  s.prim_inner.pomer_k = Stored(1.0L - s.prim_outer.pomer_k);

  s.sek_k_stage = Stored(static_cast<long double>(s.sek_n_pruzin) * s.sek_k_duplex);
  s.prim_k_stage = Stored(static_cast<long double>(s.prim_n_pruzin) * s.prim_k_duplex);
  // The two stages in series.
  s.k_result = Stored(static_cast<long double>(s.sek_k_stage) * s.prim_k_stage /
                      (static_cast<long double>(s.sek_k_stage) + s.prim_k_stage));
  s.max_buffer_displacement = Stored(g * s.m_payload / s.k_result);

  const long double two_pi = 2.0L * kPi;
  s.f_empty = Stored(SquareRoot(static_cast<long double>(s.k_result) / s.m_empty_body) / two_pi);
  s.f_loaded = Stored(SquareRoot(static_cast<long double>(s.k_result) / s.m_loaded_body) / two_pi);
  // The bogie is held by both stages at once: their sum, not the series.
  s.f_bogie = Stored(SquareRoot((static_cast<long double>(s.sek_k_stage) + s.prim_k_stage) /
                               s.m_bogie_sprung) / two_pi);

  // A smaller secondary spring is stiffer and lowers the ratio; a smaller
  // primary spring raises it.
  // A band end that is no number compares with nothing: an invalid operation,
  // whichever compare instruction the compiler picked, never a loop that
  // lowers no diameter for ever.
  if (std::isunordered(s.k_ratio, ratio_max) || std::isunordered(s.k_ratio, ratio_min))
    RaiseFloatFault(FE_INVALID);
  if (s.k_ratio > ratio_max) s.sek_outer.D = Stored(s.sek_outer.D - 0.001L);
  if (s.k_ratio < ratio_min) s.prim_outer.D = Stored(s.prim_outer.D - 0.001L);
  CheckFloatFaults();  // once a pass, the full test of both units
  return s.k_ratio >= ratio_min && s.k_ratio <= ratio_max;
}

namespace {

// What a stage's sizing and coil count search left in the last pass, kept
// while its outer diameter stays: the pair's fields other than these stay in
// the state as the sizing left them, and the rest of a pass is recomputed
// from them.
struct TStageMemo {
  bool valid = false;
  std::uint64_t outer_D = 0;  // the bits of the outer mean diameter sized for
  double inner_D = 0;         // the inner mean diameter accepted
  double vule = 0;            // the clearance found
  double nc = 0;              // the outer coil count searched, before quarter coils
};

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

bool Unchanged(const TStageMemo& memo, const TSpring& outer) {
  return memo.valid && memo.outer_D == Bits(outer.D);
}

// The stage sized as in the last pass: the fields the pass start reset.
void Restore(const TStageMemo& memo, TSpring& inner, double& vule) {
  inner.D = memo.inner_D;
  vule = memo.vule;
}

}  // namespace

namespace {

enum class TPassEnd { InBand, Again, NoPair };

// One pass of the balance loop. With `keep`, a stage whose outer diameter
// did not change keeps what it had: its sizing and coil count would repeat
// the last pass's inputs bit for bit, and the rest of its pass from there
// (forces, lengths, equalisation, gaps) would write the values it holds.
// Only where the pass ends early does the plain path leave it otherwise, and
// that is rebuilt. `kept` tells whether the pass keeps a stage.
TPassEnd Pass(TSuspensionDesign& s, TCalcContext& context, bool keep, TStageMemo& sek, TStageMemo& prim, bool& kept) {
  auto coil_count = [&](TSpring& outer) {
    return keep ? FindCoilCountFast(outer, context) : FindCoilCount(outer, context);
  };
  ++context.passes;
  TStages compute;
  compute.sek = !(keep && Unchanged(sek, s.sek_outer));
  compute.prim = !(keep && Unchanged(prim, s.prim_outer));
  kept = !compute.sek || !compute.prim;
  StartPass(s);
  if (!compute.sek)
    Restore(sek, s.sek_inner, s.sek_vule);
  else if (!SizeDuplexPair(s, TStage::Secondary, context))
    return TPassEnd::NoPair;
  if (!compute.prim)
    Restore(prim, s.prim_inner, s.prim_vule);
  else if (!SizeDuplexPair(s, TStage::Primary, context))
    return TPassEnd::NoPair;
  ComputeSpringForces(s, compute);

  SetInstalledLengths(s, compute);
  if (compute.sek && !coil_count(s.sek_outer)) {
    // The plain path set the kept primary's installed lengths before.
    SetInstalledLengths(s, TStages{false, true});
    return TPassEnd::NoPair;
  }
  if (!compute.sek) s.sek_outer.nc = sek.nc;
  if (compute.prim && !coil_count(s.prim_outer)) {
    SetInstalledLengths(s, TStages{true, false});
    return TPassEnd::NoPair;
  }
  if (keep) {
    sek = {true, Bits(s.sek_outer.D), s.sek_inner.D, s.sek_vule, s.sek_outer.nc};
    prim = {true, Bits(s.prim_outer.D), s.prim_inner.D, s.prim_vule, s.prim_outer.nc};
  }
  // A kept secondary's count was searched before quarter coils; it holds
  // them again, as its pass would have left it.
  if (!compute.sek) QuarterCoils(s.sek_outer);
  ComputeSpringLengths(s, compute);
  if (compute.sek) EqualisePairLengths(s.sek_outer, s.sek_inner, s.sek_length_shift);
  if (compute.prim) EqualisePairLengths(s.prim_outer, s.prim_inner, s.prim_length_shift);
  RoundUpCoilGaps(s, compute);

  return BalanceStages(s, context.rules) ? TPassEnd::InBand : TPassEnd::Again;
}

// The passes of the balance loop after the load model.
bool RunPasses(TSuspensionDesign& s, TCalcContext& context, bool keep, bool& kept) {
  TStageMemo sek, prim;
  // No pass limit is needed: every pass that misses the band makes one outer
  // spring 1 mm smaller, and the pair sizing gives up once no pair fits.
  for (;;) {
    const TPassEnd end = Pass(s, context, keep, sek, prim, kept);
    if (end != TPassEnd::Again) return end == TPassEnd::InBand;
  }
}

TStageInputs InputsOf(const TSuspensionDesign& s, TStage stage, const TDesignRules& rules) {
  const bool sek = stage == TStage::Secondary;
  TStageInputs in;
  in.outer_D = Bits(sek ? s.sek_outer.D : s.prim_outer.D);
  in.F_max_spring = Bits(sek ? s.sek_F_max_spring : s.prim_F_max_spring);
  in.weight_empty = Bits(sek ? s.sek_weight_empty : s.prim_weight_empty);
  in.weight_loaded = Bits(sek ? s.sek_weight_loaded : s.prim_weight_loaded);
  in.n_springs = Bits(sek ? s.sek_n_pruzin : s.prim_n_pruzin);
  in.target_stress = Bits(rules.target_stress);
  in.target_coil_gap = Bits(rules.target_coil_gap);
  in.l1 = sek ? s.sek_l1 : s.prim_l1;
  in.method = s.coefficient_method;
  return in;
}

// Marks a length shift the equalisation did not write: no shift it computes
// is a NaN (it would have faulted).
constexpr std::uint64_t kUnwrittenShift = 0x7FF8DEADBEEF0001ULL;

// A stage's pass alone at the outer diameter D, as a pass of the design
// computes it, on the scratch design's secondary stage: the steps of a stage
// read nothing of the other one, nor anything an earlier pass left, so the
// stage they run on does not matter. A fault throws, as in the design's
// pass; a fault flag left pending is thrown here, as the design's pass would
// end with it.
TStagePass SizeStagePass(TSuspensionDesign& x, const TSuspensionDesign& s, TStage stage, double D,
                         TCalcContext& context) {
  const bool sek = stage == TStage::Secondary;
  x.coefficient_method = s.coefficient_method;
  x.sek_outer.D = D;
  x.sek_F_max_spring = sek ? s.sek_F_max_spring : s.prim_F_max_spring;
  x.sek_weight_empty = sek ? s.sek_weight_empty : s.prim_weight_empty;
  x.sek_weight_loaded = sek ? s.sek_weight_loaded : s.prim_weight_loaded;
  x.sek_n_pruzin = sek ? s.sek_n_pruzin : s.prim_n_pruzin;
  x.sek_l1 = sek ? s.sek_l1 : s.prim_l1;
  x.sek_inner.D = pair::FirstInner(x.sek_outer.D);
  x.sek_vule = pair::kLeastClearance;
  x.sek_length_shift = std::bit_cast<double>(kUnwrittenShift);

  TStagePass pass;
  const TStages only{true, false};
  if (!SizeDuplexPair(x, TStage::Secondary, context)) return pass;
  ComputeSpringForces(x, only);
  SetInstalledLengths(x, only);
  if (!FindCoilCountFast(x.sek_outer, context)) return pass;
  ComputeSpringLengths(x, only);
  EqualisePairLengths(x.sek_outer, x.sek_inner, x.sek_length_shift);
  RoundUpCoilGaps(x, only);
  CheckFloatFaults();
  pass.fits = true;
  pass.outer = x.sek_outer;
  pass.inner = x.sek_inner;
  pass.vule = x.sek_vule;
  pass.shifted = Bits(x.sek_length_shift) != kUnwrittenShift;
  if (pass.shifted) pass.shift = x.sek_length_shift;
  return pass;
}

void Apply(const TStagePass& pass, TSpring& outer, TSpring& inner, double& vule, double& shift) {
  outer = pass.outer;
  inner = pass.inner;
  vule = pass.vule;
  if (pass.shifted) shift = pass.shift;
}

// A reused calculation that cannot be put together from what it keeps:
// made again from its start without reuse. Not met while the kept passes
// are what their inputs give.
struct TReuseBroken {};

// Where the balance loop goes from its start: its last pass (the one in the
// band, or the one whose stage fits no pair or no coil count) is the
// `passes`-th, at the pair last_sek_D, last_prim_D; the pass before it, if
// any, at prev_sek_D, prev_prim_D. The length shifts are the last the passes
// before the last one wrote.
struct TBalancePath {
  std::uint32_t passes = 0;
  bool fails = false;
  bool sek_shifted = false;
  bool prim_shifted = false;
  double last_sek_D = 0;
  double last_prim_D = 0;
  double prev_sek_D = 0;
  double prev_prim_D = 0;
  double sek_shift = 0;
  double prim_shift = 0;
};

// Bounds within which a balance's products, divisions and roots can neither
// overflow nor divide by zero nor take the root of a negative number.
constexpr long double kLeastOrdinary = 1e-30L;
constexpr long double kMostOrdinary = 1e30L;

bool Ordinary(double x) { return x >= kLeastOrdinary && x <= kMostOrdinary; }

// A balance whose masses, spring counts and band are such that a pass with
// ordinary stiffnesses cannot fault: such a pass that misses the band is
// told by its ratio alone.
bool QuietBalance(const TSuspensionDesign& s, const TDesignRules& rules) {
  return Ordinary(s.m_empty_body) && Ordinary(s.m_loaded_body) && Ordinary(s.m_bogie_sprung) &&
         std::fabs(s.m_payload) <= kMostOrdinary && s.sek_n_pruzin >= 1 && s.sek_n_pruzin <= 1e6 &&
         s.prim_n_pruzin >= 1 && s.prim_n_pruzin <= 1e6 && !std::isnan(rules.stiffness_ratio_min) &&
         !std::isnan(rules.stiffness_ratio_max);
}

// Where the ratio of two ordinary duplex stiffnesses lies against the band,
// told from two products in double instead of the division the balance
// rounds twice, once to extended and once to double: a product (rounded
// once, within 2^-53) beyond a band end widened by 2^-40 puts the exact
// ratio beyond the end by more than 2^-41, which neither rounding can undo,
// while a ratio that close to an end is left to the division. Only for
// band ends from 1e-100 to 1e100, where the products of stiffnesses from
// 2e-30 to 2e30 are ordinary doubles.
class TBandTest {
 public:
  TBandTest(double min, double max) {
    applies_ = min >= 1e-100 && min <= 1e100 && max >= 1e-100 && max <= 1e100;
    min_below_ = min * (1 - 0x1p-40);
    min_above_ = min * (1 + 0x1p-40);
    max_below_ = max * (1 - 0x1p-40);
    max_above_ = max * (1 + 0x1p-40);
  }
  // Whether the products tell, for the ratio k_prim / k_sek, both whether it
  // lies above the band and whether it lies below it.
  bool Tells(double k_prim, double k_sek, bool& above, bool& below) const {
    if (!applies_) return false;
    if (k_prim > k_sek * max_above_)
      above = true;
    else if (k_prim < k_sek * max_below_)
      above = false;
    else
      return false;
    if (k_prim < k_sek * min_below_)
      below = true;
    else if (k_prim > k_sek * min_above_)
      below = false;
    else
      return false;
    return true;
  }

 private:
  bool applies_ = false;
  double min_below_ = 0, min_above_ = 0, max_below_ = 0, max_above_ = 0;
};

// The passes with each stage's pass taken from the reuse where its inputs
// were met before. The passes that miss the band are walked along the two
// stages' tracks, by the ratio of their kept duplex stiffnesses; the last
// one is put together whole (and the one before it, where the last one
// stops part way), so that the design holds what the plain path leaves: the
// last pass in the band, or the pass that finds no pair or no coil count
// walked as the plain path walks it.
// For a quiet balance only (QuietBalance).
bool RunPassesReusing(TSuspensionDesign& s, TCalcContext& context) {
  TStageReuse& reuse = *context.reuse;
  // A fault pending from the load model is the plain path's to throw.
  CheckFloatFaults();
  // Valid until the next stage pass is kept.
  auto stage_pass = [&](TStage stage, double D) -> const TStagePass& {
    TStageInputs inputs = InputsOf(s, stage, context.rules);
    inputs.outer_D = Bits(D);
    if (const TStagePass* kept = reuse.stages.Find(inputs)) {
      ++reuse.reused;
      return *kept;
    }
    ++reuse.sized;
    return reuse.stages.Keep(inputs, SizeStagePass(reuse.scratch, s, stage, D, context));
  };

  // The pass at the pair the design holds, whole.
  auto whole_pass = [&]() -> bool {
    const TStagePass& sek = stage_pass(TStage::Secondary, s.sek_outer.D);
    if (!sek.fits) throw TReuseBroken{};
    Apply(sek, s.sek_outer, s.sek_inner, s.sek_vule, s.sek_length_shift);
    const TStagePass& prim = stage_pass(TStage::Primary, s.prim_outer.D);
    if (!prim.fits) throw TReuseBroken{};
    Apply(prim, s.prim_outer, s.prim_inner, s.prim_vule, s.prim_length_shift);
    return BalanceStages(s, context.rules);
  };
  // From the load model to the end of the path from its pair. A last pass
  // in the band writes every field the pass before it wrote (its length
  // shift comes from the path), so that one is made whole only before a
  // last pass that stops part way.
  auto finish = [&](const TBalancePath& path) -> bool {
    context.passes += static_cast<int>(path.passes - 1);
    if (!path.fails) {
      s.sek_outer.D = path.last_sek_D;
      s.prim_outer.D = path.last_prim_D;
    } else if (path.passes > 1) {
      s.sek_outer.D = path.prev_sek_D;
      s.prim_outer.D = path.prev_prim_D;
      if (whole_pass()) throw TReuseBroken{};
      if (Bits(s.sek_outer.D) != Bits(path.last_sek_D) || Bits(s.prim_outer.D) != Bits(path.last_prim_D))
        throw TReuseBroken{};
    }
    if (path.sek_shifted) s.sek_length_shift = path.sek_shift;
    if (path.prim_shifted) s.prim_length_shift = path.prim_shift;
    if (path.fails) {
      TStageMemo none_sek, none_prim;
      bool kept = false;
      return Pass(s, context, false, none_sek, none_prim, kept) == TPassEnd::InBand;
    }
    ++context.passes;
    if (!whole_pass()) throw TReuseBroken{};
    return true;
  };

  // A stage's place on its track. Its diameter is read from the ladder of
  // its start only where a step is sized or the path ends: the kept steps
  // are walked by their places alone.
  struct TCursor {
    TStage stage;
    TStageTrack* track = nullptr;
    TDiameterLadder* ladder = nullptr;
    std::size_t at = 0;  // the place of the pass walked
  };
  auto step_at = [&](TStage stage, double D) {
    const TStagePass& pass = stage_pass(stage, D);
    TTrackStep step;
    if (!pass.fits) return step;
    // A stiffness beyond the bounds would leave the balance's faults to tell.
    if (!Ordinary(pass.outer.k) || !Ordinary(pass.inner.k)) throw TReuseBroken{};
    step.k_duplex = Stored(static_cast<long double>(pass.outer.k) + pass.inner.k);
    if (pass.shifted) step.shift = pass.shift;
    return step;
  };
  // A step beyond the ones kept: sized, and kept if the track may grow.
  auto size_step = [&](TCursor& c) {
    const TTrackStep step = step_at(c.stage, reuse.DiameterAt(*c.ladder, c.at));
    std::vector<TTrackStep>& steps = c.track->steps;
    if (c.at == steps.size() && reuse.KeepsStep(*c.track)) steps.push_back(step);
    return step;
  };
  auto track_of = [&](TStage stage, double D) {
    TStageInputs start = InputsOf(s, stage, context.rules);
    start.outer_D = Bits(D);
    return &reuse.Track(start);
  };
  // Two tracks (or ladders) taken one after the other never take each
  // other's slot.
  TCursor sek{TStage::Secondary, track_of(TStage::Secondary, s.sek_outer.D), nullptr, 0};
  TCursor prim{TStage::Primary, track_of(TStage::Primary, s.prim_outer.D), nullptr, 0};
  sek.ladder = &reuse.Ladder(s.sek_outer.D);
  prim.ladder = &reuse.Ladder(s.prim_outer.D);

  const long double ratio_min = context.rules.stiffness_ratio_min;
  const long double ratio_max = context.rules.stiffness_ratio_max;
  const TBandTest band(context.rules.stiffness_ratio_min, context.rules.stiffness_ratio_max);
  TBalancePath path;
  std::size_t prev_sek_at = 0;
  std::size_t prev_prim_at = 0;
  // Each stage's step is read only once a pass needs it, as the plain pass
  // sizes the primary stage only once the secondary fits.
  TTrackStep sek_step, prim_step;
  bool sek_read = false;
  bool prim_read = false;
  for (;;) {
    ++path.passes;
    if (!sek_read) {
      sek_step = sek.at < sek.track->steps.size() ? sek.track->steps[sek.at] : size_step(sek);
      sek_read = true;
    }
    if (!sek_step.Fits()) {
      path.fails = true;
      break;
    }
    if (!prim_read) {
      prim_step = prim.at < prim.track->steps.size() ? prim.track->steps[prim.at] : size_step(prim);
      prim_read = true;
    }
    if (!prim_step.Fits()) {
      path.fails = true;
      break;
    }
    // The ratio as the balance stores it, where the products cannot tell;
    // the rest of a pass that misses the band is written again by the last
    // pass. Two ordinary stiffnesses (step_at) divide without a fault, so
    // the rounding is not tested.
    bool lower_sek = false;
    bool lower_prim = false;
    if (!band.Tells(prim_step.k_duplex, sek_step.k_duplex, lower_sek, lower_prim)) {
      const double ratio = static_cast<double>(static_cast<long double>(prim_step.k_duplex) / sek_step.k_duplex);
      lower_sek = ratio > ratio_max;
      lower_prim = ratio < ratio_min;
    }
    if (!lower_sek && !lower_prim) break;
    if (sek_step.Shifted()) {
      path.sek_shifted = true;
      path.sek_shift = sek_step.shift;
    }
    if (prim_step.Shifted()) {
      path.prim_shifted = true;
      path.prim_shift = prim_step.shift;
    }
    prev_sek_at = sek.at;
    prev_prim_at = prim.at;
    if (lower_sek) {
      ++sek.at;
      sek_read = false;
    }
    if (lower_prim) {
      ++prim.at;
      prim_read = false;
    }
    ++reuse.passes_balanced;
  }
  if (path.passes > 1) {
    path.prev_sek_D = reuse.DiameterAt(*sek.ladder, prev_sek_at);
    path.prev_prim_D = reuse.DiameterAt(*prim.ladder, prev_prim_at);
  }
  path.last_sek_D = reuse.DiameterAt(*sek.ladder, sek.at);
  path.last_prim_D = reuse.DiameterAt(*prim.ladder, prim.at);
  // The last pass is made whole, and the one before it where the last one
  // fails.
  if (path.passes > 1 && path.fails) --reuse.passes_balanced;
  return finish(path);
}

}  // namespace

bool CalculateSuspension(TSuspensionDesign& s, TCalcContext& context) {
  const TExtendedPrecisionScope precision;
  const bool keep = !context.plain_search;
  // A fault part way through a pass that keeps a stage leaves that stage's
  // fields as the last pass finished them, where the plain path would have
  // begun to overwrite them: such a calculation is made again from its
  // start without keeping. Faults are rare enough for that.
  // So is one that reuses stage passes: a fault of a stage's pass sized
  // alone, or of a pass put together from kept ones, leaves other fields
  // than the plain path's.
  const bool reuse = keep && context.reuse != nullptr;
  const TSuspensionDesign start = s;
  const TCalcContext counters = context;
  bool kept = false;
  try {
    ClearFloatFaults();
    if (reuse)
      ComputeLoadModel(s, context.rules, context.reuse->load_model, context.reuse->load_models_reused);
    else
      ComputeLoadModel(s, context.rules);
    return reuse && QuietBalance(s, context.rules) ? RunPassesReusing(s, context) : RunPasses(s, context, keep, kept);
  } catch (const TFloatError&) {
    if (!kept && !reuse) throw;
  } catch (const TReuseBroken&) {
  }
  s = start;
  context = counters;
  ClearFloatFaults();
  ComputeLoadModel(s, context.rules);
  return RunPasses(s, context, false, kept);
}

}  // namespace kerunda
