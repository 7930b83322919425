#include "params/rules.h"

namespace kerunda {

TRulesRead ReadRules(const std::vector<std::string>& lines, char separator) {
  return RulesOf(ReadSettings(lines, separator));
}

TRulesRead RulesOf(const TSettingsRead& read) {
  if (const TSettingProblem* problem = read.FirstRuleProblem()) return {std::nullopt, problem->message};
  return {read.rules, {}};
}

bool IsAuto(const TRuleSet& rules, const TSettingRow& row) {
  return row.auto_flag != nullptr && rules.*row.auto_flag;
}

std::string RuleValueText(const TRuleSet& rules, const TSettingRow& row) {
  const std::string number = FormatNumber(rules.values.*row.rule);
  if (IsAuto(rules, row)) return std::string(kRuleAuto) + " (" + number + ")";
  return number;
}

std::vector<TRuleText> DifferingRules(const TRuleSet& rules) {
  const TDesignRules defaults;
  std::vector<TRuleText> out;
  for (const TSettingRow& row : kRuleRows) {
    if (!IsAuto(rules, row) && rules.values.*row.rule == defaults.*row.rule) continue;
    out.push_back({row.name, RuleValueText(rules, row), row.unit});
  }
  return out;
}

}  // namespace kerunda
