#include "state_json.h"

namespace kerunda {

// The field's own name as the key: one list per record, in declared order.
#define KERUNDA_FIELD(record, json, field) json[#field] = record.field

nlohmann::ordered_json SpringJson(const TSpring& x) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  KERUNDA_FIELD(x, j, l0);
  KERUNDA_FIELD(x, j, l1);
  KERUNDA_FIELD(x, j, l7);
  KERUNDA_FIELD(x, j, l8);
  KERUNDA_FIELD(x, j, l9);
  KERUNDA_FIELD(x, j, F1);
  KERUNDA_FIELD(x, j, F7);
  KERUNDA_FIELD(x, j, F8);
  KERUNDA_FIELD(x, j, z1);
  KERUNDA_FIELD(x, j, z7);
  KERUNDA_FIELD(x, j, z8);
  KERUNDA_FIELD(x, j, D);
  KERUNDA_FIELD(x, j, C);
  KERUNDA_FIELD(x, j, k);
  KERUNDA_FIELD(x, j, d);
  KERUNDA_FIELD(x, j, load_share);
  KERUNDA_FIELD(x, j, ncelk);
  KERUNDA_FIELD(x, j, koeficient);
  KERUNDA_FIELD(x, j, tau8);
  KERUNDA_FIELD(x, j, nc);
  KERUNDA_FIELD(x, j, t8);
  KERUNDA_FIELD(x, j, a8);
  KERUNDA_FIELD(x, j, pomer_k);
  return j;
}

nlohmann::ordered_json StateJson(const TSuspensionDesign& s) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["sek_outer"] = SpringJson(s.sek_outer);
  j["sek_inner"] = SpringJson(s.sek_inner);
  j["prim_outer"] = SpringJson(s.prim_outer);
  j["prim_inner"] = SpringJson(s.prim_inner);

  j["coefficient_method"] = static_cast<int>(s.coefficient_method);
  KERUNDA_FIELD(s, j, prim_l1);
  KERUNDA_FIELD(s, j, sek_l1);
  KERUNDA_FIELD(s, j, prim_d);
  KERUNDA_FIELD(s, j, sek_d);
  KERUNDA_FIELD(s, j, sezeni);
  KERUNDA_FIELD(s, j, stani);
  KERUNDA_FIELD(s, j, m_prazdna_skrin_bez_sek);
  KERUNDA_FIELD(s, j, m_cel_podvozek);
  KERUNDA_FIELD(s, j, m_dvojkoli);
  KERUNDA_FIELD(s, j, m_h2o);
  KERUNDA_FIELD(s, j, max_v);
  KERUNDA_FIELD(s, j, prim_n_pruzin);
  KERUNDA_FIELD(s, j, sek_n_pruzin);
  KERUNDA_FIELD(s, j, naprav);

  KERUNDA_FIELD(s, j, stiffness_ratio_target);
  KERUNDA_FIELD(s, j, target_frequency);

  KERUNDA_FIELD(s, j, axle_factor);
  KERUNDA_FIELD(s, j, m_passengers);
  KERUNDA_FIELD(s, j, m_payload);
  KERUNDA_FIELD(s, j, m_sek_springs);
  KERUNDA_FIELD(s, j, m_all_springs);
  KERUNDA_FIELD(s, j, m_empty_body);
  KERUNDA_FIELD(s, j, m_loaded_body);
  KERUNDA_FIELD(s, j, m_bogie_sprung);
  KERUNDA_FIELD(s, j, k_target);
  KERUNDA_FIELD(s, j, prim_k_stage_target);
  KERUNDA_FIELD(s, j, sek_k_stage_target);
  KERUNDA_FIELD(s, j, prim_weight_empty);
  KERUNDA_FIELD(s, j, sek_weight_empty);
  KERUNDA_FIELD(s, j, prim_weight_loaded);
  KERUNDA_FIELD(s, j, sek_weight_loaded);
  KERUNDA_FIELD(s, j, sek_static_deflection);
  KERUNDA_FIELD(s, j, prim_static_deflection);
  KERUNDA_FIELD(s, j, static_deflection_mm);
  KERUNDA_FIELD(s, j, prim_dyn_coef);
  KERUNDA_FIELD(s, j, sek_dyn_coef);
  KERUNDA_FIELD(s, j, prim_F_max);
  KERUNDA_FIELD(s, j, sek_F_max);
  KERUNDA_FIELD(s, j, prim_F_max_spring);
  KERUNDA_FIELD(s, j, sek_F_max_spring);
  KERUNDA_FIELD(s, j, sek_vule);
  KERUNDA_FIELD(s, j, prim_vule);
  KERUNDA_FIELD(s, j, sek_length_shift);
  KERUNDA_FIELD(s, j, prim_length_shift);
  KERUNDA_FIELD(s, j, sek_k_duplex);
  KERUNDA_FIELD(s, j, prim_k_duplex);
  KERUNDA_FIELD(s, j, k_ratio);
  KERUNDA_FIELD(s, j, sek_k_stage);
  KERUNDA_FIELD(s, j, prim_k_stage);
  KERUNDA_FIELD(s, j, k_result);
  KERUNDA_FIELD(s, j, f_empty);
  KERUNDA_FIELD(s, j, f_loaded);
  KERUNDA_FIELD(s, j, f_bogie);
  KERUNDA_FIELD(s, j, max_buffer_displacement);
  return j;
}

#undef KERUNDA_FIELD

}  // namespace kerunda
