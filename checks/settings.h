#pragma once
// The settings of the spring checks: the steel's constants, its tensile
// strength, how each stage's springs are seated and the wheel diameter. All
// of them travel with the design as optional rows after the 14th row of the
// parameter table, beside the design rules (params/rules.h), so Save and Open
// carry them and older files read the defaults. ReadDesignSettings reads
// both kinds for every caller: the window, the report, the batch tool and
// the study show one answer for one table.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/design.h"
#include "calc/numbers.h"
#include "checks/display.h"
#include "messages/messages.h"
#include "params/rules.h"

namespace kerunda {

// In SI units, as every figure of the design state.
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

// The values a setting makes sense in, in the row's unit. Outside them the
// figures would be infinite, negative or meaningless, so such a row is the
// settings error, as a row that is no number.
struct TSettingRange {
  double low;
  double high;
  bool low_open;  // the range holds values above `low`, not `low` itself
};

struct TSettingInfo {
  const char* key;      // name in the batch tool's JSON
  const char* row_key;  // key of its parameter row
  const char* name;     // Czech, for the window and the tables
  TDisplay display;     // the row holds the value in this unit
  double TCheckSettings::*member;
  TSettingRange range;
};

// E between 100 and 300 GPa: the shear modulus stays steel's fixed 78.5 GPa,
// and buckling divides by E - G. The density between 1000 and 20000 kg/m³
// takes in every spring material. Rm up to 5000 MPa, above any spring wire;
// ν up to 2 (one end free); a wheel between 300 and 1500 mm.
inline constexpr std::array<TSettingInfo, 6> kCheckSettings = {{
    {"E", "modul_pruznosti", text::kSettingE, {"MPa", -6, 0}, &TCheckSettings::E,
     {100000, 300000, false}},
    {"density", "hustota", text::kSettingDensity, {"kg/m³", 0, 0}, &TCheckSettings::density,
     {1000, 20000, false}},
    {"Rm", "mez_pevnosti", text::kSettingRm, {"MPa", -6, 0}, &TCheckSettings::Rm,
     {0, 5000, true}},
    {"seating_sek", "ulozeni_sek", text::kSettingSeatingSek, {"", 0, 2},
     &TCheckSettings::seating_sek, {0, 2, true}},
    {"seating_prim", "ulozeni_prim", text::kSettingSeatingPrim, {"", 0, 2},
     &TCheckSettings::seating_prim, {0, 2, true}},
    {"wheel_diameter", "prumer_kola", text::kSettingWheelDiameter, {"mm", 3, 0},
     &TCheckSettings::wheel_diameter, {300, 1500, false}},
}};

// The setting of a JSON name or a row key; null for none.
const TSettingInfo* CheckSettingOfKey(const char* key);
const TSettingInfo* CheckSettingOfRow(const char* row_key);

// The settings, or the text of the first row that cannot be used.
struct TCheckSettingsRead {
  std::optional<TCheckSettings> settings;
  std::string error;  // "'%s' is not a valid floating point value",
                      // "Floating point overflow" or text::SettingOutOfRange,
                      // when settings is empty
};

// The settings kept in the table's lines: each row found by its key among
// the lines after the 14th (the first such line counts), converted with
// `separator` as Calculate converts the table and checked against its
// range; a missing row gives the default. Does not throw.
TCheckSettingsRead ReadCheckSettings(const std::vector<std::string>& lines, char separator);

// Every setting of a table: the design rules the calculation is given and
// the settings of its checks, each with its own error, since a bad check
// setting stops only the checks (and an "auto" nest mass, which needs the
// density), while a bad rule stops Calculate.
struct TDesignSettings {
  TRulesRead rules;
  TCheckSettingsRead checks;
};
TDesignSettings ReadDesignSettings(const std::vector<std::string>& lines, char separator);

// The range as the settings error states it: "od 300 do 1500 mm".
std::string SettingRangeText(const TSettingInfo& setting);

// The 0-based line of a setting's row, or nothing when the table has none.
std::optional<std::size_t> CheckSettingLine(const std::vector<std::string>& lines,
                                            const TSettingInfo& setting);

// Writes `value_text` as the value cell of the setting's row, appending the
// row after the last line when it is missing. A table shorter than the 14
// rows (where an appended line would be read as one of them) leaves the
// lines unchanged and gives false.
bool SetCheckSettingText(std::vector<std::string>& lines, const TSettingInfo& setting,
                         const std::string& value_text);
// The same with the SI value written in the row's unit, by FormatNumber with
// `separator` (the one the next Calculate converts with).
bool WriteCheckSetting(std::vector<std::string>& lines, const TSettingInfo& setting, double value,
                       char separator = kResultSeparator);

}  // namespace kerunda
