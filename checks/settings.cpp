#include "checks/settings.h"

#include <cstring>

#include "messages/errors.h"
#include "params/rows.h"
#include "messages/rules.h"
#include "params/table.h"

namespace kerunda {

const TSettingInfo* CheckSettingOfKey(const char* key) {
  for (const TSettingInfo& s : kCheckSettings)
    if (std::strcmp(s.key, key) == 0) return &s;
  return nullptr;
}

const TSettingInfo* CheckSettingOfRow(const char* row_key) {
  for (const TSettingInfo& s : kCheckSettings)
    if (s.row_key != nullptr && std::strcmp(s.row_key, row_key) == 0) return &s;
  return nullptr;
}

std::optional<std::size_t> CheckSettingLine(const std::vector<std::string>& lines,
                                            const TSettingInfo& setting) {
  return SettingRowLine(lines, setting.row_key);
}

namespace {

bool InRange(double shown, const TSettingRange& range) {
  const bool above_low = range.low_open ? shown > range.low : shown >= range.low;
  return above_low && shown <= range.high;
}

}  // namespace

std::string SettingRangeText(const TSettingInfo& setting) {
  const TSettingRange& r = setting.range;
  const std::string high = FormatNumber(r.high, kResultSeparator);
  if (r.low_open && r.low == 0) return text::RangeAboveZeroUpTo(high, setting.display.unit);
  return text::RangeBetween(FormatNumber(r.low, kResultSeparator), high, setting.display.unit);
}

TCheckSettingsRead ReadCheckSettings(const std::vector<std::string>& lines, char separator) {
  TCheckSettings settings;
  std::vector<std::string_view> keys;
  for (const TSettingInfo& setting : kCheckSettings) keys.emplace_back(setting.row_key);
  const std::vector<std::optional<std::size_t>> found = SettingRowLines(lines, keys);
  for (std::size_t i = 0; i < kCheckSettings.size(); ++i) {
    const TSettingInfo& setting = kCheckSettings[i];
    const std::optional<std::size_t> line = found[i];
    if (!line) continue;
    const std::string cell = LineValue(lines[*line]);
    try {
      const double shown = TextToReal(cell, separator);
      if (!InRange(shown, setting.range))
        return {std::nullopt, text::SettingOutOfRange(setting.row_key, cell, SettingRangeText(setting))};
      settings.*setting.member = FromDisplay(shown, setting.display.exponent);
    } catch (const KerundaError& error) {
      return {std::nullopt, error.what()};
    }
  }
  return {settings, {}};
}

TDesignSettings ReadDesignSettings(const std::vector<std::string>& lines, char separator) {
  return {ReadRules(lines, separator), ReadCheckSettings(lines, separator)};
}

bool SetCheckSettingText(std::vector<std::string>& lines, const TSettingInfo& setting,
                         const std::string& value_text) {
  return SetSettingRowText(lines, setting.row_key, value_text);
}

bool WriteCheckSetting(std::vector<std::string>& lines, const TSettingInfo& setting, double value,
                       char separator) {
  return SetCheckSettingText(lines, setting,
                             FormatNumber(ToDisplay(value, setting.display.exponent), separator));
}

}  // namespace kerunda
