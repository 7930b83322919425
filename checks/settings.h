#pragma once
// The settings of the spring checks: the steel's constants, its tensile
// strength, how each stage's springs are seated and the wheel diameter. All
// of them travel with the design as optional rows after the 14th row of the
// parameter table, beside the design rules; params/settingrows.h describes
// both kinds and reads them. ReadDesignSettings reads both kinds for every
// caller: the window, the report, the batch tool and the study show one
// answer for one table.

#include <optional>
#include <string>
#include <vector>

#include "calc/design.h"
#include "calc/numbers.h"
#include "checks/display.h"
#include "messages/messages.h"
#include "params/rules.h"
#include "params/settingrows.h"

namespace kerunda {

// The settings, or the text of the first row that cannot be used.
struct TCheckSettingsRead {
  std::optional<TCheckSettings> settings;
  std::string error;  // "'%s' is not a valid floating point value",
                      // "Floating point overflow" or messages::SettingOutOfRange,
                      // when settings is empty
};

// The settings kept in the table's lines, as ReadSettings reads them.
// Does not throw.
TCheckSettingsRead ReadCheckSettings(const TTableLines& lines, char separator);

// Every setting of a table: the design rules the calculation is given and
// the settings of its checks, each with its own error, since a bad check
// setting stops only the checks (and an "auto" nest mass, which needs the
// density), while a bad rule stops Calculate.
// The check settings of rows already read.
TCheckSettingsRead CheckSettingsOf(const TSettingsRead& read);

struct TDesignSettings {
  TRulesRead rules;
  TCheckSettingsRead checks;
};
TDesignSettings ReadDesignSettings(const TTableLines& lines, char separator);

}  // namespace kerunda
