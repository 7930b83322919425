// kerunda-calc: the suspension calculation without the window, for parameter
// studies run from scripts. It does what an engineer does in a freshly
// started window: open a parameter file, pick the coefficient, calculate and
// export the protocol; the results agree with the window's to the last digit.

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/numbers.h"
#include "checks/checks.h"
#include "checks/text.h"
#include "cli/batch.h"
#include "cli/state_json.h"
#include "cli/study_main.h"
#include "core/clock.h"
#include "kerunda_version.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "params/methods.h"
#include "protocol/protocol.h"
#ifdef KERUNDA_WITH_PICTURES
#include "cli/graphics.h"
#endif

namespace {

using kerunda::BatchRun;
using kerunda::TOutcomeKind;

// Exit codes scripts can branch on.
constexpr int kExitCalculated = 0;
constexpr int kExitNoFittingPair = 1;
constexpr int kExitCommandError = 2;
constexpr int kExitUsage = 64;  // EX_USAGE of sysexits.h

constexpr const char* kProgram = "kerunda-calc";

constexpr const char* kHelp =
    "Usage: kerunda-calc [--coef none|zadny|wahl|sopwith|uic] [-o PROTOCOL] [--json | --checks]\n"
    "                    [--pdf FILE] [--svg FOLDER] PARAMFILE\n"
    "       kerunda-calc study --vary KEY=FROM:TO:STEP [...] PARAMFILE  (see\n"
    "                    'kerunda-calc study --help': many variants as CSV)\n"
    "       kerunda-calc merge SHARD.csv...  (see 'kerunda-calc merge --help':\n"
    "                    the shards of a study joined and ranked)\n"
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
    "      --json         print one JSON object with the state, the results and the\n"
    "                     spring checks\n"
    "      --checks       print the spring checks to EN 13906-1 as a UTF-8 table in\n"
    "                     place of the protocol; with -o FILE the protocol still goes\n"
    "                     to FILE\n"
    "      --pdf FILE     write the report as PDF (A4, the inputs, results, checks,\n"
    "                     characteristics and spring nests); \"-\" writes it to\n"
    "                     standard output\n"
    "      --svg FOLDER   write the four pictures as SVG files into FOLDER (made if\n"
    "                     missing): sek-charakteristika.svg, prim-charakteristika.svg,\n"
    "                     sek-pruziny.svg, prim-pruziny.svg\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "Without -o, --pdf, --svg, --json and --checks the protocol is printed as UTF-8\n"
    "text. --pdf and --svg need no display; after a failed calculation they write\n"
    "nothing.\n"
    "The checks read their settings from the rows mez_pevnosti (MPa), ulozeni_sek,\n"
    "ulozeni_prim and prumer_kola (mm) after the 14th row; missing rows give the\n"
    "defaults 1600 MPa, 0.5, 0.5 and 920 mm.\n"
    "SOURCE_DATE_EPOCH, when set, replaces the clock for the protocol's and the\n"
    "report's date; the same design and date give the same PDF, byte for byte.\n"
    "Messages, changed diameters and errors go to standard error.\n"
    "\n"
    "Exit status: 0 calculated, 1 no fitting spring combination, 2 error\n"
    "(parameter value, short table, arithmetic fault, file, SOURCE_DATE_EPOCH, or\n"
    "with --checks a settings row that is no number), 64 wrong usage.\n";

struct Options {
  std::string param_file;
  int coefficient_item = kerunda::kNoItem;  // the drop-down's item
  std::optional<std::string> output;
  bool json = false;
  bool checks = false;
  std::optional<std::string> pdf;
  std::optional<std::string> svg;
};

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
    } else if (arg == "--checks") {
      options.checks = true;
    } else if (arg == "--coef" || arg.starts_with("--coef=")) {
      const std::string name = value_of(i, arg, "--coef");
      const auto item = kerunda::ItemOfBatchName(name);
      if (!item)
        UsageError("unknown coefficient '" + name + "' (" + kerunda::BatchNameList() + ")");
      options.coefficient_item = *item;
    } else if (arg == "--pdf" || arg.starts_with("--pdf=")) {
      options.pdf = value_of(i, arg, "--pdf");
    } else if (arg == "--svg" || arg.starts_with("--svg=")) {
      options.svg = value_of(i, arg, "--svg");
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
  if (options.output && *options.output == "-" && options.checks)
    UsageError("'-o -' and '--checks' would both write to standard output");
  if (options.json && options.checks)
    UsageError("'--json' and '--checks' would both write to standard output "
               "(the JSON holds the checks)");
  if (options.output && options.output->empty()) UsageError("empty protocol file name");
  if (options.pdf && options.pdf->empty()) UsageError("empty report file name");
  if (options.svg && options.svg->empty()) UsageError("empty picture folder name");
  if (options.pdf && *options.pdf == "-") {
    if (options.json) UsageError("'--pdf -' and '--json' would both write to standard output");
    if (options.checks) UsageError("'--pdf -' and '--checks' would both write to standard output");
    if (options.output && *options.output == "-")
      UsageError("'--pdf -' and '-o -' would both write to standard output");
  }
#if !defined(KERUNDA_WITH_PICTURES) && !defined(KERUNDA_PICTURES_HELPER)
  if (options.pdf || options.svg) UsageError("this kerunda-calc was built without the pictures (Qt)");
#endif
  options.param_file = files.front();
  return options;
}

[[noreturn]] void CommandError(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", kProgram, what.c_str());
  std::exit(kExitCommandError);
}

// The local time of line 3: the clock, or SOURCE_DATE_EPOCH so that a
// protocol can be made again byte for byte. A value that is not plain decimal
// digits, or names a moment without a local date, ends the run before any
// protocol is written: a protocol dated from nothing would pass for a real one.
std::tm ProtocolTime() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr) {
    try {
      return kerunda::LocalTime(std::time(nullptr));
    } catch (const kerunda::KerundaError& error) {
      CommandError(error.what());
    }
  }
  const std::string_view value = epoch;
  const bool digits_only = !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits_only)
    CommandError("SOURCE_DATE_EPOCH is no whole number of seconds: '" + std::string(value) + "'");
  long long seconds = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (ec != std::errc() || end != value.data() + value.size() ||
      static_cast<long long>(static_cast<std::time_t>(seconds)) != seconds)
    CommandError("SOURCE_DATE_EPOCH is beyond the clock's range: '" + std::string(value) + "'");
  try {
    return kerunda::LocalTime(static_cast<std::time_t>(seconds));
  } catch (const kerunda::KerundaError& error) {
    CommandError("SOURCE_DATE_EPOCH: " + std::string(error.what()));
  }
}

#ifdef KERUNDA_PICTURES_HELPER
// A run with --pdf or --svg goes on in the build of this program that draws
// with Qt, with the same arguments, environment and standard streams.
[[noreturn]] void RunPicturesHelper(char** argv) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  const fs::path folder = error ? fs::path(argv[0]).parent_path() : self.parent_path();
  int failure = ENOENT;
  fs::path tried;
  for (const fs::path& candidate : {folder / KERUNDA_PICTURES_HELPER,
                                    folder / KERUNDA_PICTURES_HELPER_DIR / KERUNDA_PICTURES_HELPER}) {
    if (::access(candidate.c_str(), X_OK) != 0) continue;
    ::execv(candidate.c_str(), argv);
    failure = errno;
    tried = candidate;
  }
  if (tried.empty()) tried = folder / KERUNDA_PICTURES_HELPER_DIR / KERUNDA_PICTURES_HELPER;
  CommandError("cannot start " + tried.string() + ": " + std::strerror(failure));
}
#endif

bool WriteAll(std::FILE* stream, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

void PrintDiagnostic(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
}

// Version 2 of the object: the summary and the red marking are keyed by the
// quantities' names.
constexpr int kJsonFormat = 2;

// The checks of the design the run calculated, with the table's settings
// converted as the next Calculate would convert the table.
kerunda::TChecksRun RunChecks(const kerunda::TCommandCore& core) {
  return kerunda::CheckSpringsOfTable(core.Design(), core.Lines(), core.ConversionSeparator());
}

nlohmann::ordered_json RunJson(const BatchRun& run, const kerunda::TCommandCore& core,
                               const std::string& error) {
  using nlohmann::ordered_json;
  // Calculated in this run: the core's results are those of this Calculate.
  const bool ok = run.outcome.ok() && core.Results().has_value();
  std::vector<std::string> messages;
  for (const kerunda::TMessage& m : run.outcome.messages)
    if (!m.error) messages.push_back(m.text);

  ordered_json j = ordered_json::object();
  j["format"] = kJsonFormat;
  j["ok"] = ok;
  j["error"] = error.empty() ? ordered_json(nullptr) : ordered_json(error);
  j["messages"] = messages;
  j["passes"] = core.Counters().passes;
  j["state"] = kerunda::StateJson(core.Design());
  j["grid"] = nullptr;
  j["summary"] = nullptr;
  j["red"] = nullptr;
  j["memo"] = nullptr;
  j["params"] = core.Lines();
  j["protocol"] = nullptr;
  j["checks"] = nullptr;
  if (ok) {
    const kerunda::TResultsView& v = *core.Results();
    j["grid"] = v.grid;
    ordered_json summary = ordered_json::object();
    for (std::size_t i = 0; i < kerunda::kSummaryKeys.size(); ++i)
      summary[std::string(kerunda::kSummaryKeys[i])] = v.summary[i];
    j["summary"] = summary;
    j["red"] = {{"max_buffer_displacement", v.red.max_buffer_displacement},
                {"f_empty", v.red.f_empty},
                {"f_loaded", v.red.f_loaded}};
    j["memo"] = v.memo;
    j["checks"] = kerunda::ChecksJson(RunChecks(core));
  }
  if (!run.protocol.empty()) j["protocol"] = run.protocol;
  return j;
}

}  // namespace

int main(int argc, char** argv) {
  // The regional settings as the window gets them: the decimal separator of
  // the first Calculate and the date format of the protocol.
  std::setlocale(LC_ALL, "");
  if (argc > 1 && std::string_view(argv[1]) == "study") return kerunda::StudyMain(argc - 1, argv + 1);
  if (argc > 1 && std::string_view(argv[1]) == "merge") return kerunda::MergeMain(argc - 1, argv + 1);

  const Options options = ParseOptions(argc, argv);
#ifdef KERUNDA_PICTURES_HELPER
  if (options.pdf || options.svg) RunPicturesHelper(argv);
#endif
  const std::tm generated = ProtocolTime();

  kerunda::TCommandCore core(kerunda::RegionalDecimalSeparator());
  const BatchRun run = kerunda::RunBatch(core, options.param_file, options.coefficient_item, generated);
  const bool calculated = run.outcome.ok();
  std::string error = run.outcome.error;

  bool protocol_to_stdout = false;
  if (calculated && options.output) {
    if (*options.output == "-") {
      protocol_to_stdout = true;
    } else {
      const kerunda::TOutcome exported = core.Export(*options.output, generated);
      if (!exported.ok()) error = exported.error;
    }
  }

#ifdef KERUNDA_WITH_PICTURES
  // Qt ends before main returns, whatever path it takes from here.
  struct TGraphicsEnd {
    ~TGraphicsEnd() { kerunda::StopGraphics(); }
  } graphics_end;
  // The report to standard output waits until the diagnostics are out.
  bool pdf_to_stdout = false;
  if (calculated && options.pdf && error.empty()) {
    if (*options.pdf == "-")
      pdf_to_stdout = true;
    else
      error = kerunda::WriteReportPdfFile(core, generated, *options.pdf);
  }
  if (calculated && options.svg && error.empty()) error = kerunda::WritePictureFiles(core, *options.svg);
#endif

  // A settings row that is no number leaves the checks without figures; the
  // calculation and the protocol stand.
  std::optional<kerunda::TChecksRun> checks;
  if (calculated && options.checks) {
    checks = RunChecks(core);
    if (!checks->checks && error.empty()) error = checks->error;
  }

  for (const kerunda::TMessage& message : run.outcome.messages)
    if (!message.error) PrintDiagnostic(message.text);
  if (calculated)
    for (const std::string& line : core.Results()->memo) PrintDiagnostic(line);
  if (!error.empty()) PrintDiagnostic(kerunda::ErrorBoxText(error));

  bool written = true;
  if (options.json) {
    // Texts from a file are valid UTF-8 after the code page conversion; a
    // path from the command line need not be, so bad bytes are replaced.
    const std::string text =
        RunJson(run, core, error).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    written = WriteAll(stdout, text) && WriteAll(stdout, "\n");
  } else if (checks) {
    const std::string text =
        checks->checks ? kerunda::ChecksText(*checks->checks)
                       : std::string(kerunda::text::kChecksTitle) + "\n\n" + checks->error + "\n";
    written = WriteAll(stdout, text);
  } else if (calculated) {
    if (protocol_to_stdout) {
      written = WriteAll(stdout, kerunda::ProtocolBytes(run.protocol));
    } else if (!options.output && !options.pdf && !options.svg) {
      for (const std::string& line : run.protocol)
        written = written && WriteAll(stdout, line) && WriteAll(stdout, "\n");
    }
  }
#ifdef KERUNDA_WITH_PICTURES
  if (pdf_to_stdout) {
    const std::string failure = kerunda::WriteReportPdfFile(core, generated, "-");
    if (!failure.empty()) {
      PrintDiagnostic(kerunda::ErrorBoxText(failure));
      if (error.empty()) error = failure;
    }
  }
#endif
  // A full disk or a closed pipe must not pass for a finished protocol.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !written) {
    std::fprintf(stderr, "%s: standard output: %s\n", kProgram, std::strerror(errno));
    return kExitCommandError;
  }

  if (!error.empty()) return kExitCommandError;
  if (run.outcome.kind == TOutcomeKind::NoCombination) return kExitNoFittingPair;
  return kExitCalculated;
}
