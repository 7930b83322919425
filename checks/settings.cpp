#include "checks/settings.h"

namespace kerunda {

namespace {

TCheckSettingsRead ChecksOf(const TSettingsRead& read) {
  if (const TSettingProblem* problem = read.FirstCheckProblem()) return {std::nullopt, problem->message};
  return {read.checks, {}};
}

}  // namespace

TCheckSettingsRead ReadCheckSettings(const std::vector<std::string>& lines, char separator) {
  return ChecksOf(ReadSettings(lines, separator));
}

TDesignSettings ReadDesignSettings(const std::vector<std::string>& lines, char separator) {
  const TSettingsRead read = ReadSettings(lines, separator);
  return {RulesOf(read), ChecksOf(read)};
}

}  // namespace kerunda
