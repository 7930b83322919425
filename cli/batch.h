#pragma once
// One run of the batch calculator: what the window does after start-up when
// the engineer opens a parameter file, picks the coefficient and presses
// Calculate. Kept apart from the command line so the steps read in the
// window's order.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "design.h"
#include "suspension.h"
#include "results.h"

namespace kerunda {

enum class BatchOutcome {
  Calculated,     // results shown, protocol built
  NoFittingPair,  // both message boxes shown
  Failed,         // an error ended the command
};

struct BatchRun {
  BatchOutcome outcome = BatchOutcome::Failed;
  std::vector<std::string> lines;     // the parameter table as it stands at the end
  std::vector<std::string> messages;  // texts of the message boxes, in order
  int passes = 0;                     // balance loop passes begun
  std::optional<TResultsView> view;   // only after a successful calculation
  std::vector<std::string> protocol;  // the 64 lines, only after success
  std::string error;                  // the error's text (no full stop), when Failed
};

// The parameter file's bytes as Open gets them: "-" reads standard input.
// Throws KerundaError like Open does.
std::string ReadParameterBytes(const std::string& path);

// Open, pick item `coefficient_item` (-1: none, as in a fresh window),
// Calculate and build the protocol that Export would write at `generated`.
// `s` is the run's design state; it keeps what the calculation left in it.
BatchRun RunBatch(const std::string& param_file, int coefficient_item,
                  const std::tm& generated, TSuspensionDesign& s);

}  // namespace kerunda
