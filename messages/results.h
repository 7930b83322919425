#pragma once
// What the window says about the results it shows.

namespace kerunda::text {

// The status line while the parameter table differs from the inputs of the
// shown results (edited or opened since the last successful Calculate).
inline constexpr const char* kResultsDifferFromTable = "Výsledky neodpovídají parametrům v tabulce";

}  // namespace kerunda::text
