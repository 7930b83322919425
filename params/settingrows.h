#pragma once
// The optional rows of the parameter table after the 14th: the design rules
// the sizing aims at and the settings of the spring checks. Each row is
// described once, in kSettingRows, and ReadSettings reads them all for every
// caller (the windows, the report, the batch tool, the study): each row's
// value, or its problem as a value naming the row.
//
// A row is found by its key among the lines after the 14th, the first such
// line counts, a missing row gives the default, and every other line after
// the 14th stays the engineer's own. The 14 rows above are read by position
// and never looked at here.
//
// A new setting is one line of kSettingRows (and, for a check setting, its
// member of TCheckSettings): the windows, the study, the report, the JSON
// and the batch tool's help all go through the list.

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design.h"
#include "calc/numbers.h"
#include "calc/rules.h"
#include "messages/lateral.h"
#include "messages/messages.h"
#include "messages/rules.h"
#include "textio/tablelines.h"

namespace kerunda {

// The text of a nest mass that is found from the springs themselves.
inline constexpr const char* kRuleAuto = "auto";
// What an "auto" nest mass starts from: the figure every design used before.
inline constexpr double kAutoStartNestMass = 100;

// The rules a calculation is given, and which nest masses are iterated
// ("auto"); an auto mass holds the figure the load model used.
struct TRuleSet {
  TDesignRules values;
  bool sek_nest_auto = false;
  bool prim_nest_auto = false;

  bool AnyAuto() const { return sek_nest_auto || prim_nest_auto; }
  bool operator==(const TRuleSet&) const = default;
};

// The settings of the spring checks, in SI units as every figure of the
// design state.
struct TCheckSettings {
  double E = 2.06e11;            // modulus of elasticity, Pa
  double density = 7850;         // kg/m^3
  double Rm = 1.6e9;             // tensile strength, Pa: 51CrV4 to EN 10089, quenched and tempered
  double seating_sek = 0.5;      // seating coefficient ν: both ends clamped and guided parallel
  double seating_prim = 0.5;
  double wheel_diameter = 0.92;  // m
  // How far the body moves each stage's ends apart sideways, m; none when
  // the engineer has not given it, and then no stress under offset.
  std::optional<double> lateral_offset_sek;
  std::optional<double> lateral_offset_prim;
  double min_solid_clearance = 0;  // least radial clearance of a nest at solid length, m

  double Seating(TStage stage) const {
    return stage == TStage::Secondary ? seating_sek : seating_prim;
  }
  const std::optional<double>& LateralOffset(TStage stage) const {
    return stage == TStage::Secondary ? lateral_offset_sek : lateral_offset_prim;
  }
  bool operator==(const TCheckSettings&) const = default;
};

// The values a row makes sense in, in the row's unit. Outside them the
// figures would be infinite, negative or meaningless, so such a row is a
// problem, as a row that is no number.
struct TSettingRange {
  double low;
  double high;
  bool low_open;  // the range holds values above `low`, not `low` itself
};

// Every rule is a mass, a frequency, a ratio, a stress or a gap: zero or
// less describes no car and would divide by zero in the load model.
inline constexpr TSettingRange kPositiveFinite = {0, std::numeric_limits<double>::max(), true};

struct TSettingRow {
  const char* key;            // the row's key in the table
  const char* json_key;       // the name in the batch tool's JSON
  const char* name;           // Czech, for the windows, the protocol and the report
  const char* unit;           // the unit the row holds the value in; "" for a ratio
  const char* default_value;  // the value of a table without the row, as the row holds it
  TSettingRange range;        // in the row's unit
  int si_exponent;            // SI value = row value · 10^si_exponent
  // A design rule: the member it sets, kept in the row's unit, and the flag
  // of an "auto" value (null where the rule must be a number). Else null.
  double TDesignRules::*rule;
  bool TRuleSet::*auto_flag;
  // A check setting: the member it sets, in SI; for a setting that has no
  // value until the engineer gives one, the optional member. Else null.
  double TCheckSettings::*check;
  std::optional<double> TCheckSettings::*optional_check;

  constexpr bool IsRule() const { return rule != nullptr; }
  constexpr bool IsCheck() const { return check != nullptr || optional_check != nullptr; }
  constexpr bool AutoAllowed() const { return auto_flag != nullptr; }
};

constexpr TSettingRow RuleRow(const char* key, const char* json_key, const char* name,
                              const char* unit, const char* default_value, int si_exponent,
                              double TDesignRules::*member, bool TRuleSet::*auto_flag = nullptr) {
  return {key, json_key, name, unit, default_value, kPositiveFinite, si_exponent, member, auto_flag,
          nullptr, nullptr};
}
constexpr TSettingRow CheckRow(const char* key, const char* json_key, const char* name,
                               const char* unit, const char* default_value, TSettingRange range,
                               int si_exponent, double TCheckSettings::*member) {
  return {key, json_key, name, unit, default_value, range, si_exponent, nullptr, nullptr, member,
          nullptr};
}
// A check setting without a default: none while the table has no row, or
// the row's value is blank.
constexpr TSettingRow OptionalCheckRow(const char* key, const char* json_key, const char* name,
                                       const char* unit, TSettingRange range, int si_exponent,
                                       std::optional<double> TCheckSettings::*member) {
  return {key, json_key, name, unit, "", range, si_exponent, nullptr, nullptr, nullptr, member};
}

// The rules first, in the order the windows, the protocol and the JSON list
// them, then the check settings. E between 100 and 300 GPa: the shear
// modulus stays steel's fixed 78.5 GPa, and buckling divides by E - G. The
// density between 1000 and 20000 kg/m³ takes in every spring material. Rm
// up to 5000 MPa, above any spring wire; ν up to 2 (one end free); a wheel
// between 300 and 1500 mm.
inline constexpr auto kSettingRows = std::to_array<TSettingRow>({
    RuleRow("hmotnost_osoby", "passenger_mass", messages::kRulePassengerMass, "kg", "40", 0,
            &TDesignRules::passenger_mass),
    RuleRow("hmotnost_dvojice_sek", "sek_nest_mass", messages::kRuleSekNestMass, "kg", "100", 0,
            &TDesignRules::sek_nest_mass, &TRuleSet::sek_nest_auto),
    RuleRow("hmotnost_dvojice_prim", "prim_nest_mass", messages::kRulePrimNestMass, "kg", "100", 0,
            &TDesignRules::prim_nest_mass, &TRuleSet::prim_nest_auto),
    RuleRow("cilova_frekvence", "target_frequency", messages::kRuleTargetFrequency, "Hz", "1.4", 0,
            &TDesignRules::target_frequency),
    RuleRow("pomer_tuhosti", "stiffness_ratio_target", messages::kRuleStiffnessRatioTarget, "", "2.25", 0,
            &TDesignRules::stiffness_ratio_target),
    RuleRow("pomer_tuhosti_min", "stiffness_ratio_min", messages::kRuleStiffnessRatioMin, "", "2", 0,
            &TDesignRules::stiffness_ratio_min),
    RuleRow("pomer_tuhosti_max", "stiffness_ratio_max", messages::kRuleStiffnessRatioMax, "", "2.5", 0,
            &TDesignRules::stiffness_ratio_max),
    RuleRow("napeti_f8", "target_stress", messages::kRuleTargetStress, "MPa", "720", 6,
            &TDesignRules::target_stress),
    RuleRow("mezera_f8", "target_coil_gap", messages::kRuleTargetCoilGap, "mm", "0.5", -3,
            &TDesignRules::target_coil_gap),
    CheckRow("modul_pruznosti", "E", messages::kSettingE, "MPa", "206000", {100000, 300000, false}, 6,
             &TCheckSettings::E),
    CheckRow("hustota", "density", messages::kSettingDensity, "kg/m³", "7850", {1000, 20000, false}, 0,
             &TCheckSettings::density),
    CheckRow("mez_pevnosti", "Rm", messages::kSettingRm, "MPa", "1600", {0, 5000, true}, 6,
             &TCheckSettings::Rm),
    CheckRow("ulozeni_sek", "seating_sek", messages::kSettingSeatingSek, "", "0.5", {0, 2, true}, 0,
             &TCheckSettings::seating_sek),
    CheckRow("ulozeni_prim", "seating_prim", messages::kSettingSeatingPrim, "", "0.5", {0, 2, true}, 0,
             &TCheckSettings::seating_prim),
    CheckRow("prumer_kola", "wheel_diameter", messages::kSettingWheelDiameter, "mm", "920",
             {300, 1500, false}, -3, &TCheckSettings::wheel_diameter),
    // The body's sway on the secondary stage, a flexicoil, runs to tens of
    // millimetres; the primary stage's wheelset guidance keeps its own small.
    OptionalCheckRow("pricny_posuv_sek", "lateral_offset_sek", messages::kSettingLateralOffsetSek, "mm",
                     {0, 300, false}, -3, &TCheckSettings::lateral_offset_sek),
    OptionalCheckRow("pricny_posuv_prim", "lateral_offset_prim", messages::kSettingLateralOffsetPrim, "mm",
                     {0, 100, false}, -3, &TCheckSettings::lateral_offset_prim),
    CheckRow("min_vule_dosednuti", "min_solid_clearance", messages::kSettingMinSolidClearance, "mm", "0",
             {0, 50, false}, -3, &TCheckSettings::min_solid_clearance),
});

namespace detail {
constexpr std::size_t RuleRowCount() {
  std::size_t n = 0;
  while (n < kSettingRows.size() && kSettingRows[n].IsRule()) ++n;
  return n;
}
constexpr bool RulesComeFirst() {
  for (std::size_t i = RuleRowCount(); i < kSettingRows.size(); ++i)
    if (kSettingRows[i].IsRule() || !kSettingRows[i].IsCheck()) return false;
  return true;
}
}  // namespace detail
static_assert(detail::RulesComeFirst(), "the rule rows come first, then the check settings");

// The two kinds as the windows and the reports list them.
inline constexpr std::span<const TSettingRow> kRuleRows{kSettingRows.data(), detail::RuleRowCount()};
inline constexpr std::span<const TSettingRow> kCheckSettings{
    kSettingRows.data() + detail::RuleRowCount(), kSettingRows.size() - detail::RuleRowCount()};

// The row of a key or of a JSON name, among all rows; null for none.
const TSettingRow* SettingRowOf(std::string_view key);
const TSettingRow* SettingRowOfJsonKey(std::string_view json_key);
// The same among the rules only, or the check settings only.
const TSettingRow* RuleRowOf(std::string_view key);
const TSettingRow* RuleRowOfJsonKey(std::string_view json_key);
const TSettingRow* CheckSettingOfRow(std::string_view key);
const TSettingRow* CheckSettingOfKey(std::string_view json_key);

// Why a row cannot be used.
enum class TSettingProblemKind {
  NotANumber,         // nor "auto" where the row takes it
  BeyondNumbers,      // beyond the range of the doubles
  OutOfRange,         // a number outside the row's range
  BandEmpty,          // the stiffness ratio band's minimum not below its maximum
  TargetOutsideBand,  // the target stiffness ratio outside the band
};

struct TSettingProblem {
  const TSettingRow* row;
  TSettingProblemKind kind;
  // What Calculate, the batch tool, the JSON and the study say: the row by
  // its key, numbers with the table's separator. A check setting that is no
  // number has the conversion's own English words, as the table's rows.
  std::string message;
  // Czech, beside the row's field: other rows by their names, numbers as the
  // field shows them, quoted „…“.
  std::string czech;
};

// Every setting row of a table, each converted as Calculate converts a
// parameter (with `separator`) and checked against its range; the stiffness
// ratio band is checked when its rows are usable. `field_separator` is the
// one the fields beside the table show numbers with, for the Czech texts.
struct TSettingsRead {
  TRuleSet rules;          // each usable rule, the default for the others
  TCheckSettings checks;   // each usable check setting, the default for the others
  // The value cell of each row of kSettingRows; nothing where the table has none.
  std::vector<std::optional<std::string>> cells;
  // The rows in kSettingRows order, then the band's. A band whose ends cross
  // has one problem at each end; a target outside the band one at the target.
  std::vector<TSettingProblem> problems;

  const std::optional<std::string>& Cell(const TSettingRow& row) const;
  // The first problem of a row, null for none.
  const TSettingProblem* ProblemOf(const TSettingRow& row) const;
  // The first problem of any rule (which stops Calculate) and of any check
  // setting (which stops the checks, and an "auto" nest mass, which needs
  // the density); null for none.
  const TSettingProblem* FirstRuleProblem() const;
  const TSettingProblem* FirstCheckProblem() const;
};
TSettingsRead ReadSettings(const TTableLines& lines, char separator,
                           char field_separator = kResultSeparator);

// The index of a row in kSettingRows.
std::size_t SettingIndex(const TSettingRow& row);

// "auto", with blanks around it, where the row takes it.
bool IsAutoCell(const TSettingRow& row, std::string_view cell);

// What a field shows for a row: a number with `field_separator`, "auto",
// any other text as the row holds it; the default for a missing row.
std::string SettingFieldText(const TSettingRow& row, const std::optional<std::string>& cell,
                             char field_separator);
// What a row keeps of a text typed into its field: a number (with the decimal
// comma or point) written with `separator`, the one the next Calculate
// converts the table with; "auto" where the row takes it; anything else as
// typed, so Calculate refuses it with the row's key and the field shows why.
std::string SettingRowText(const TSettingRow& row, std::string_view typed, char separator);

// A value in the row's unit in SI units and back. A rule is converted as
// the calculation converts it, in extended precision (MPa · 1e6L); a check
// setting by one multiplication or division by an exact power of ten in
// double, so 920 mm reads as the double nearest to 0.92 m.
double SettingSiValue(const TSettingRow& row, double value);
double SettingRowUnitValue(const TSettingRow& row, double value_si);
// The value a table without the row has, in the row's unit; none for an
// optional check setting.
std::optional<double> SettingDefault(const TSettingRow& row);
// A check setting's value in SI units; none for an optional one not given.
std::optional<double> CheckSettingValue(const TCheckSettings& settings, const TSettingRow& row);
// The same in the row's unit by FormatNumber with `separator`; "" for none.
std::string CheckSettingText(const TCheckSettings& settings, const TSettingRow& row,
                             char separator = kResultSeparator);

// The range as the problem states it: "od 300 do 1500 mm", numbers with
// `separator`.
std::string SettingRangeText(const TSettingRow& row, char separator = kResultSeparator);

// The 0-based line of a setting row (a line after the 14th whose key is
// `key`, the first one), or nothing.
std::optional<std::size_t> SettingRowLine(const TTableLines& lines, std::string_view key);
// The value cell of that row, or nothing when the table has none.
std::optional<std::string> SettingRowValue(const TTableLines& lines, std::string_view key);
// The same for several keys in one pass over the table, which may hold
// millions of lines of the engineer's own.
std::vector<std::optional<std::size_t>> SettingRowLines(const TTableLines& lines,
                                                        const std::vector<std::string_view>& keys);
// Writes `value_text` as the value cell of the row, appending the row after
// the last line when it is missing. A table shorter than the 14 rows (where
// an appended line would be read as one of them) is left unchanged: false.
bool SetSettingRowText(TTableLines& lines, std::string_view key,
                       const std::string& value_text);
bool SetSettingText(TTableLines& lines, const TSettingRow& row,
                    const std::string& value_text);
// The value in the row's unit by FormatNumber with `separator` (the one the
// next Calculate converts with).
bool WriteSetting(TTableLines& lines, const TSettingRow& row, double value,
                  char separator = kResultSeparator);

}  // namespace kerunda
