#pragma once
// One Calculate of a parameter table, as a value: the table's lines, the
// drop-down's item and the decimal separator go in; the design state, the
// outcome and the messages come out. Touches nothing shared, so a study can
// run any number of them side by side.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/design.h"
#include "calc/suspension.h"
#include "checks/settings.h"
#include "params/rules.h"
#include "textio/tablelines.h"

namespace kerunda {

enum class TOutcomeKind {
  Ok,             // the command did what it was asked (Calculate: results shown)
  NoCombination,  // Calculate found no fitting spring combination
  Error,          // an error ended the command
};

// A box the engineer meets: a message box with OK, or the standard error box
// (which appends its full stop to the text, see ErrorBoxText).
struct TMessage {
  bool error = false;
  std::string text;
  bool operator==(const TMessage&) const = default;
};

struct TCalcRun {
  TOutcomeKind kind = TOutcomeKind::Error;
  std::vector<TMessage> messages;  // in the order the engineer meets them
  std::string error;               // the error's text (no full stop), when kind is Error
  bool calculation_started = false;  // the inputs converted and the calculation ran
  TCalcContext counters;  // of the last calculation, with the rules it was given
  // The rules of the last calculation, the auto nest masses as it used them;
  // the defaults when the table's rules could not be read.
  TRuleSet rules;
  int runs = 0;  // calculations made: more than one only with auto nest masses
};

// Reads the table's design rules, then ReadInputs and CalculateSuspension on
// `state`, which keeps whatever they wrote, also after a failure: a state
// carried from one Calculate to the next behaves as the window's one design
// state. A rule that cannot be used is an error before anything is written.
// An auto nest mass starts from 100 kg; each calculation is followed by one
// with the nest masses of its springs (the checks' density) until every auto
// mass is within 0.01 kg of its springs' mass, and that last calculation is
// the result; after 50 calculations the iteration is given up as an error.
// `reuse`, when given, holds the stage passes of this thread's earlier
// calculations (calc/reuse.h): the same state and outcome, sized once.
TCalcRun CalculateTable(const TTableLines& lines, int coefficient_item,
                        char separator, TSuspensionDesign& state, TStageReuse* reuse = nullptr);

// CalculateTable of a table already read: its settings as ReadDesignSettings
// reads them, and `read_inputs` doing what ReadInputs does with its lines
// (a study reads its base table once and only the varied rows of each
// variant).
using TReadInputs = std::function<void(TSuspensionDesign&, const TDesignRules&)>;
TCalcRun CalculateRead(const TDesignSettings& settings, const TReadInputs& read_inputs, TSuspensionDesign& state,
                       TStageReuse* reuse = nullptr);

}  // namespace kerunda
