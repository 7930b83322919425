#pragma once
// What the engineer is told about the design rules and the check settings:
// the rules' names, and why a row cannot be used. Each text names the row,
// so the value can be found in the table.

#include <string>
#include <string_view>

namespace kerunda::messages {

// The rules' names, as the window, the protocol and the report list them.
inline constexpr const char* kRulePassengerMass = "Hmotnost osoby";
inline constexpr const char* kRuleSekNestMass = "Hmotnost dvojice pružin, sekundár";
inline constexpr const char* kRulePrimNestMass = "Hmotnost dvojice pružin, primár";
inline constexpr const char* kRuleTargetFrequency = "Cílová frekvence prázdného vozu";
inline constexpr const char* kRuleStiffnessRatioTarget = "Cílový poměr tuhosti primáru a sekundáru";
inline constexpr const char* kRuleStiffnessRatioMin = "Nejmenší poměr tuhosti";
inline constexpr const char* kRuleStiffnessRatioMax = "Největší poměr tuhosti";
inline constexpr const char* kRuleTargetStress = "Cílové smykové napětí při F8";
inline constexpr const char* kRuleTargetCoilGap = "Cílová mezera mezi závity při F8";

// The protocol's heading over the rules that differ from their defaults.
inline constexpr const char* kProtocolRules = "Návrhová pravidla";

// A rule row that cannot be used; nothing is calculated.
std::string RuleNotANumber(std::string_view key, std::string_view cell, bool auto_allowed);
std::string RuleNotPositive(std::string_view key, std::string_view cell);
std::string RuleBandEmpty(std::string_view min_key, std::string_view min_value,
                          std::string_view max_key, std::string_view max_value);
std::string RuleTargetOutsideBand(std::string_view key, std::string_view value,
                                  std::string_view min_value, std::string_view max_value);
// The same beside the rule's field: rules by their Czech names, quoted „…“,
// numbers as the fields show them.
std::string RuleNotPositiveShown(std::string_view name, std::string_view value);
std::string RuleBandEmptyShown(std::string_view min_name, std::string_view min_value,
                               std::string_view max_name, std::string_view max_value);
std::string RuleTargetOutsideBandShown(std::string_view name, std::string_view value,
                                       std::string_view min_value, std::string_view max_value);
// The nest masses to be found from the springs found no steady value.
std::string NestMassesUnsettled(int calculations);

// A check setting outside the range it makes sense in; `range` is one of the
// two below.
std::string SettingOutOfRange(std::string_view key, std::string_view cell, std::string_view range);
std::string RangeBetween(std::string_view low, std::string_view high, std::string_view unit);
std::string RangeAboveZeroUpTo(std::string_view high, std::string_view unit);

}  // namespace kerunda::messages
