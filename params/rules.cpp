#include "params/rules.h"

#include <array>
#include <charconv>
#include <system_error>

#include "calc/numbers.h"

namespace kerunda {

TRulesRead ReadRules(const TTableLines& lines, char separator) {
  return RulesOf(ReadSettings(lines, separator));
}

TRulesRead RulesOf(const TSettingsRead& read) {
  if (const TSettingProblem* problem = read.FirstRuleProblem())
    return {std::nullopt, problem->message};
  return {read.rules, {}};
}

bool IsAuto(const TRuleSet& rules, const TSettingRow& row) {
  return row.auto_flag != nullptr && rules.*row.auto_flag;
}

namespace {

// A rule as the engineer set it, in the table's 15 digits, or in as many
// more as it takes where those 15 would read as another value: a stress
// of 720.0000000000001 MPa is listed because it is no 720, so it must not
// read as 720.
std::string SetValueText(double value) {
  std::string text = FormatNumber(value);
  double back = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
  if (ec == std::errc() && end == text.data() + text.size() && back == value) return text;
  std::array<char, 32> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), written.ptr);
}

}  // namespace

std::string RuleValueText(const TRuleSet& rules, const TSettingRow& row) {
  // An auto mass is the iteration's result, to 0.01 kg: the tolerance the
  // iteration settles within, so further digits tell nothing.
  if (IsAuto(rules, row))
    return std::string(kRuleAuto) + " (" + FormatNumber(RoundToDecimals(rules.values.*row.rule, 2)) + ")";
  return SetValueText(rules.values.*row.rule);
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
