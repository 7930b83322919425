#pragma once
// The design state of one suspension: the inputs of the parameter table, the
// two design constants, every derived quantity and the four springs.
// All lengths in m, forces in N, stiffnesses in N/m, stresses in Pa, masses
// in kg, frequencies in Hz; the installed lengths and outer diameters come in
// whole millimetres as the engineer types them.

#include <array>
#include <cstdint>

#include "messages/results.h"

namespace kerunda {

enum TCoefficientMethod : std::int32_t {
  cmNone = 0,
  cmWahl = 1,
  cmSopwith = 2,
  cmUIC = 3,
};

// One helical compression spring. Coil counts are reals: they take
// quarter-coil values.
struct TSpring {
  double l0 = 0;          // free length
  double l1 = 0;          // installed length at the empty car
  double l7 = 0;          // length under F7
  double l8 = 0;          // length under F8
  double l9 = 0;          // solid length
  double F1 = 0;          // force at the empty car
  double F7 = 0;          // force at the loaded car
  double F8 = 0;          // maximum (dynamic) force
  double z1 = 0;          // deflection under F1
  double z7 = 0;          // deflection under F7
  double z8 = 0;          // deflection under F8
  double D = 0;           // mean coil diameter
  double C = 0;           // spring index D / d
  double k = 0;           // stiffness
  double d = 0;           // wire diameter
  double load_share = 0;  // share of the duplex spring's maximum force
  double ncelk = 0;       // total coils, nc + 1.5
  double koeficient = 0;  // stress correction coefficient at index C
  double tau8 = 0;        // corrected shear stress under F8
  double nc = 0;          // active coils
  double t8 = 0;          // coil pitch at l8
  double a8 = 0;          // gap between adjacent coils at l8
  double pomer_k = 0;     // share of the duplex pair's stiffness
};

struct TSuspensionDesign {
  // The four springs, always in this order: it is also the order of the
  // results grid's columns and of every loop over the springs.
  TSpring sek_outer;
  TSpring sek_inner;
  TSpring prim_outer;
  TSpring prim_inner;

  // Inputs, written by ReadInputs on every Calculate.
  TCoefficientMethod coefficient_method = cmNone;
  std::int32_t prim_l1 = 0;  // mm
  std::int32_t sek_l1 = 0;   // mm
  std::int32_t prim_d = 0;   // mm
  std::int32_t sek_d = 0;    // mm
  double sezeni = 0;
  double stani = 0;
  double m_prazdna_skrin_bez_sek = 0;
  double m_cel_podvozek = 0;
  double m_dvojkoli = 0;
  double m_h2o = 0;
  double max_v = 0;  // km/h
  double prim_n_pruzin = 0;
  double sek_n_pruzin = 0;
  double naprav = 0;

  // Design constants, written together with the inputs.
  double stiffness_ratio_target = 0;
  double target_frequency = 0;

  // Derived values.
  double axle_factor = 0;
  double m_passengers = 0;
  double m_payload = 0;
  double m_sek_springs = 0;
  double m_all_springs = 0;
  double m_empty_body = 0;
  double m_loaded_body = 0;
  double m_bogie_sprung = 0;
  double k_target = 0;
  double prim_k_stage_target = 0;
  double sek_k_stage_target = 0;
  double prim_weight_empty = 0;
  double sek_weight_empty = 0;
  double prim_weight_loaded = 0;
  double sek_weight_loaded = 0;
  double sek_static_deflection = 0;
  double prim_static_deflection = 0;
  double static_deflection_mm = 0;
  double prim_dyn_coef = 0;
  double sek_dyn_coef = 0;
  double prim_F_max = 0;
  double sek_F_max = 0;
  double prim_F_max_spring = 0;
  double sek_F_max_spring = 0;
  double sek_vule = 0;
  double prim_vule = 0;
  double sek_length_shift = 0;
  double prim_length_shift = 0;
  double sek_k_duplex = 0;
  double prim_k_duplex = 0;
  double k_ratio = 0;
  double sek_k_stage = 0;
  double prim_k_stage = 0;
  double k_result = 0;
  double f_empty = 0;
  double f_loaded = 0;
  double f_bogie = 0;
  double max_buffer_displacement = 0;

  // The springs in their usual order, 0 to 3 (see kSprings).
  TSpring& Spring(int index);
  const TSpring& Spring(int index) const;
};

enum class TStage { Secondary, Primary };

// The four springs, in the order of the results grid's columns, of every loop
// over the springs and of every list the batch tool writes: the secondary
// stage before the primary, the outer spring before the inner.
struct TSpringInfo {
  const char* key;          // name in the batch tool's JSON and CSV
  TSpring TSuspensionDesign::*member;
  TStage stage;
  bool outer;
  const char* stage_heading;  // first grid heading row
  const char* role_heading;   // second grid heading row
};

inline constexpr std::array<TSpringInfo, 4> kSprings = {{
    {"sek_outer", &TSuspensionDesign::sek_outer, TStage::Secondary, true, messages::kStageSecondary, messages::kSpringOuter},
    {"sek_inner", &TSuspensionDesign::sek_inner, TStage::Secondary, false, messages::kStageSecondary, messages::kSpringInner},
    {"prim_outer", &TSuspensionDesign::prim_outer, TStage::Primary, true, messages::kStagePrimary, messages::kSpringOuter},
    {"prim_inner", &TSuspensionDesign::prim_inner, TStage::Primary, false, messages::kStagePrimary, messages::kSpringInner},
}};

// The stage's prefix in parameter keys and in the batch tool's names.
inline constexpr const char* StageKey(TStage stage) {
  return stage == TStage::Secondary ? "sek" : "prim";
}

inline TSpring& TSuspensionDesign::Spring(int index) { return this->*kSprings[index].member; }
inline const TSpring& TSuspensionDesign::Spring(int index) const {
  return this->*kSprings[index].member;
}

}  // namespace kerunda
