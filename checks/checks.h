#pragma once
// The spring checks to EN 13906-1 for hot-coiled springs with closed and
// ground ends: what an engineer needs beside the results to sign off the four
// springs. A pure function of the final design state and the settings, in
// plain double precision (new figures, not the calculation's own).
// SI units throughout: m, N, Pa, kg, Hz.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/design.h"
#include "checks/settings.h"

namespace kerunda {

// The load model counts this mass for every duplex spring, outer and inner
// together, unless the design rules set another.
inline constexpr double kAssumedNestMass = 100;

// What a spring fails, in the order of kCheckWarnings.
enum class TCheckWarning {
  SolidReserve,  // l8 < solid_length + min_gap_sum_dynamic
  TauSolid,      // tau_solid > tau_solid_limit
  Buckling,      // buckles at or before the working deflection
  Index,         // C outside [3, 12]
  Coils,         // fewer than 3 active coils
  Wire,          // d outside [8, 60] mm
  Diameter,      // D above 460 mm
  FreeLength,    // l0 above 900 mm
  LateralStress, // tau_lateral > tau_solid_limit
};

// What a stage's nest fails in the bogie, in the order of kStageWarnings.
enum class TStageWarning {
  LateralSway,    // no positive lateral stiffness at F8
  NestClearance,  // nest_clearance_solid < min_solid_clearance
};

// What the car as a whole fails, in the order of kCarWarnings.
enum class TCarWarning {
  InputRange,  // an input that makes no sense for a car (a negative mass, ...)
};

struct TSpringChecks {
  double mass = 0;                 // the whole spring, kg
  double surge_frequency = 0;      // first natural frequency, both ends fixed, Hz
  double solid_length = 0;         // (ncelk - 0.3) d
  double min_gap_sum_static = 0;   // 0.02 (D + d) nc
  double min_gap_sum_dynamic = 0;  // 0.04 (D + d) nc
  double solid_reserve = 0;        // l8 - solid_length
  double solid_force = 0;          // k (l0 - solid_length)
  double tau_solid = 0;            // uncorrected shear stress at solid length
  double tau_solid_limit = 0;      // 0.56 Rm
  double slenderness = 0;          // l0 / D
  double working_deflection = 0;   // l0 - l8
  // Critical deflection for buckling; none when the spring cannot buckle at
  // any deflection.
  std::optional<double> buckling_deflection;
  double bergstraesser = 0;  // stress correction factor for fatigue
  double tau_k1 = 0;         // corrected shear stress at F1, F7, F8
  double tau_k7 = 0;
  double tau_k8 = 0;
  double tau_k_stroke = 0;  // tau_k8 - tau_k7
  // Lateral stiffness with both ends held parallel at F1 and l1, F7 and l7,
  // F8 and l8; none where the spring has buckled so held.
  std::optional<double> lateral_stiffness_empty;
  std::optional<double> lateral_stiffness_loaded;
  std::optional<double> lateral_stiffness_f8;
  // The stress under the stage's lateral offset at F8 and l8; none without
  // an offset or a lateral stiffness at F8.
  std::optional<double> tau_lateral;
  bool lateral_offset_given = false;  // the stage's offset is set
  double pitch = 0;                   // free pitch d + (l0 - solid_length) / nc
  double diameter_growth = 0;         // growth of the outside diameter at solid length
  double outside_diameter_solid = 0;  // D + d + diameter_growth
  std::vector<TCheckWarning> warnings;  // in the order of kCheckWarnings

  bool Has(TCheckWarning warning) const;
};

struct TStageChecks {
  double nest_mass = 0;                         // outer plus inner spring
  double assumed_nest_mass = kAssumedNestMass;  // what the load model counts
  double stage_mass = 0;                        // number of springs times nest_mass
  // The nest's real mass is not the assumed one, so the load model carries a
  // wrong spring mass. An assumed mass iterated from the springs ("auto")
  // agrees within kAutoNestMassTolerance.
  bool nest_mass_differs = false;
  // Number of springs times (outer + inner); none where either has none.
  std::optional<double> lateral_stiffness_empty;
  std::optional<double> lateral_stiffness_loaded;
  std::optional<double> lateral_stiffness_f8;
  std::optional<double> lateral_offset;  // the setting's, m
  // Radial clearance between the outer spring's inside and the inner
  // spring's outside, both grown to solid length.
  double nest_clearance_solid = 0;
  std::vector<TStageWarning> warnings;  // in the order of kStageWarnings

  bool Has(TStageWarning warning) const;
};

struct TChecks {
  TCheckSettings settings;
  double wheel_frequency = 0;  // the wheel's rotation frequency at max_v, Hz
  std::array<TSpringChecks, 4> springs;  // in kSprings order
  TStageChecks sek;
  TStageChecks prim;
  // The car's lateral frequencies on both stages in series, body empty and
  // loaded; none where a stage is not stiff sideways.
  std::optional<double> f_lateral_empty;
  std::optional<double> f_lateral_loaded;
  // The parameter rows (1-based) whose values make no sense for a car; the
  // calculation took them as they are. Such a design never conforms.
  std::vector<int> input_range_rows;
  std::vector<TCarWarning> warnings;  // in the order of kCarWarnings

  const TStageChecks& Stage(TStage stage) const {
    return stage == TStage::Secondary ? sek : prim;
  }
};

// The parameter rows (1-based) whose inputs in the design state make no
// sense for a car (InputRangeProblem).
std::vector<int> RowsOutOfRange(const TSuspensionDesign& s);

// The checks of one stage's duplex nest: its outer and inner spring and the
// nest in the bogie. They read of the design only the stage's two springs
// and its spring count, and of the rules only the stage's nest mass.
struct TNestChecks {
  TSpringChecks outer;
  TSpringChecks inner;
  TStageChecks stage;
};
TNestChecks CheckNest(const TSuspensionDesign& s, TStage stage, const TCheckSettings& settings,
                      const TRuleSet& rules);
// The same into `nest`, whose warnings' lists keep their memory.
void CheckNest(const TSuspensionDesign& s, TStage stage, const TCheckSettings& settings, const TRuleSet& rules,
               TNestChecks& nest);
// The checks of the car as a whole, into checks whose settings, springs and
// stages are already set: the wheel's frequency, the lateral frequencies and
// the input ranges, with their warnings. Reuses the lists' memory.
void CheckCar(const TSuspensionDesign& s, TChecks& checks);

// The mass of a spring, and of a stage's duplex nest (outer plus inner), kg.
double SpringMass(const TSpring& spring, double density);
double NestMass(const TSuspensionDesign& s, TStage stage, double density);

// The checks of a design that calculated, against the nest masses of the
// rules it was calculated with: both stages' CheckNest and CheckCar. Does not throw; settings that make no
// physical sense (a zero wheel diameter) give infinite or NaN figures.
TChecks CheckSprings(const TSuspensionDesign& final_state, const TCheckSettings& settings,
                     const TRuleSet& rules = {});

// The checks with the settings of the table's rows, or the text of a row
// that cannot be used.
struct TChecksRun {
  std::optional<TChecks> checks;
  std::string error;  // when checks is empty
};
// With the settings rows as read, the checks, or the first check setting's
// problem.
TChecksRun CheckSpringsOfSettings(const TSuspensionDesign& final_state, const TSettingsRead& read,
                                  const TRuleSet& rules);
// With the rules the design was calculated with (the auto masses as used).
TChecksRun CheckSpringsOfTable(const TSuspensionDesign& final_state,
                               const TTableLines& lines, char separator,
                               const TRuleSet& rules);
// The same with the rules read from the table; an auto nest mass is the one
// the design's load model counted (its springs' mass over their number).
TChecksRun CheckSpringsOfTable(const TSuspensionDesign& final_state,
                               const TTableLines& lines, char separator);

}  // namespace kerunda
