// kerunda-calc: the suspension calculation without the window, for parameter
// studies run from scripts. It does what an engineer does in a freshly
// started window: open a parameter file, pick the coefficient, calculate and
// export the protocol; the results agree with the window's to the last digit.

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "batch.h"
#include "errors.h"
#include "kerunda_version.h"
#include "numbers.h"
#include "protocol.h"
#include "state_json.h"
#include "textfile.h"

namespace {

using kerunda::BatchOutcome;
using kerunda::BatchRun;

// Exit codes scripts can branch on.
constexpr int kExitCalculated = 0;
constexpr int kExitNoFittingPair = 1;
constexpr int kExitCommandError = 2;
constexpr int kExitUsage = 64;  // EX_USAGE of sysexits.h

constexpr const char* kProgram = "kerunda-calc";

constexpr const char* kHelp =
    "Usage: kerunda-calc [--coef none|zadny|wahl|sopwith|uic] [-o PROTOCOL] [--json] PARAMFILE\n"
    "\n"
    "Designs the duplex springs of both suspension stages from the parameter file\n"
    "PARAMFILE (key=value lines, Windows-1250, as the window saves them; \"-\" reads\n"
    "standard input) exactly as the window's Calculate does.\n"
    "\n"
    "Options:\n"
    "  --coef METHOD      stress correction coefficient: none (no item picked, as in\n"
    "                     a fresh window; the default), zadny, wahl, sopwith, uic\n"
    "  -o, --output FILE  write the protocol as Export writes it (Windows-1250,\n"
    "                     CR LF, the extension forced to .txt); \"-\" writes its\n"
    "                     bytes to standard output\n"
    "      --json         print one JSON object with the state and the results\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "Without -o and --json the protocol is printed as UTF-8 text.\n"
    "SOURCE_DATE_EPOCH, when set, replaces the clock for the protocol's date.\n"
    "Messages, changed diameters and errors go to standard error.\n"
    "\n"
    "Exit status: 0 calculated, 1 no fitting spring combination, 2 error\n"
    "(parameter value, short table, arithmetic fault, file), 64 wrong usage.\n";

struct Options {
  std::string param_file;
  int coefficient_item = -1;  // the drop-down's item; -1 none picked
  std::optional<std::string> output;
  bool json = false;
};

// The drop-down's items by a name that is easy to type in a shell.
std::optional<int> CoefficientItem(std::string_view name) {
  if (name == "none") return -1;
  if (name == "zadny") return 0;
  if (name == "wahl") return 1;
  if (name == "sopwith") return 2;
  if (name == "uic") return 3;
  return std::nullopt;
}

[[noreturn]] void UsageError(const std::string& what) {
  std::fprintf(stderr, "%s: %s; try '%s --help'\n", kProgram, what.c_str(), kProgram);
  std::exit(kExitUsage);
}

void PrintAndExit(const char* text) {
  std::fputs(text, stdout);
  std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitCalculated : kExitCommandError);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  std::vector<std::string> files;
  bool only_files = false;

  // The value of an option given as "--name=value" or as the next argument.
  auto value_of = [&](int& i, std::string_view arg, std::string_view name) -> std::string {
    if (arg.size() > name.size()) return std::string(arg.substr(name.size() + 1));
    if (i + 1 >= argc) UsageError("option '" + std::string(name) + "' needs a value");
    return argv[++i];
  };

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
      files.emplace_back(arg);
    } else if (arg == "--") {
      only_files = true;
    } else if (arg == "-h" || arg == "--help") {
      PrintAndExit(kHelp);
    } else if (arg == "--version") {
      PrintAndExit("kerunda-calc " KERUNDA_VERSION "\n");
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--coef" || arg.starts_with("--coef=")) {
      const std::string name = value_of(i, arg, "--coef");
      const auto item = CoefficientItem(name);
      if (!item) UsageError("unknown coefficient '" + name + "' (none, zadny, wahl, sopwith, uic)");
      options.coefficient_item = *item;
    } else if (arg == "--output" || arg.starts_with("--output=")) {
      options.output = value_of(i, arg, "--output");
    } else if (arg == "-o") {
      if (i + 1 >= argc) UsageError("option '-o' needs a value");
      options.output = argv[++i];
    } else if (arg.starts_with("-o")) {
      options.output = std::string(arg.substr(2));
    } else {
      UsageError("unknown option '" + std::string(arg) + "'");
    }
  }

  if (files.empty()) UsageError("no parameter file given");
  if (files.size() > 1) UsageError("one parameter file at a time, got " + std::to_string(files.size()));
  if (options.output && *options.output == "-" && options.json)
    UsageError("'-o -' and '--json' would both write to standard output");
  if (options.output && options.output->empty()) UsageError("empty protocol file name");
  options.param_file = files.front();
  return options;
}

// The local time of line 3: the clock, or SOURCE_DATE_EPOCH so that a
// protocol can be made again byte for byte.
std::tm ProtocolTime() {
  std::time_t when = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr) {
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (*epoch == '\0' || *end != '\0' || errno != 0 || seconds < 0 ||
        static_cast<long long>(static_cast<std::time_t>(seconds)) != seconds)
      UsageError("SOURCE_DATE_EPOCH is no whole number of seconds: '" + std::string(epoch) + "'");
    when = static_cast<std::time_t>(seconds);
  }
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

bool WriteAll(std::FILE* stream, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

void PrintDiagnostic(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
}

nlohmann::ordered_json RunJson(const BatchRun& run, const kerunda::TSuspensionDesign& s,
                               const std::string& error) {
  using nlohmann::ordered_json;
  ordered_json j = ordered_json::object();
  j["ok"] = run.view.has_value();
  j["error"] = error.empty() ? ordered_json(nullptr) : ordered_json(error);
  j["messages"] = run.messages;
  j["passes"] = run.passes;
  j["state"] = kerunda::StateJson(s);
  j["grid"] = nullptr;
  j["summary"] = nullptr;
  j["red"] = nullptr;
  j["memo"] = nullptr;
  j["params"] = run.lines;
  j["protocol"] = nullptr;
  if (run.view) {
    const kerunda::TResultsView& v = *run.view;
    j["grid"] = v.grid;
    ordered_json summary = ordered_json::object();
    for (std::size_t i = 0; i < kerunda::kSummaryControls.size(); ++i)
      summary[std::string(kerunda::kSummaryControls[i])] = v.summary[i];
    j["summary"] = summary;
    j["red"] = {{"Edit1", v.edit1_red}, {"Edit10", v.edit10_red}, {"Edit9", v.edit9_red}};
    j["memo"] = v.memo;
  }
  if (!run.protocol.empty()) j["protocol"] = run.protocol;
  return j;
}

}  // namespace

int main(int argc, char** argv) {
  // The regional settings as the window gets them: the decimal separator of
  // the first Calculate and the date format of the protocol.
  std::setlocale(LC_ALL, "");
  kerunda::SetDecimalSeparator(kerunda::RegionalDecimalSeparator());

  const Options options = ParseOptions(argc, argv);
  const std::tm generated = ProtocolTime();

  kerunda::TSuspensionDesign& s = kerunda::Design();
  BatchRun run = kerunda::RunBatch(options.param_file, options.coefficient_item, generated, s);
  std::string error = run.error;

  bool protocol_to_stdout = false;
  if (run.outcome == BatchOutcome::Calculated && options.output) {
    if (*options.output == "-") {
      protocol_to_stdout = true;
    } else {
      try {
        kerunda::ReplaceFileContents(kerunda::ForceTxtExtension(*options.output),
                                     kerunda::ProtocolBytes(run.protocol));
      } catch (const kerunda::FileWriteError& e) {
        error = kerunda::ProtocolErrorText(e);
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
  }

  for (const std::string& message : run.messages) PrintDiagnostic(message);
  if (run.view)
    for (const std::string& line : run.view->memo) PrintDiagnostic(line);
  if (!error.empty()) PrintDiagnostic(kerunda::ErrorBoxText(error));

  bool written = true;
  if (options.json) {
    // Texts from a file are valid UTF-8 after the code page conversion; a
    // path from the command line need not be, so bad bytes are replaced.
    const std::string text =
        RunJson(run, s, error).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    written = WriteAll(stdout, text) && WriteAll(stdout, "\n");
  } else if (run.outcome == BatchOutcome::Calculated) {
    if (protocol_to_stdout) {
      written = WriteAll(stdout, kerunda::ProtocolBytes(run.protocol));
    } else if (!options.output) {
      for (const std::string& line : run.protocol)
        written = written && WriteAll(stdout, line) && WriteAll(stdout, "\n");
    }
  }
  // A full disk or a closed pipe must not pass for a finished protocol.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !written) {
    std::fprintf(stderr, "%s: standard output: %s\n", kProgram, std::strerror(errno));
    return kExitCommandError;
  }

  if (!error.empty()) return kExitCommandError;
  if (run.outcome == BatchOutcome::NoFittingPair) return kExitNoFittingPair;
  return kExitCalculated;
}
