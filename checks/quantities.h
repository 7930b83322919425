#pragma once
// The one description of the checks' figures: their names in the batch
// tool's JSON, their Czech names and units, and the warnings with their
// explanations. The checks window, the report and the batch tool's table all
// read these tables, in this order.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "checks/display.h"
#include "messages/lateral.h"
#include "messages/messages.h"
#include "messages/report.h"

namespace kerunda {

// A figure of one spring: a double, or (for the buckling deflection) an
// optional one; the other member is null.
struct TQuantityInfo {
  const char* key;   // name in the batch tool's JSON
  const char* name;  // Czech
  TDisplay display;
  double TSpringChecks::*value;
  std::optional<double> TSpringChecks::*optional_value;
  const char* if_none;  // shown in place of an optional figure that has no value
};

inline constexpr std::array<TQuantityInfo, 17> kSpringQuantities = {{
    {"mass", messages::kCheckMass, {"kg", 0, 2}, &TSpringChecks::mass, nullptr, nullptr},
    {"surge_frequency", messages::kCheckSurgeFrequency, {"Hz", 0, 1}, &TSpringChecks::surge_frequency,
     nullptr, nullptr},
    {"solid_length", messages::kCheckSolidLength, {"mm", 3, 1}, &TSpringChecks::solid_length, nullptr,
     nullptr},
    {"min_gap_sum_static", messages::kCheckMinGapSumStatic, {"mm", 3, 1},
     &TSpringChecks::min_gap_sum_static, nullptr, nullptr},
    {"min_gap_sum_dynamic", messages::kCheckMinGapSumDynamic, {"mm", 3, 1},
     &TSpringChecks::min_gap_sum_dynamic, nullptr, nullptr},
    {"solid_reserve", messages::kCheckSolidReserve, {"mm", 3, 1}, &TSpringChecks::solid_reserve,
     nullptr, nullptr},
    {"solid_force", messages::kCheckSolidForce, {"kN", -3, 2}, &TSpringChecks::solid_force, nullptr,
     nullptr},
    {"tau_solid", messages::kCheckTauSolid, {"MPa", -6, 1}, &TSpringChecks::tau_solid, nullptr,
     nullptr},
    {"tau_solid_limit", messages::kCheckTauSolidLimit, {"MPa", -6, 1}, &TSpringChecks::tau_solid_limit,
     nullptr, nullptr},
    {"slenderness", messages::kCheckSlenderness, {"", 0, 3}, &TSpringChecks::slenderness, nullptr,
     nullptr},
    {"working_deflection", messages::kCheckWorkingDeflection, {"mm", 3, 1},
     &TSpringChecks::working_deflection, nullptr, nullptr},
    {"buckling_deflection", messages::kCheckBucklingDeflection, {"mm", 3, 1}, nullptr,
     &TSpringChecks::buckling_deflection, messages::kCheckCannotBuckle},
    {"bergstraesser", messages::kCheckBergstraesser, {"", 0, 4}, &TSpringChecks::bergstraesser,
     nullptr, nullptr},
    {"tau_k1", messages::kCheckTauK1, {"MPa", -6, 1}, &TSpringChecks::tau_k1, nullptr, nullptr},
    {"tau_k7", messages::kCheckTauK7, {"MPa", -6, 1}, &TSpringChecks::tau_k7, nullptr, nullptr},
    {"tau_k8", messages::kCheckTauK8, {"MPa", -6, 1}, &TSpringChecks::tau_k8, nullptr, nullptr},
    {"tau_k_stroke", messages::kCheckTauKStroke, {"MPa", -6, 1}, &TSpringChecks::tau_k_stroke, nullptr,
     nullptr},
}};

// The figures of a nest in the bogie, shown in a section of their own after
// the EN 13906-1 checks and written after them in the JSON.
inline constexpr TDisplay kLateralStiffnessDisplay = {"N/mm", -3, 1};
inline constexpr std::array<TQuantityInfo, 7> kLateralQuantities = {{
    {"lateral_stiffness_empty", messages::kCheckLateralStiffnessEmpty, kLateralStiffnessDisplay, nullptr,
     &TSpringChecks::lateral_stiffness_empty, messages::kCheckLateralBuckled},
    {"lateral_stiffness_loaded", messages::kCheckLateralStiffnessLoaded, kLateralStiffnessDisplay, nullptr,
     &TSpringChecks::lateral_stiffness_loaded, messages::kCheckLateralBuckled},
    {"lateral_stiffness_f8", messages::kCheckLateralStiffnessF8, kLateralStiffnessDisplay, nullptr,
     &TSpringChecks::lateral_stiffness_f8, messages::kCheckLateralBuckled},
    // None without an offset (a dash), or for a spring buckled at F8 with
    // its ends held.
    {"tau_lateral", messages::kCheckTauLateral, {"MPa", -6, 1}, nullptr, &TSpringChecks::tau_lateral,
     messages::kCheckLateralBuckled},
    {"pitch", messages::kCheckFreePitch, {"mm", 3, 1}, &TSpringChecks::pitch, nullptr, nullptr},
    {"diameter_growth", messages::kCheckDiameterGrowth, {"mm", 3, 2}, &TSpringChecks::diameter_growth,
     nullptr, nullptr},
    {"outside_diameter_solid", messages::kCheckOutsideDiameterSolid, {"mm", 3, 1},
     &TSpringChecks::outside_diameter_solid, nullptr, nullptr},
}};

// The figure of a spring; nothing for a buckling deflection that has none.
std::optional<double> QuantityValue(const TSpringChecks& spring, const TQuantityInfo& quantity);
// Its text in the quantity's unit, or the quantity's text for no value.
std::string QuantityText(const TSpringChecks& spring, const TQuantityInfo& quantity);

// A figure of a stage: a double or an optional one, as a spring's.
struct TStageQuantityInfo {
  const char* key;
  const char* name;
  TDisplay display;
  double TStageChecks::*value;
  std::optional<double> TStageChecks::*optional_value;
  const char* if_none;
};

inline constexpr std::array<TStageQuantityInfo, 3> kStageQuantities = {{
    {"nest_mass", messages::kCheckNestMass, {"kg", 0, 2}, &TStageChecks::nest_mass, nullptr, nullptr},
    {"assumed_nest_mass", messages::kCheckAssumedNestMass, {"kg", 0, 2},
     &TStageChecks::assumed_nest_mass, nullptr, nullptr},
    {"stage_mass", messages::kCheckStageMass, {"kg", 0, 2}, &TStageChecks::stage_mass, nullptr, nullptr},
}};

inline constexpr std::array<TStageQuantityInfo, 5> kStageLateralQuantities = {{
    {"lateral_stiffness_empty", messages::kCheckStageLateralStiffnessEmpty, kLateralStiffnessDisplay,
     nullptr, &TStageChecks::lateral_stiffness_empty, messages::kCheckLateralBuckled},
    {"lateral_stiffness_loaded", messages::kCheckStageLateralStiffnessLoaded, kLateralStiffnessDisplay,
     nullptr, &TStageChecks::lateral_stiffness_loaded, messages::kCheckLateralBuckled},
    {"lateral_stiffness_f8", messages::kCheckStageLateralStiffnessF8, kLateralStiffnessDisplay, nullptr,
     &TStageChecks::lateral_stiffness_f8, messages::kCheckLateralBuckled},
    {"lateral_offset", messages::kCheckLateralOffset, {"mm", 3, 1}, nullptr, &TStageChecks::lateral_offset,
     messages::kLateralOffsetNotGivenCell},
    {"nest_clearance_solid", messages::kCheckNestClearanceSolid, {"mm", 3, 1},
     &TStageChecks::nest_clearance_solid, nullptr, nullptr},
}};

std::optional<double> StageQuantityValue(const TStageChecks& stage, const TStageQuantityInfo& quantity);
std::string StageQuantityText(const TStageChecks& stage, const TStageQuantityInfo& quantity);
// The explanations of the stage's warnings that mark this figure red: a
// nest mass other than the assumed one first, then the stage's warnings.
std::vector<const char*> StageQuantityWarnings(const TStageChecks& stage, const TStageQuantityInfo& quantity);
// Whether one of the stage's warnings marks this figure red.
bool StageQuantityWarned(const TStageChecks& stage, const TStageQuantityInfo& quantity);

// The wheel's rotation frequency, shown beside each spring's surge frequency.
struct TFigureInfo {
  const char* key;
  const char* name;
  TDisplay display;
};
inline constexpr TFigureInfo kWheelFrequency = {"wheel_frequency", messages::kCheckWheelFrequency,
                                                {"Hz", 0, 2}};

// The car's lateral frequencies, and their text (kCheckLateralFrequencyNone
// for none).
struct TCarFigureInfo {
  TFigureInfo figure;
  std::optional<double> TChecks::*value;
};
inline constexpr std::array<TCarFigureInfo, 2> kLateralFrequencies = {{
    {{"f_lateral_empty", messages::kCheckLateralFrequencyEmpty, {"Hz", 0, 3}}, &TChecks::f_lateral_empty},
    {{"f_lateral_loaded", messages::kCheckLateralFrequencyLoaded, {"Hz", 0, 3}}, &TChecks::f_lateral_loaded},
}};
std::string CarFigureText(const TChecks& checks, const TCarFigureInfo& figure);

// "Sekundár: příčný posuv nezadán, …" for each stage without an offset.
std::vector<std::string> LateralOffsetNotes(const TChecks& checks);

struct TWarningInfo {
  TCheckWarning warning;
  const char* code;         // in the batch tool's JSON
  const char* explanation;  // Czech, for the tooltip and the line below the table
  const char* verdict;      // Czech, a few words for the report's verdicts and the order sheet
  const char* quantity;     // key of the figure to mark red; null when no figure shows it
};

inline constexpr std::array<TWarningInfo, 9> kCheckWarnings = {{
    {TCheckWarning::SolidReserve, "solid_reserve", messages::kWarnSolidReserve, messages::kVerdictSolidReserve,
     "solid_reserve"},
    {TCheckWarning::TauSolid, "tau_solid", messages::kWarnTauSolid, messages::kVerdictTauSolid, "tau_solid"},
    {TCheckWarning::Buckling, "buckling", messages::kWarnBuckling, messages::kVerdictBuckling,
     "buckling_deflection"},
    {TCheckWarning::Index, "index", messages::kWarnIndex, messages::kVerdictIndex, nullptr},
    {TCheckWarning::Coils, "coils", messages::kWarnCoils, messages::kVerdictCoils, nullptr},
    {TCheckWarning::Wire, "wire", messages::kWarnWire, messages::kVerdictWire, nullptr},
    {TCheckWarning::Diameter, "diameter", messages::kWarnDiameter, messages::kVerdictDiameter, nullptr},
    {TCheckWarning::FreeLength, "free_length", messages::kWarnFreeLength, messages::kVerdictFreeLength, nullptr},
    {TCheckWarning::LateralStress, "lateral_stress", messages::kWarnLateralStress,
     messages::kVerdictLateralStress, "tau_lateral"},
}};

struct TStageWarningInfo {
  TStageWarning warning;
  const char* code;         // in the batch tool's JSON
  const char* explanation;  // Czech
  const char* verdict;      // Czech, a few words for the report's verdicts
  const char* quantity;     // key of the stage's figure to mark red
};

inline constexpr std::array<TStageWarningInfo, 2> kStageWarnings = {{
    {TStageWarning::LateralSway, "lateral_sway", messages::kWarnLateralSway, messages::kVerdictLateralSway,
     "lateral_stiffness_f8"},
    {TStageWarning::NestClearance, "nest_clearance", messages::kWarnNestClearance,
     messages::kVerdictNestClearance, "nest_clearance_solid"},
}};

const TStageWarningInfo& StageWarningInfo(TStageWarning warning);

struct TCarWarningInfo {
  TCarWarning warning;
  const char* code;         // in the batch tool's JSON
  const char* explanation;  // Czech
};

inline constexpr std::array<TCarWarningInfo, 1> kCarWarnings = {{
    {TCarWarning::InputRange, "input_range", messages::kWarnInputRange},
}};

const TCarWarningInfo& CarWarningInfo(TCarWarning warning);
// The car warning's sentence with the rows it concerns: "… (řádky 5, 13)".
std::string CarWarningText(const TChecks& checks, TCarWarning warning);

const TWarningInfo& WarningInfo(TCheckWarning warning);
// The explanations of the spring's warnings that mark this figure red, in
// the order of the spring's warnings.
std::vector<const char*> QuantityWarnings(const TSpringChecks& spring, const TQuantityInfo& quantity);
// Whether one of the spring's warnings marks this figure red.
bool QuantityWarned(const TSpringChecks& spring, const TQuantityInfo& quantity);

}  // namespace kerunda
