#pragma once
// The Czech names of the parameter table's 14 rows, for the windows and the
// report that show a row by what it means rather than by its key.

namespace kerunda::messages {

inline constexpr const char* kRowSeats = "Počet míst k sezení";
inline constexpr const char* kRowStanding = "Počet míst k stání";
inline constexpr const char* kRowBodyMass = "Hmotnost prázdné skříně bez sekundáru";
inline constexpr const char* kRowBogieMass = "Hmotnost podvozku";
inline constexpr const char* kRowWheelsetMass = "Hmotnost dvojkolí";
inline constexpr const char* kRowMaxSpeed = "Největší rychlost";
inline constexpr const char* kRowPrimSprings = "Počet pružin primáru";
inline constexpr const char* kRowSekSprings = "Počet pružin sekundáru";
inline constexpr const char* kRowPrimLength = "Zástavbová délka l1, primár";
inline constexpr const char* kRowSekLength = "Zástavbová délka l1, sekundár";
inline constexpr const char* kRowPrimDiameter = "Průměr D vnější pružiny, primár";
inline constexpr const char* kRowSekDiameter = "Průměr D vnější pružiny, sekundár";
inline constexpr const char* kRowAxles = "Počet náprav";
inline constexpr const char* kRowWater = "Hmotnost vody";
// The row that keeps the drop-down's pick with the design.
inline constexpr const char* kRowCoefficient = "Součinitel korekce napětí (volba v seznamu pod tabulkou)";

}  // namespace kerunda::messages
