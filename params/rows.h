#pragma once
// The 14 rows of the parameter table: key, default text, unit, the design
// field each converts into and the Czech name. Rows are read by position,
// never by key.

#include <array>
#include <cstdint>

#include "calc/design.h"
#include "messages/parameters.h"

namespace kerunda {

inline constexpr int kParameterRows = 14;

struct TParameterRow {
  const char* key;
  const char* default_value;  // the text of a fresh window
  const char* unit;           // as the engineer types the value
  // The field it converts into: a real or a whole number; the other is null.
  double TSuspensionDesign::*real;
  std::int32_t TSuspensionDesign::*whole;
  const char* name;  // Czech, for the windows and the report
};

inline constexpr std::array<TParameterRow, kParameterRows> kParameterTable = {{
    {"sezeni", "78", "", &TSuspensionDesign::sezeni, nullptr, messages::kRowSeats},
    {"stani", "62", "", &TSuspensionDesign::stani, nullptr, messages::kRowStanding},
    {"m_prazdna_skrin_bez_sek", "14000", "kg", &TSuspensionDesign::m_prazdna_skrin_bez_sek, nullptr, messages::kRowBodyMass},
    {"m_cel_podvozek", "6500", "kg", &TSuspensionDesign::m_cel_podvozek, nullptr, messages::kRowBogieMass},
    {"m_dvojkoli", "1100", "kg", &TSuspensionDesign::m_dvojkoli, nullptr, messages::kRowWheelsetMass},
    {"max_v", "160", "km/h", &TSuspensionDesign::max_v, nullptr, messages::kRowMaxSpeed},
    {"prim_n_pruzin", "4", "", &TSuspensionDesign::prim_n_pruzin, nullptr, messages::kRowPrimSprings},
    {"sek_n_pruzin", "4", "", &TSuspensionDesign::sek_n_pruzin, nullptr, messages::kRowSekSprings},
    {"prim_l1", "180", "mm", nullptr, &TSuspensionDesign::prim_l1, messages::kRowPrimLength},
    {"sek_l1", "300", "mm", nullptr, &TSuspensionDesign::sek_l1, messages::kRowSekLength},
    {"prim_d", "229", "mm", nullptr, &TSuspensionDesign::prim_d, messages::kRowPrimDiameter},
    {"sek_d", "250", "mm", nullptr, &TSuspensionDesign::sek_d, messages::kRowSekDiameter},
    {"naprav", "2", "", &TSuspensionDesign::naprav, nullptr, messages::kRowAxles},
    {"m_h2o", "400", "kg", &TSuspensionDesign::m_h2o, nullptr, messages::kRowWater},
}};

// The rows the diameter write-back rewrites (1-based, as the table counts).
inline constexpr int kPrimDiameterRow = 11;
inline constexpr int kSekDiameterRow = 12;

// The 1-based row of a key, 0 when no row has it.
int ParameterRowOf(const char* key);

}  // namespace kerunda
