#pragma once
// The design state as JSON: every field under its own name, the springs as
// objects. nlohmann::json writes doubles with the shortest text that reads
// back as the same double, so scripts get the engine's last bit.

#include <nlohmann/json.hpp>

#include "calc/design.h"
#include "checks/checks.h"

namespace kerunda {

nlohmann::ordered_json SpringJson(const TSpring& x);
nlohmann::ordered_json StateJson(const TSuspensionDesign& s);

// The spring checks in SI units: {"settings", "wheel_frequency", "springs"
// (one object per spring in kSprings order, "spring" naming it, then every
// figure and "warnings" as codes), "stages" {"sek", "prim"}}. A buckling
// deflection that has none is null, and so is a figure the settings left
// without a finite value.
nlohmann::ordered_json ChecksJson(const TChecks& checks);
// The same, or {"error": text} when a settings row cannot be used.
nlohmann::ordered_json ChecksJson(const TChecksRun& run);

// The design rules a Calculate used, in SI units (Pa, m), under the names of
// kRuleRows; "auto" tells which nest masses were iterated from the springs,
// "runs" how many calculations were made.
nlohmann::ordered_json RulesJson(const TRuleSet& rules, int runs);

}  // namespace kerunda
