#pragma once
// The design rules the calculation is given, read from their rows of the
// parameter table (params/settingrows.h holds the rows and their reader):
//   ReadRules                        the table's rules, or the error naming the row
//   RuleValueText, DifferingRules    the rules as the protocol and the report show them

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc/numbers.h"
#include "calc/rules.h"
#include "params/settingrows.h"

namespace kerunda {

// An auto mass is settled when it is within this of the nest mass of the
// springs it gave (kg), and the checks then count the two as agreeing.
inline constexpr double kAutoNestMassTolerance = 0.01;
// Calculations an auto iteration may take before it is given up.
inline constexpr int kAutoMaxCalculations = 50;

// The rules of the table as ReadSettings reads them, or the text of the
// first rule that cannot be used. Does not throw.
struct TRulesRead {
  std::optional<TRuleSet> rules;
  std::string error;  // when rules is empty
};
TRulesRead ReadRules(const TTableLines& lines, char separator);
TRulesRead RulesOf(const TSettingsRead& read);

bool IsAuto(const TRuleSet& rules, const TSettingRow& row);
// The value in the row's unit, with "." as every shown figure: "720",
// "auto (42.0630386390309)" for an iterated mass as used.
std::string RuleValueText(const TRuleSet& rules, const TSettingRow& row);

// The rules that differ from their defaults (an auto mass always does), in
// kRuleRows order: what the protocol lists after its 64 lines.
struct TRuleText {
  std::string name;
  std::string value;
  std::string unit;
  bool operator==(const TRuleText&) const = default;
};
std::vector<TRuleText> DifferingRules(const TRuleSet& rules);

}  // namespace kerunda
