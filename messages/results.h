#pragma once
// What the program says about the results it shows: the status line of
// stale results, the Czech captions of the results grid (the spring columns
// and the rows that are words rather than symbols) and of the coefficient
// choice (the drop-down's items and the protocol's coefficient line).

namespace kerunda::messages {

// The status line while the parameter table differs from the inputs of the
// shown results (edited or opened since the last successful Calculate).
inline constexpr const char* kResultsDifferFromTable = "Výsledky neodpovídají parametrům v tabulce";

// The grid's two heading rows over each spring's column.
inline constexpr const char* kStageSecondary = "Sekundár";
inline constexpr const char* kStagePrimary = "Primár";
inline constexpr const char* kSpringOuter = "Vnější";
inline constexpr const char* kSpringInner = "Vnitřní";

// Grid rows named in words (the others carry the spring symbols).
inline constexpr const char* kGridClearance = "vůle";
inline constexpr const char* kGridWireDiameter = "průměr drátu";
inline constexpr const char* kGridCoefficient = "koeficient";
inline constexpr const char* kGridActiveCoils = "nč";
inline constexpr const char* kGridEndCoils = "nz";
inline constexpr const char* kGridStiffnessShare = "poměr k";

// The coefficient methods: the drop-down's item and the protocol's line.
inline constexpr const char* kMethodNoneItem = "žádný";
inline constexpr const char* kMethodNoneLine = "Žádný bezpečnostní koeficient.";
inline constexpr const char* kMethodWahlItem = "podle Wahla";
inline constexpr const char* kMethodWahlLine = "Bezpečnostní koeficient podle Wahla.";
inline constexpr const char* kMethodSopwithItem = "podle Sopwitha";
inline constexpr const char* kMethodSopwithLine = "Bezpečnostní koeficient podle Sopwitha.";
inline constexpr const char* kMethodUicItem = "podle UIC";
inline constexpr const char* kMethodUicLine = "Bezpečnostní koeficient podle UIC.";

}  // namespace kerunda::messages
