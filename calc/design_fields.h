#pragma once
// The fields of the design state as lists, in declared order, for code that
// visits every field: the batch tool's JSON and the comparisons of two
// states. X(name) is called once per field.

#define KERUNDA_SPRING_FIELDS(X)                                                       \
  X(l0) X(l1) X(l7) X(l8) X(l9) X(F1) X(F7) X(F8) X(z1) X(z7) X(z8) X(D) X(C) X(k) X(d) \
  X(load_share) X(ncelk) X(koeficient) X(tau8) X(nc) X(t8) X(a8) X(pomer_k)

// The inputs, the design constants and the derived values; the springs and
// coefficient_method (an enumeration) are visited apart.
#define KERUNDA_DESIGN_FIELDS(X)                                                          \
  X(prim_l1) X(sek_l1) X(prim_d) X(sek_d) X(sezeni) X(stani) X(m_prazdna_skrin_bez_sek)  \
  X(m_cel_podvozek) X(m_dvojkoli) X(m_h2o) X(max_v) X(prim_n_pruzin) X(sek_n_pruzin)      \
  X(naprav) X(stiffness_ratio_target) X(target_frequency) X(axle_factor) X(m_passengers) \
  X(m_payload) X(m_sek_springs) X(m_all_springs) X(m_empty_body) X(m_loaded_body)        \
  X(m_bogie_sprung) X(k_target) X(prim_k_stage_target) X(sek_k_stage_target)              \
  X(prim_weight_empty) X(sek_weight_empty) X(prim_weight_loaded) X(sek_weight_loaded)    \
  X(sek_static_deflection) X(prim_static_deflection) X(static_deflection_mm)             \
  X(prim_dyn_coef) X(sek_dyn_coef) X(prim_F_max) X(sek_F_max) X(prim_F_max_spring)       \
  X(sek_F_max_spring) X(sek_vule) X(prim_vule) X(sek_length_shift) X(prim_length_shift)  \
  X(sek_k_duplex) X(prim_k_duplex) X(k_ratio) X(sek_k_stage) X(prim_k_stage) X(k_result) \
  X(f_empty) X(f_loaded) X(f_bogie) X(max_buffer_displacement)
