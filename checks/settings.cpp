/*
 * Reads a table's settings once and splits them into the design rules and the checks' settings,
 * where the first bad check setting replaces all the values with its message.
 */
#include "checks/settings.h"

namespace kerunda {

TCheckSettingsRead CheckSettingsOf(const TSettingsRead& read) {
  if (const TSettingProblem* problem = read.FirstCheckProblem()) return {std::nullopt, problem->message};
  return {read.checks, {}};
}

TCheckSettingsRead ReadCheckSettings(const TTableLines& lines, char separator) {
  return CheckSettingsOf(ReadSettings(lines, separator));
}

TDesignSettings ReadDesignSettings(const TTableLines& lines, char separator) {
  const TSettingsRead read = ReadSettings(lines, separator);
  return {RulesOf(read), CheckSettingsOf(read)};
}

}  // namespace kerunda
