#pragma once
// One run of the batch calculator: what a freshly started window does when
// the engineer opens a parameter file, picks the coefficient and presses
// Calculate, through the same command core.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/commands.h"

namespace kerunda {

inline constexpr const char* kBatchProgram = "kerunda-calc";

// Exit codes scripts can branch on.
inline constexpr int kExitCalculated = 0;
inline constexpr int kExitNoFittingPair = 1;
inline constexpr int kExitCommandError = 2;
inline constexpr int kExitUsage = 64;  // EX_USAGE of sysexits.h

// The whole batch tool: the process set up for scripts (closed standard
// streams held by /dev/null and remembered, temporaries removed on SIGTERM, SIGINT and
// SIGHUP, SIGXFSZ ignored, the regional settings taken), then the
// subcommand named by argv[1] ("study"), or else the calculation of one
// parameter file. Gives the exit status: the commands' usage errors are
// kExitUsage and their other errors, running out of memory or threads
// included, kExitCommandError, each with its message.
int BatchMain(int argc, char** argv);

// A run meant for standard output when the program was started without one:
// says so on standard error (naming `program`) and gives true, so the run
// ends with kExitCommandError instead of passing its output off as written.
bool RefuseClosedStandardOutput(const char* program);

struct BatchRun {
  TOutcome outcome;                   // of Open, or else of Calculate
  std::vector<std::string> protocol;  // the 64 lines Export would write, only after success
};

// The parameter file's bytes as Open gets them from standard input ("-"), at
// most kMaxParameterFileBytes ("Cannot read standard input. File too large").
// Throws KerundaError.
std::string ReadStandardInput();

// Open `param_file` ("-": standard input), pick `coefficient_item` (kNoItem:
// none, as in a fresh window) or, when none is given, the item of the file's
// coefficient row as the window's Open picks it, Calculate, and build the protocol that Export
// would write at `generated`. The core keeps the table, the design state and
// the results.
BatchRun RunBatch(TCommandCore& core, const std::string& param_file, std::optional<int> coefficient_item,
                  const std::tm& generated);

}  // namespace kerunda
