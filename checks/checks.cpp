/*
 * Turns a finished suspension design into spring, nest and whole-car figures with lists of
 * warnings. For each stage the outer and inner springs are worked out first, the nest's figures
 * are then combined from those two results, and the car's lateral frequencies come last, from both
 * stages' stiffnesses. A figure that does not exist stays an empty optional, and later steps test
 * for that before using it. The entry points that take settings rows return an error text instead
 * of figures when a setting cannot be used.
 */
#include "checks/checks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "calc/formulas.h"
#include "checks/lateral.h"
#include "params/inputs.h"
#include "params/rows.h"

namespace kerunda {

namespace {

constexpr double kPiD = std::numbers::pi;  // the double one, not formulas.h's long double
constexpr double kG = static_cast<double>(kShearModulus);  // 7.85e10 exactly

// Uncorrected shear stress 8 D F / (pi d^3).
double Shear(double D, double d, double F) { return 8 * D * F / (kPiD * d * d * d); }

// Figures as of a fresh one, keeping the memory of the warnings' list.
template <class Checks>
void Clear(Checks& c) {
  // The list is moved out before the reset, since assigning a fresh object would replace it and
  // lose its capacity; clear() keeps that capacity.
  auto warnings = std::move(c.warnings);
  warnings.clear();
  c = Checks{};
  c.warnings = std::move(warnings);
}

// The reset at the start matters when c is reused: the optional figures below are assigned only
// under conditions, so an old value would otherwise survive.
void CheckSpring(const TSpring& x, double seating, const std::optional<double>& offset,
                 const TCheckSettings& settings, TSpringChecks& c) {
  Clear(c);
  const double d = x.d, D = x.D, nc = x.nc;
  c.mass = SpringMass(x, settings.density);
  // With d = 0.04, D = 0.2, nc = 5 and a density of 7850 the first factor is about 0.0318 and the
  // root 2236, giving about 71 Hz.
  c.surge_frequency = d / (2 * kPiD * nc * D * D) * std::sqrt(kG / (2 * settings.density));
  c.solid_length = (x.ncelk - 0.3) * d;
  c.min_gap_sum_static = 0.02 * (D + d) * nc;
  c.min_gap_sum_dynamic = 0.04 * (D + d) * nc;
  c.solid_reserve = x.l8 - c.solid_length;
  c.solid_force = x.k * (x.l0 - c.solid_length);
  c.tau_solid = Shear(D, d, c.solid_force);
  c.tau_solid_limit = 0.56 * settings.Rm;
  c.slenderness = x.l0 / D;
  c.working_deflection = x.l0 - x.l8;

  // Example with E = 2.06e11, D = 0.2, l0 = 0.8 and seating 1: ratio is 0.381, shape 0.785 and r
  // 0.567, so the spring buckles at about 0.16 m of deflection. Shortening l0 to 0.5 makes r
  // negative and leaves the figure empty.
  const double ratio = kG / settings.E;
  const double shape = kPiD * D / (seating * x.l0);
  const double r = 1 - ((1 - ratio) / (0.5 + ratio)) * (shape * shape);
  // Below zero the spring cannot buckle at any deflection; NaN (a zero
  // free length and seating) counts as that too.
  if (r >= 0) c.buckling_deflection = x.l0 * 0.5 / (1 - ratio) * (1 - std::sqrt(r));

  // For C = 5 this is 5.5 / 4.25, about 1.29. It raises only the stresses at F1, F7 and F8;
  // tau_solid above stays uncorrected, as its limit expects.
  c.bergstraesser = (x.C + 0.5) / (x.C - 0.75);
  c.tau_k1 = c.bergstraesser * Shear(D, d, x.F1);
  c.tau_k7 = c.bergstraesser * Shear(D, d, x.F7);
  c.tau_k8 = c.bergstraesser * Shear(D, d, x.F8);
  c.tau_k_stroke = c.tau_k8 - c.tau_k7;

  const TCoilSection section{d, D, nc};
  c.lateral_stiffness_empty = LateralStiffness(section, settings.E, kG, x.F1, x.l1);
  c.lateral_stiffness_loaded = LateralStiffness(section, settings.E, kG, x.F7, x.l7);
  c.lateral_stiffness_f8 = LateralStiffness(section, settings.E, kG, x.F8, x.l8);
  c.lateral_offset_given = offset.has_value();
  // Left empty without an offset or without a stiffness at F8, and then LateralStress is not
  // raised; lateral_offset_given tells the two cases apart.
  if (offset && c.lateral_stiffness_f8)
    c.tau_lateral = LateralOffsetStress(section, x.F8, x.l8, *c.lateral_stiffness_f8, *offset);
  // The growth needs the pitch, and the solid outside diameter needs the growth. With d = 0.04, D
  // = 0.2, l0 = 0.5, a solid length of 0.248 and nc = 5, the pitch is 0.0904 and the growth about
  // 2.5 mm.
  c.pitch = FreePitch(d, x.l0, c.solid_length, nc);
  c.diameter_growth = DiameterGrowthAtSolid(c.pitch, d, D);
  c.outside_diameter_solid = D + d + c.diameter_growth;

  auto warn = [&](bool failed, TCheckWarning w) {
    if (failed) c.warnings.push_back(w);
  };
  // The tests run in the order of the enum, which the list must keep. The limits themselves pass,
  // so C = 3 and C = 12 raise nothing, and a NaN figure compares false and adds no warning here.
  warn(x.l8 < c.solid_length + c.min_gap_sum_dynamic, TCheckWarning::SolidReserve);
  warn(c.tau_solid > c.tau_solid_limit, TCheckWarning::TauSolid);
  warn(c.buckling_deflection && *c.buckling_deflection <= c.working_deflection,
       TCheckWarning::Buckling);
  warn(x.C < 3 || x.C > 12, TCheckWarning::Index);
  warn(nc < 3, TCheckWarning::Coils);
  warn(d < 0.008 || d > 0.060, TCheckWarning::Wire);
  warn(D > 0.460, TCheckWarning::Diameter);
  warn(x.l0 > 0.900, TCheckWarning::FreeLength);
  warn(c.tau_lateral && *c.tau_lateral > c.tau_solid_limit, TCheckWarning::LateralStress);
}

// n · (outer + inner), or none when either spring has none.
std::optional<double> StageStiffness(double springs, const std::optional<double>& outer,
                                     const std::optional<double>& inner) {
  if (!outer || !inner) return std::nullopt;
  // The springs of a stage act in parallel, so stiffnesses add: 4 nests of 300 and 100 kN/m give
  // 1600 kN/m.
  return springs * (*outer + *inner);
}

// The two stages in series, as the vertical frequencies take them; none
// unless both are stiff sideways.
std::optional<double> SeriesFrequency(const std::optional<double>& sek, const std::optional<double>& prim,
                                      double mass) {
  // Written as a negated "greater than zero" so that NaN is refused too, and so that the sum below
  // is never zero.
  if (!sek || !prim || !(*sek > 0) || !(*prim > 0)) return std::nullopt;
  // Stages of 2e6 and 3e6 N/m make 1.2e6 in series; under 30000 kg that is about 1.0 Hz.
  const double k = *sek * *prim / (*sek + *prim);
  return std::sqrt(k / mass) / (2 * kPiD);
}

// Reads the masses, stiffnesses and diameter growths already in outer and inner, so CheckSpring
// must have filled both.
void CheckStage(const TSpring& outer_spring, const TSpring& inner_spring, const TSpringChecks& outer,
                const TSpringChecks& inner, double springs, double assumed, bool assumed_auto,
                const std::optional<double>& offset, const TCheckSettings& settings, TStageChecks& stage) {
  Clear(stage);
  stage.nest_mass = outer.mass + inner.mass;
  stage.assumed_nest_mass = assumed;
  stage.stage_mass = springs * stage.nest_mass;
  // An auto mass needs only to agree within the tolerance, and a NaN counts as differing. A fixed
  // mass is compared exactly, so 100.2 kg against an assumed 100 differs.
  stage.nest_mass_differs = assumed_auto
                                ? !(std::fabs(stage.nest_mass - assumed) <= kAutoNestMassTolerance)
                                : stage.nest_mass != assumed;
  stage.lateral_stiffness_empty =
      StageStiffness(springs, outer.lateral_stiffness_empty, inner.lateral_stiffness_empty);
  stage.lateral_stiffness_loaded =
      StageStiffness(springs, outer.lateral_stiffness_loaded, inner.lateral_stiffness_loaded);
  stage.lateral_stiffness_f8 =
      StageStiffness(springs, outer.lateral_stiffness_f8, inner.lateral_stiffness_f8);
  stage.lateral_offset = offset;
  const TSpring& o = outer_spring;
  const TSpring& i = inner_spring;
  // Inside diameter of the outer spring less outside diameter of the inner one, halved to a radial
  // gap: 0.1625 and 0.133 m leave 14.75 mm. A negative value means the two overlap.
  stage.nest_clearance_solid =
      ((o.D - o.d + outer.diameter_growth) - (i.D + i.d + inner.diameter_growth)) / 2;
  // Missing, zero, negative and NaN stiffness all count as sway.
  if (!(stage.lateral_stiffness_f8 && *stage.lateral_stiffness_f8 > 0))
    stage.warnings.push_back(TStageWarning::LateralSway);
  if (stage.nest_clearance_solid < settings.min_solid_clearance)
    stage.warnings.push_back(TStageWarning::NestClearance);
}

// Only appends, in ascending row order, so the caller supplies an empty list. A row points either
// to a real field or, when that pointer is null, to a whole-number one, widened so that one range
// test serves both.
void AddRowsOutOfRange(const TSuspensionDesign& s, std::vector<int>& rows) {
  for (std::size_t i = 0; i < kParameterTable.size(); ++i) {
    const TParameterRow& row = kParameterTable[i];
    const double value = row.real != nullptr ? s.*row.real : static_cast<double>(s.*row.whole);
    if (InputRangeReason(static_cast<int>(i) + 1, value) != nullptr) rows.push_back(static_cast<int>(i) + 1);
  }
}

}  // namespace

bool TSpringChecks::Has(TCheckWarning warning) const {
  return std::find(warnings.begin(), warnings.end(), warning) != warnings.end();
}

bool TStageChecks::Has(TStageWarning warning) const {
  return std::find(warnings.begin(), warnings.end(), warning) != warnings.end();
}

// Wire cross-section pi d^2 / 4 times wire length pi D ncelk times density. It uses ncelk, not the
// nc of the stiffness figures: d = 0.04, D = 0.2, ncelk = 6.5 at 7850 gives about 40.3 kg.
double SpringMass(const TSpring& x, double density) {
  return kPiD * kPiD / 4 * density * x.d * x.d * x.D * x.ncelk;
}

double NestMass(const TSuspensionDesign& s, TStage stage, double density) {
  const bool sek = stage == TStage::Secondary;
  return SpringMass(sek ? s.sek_outer : s.prim_outer, density) +
         SpringMass(sek ? s.sek_inner : s.prim_inner, density);
}

void CheckNest(const TSuspensionDesign& s, TStage stage, const TCheckSettings& settings, const TRuleSet& rules,
               TNestChecks& nest) {
  const bool sek = stage == TStage::Secondary;
  const TSpring& outer = sek ? s.sek_outer : s.prim_outer;
  const TSpring& inner = sek ? s.sek_inner : s.prim_inner;
  const double seating = settings.Seating(stage);
  const std::optional<double>& offset = settings.LateralOffset(stage);
  CheckSpring(outer, seating, offset, settings, nest.outer);
  CheckSpring(inner, seating, offset, settings, nest.inner);
  CheckStage(outer, inner, nest.outer, nest.inner, sek ? s.sek_n_pruzin : s.prim_n_pruzin,
             sek ? rules.values.sek_nest_mass : rules.values.prim_nest_mass,
             sek ? rules.sek_nest_auto : rules.prim_nest_auto, offset, settings, nest.stage);
}

TNestChecks CheckNest(const TSuspensionDesign& s, TStage stage, const TCheckSettings& settings,
                      const TRuleSet& rules) {
  TNestChecks nest;
  CheckNest(s, stage, settings, rules, nest);
  return nest;
}

void CheckCar(const TSuspensionDesign& s, TChecks& checks) {
  // Dividing by 3.6 takes km/h to m/s: 120 km/h on a 0.92 m wheel is about 11.5 turns per second.
  checks.wheel_frequency = (s.max_v / 3.6) / (kPiD * checks.settings.wheel_diameter);
  checks.f_lateral_empty = SeriesFrequency(checks.sek.lateral_stiffness_empty,
                                           checks.prim.lateral_stiffness_empty, s.m_empty_body);
  checks.f_lateral_loaded = SeriesFrequency(checks.sek.lateral_stiffness_loaded,
                                            checks.prim.lateral_stiffness_loaded, s.m_loaded_body);
  checks.input_range_rows.clear();
  AddRowsOutOfRange(s, checks.input_range_rows);
  checks.warnings.clear();
  if (!checks.input_range_rows.empty()) checks.warnings.push_back(TCarWarning::InputRange);
}

TChecks CheckSprings(const TSuspensionDesign& s, const TCheckSettings& settings,
                     const TRuleSet& rules) {
  TChecks checks;
  checks.settings = settings;
  TNestChecks sek = CheckNest(s, TStage::Secondary, settings, rules);
  TNestChecks prim = CheckNest(s, TStage::Primary, settings, rules);
  checks.springs[0] = std::move(sek.outer);
  checks.springs[1] = std::move(sek.inner);
  checks.springs[2] = std::move(prim.outer);
  checks.springs[3] = std::move(prim.inner);
  checks.sek = std::move(sek.stage);
  checks.prim = std::move(prim.stage);
  // Must follow the moves above, because it reads the settings and both stages from checks.
  CheckCar(s, checks);
  return checks;
}

std::vector<int> RowsOutOfRange(const TSuspensionDesign& s) {
  std::vector<int> rows;
  AddRowsOutOfRange(s, rows);
  return rows;
}

TChecksRun CheckSpringsOfTable(const TSuspensionDesign& final_state,
                               const TTableLines& lines, char separator,
                               const TRuleSet& rules) {
  return CheckSpringsOfSettings(final_state, ReadSettings(lines, separator), rules);
}

TChecksRun CheckSpringsOfSettings(const TSuspensionDesign& final_state, const TSettingsRead& read,
                                  const TRuleSet& rules) {
  const TCheckSettingsRead settings = CheckSettingsOf(read);
  if (!settings.settings) return {std::nullopt, settings.error};
  return {CheckSprings(final_state, *settings.settings, rules), {}};
}

TChecksRun CheckSpringsOfTable(const TSuspensionDesign& final_state,
                               const TTableLines& lines, char separator) {
  // Rules that cannot be read fall back to the defaults here rather than to an error; only the
  // check settings can end the run with a text.
  TRuleSet rules = ReadRules(lines, separator).rules.value_or(TRuleSet{});
  // The load model counted sek_n · m_sek and, for all springs,
  // prim_n · m_prim + sek_n · m_sek.
  const TSuspensionDesign& s = final_state;
  // Recovers the mass per nest from the stored totals, so an auto rule is compared with what the
  // design really used. For the primary stage, 1400 kg in all less 800 kg secondary, over 4 nests,
  // is 150 kg.
  if (rules.sek_nest_auto) rules.values.sek_nest_mass = s.m_sek_springs / s.sek_n_pruzin;
  if (rules.prim_nest_auto)
    rules.values.prim_nest_mass = (s.m_all_springs - s.m_sek_springs) / s.prim_n_pruzin;
  return CheckSpringsOfTable(final_state, lines, separator, rules);
}

}  // namespace kerunda
