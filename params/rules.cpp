#include "params/rules.h"

#include <cmath>
#include <cstring>

#include "params/rows.h"
#include "params/table.h"

namespace kerunda {

namespace {

// Blanks around "auto" are allowed as around a number.
bool IsAutoText(const std::string& cell) {
  const std::size_t first = cell.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::size_t last = cell.find_last_not_of(' ');
  return cell.compare(first, last - first + 1, kRuleAuto) == 0;
}

const TRuleRow& RowOfMember(double TDesignRules::*member) {
  for (const TRuleRow& row : kRuleRows)
    if (row.member == member) return row;
  return kRuleRows.front();  // every member has its row
}

TRulesRead Refused(std::string text) { return {std::nullopt, std::move(text)}; }

}  // namespace

const TRuleRow* RuleRowOf(const char* key) {
  for (const TRuleRow& row : kRuleRows)
    if (std::strcmp(row.key, key) == 0) return &row;
  return nullptr;
}

const TRuleRow* RuleRowOfJsonKey(const char* json_key) {
  for (const TRuleRow& row : kRuleRows)
    if (std::strcmp(row.json_key, json_key) == 0) return &row;
  return nullptr;
}

namespace {

// The key cell without a copy: the text before the first "=", empty without.
std::string_view KeyView(std::string_view line) {
  const std::size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

}  // namespace

std::optional<std::size_t> SettingRowLine(const std::vector<std::string>& lines, const char* key) {
  return SettingRowLines(lines, {key}).front();
}

std::optional<std::string> SettingRowValue(const std::vector<std::string>& lines, const char* key) {
  const std::optional<std::size_t> line = SettingRowLine(lines, key);
  if (!line) return std::nullopt;
  return LineValue(lines[*line]);
}

std::vector<std::optional<std::size_t>> SettingRowLines(const std::vector<std::string>& lines,
                                                        const std::vector<std::string_view>& keys) {
  std::vector<std::optional<std::size_t>> found(keys.size());
  std::size_t missing = keys.size();
  for (std::size_t i = kParameterRows; i < lines.size() && missing > 0; ++i) {
    const std::string_view key = KeyView(lines[i]);
    if (key.empty()) continue;
    for (std::size_t k = 0; k < keys.size(); ++k)
      if (!found[k] && keys[k] == key) {
        found[k] = i;
        --missing;
        break;
      }
  }
  return found;
}

bool SetSettingRowText(std::vector<std::string>& lines, const char* key,
                       const std::string& value_text) {
  if (lines.size() < static_cast<std::size_t>(kParameterRows)) return false;
  if (const std::optional<std::size_t> line = SettingRowLine(lines, key))
    lines[*line] = LineWithValue(lines[*line], value_text);
  else
    lines.push_back(std::string(key) + "=" + value_text);
  return true;
}

TRulesRead ReadRules(const std::vector<std::string>& lines, char separator) {
  TRuleSet rules;
  std::vector<std::string_view> keys;
  for (const TRuleRow& row : kRuleRows) keys.emplace_back(row.key);
  const std::vector<std::optional<std::size_t>> found = SettingRowLines(lines, keys);
  for (std::size_t r = 0; r < kRuleRows.size(); ++r) {
    const TRuleRow& row = kRuleRows[r];
    const std::optional<std::size_t> line = found[r];
    if (!line) continue;
    const std::string cell = LineValue(lines[*line]);
    if (row.auto_flag != nullptr && IsAutoText(cell)) {
      rules.*row.auto_flag = true;
      rules.values.*row.member = kAutoStartNestMass;
      continue;
    }
    double value = 0;
    bool overflow = false;
    if (!TryTextToReal(cell, separator, value, overflow)) {
      if (overflow) return Refused(text::RuleNotPositive(row.key, cell));
      return Refused(text::RuleNotANumber(row.key, cell, row.auto_flag != nullptr));
    }
    // Every rule is a mass, a frequency, a ratio, a stress or a gap: zero or
    // less describes no car and would divide by zero in the load model.
    if (!(value > 0) || !std::isfinite(value)) return Refused(text::RuleNotPositive(row.key, cell));
    rules.values.*row.member = value;
  }

  const TDesignRules& v = rules.values;
  const TRuleRow& min = RowOfMember(&TDesignRules::stiffness_ratio_min);
  const TRuleRow& max = RowOfMember(&TDesignRules::stiffness_ratio_max);
  const TRuleRow& target = RowOfMember(&TDesignRules::stiffness_ratio_target);
  // The balance loop needs room between its ends, and a target it can reach:
  // the stage targets of the load model aim at it.
  if (!(v.stiffness_ratio_min < v.stiffness_ratio_max))
    return Refused(text::RuleBandEmpty(min.key, FormatNumber(v.stiffness_ratio_min, separator),
                                       max.key, FormatNumber(v.stiffness_ratio_max, separator)));
  if (v.stiffness_ratio_target < v.stiffness_ratio_min ||
      v.stiffness_ratio_target > v.stiffness_ratio_max)
    return Refused(text::RuleTargetOutsideBand(
        target.key, FormatNumber(v.stiffness_ratio_target, separator),
        FormatNumber(v.stiffness_ratio_min, separator),
        FormatNumber(v.stiffness_ratio_max, separator)));
  return {rules, {}};
}

std::optional<std::size_t> RuleLine(const std::vector<std::string>& lines, const TRuleRow& row) {
  return SettingRowLine(lines, row.key);
}

bool SetRuleText(std::vector<std::string>& lines, const TRuleRow& row,
                 const std::string& value_text) {
  return SetSettingRowText(lines, row.key, value_text);
}

bool WriteRule(std::vector<std::string>& lines, const TRuleRow& row, double value,
               char separator) {
  return SetRuleText(lines, row, FormatNumber(value, separator));
}

bool IsAuto(const TRuleSet& rules, const TRuleRow& row) {
  return row.auto_flag != nullptr && rules.*row.auto_flag;
}

std::string RuleValueText(const TRuleSet& rules, const TRuleRow& row) {
  const std::string number = FormatNumber(rules.values.*row.member);
  if (IsAuto(rules, row)) return std::string(kRuleAuto) + " (" + number + ")";
  return number;
}

double RuleSiValue(const TRuleRow& row, double value) {
  switch (row.si_exponent) {
    case 6: return static_cast<double>(value * 1e6L);
    case -3: return static_cast<double>(value * 0.001L);
    default: return value;
  }
}

std::vector<TRuleText> DifferingRules(const TRuleSet& rules) {
  const TDesignRules defaults;
  std::vector<TRuleText> out;
  for (const TRuleRow& row : kRuleRows) {
    if (!IsAuto(rules, row) && rules.values.*row.member == defaults.*row.member) continue;
    out.push_back({row.name, RuleValueText(rules, row), row.unit});
  }
  return out;
}

}  // namespace kerunda
