/*
 * Builds the Czech sentences that turn down a design rule or a check setting. Three private
 * helpers hold the wording once. The plain functions hand them the key as it is, while the Shown
 * ones put the names in Czech quotation marks and close the sentence with a full stop. Nothing is
 * checked here: the caller has already judged the value and passes it as text.
 */
#include "messages/rules.h"

namespace kerunda::messages {

namespace {

// The blank is added only with a unit, so an empty one leaves no trailing space.
// messages/studywindow.h declares a function of the same name and parameters that writes brackets;
// including it here would make these calls ambiguous.
std::string WithUnit(std::string_view value, std::string_view unit) {
  std::string out(value);
  if (!unit.empty()) out.append(" ").append(unit);
  return out;
}

// The batch tool's sentences name a rule by its key; the ones beside the
// fields by its Czech name in quotation marks.
std::string InQuotes(std::string_view text) { return "„" + std::string(text) + "“"; }

// The value comes with its quotation marks already on, because the two callers use different ones:
// '0' for the batch tool, „0“ beside a field.
std::string NotPositive(std::string_view rule, std::string_view quoted_value) {
  std::string out = "Návrhové pravidlo ";
  out.append(rule).append(" musí být kladné konečné číslo, ne ").append(quoted_value);
  return out;
}

// Both values go in brackets without quotation marks. The wording asks for a minimum strictly
// below the maximum, so it also fits two equal limits.
std::string BandEmpty(std::string_view min_rule, std::string_view min_value,
                      std::string_view max_rule, std::string_view max_value) {
  std::string out = "Návrhové pravidlo ";
  out.append(min_rule).append(" (").append(min_value).append(") musí být menší než ");
  out.append(max_rule).append(" (").append(max_value).append(")");
  return out;
}

// All four parameters are string views, so swapped arguments would still compile; the order is
// rule, value, lower limit, upper limit.
std::string TargetOutsideBand(std::string_view rule, std::string_view value,
                              std::string_view min_value, std::string_view max_value) {
  std::string out = "Návrhové pravidlo ";
  out.append(rule).append(" (").append(value).append(") musí ležet v pásmu od ");
  out.append(min_value).append(" do ").append(max_value);
  return out;
}

}  // namespace

std::string RuleNotANumber(std::string_view key, std::string_view cell, bool auto_allowed) {
  std::string out = "Návrhové pravidlo ";
  out.append(key).append(": '").append(cell).append("' není číslo");
  if (auto_allowed) out.append(" ani auto");
  return out;
}

std::string RuleNotPositive(std::string_view key, std::string_view cell) {
  // The temporary string lives until the call returns, long enough for the view taken of it.
  return NotPositive(key, std::string("'").append(cell).append("'"));
}

std::string RuleBandEmpty(std::string_view min_key, std::string_view min_value,
                          std::string_view max_key, std::string_view max_value) {
  return BandEmpty(min_key, min_value, max_key, max_value);
}

std::string RuleTargetOutsideBand(std::string_view key, std::string_view value,
                                  std::string_view min_value, std::string_view max_value) {
  return TargetOutsideBand(key, value, min_value, max_value);
}

std::string RuleNotPositiveShown(std::string_view name, std::string_view value) {
  return NotPositive(InQuotes(name), InQuotes(value)) + ".";
}

std::string RuleBandEmptyShown(std::string_view min_name, std::string_view min_value,
                               std::string_view max_name, std::string_view max_value) {
  return BandEmpty(InQuotes(min_name), min_value, InQuotes(max_name), max_value) + ".";
}

std::string RuleTargetOutsideBandShown(std::string_view name, std::string_view value,
                                       std::string_view min_value, std::string_view max_value) {
  return TargetOutsideBand(InQuotes(name), value, min_value, max_value) + ".";
}

std::string NestMassesUnsettled(int calculations) {
  return "Hmotnosti dvojic pružin auto se neustálily ani po " + std::to_string(calculations) +
         " výpočtech (na 0,01 kg)";
}

std::string SettingOutOfRange(std::string_view key, std::string_view cell, std::string_view range) {
  std::string out = "Nastavení kontrol ";
  // `range` is a finished phrase from one of the two functions below and is appended unchanged.
  out.append(key).append(": hodnota '").append(cell).append("' leží mimo platný rozsah ");
  out.append(range);
  return out;
}

std::string RangeBetween(std::string_view low, std::string_view high, std::string_view unit) {
  std::string out = "od ";
  // The unit is written once, after the upper limit: "300", "1500" and "mm" give "od 300 do 1500
  // mm".
  out.append(low).append(" do ").append(WithUnit(high, unit));
  return out;
}

std::string RangeAboveZeroUpTo(std::string_view high, std::string_view unit) {
  // The wording leaves zero out and lets the upper limit itself in.
  return "větší než 0 a nejvýše " + WithUnit(high, unit);
}

}  // namespace kerunda::messages
