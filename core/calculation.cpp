#include "core/calculation.h"

#include <exception>

#include "messages/errors.h"
#include "messages/messages.h"
#include "params/table.h"

namespace kerunda {

TCalcRun CalculateTable(const std::vector<std::string>& lines, int coefficient_item,
                        char separator, TSuspensionDesign& state) {
  TCalcRun run;
  try {
    ReadInputs(lines, coefficient_item, separator, state);
    run.calculation_started = true;
    if (CalculateSuspension(state, run.counters)) {
      run.kind = TOutcomeKind::Ok;
    } else {
      run.kind = TOutcomeKind::NoCombination;
      run.messages.push_back({false, text::kNoFittingPair});
      run.messages.push_back({false, text::kNoCombination});
    }
  } catch (const KerundaError& error) {
    run.kind = TOutcomeKind::Error;
    run.error = error.what();
    run.messages.push_back({true, run.error});
  }
  return run;
}

}  // namespace kerunda
