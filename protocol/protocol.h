#pragma once
// The calculation protocol: 64 tab-separated lines of the parameter table,
// the coefficient method and the texts of the last results.

#include <ctime>
#include <string>
#include <vector>

#include "calc/design.h"
#include "params/rules.h"
#include "protocol/results.h"

namespace kerunda {

struct ProtocolSource {
  std::vector<std::string> lines;  // the parameter table as it stands now
  TCoefficientMethod coefficient_method = cmNone;
  TGridTexts grid;
  std::array<std::string, 10> summary;  // in kSummaryKeys order
  std::string generated;  // date and time of line 3
  // The design rules that differ from their defaults; listed after the 64th
  // line, so a design made with the defaults keeps its 64 lines.
  std::vector<TRuleText> rules;
};

// The 64 lines (without line ends), then, when any rule differs, the heading
// "Návrhová pravidla" and one line per rule: name, value, unit. A table of 1
// to 13 rows throws KerundaError "List index out of bounds (%d)"; an empty
// table gives lines 10 to 23 of a single TAB each.
std::vector<std::string> BuildProtocolLines(const ProtocolSource& source);

// Date and time as the regional settings write them: the short date, a
// space and the long time (LC_TIME's date and time formats); only the date
// when the time is exactly midnight to the second.
std::string ProtocolTimestamp(const std::tm& local_time);

// The protocol file's bytes: Windows-1250, CR LF after every line.
std::string ProtocolBytes(const std::vector<std::string>& lines);

}  // namespace kerunda
