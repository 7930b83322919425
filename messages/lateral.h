#pragma once
// The texts of a nest in the bogie: the lateral stiffness of the springs and
// stages, the stress under a lateral offset, the diameters at solid length
// and the nest's clearance there, with their warnings and setting rows.

namespace kerunda::messages {

inline constexpr const char* kLateralHeading = "Příčná tuhost a vůle hnízda";

inline constexpr const char* kCheckLateralStiffnessEmpty = "Příčná tuhost při F1 a l1";
inline constexpr const char* kCheckLateralStiffnessLoaded = "Příčná tuhost při F7 a l7";
inline constexpr const char* kCheckLateralStiffnessF8 = "Příčná tuhost při F8 a l8";
inline constexpr const char* kCheckTauLateral = "Napětí při příčném posuvu (F8, l8)";
inline constexpr const char* kCheckFreePitch = "Stoupání nezatížené pružiny m";
inline constexpr const char* kCheckDiameterGrowth = "Zvětšení vnějšího průměru při dosednutí";
inline constexpr const char* kCheckOutsideDiameterSolid = "Vnější průměr při dosednutí";
// A spring that has buckled with both ends held parallel has no lateral stiffness.
inline constexpr const char* kCheckLateralBuckled = "vybočena";

inline constexpr const char* kCheckStageLateralStiffnessEmpty = "Příčná tuhost stupně při F1";
inline constexpr const char* kCheckStageLateralStiffnessLoaded = "Příčná tuhost stupně při F7";
inline constexpr const char* kCheckStageLateralStiffnessF8 = "Příčná tuhost stupně při F8";
inline constexpr const char* kCheckLateralOffset = "Příčný posuv stupně";
inline constexpr const char* kCheckNestClearanceSolid = "Vůle hnízda při dosednutí";
inline constexpr const char* kLateralOffsetNotGiven = "příčný posuv nezadán";
// In a figure's cell: the offset row's, and the stress's, which then has none.
inline constexpr const char* kLateralOffsetNotGivenCell = "nezadán";
inline constexpr const char* kLateralStressNotGivenCell = "–";
// Below the tables, for a stage without an offset.
inline constexpr const char* kLateralOffsetNotGivenNote =
    "příčný posuv nezadán, napětí při příčném posuvu se neposuzuje.";

inline constexpr const char* kCheckLateralFrequencyEmpty = "Příčná frekvence prázdného vozu";
inline constexpr const char* kCheckLateralFrequencyLoaded = "Příčná frekvence obsazeného vozu";
// A car frequency where a stage is not stiff sideways.
inline constexpr const char* kCheckLateralFrequencyNone = "žádná";

inline constexpr const char* kWarnLateralStress =
    "Napětí při příčném posuvu stupně překračuje dovolené napětí 0,56 Rm.";
inline constexpr const char* kWarnLateralSway =
    "Stupeň nemá při F8 kladnou příčnou tuhost: karoserie by se na něm do strany neudržela.";
inline constexpr const char* kWarnNestClearance =
    "Vůle mezi vnější a vnitřní pružinou při dosednutí je menší než nejmenší dovolená vůle.";

// The report's verdicts: what a stage's nest fails, in few words.
inline constexpr const char* kVerdictNestInBogie = "dvojice pružin v podvozku";
inline constexpr const char* kVerdictLateralSway = "příčná tuhost při F8 není kladná";
inline constexpr const char* kVerdictNestClearance = "vůle hnízda při dosednutí";

// The order sheets.
inline constexpr const char* kOrderOutsideDiameterSolid = "Vnější průměr při dosednutí";
inline constexpr const char* kOrderPartnerClearanceSolid = "Vůle k druhé pružině dvojice při dosednutí";
inline constexpr const char* kOrderLateralStiffness = "Příčná tuhost při F7 a l7 (konce vedeny rovnoběžně)";

inline constexpr const char* kSettingLateralOffsetSek = "Příčný posuv, sekundár";
inline constexpr const char* kSettingLateralOffsetPrim = "Příčný posuv, primár";
inline constexpr const char* kSettingMinSolidClearance = "Nejmenší vůle hnízda při dosednutí";

}  // namespace kerunda::messages
