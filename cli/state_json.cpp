/*
 * Turns the design, its check results and the rules used into JSON by walking the field lists and
 * tables that describe them, so keys and values come from the same row. ordered_json keeps keys in
 * insertion order, so moving a statement here moves its key in the output. The functions only read
 * their arguments and build new objects.
 */
#include "cli/state_json.h"

#include "calc/design_fields.h"
#include "checks/quantities.h"

namespace kerunda {

nlohmann::ordered_json SpringJson(const TSpring& x) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
// #f makes the key from the member's own spelling, so renaming a field in the list also renames
// the key that scripts read.
#define KERUNDA_SPRING_JSON(f) j[#f] = x.f;
  KERUNDA_SPRING_FIELDS(KERUNDA_SPRING_JSON)
#undef KERUNDA_SPRING_JSON
  return j;
}

nlohmann::ordered_json StateJson(const TSuspensionDesign& s) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const TSpringInfo& spring : kSprings) j[spring.key] = SpringJson(s.*spring.member);
  j["coefficient_method"] = static_cast<int>(s.coefficient_method);
#define KERUNDA_DESIGN_JSON(f) j[#f] = s.f;
  KERUNDA_DESIGN_FIELDS(KERUNDA_DESIGN_JSON)
#undef KERUNDA_DESIGN_JSON
  return j;
}

nlohmann::ordered_json ChecksJson(const TChecks& checks) {
  using nlohmann::ordered_json;
  ordered_json settings = ordered_json::object();
  for (const TSettingInfo& s : kCheckSettings) settings[s.key] = checks.settings.*s.member;

  ordered_json springs = ordered_json::array();
  // The checks carry no name of their own here: springs[i] is taken to belong to kSprings[i], so
  // both must keep the same order.
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    const TSpringChecks& c = checks.springs[i];
    ordered_json spring = ordered_json::object();
    spring["spring"] = kSprings[i].key;
    for (const TQuantityInfo& q : kSpringQuantities) {
      const std::optional<double> value = QuantityValue(c, q);
      spring[q.key] = value ? ordered_json(*value) : ordered_json(nullptr);
    }
    // Started as an array so that a spring without warnings gives [] and not null.
    ordered_json warnings = ordered_json::array();
    for (TCheckWarning w : c.warnings) warnings.push_back(WarningInfo(w).code);
    spring["warnings"] = warnings;
    springs.push_back(spring);
  }

  ordered_json stages = ordered_json::object();
  for (TStage stage : {TStage::Secondary, TStage::Primary}) {
    const TStageChecks& s = checks.Stage(stage);
    ordered_json j = ordered_json::object();
    for (const TStageQuantityInfo& q : kStageQuantities) j[q.key] = s.*q.value;
    j["nest_mass_differs"] = s.nest_mass_differs;
    stages[StageKey(stage)] = j;
  }

  ordered_json j = ordered_json::object();
  j["settings"] = settings;
  j[kWheelFrequency.key] = checks.wheel_frequency;
  j["springs"] = springs;
  j["stages"] = stages;
  return j;
}

nlohmann::ordered_json RulesJson(const TRuleSet& rules, int runs) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  nlohmann::ordered_json iterated = nlohmann::ordered_json::object();
  for (const TRuleRow& row : kRuleRows) {
    j[row.json_key] = RuleSiValue(row, rules.values.*row.member);
    // A row without an auto flag is left out of "auto" altogether, so a missing key differs from
    // false.
    if (row.auto_flag != nullptr) iterated[row.json_key] = IsAuto(rules, row);
  }
  j["auto"] = iterated;
  j["runs"] = runs;
  return j;
}

nlohmann::ordered_json ChecksJson(const TChecksRun& run) {
  // The inner pair of a string and a value makes this an object, {"error": text}, not an array.
  if (!run.checks) return {{"error", run.error}};
  return ChecksJson(*run.checks);
}

}  // namespace kerunda
