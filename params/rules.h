#pragma once
// The design rules as optional rows of the parameter table after the 14th,
// each found by its key: the first such line counts, a missing row gives the
// default, and every other line after the 14th stays the engineer's own. The
// 14 rows above are read by position and never looked at here.
//
// For the window, the study, the protocol, the report and the batch tool:
//   kRuleRows        the nine rows in table order: key, name, unit, default,
//                    the TDesignRules member and whether "auto" is allowed
//   RuleRowOf(key)   the row of a key, null for none
//   ReadRules        the table's rules, checked, or the error naming the row
//   RuleLine, SetRuleText, WriteRule   find and write a rule's row
//   RuleValueText, DifferingRules      the rules as they are shown
//   RuleSiValue      a rule's value in SI units (Pa, m), as the JSON gives it
// The same row helpers serve the check settings (SettingRowLine,
// SetSettingRowText), so both kinds of rows behave alike.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/numbers.h"
#include "calc/rules.h"
#include "messages/rules.h"

namespace kerunda {

// The text of a nest mass that is found from the springs themselves.
inline constexpr const char* kRuleAuto = "auto";
// What an "auto" nest mass starts from: the figure every design used before.
inline constexpr double kAutoStartNestMass = 100;
// An auto mass is settled when it is within this of the nest mass of the
// springs it gave (kg), and the checks then count the two as agreeing.
inline constexpr double kAutoNestMassTolerance = 0.01;
// Calculations an auto iteration may take before it is given up.
inline constexpr int kAutoMaxCalculations = 50;

// The rules a calculation is given, and which nest masses are iterated
// ("auto"); an auto mass holds the figure the load model used.
struct TRuleSet {
  TDesignRules values;
  bool sek_nest_auto = false;
  bool prim_nest_auto = false;

  bool AnyAuto() const { return sek_nest_auto || prim_nest_auto; }
  bool operator==(const TRuleSet&) const = default;
};

struct TRuleRow {
  const char* key;       // the row's key
  const char* json_key;  // the name in the batch tool's JSON, the member's own
  const char* name;      // Czech, for the window, the protocol and the report
  const char* unit;      // the unit the row holds the value in; "" for a ratio
  const char* default_value;
  double TDesignRules::*member;
  // The flag of an "auto" value; null where the rule must be a number.
  bool TRuleSet::*auto_flag;
  int si_exponent;  // SI value = row value · 10^si_exponent
};

inline constexpr std::array<TRuleRow, 9> kRuleRows = {{
    {"hmotnost_osoby", "passenger_mass", text::kRulePassengerMass, "kg", "40",
     &TDesignRules::passenger_mass, nullptr, 0},
    {"hmotnost_dvojice_sek", "sek_nest_mass", text::kRuleSekNestMass, "kg", "100",
     &TDesignRules::sek_nest_mass, &TRuleSet::sek_nest_auto, 0},
    {"hmotnost_dvojice_prim", "prim_nest_mass", text::kRulePrimNestMass, "kg", "100",
     &TDesignRules::prim_nest_mass, &TRuleSet::prim_nest_auto, 0},
    {"cilova_frekvence", "target_frequency", text::kRuleTargetFrequency, "Hz", "1.4",
     &TDesignRules::target_frequency, nullptr, 0},
    {"pomer_tuhosti", "stiffness_ratio_target", text::kRuleStiffnessRatioTarget, "", "2.25",
     &TDesignRules::stiffness_ratio_target, nullptr, 0},
    {"pomer_tuhosti_min", "stiffness_ratio_min", text::kRuleStiffnessRatioMin, "", "2",
     &TDesignRules::stiffness_ratio_min, nullptr, 0},
    {"pomer_tuhosti_max", "stiffness_ratio_max", text::kRuleStiffnessRatioMax, "", "2.5",
     &TDesignRules::stiffness_ratio_max, nullptr, 0},
    {"napeti_f8", "target_stress", text::kRuleTargetStress, "MPa", "720",
     &TDesignRules::target_stress, nullptr, 6},
    {"mezera_f8", "target_coil_gap", text::kRuleTargetCoilGap, "mm", "0.5",
     &TDesignRules::target_coil_gap, nullptr, -3},
}};

// The row of a key, or of a JSON name; null for none.
const TRuleRow* RuleRowOf(const char* key);
const TRuleRow* RuleRowOfJsonKey(const char* json_key);

// The 0-based line of a setting row (a line after the 14th whose key is
// `key`, the first one), or nothing.
std::optional<std::size_t> SettingRowLine(const std::vector<std::string>& lines, const char* key);
// The value cell of that row, or nothing when the table has none.
std::optional<std::string> SettingRowValue(const std::vector<std::string>& lines, const char* key);
// The same for several keys in one pass over the table, which may hold
// millions of lines of the engineer's own.
std::vector<std::optional<std::size_t>> SettingRowLines(const std::vector<std::string>& lines,
                                                        const std::vector<std::string_view>& keys);
// Writes `value_text` as the value cell of the row, appending the row after
// the last line when it is missing. A table shorter than the 14 rows (where
// an appended line would be read as one of them) is left unchanged: false.
bool SetSettingRowText(std::vector<std::string>& lines, const char* key,
                       const std::string& value_text);

// The rules of the table, each converted as Calculate converts a parameter
// (with `separator`), or the Czech text of the first row that cannot be
// used: no number (nor "auto" where allowed), a value that is not positive
// and finite, a band whose minimum is not below its maximum, a target ratio
// outside the band. Does not throw.
struct TRulesRead {
  std::optional<TRuleSet> rules;
  std::string error;  // when rules is empty
};
TRulesRead ReadRules(const std::vector<std::string>& lines, char separator);

// The line and the writing of a rule's row, as for the check settings.
std::optional<std::size_t> RuleLine(const std::vector<std::string>& lines, const TRuleRow& row);
bool SetRuleText(std::vector<std::string>& lines, const TRuleRow& row, const std::string& value_text);
// The value in the row's unit by FormatNumber with `separator` (the one the
// next Calculate converts with).
bool WriteRule(std::vector<std::string>& lines, const TRuleRow& row, double value,
               char separator = kResultSeparator);

bool IsAuto(const TRuleSet& rules, const TRuleRow& row);
// The value in the row's unit, with "." as every shown figure: "720",
// "auto (42.0630386390309)" for an iterated mass as used.
std::string RuleValueText(const TRuleSet& rules, const TRuleRow& row);
// In SI units: MPa · 1e6, mm · 0.001, in extended precision as the
// calculation converts them.
double RuleSiValue(const TRuleRow& row, double value);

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
