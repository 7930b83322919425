#include "checks/settings.h"

#include <cstring>

#include "messages/errors.h"
#include "params/rows.h"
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
  if (setting.row_key == nullptr) return std::nullopt;
  for (std::size_t i = kParameterRows; i < lines.size(); ++i)
    if (LineKey(lines[i]) == setting.row_key) return i;
  return std::nullopt;
}

TCheckSettingsRead ReadCheckSettings(const std::vector<std::string>& lines, char separator) {
  TCheckSettings settings;
  for (const TSettingInfo& setting : kCheckSettings) {
    const std::optional<std::size_t> line = CheckSettingLine(lines, setting);
    if (!line) continue;
    try {
      const double shown = TextToReal(LineValue(lines[*line]), separator);
      settings.*setting.member = FromDisplay(shown, setting.display.exponent);
    } catch (const KerundaError& error) {
      return {std::nullopt, error.what()};
    }
  }
  return {settings, {}};
}

bool SetCheckSettingText(std::vector<std::string>& lines, const TSettingInfo& setting,
                         const std::string& value_text) {
  if (setting.row_key == nullptr || lines.size() < static_cast<std::size_t>(kParameterRows))
    return false;
  if (const std::optional<std::size_t> line = CheckSettingLine(lines, setting))
    lines[*line] = LineWithValue(lines[*line], value_text);
  else
    lines.push_back(std::string(setting.row_key) + "=" + value_text);
  return true;
}

bool WriteCheckSetting(std::vector<std::string>& lines, const TSettingInfo& setting, double value,
                       char separator) {
  return SetCheckSettingText(lines, setting,
                             FormatNumber(ToDisplay(value, setting.display.exponent), separator));
}

}  // namespace kerunda
