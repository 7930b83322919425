#pragma once
// kerunda-calc --json: the run as one JSON object. The design state has
// every field under its own name, the springs as objects. nlohmann::json
// writes doubles with the shortest text that reads back as the same double,
// so scripts get the engine's last bit.

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "calc/design.h"
#include "checks/checks.h"
#include "cli/batch.h"

namespace kerunda {

// Version 2 of the object: the summary and the red marking are keyed by the
// quantities' names.
inline constexpr int kJsonFormat = 2;

// The whole object of a run, as JsonText prints it, written to `out`:
// "format", "ok", "error" (null or the text), "messages", "passes", "rules"
// (null when nothing was calculated), "state", "grid", "summary", "red",
// "memo", "params", "protocol" and "checks"; the results' keys are null
// unless this run calculated. The table's lines ("params") go out one by
// one and are never held as JSON values: a file of millions of lines costs
// no more than its table. False when a write failed.
bool WriteRunJson(std::FILE* out, const BatchRun& run, const TCommandCore& core, const std::string& error);
// The same keys for a run that ended before anything was read (a bad
// SOURCE_DATE_EPOCH): "ok" false, "error" the text, the rest null or empty.
nlohmann::ordered_json ErrorJson(const std::string& error);
// The object as the tool prints it: bad UTF-8 (a path from the command
// line) replaced, no line break.
std::string JsonText(const nlohmann::ordered_json& j);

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
