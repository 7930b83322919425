#pragma once
// The calculation protocol as a document: the inputs as the table shows
// them, the coefficient, the results grid, the summary and the design rules
// that differ from their defaults. Export writes it as 64 tab-separated
// lines (and the rules after them); the report lays the same document out on
// pages, so neither reads the other's output back.

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design.h"
#include "params/rules.h"
#include "protocol/results.h"

namespace kerunda {

struct ProtocolSource {
  std::vector<std::string> lines;  // the parameter table as it stands now
  TCoefficientMethod coefficient_method = cmNone;
  TGridTexts grid;
  std::array<std::string, kSummaryFigures.size()> summary;  // in kSummaryFigures order
  std::string generated;  // date and time of line 3
  std::vector<TRuleText> rules;  // only those that differ from their defaults (DifferingRules)
};

// One parameter row as the table shows it.
struct TProtocolInput {
  std::string key;
  std::string value;
};

// A summary line: its label, the figures of one quantity or of the
// secondary and the primary stage side by side, and the unit.
struct TProtocolFigure {
  std::string_view key;  // of kSummaryFigures
  std::string text;
};
struct TProtocolSummaryLine {
  const char* label;
  std::vector<TProtocolFigure> figures;  // one, or secondary then primary
  const char* unit;                      // "" for a pure number
};

struct TProtocol {
  std::string generated;               // date and time as the regional settings write them
  std::vector<TProtocolInput> inputs;  // rows 1 to 14; empty cells for an empty table
  TCoefficientMethod coefficient_method = cmNone;
  TGridTexts grid;
  std::vector<TProtocolSummaryLine> stage_stiffness;  // per duplex spring, per stage
  std::vector<TProtocolSummaryLine> summary;          // the six single figures
  std::vector<TRuleText> rules;

  const char* CoefficientLine() const;
};

// The document of a source. A table of 1 to 13 rows throws KerundaError
// "List index out of bounds (%d)"; an empty table gives 14 rows of empty
// cells.
TProtocol BuildProtocol(const ProtocolSource& source);

// The protocol's lines (without line ends): the 64, then the heading of the
// rules and a line for each when some differ from their defaults.
std::vector<std::string> ProtocolLines(const TProtocol& protocol);

// Both in one step, as Export writes them.
std::vector<std::string> BuildProtocolLines(const ProtocolSource& source);

// Date and time as the regional settings write them: the short date, a
// space and the long time (LC_TIME's date and time formats); only the date
// when the time is exactly midnight to the second.
std::string ProtocolTimestamp(const std::tm& local_time);

// The protocol file's bytes: Windows-1250, CR LF after every line.
std::string ProtocolBytes(const std::vector<std::string>& lines);

}  // namespace kerunda
