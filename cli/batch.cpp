#include "cli/batch.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <new>
#include <string_view>
#include <system_error>

#include "cli/calc_command.h"
#include "cli/options.h"
#include "cli/study_main.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "params/methods.h"
#include "textio/cleanup.h"
#include "textio/files.h"

namespace kerunda {

std::string ReadStandardInput() {
  // Started without one: nothing to read, which must not pass for an empty table.
  if (StandardDescriptorClosed(0)) throw TKerundaError(messages::CannotReadStandardInput(SystemErrorText(EBADF)));
  // The same limit as a named parameter file: "- < /dev/zero" must end.
  std::string bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, std::min(sizeof buffer, kMaxParameterFileBytes + 1 - bytes.size()),
                         stdin)) > 0) {
    bytes.append(buffer, n);
    if (bytes.size() > kMaxParameterFileBytes)
      throw TKerundaError(messages::CannotReadStandardInput(SystemErrorText(EFBIG)));
  }
  if (std::ferror(stdin)) throw TKerundaError(messages::CannotReadStandardInput(SystemErrorText(errno)));
  return bytes;
}

TBatchRun RunBatch(TCommandCore& core, const std::string& param_file, std::optional<int> coefficient_item,
                  const std::tm& generated) {
  TBatchRun run;
  if (param_file == "-") {
    try {
      run.outcome = core.OpenBytes(ReadStandardInput());
    } catch (const TKerundaError& error) {
      run.outcome = ErrorOutcome(error.what());
    }
  } else {
    run.outcome = core.Open(param_file);
  }
  // A file that cannot be opened leaves the fresh window's defaults in the
  // table, and nothing is calculated.
  if (!run.outcome.ok()) return run;

  core.SetCoefficientItem(coefficient_item.value_or(OpenedCoefficientItem(core.Lines())));
  run.outcome = core.Calculate();
  if (!run.outcome.ok()) return run;
  try {
    run.protocol = core.ProtocolLines(generated);
  } catch (const TKerundaError& error) {
    run.outcome = ErrorOutcome(error.what());
  }
  return run;
}

namespace {

// The subcommands, by the word that names them.
struct TSubcommand {
  std::string_view name;
  int (*main)(int argc, char** argv);  // argv[0] is the subcommand's name
};
constexpr TSubcommand kSubcommands[] = {
    {"study", StudyMain},
    {"merge", MergeMain},
};

int CalcMain(int argc, char** argv) {
  const TCalcOptions options = ParseCalcOptions(argc, argv);
  if (options.print != nullptr) {
    if (RefuseClosedStandardOutput(kBatchProgram)) return kExitCommandError;
    std::fputs(options.print, stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitCalculated : kExitCommandError;
  }
  return RunCalc(options);
}

}  // namespace

int BatchMain(int argc, char** argv) {
  HoldClosedStandardDescriptors();
  RemoveTemporariesOnSignals();
  // The regional settings as the window gets them: the decimal separator of
  // the first Calculate and the date format of the protocol.
  std::setlocale(LC_ALL, "");
  // A limit of the machine ends the run with a message, never an abort: a
  // cluster's address-space limit is no fault of the design.
  // The command's own failures end it here, each with its exit status:
  // wrong usage with the advice to read its --help, a file it cannot read or
  // write with the text after its name.
  std::string program = kBatchProgram;
  try {
    if (argc > 1)
      for (const TSubcommand& command : kSubcommands)
        if (command.name == argv[1]) {
          program.append(" ").append(command.name);
          return command.main(argc - 1, argv + 1);
        }
    return CalcMain(argc, argv);
  } catch (const TUsageError& error) {
    std::fprintf(stderr, "%s: %s; try '%s --help'\n", program.c_str(), error.what(), program.c_str());
    return kExitUsage;
  } catch (const TCommandError& error) {
    if (error.form() == TCommandError::Whole)
      std::fprintf(stderr, "%s\n", error.what());
    else
      std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
    return kExitCommandError;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: %s\n", kBatchProgram, SystemErrorText(ENOMEM).c_str());
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "%s: %s\n", kBatchProgram, error.what());
  }
  return kExitCommandError;
}

bool RefuseClosedStandardOutput(const char* program) {
  if (!StandardDescriptorClosed(1)) return false;
  std::fprintf(stderr, "%s: standard output: %s\n", program, SystemErrorText(EBADF).c_str());
  return true;
}

}  // namespace kerunda
