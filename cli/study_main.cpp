// kerunda-calc study: one parameter file calculated over ranges of one or two
// parameters and several coefficient methods, on all cores, as CSV.

#include "cli/study_main.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/batch.h"
#include "cli/options.h"
#include "core/commands.h"
#include "messages/errors.h"
#include "params/methods.h"
#include "study/csv.h"
#include "study/study.h"

namespace kerunda {

namespace {

constexpr int kExitRan = 0;
constexpr unsigned kMostJobs = 1024;

constexpr const char* kStudyHelp =
    "Usage: kerunda-calc study --vary KEY=FROM:TO:STEP [--vary KEY=FROM:TO:STEP]\n"
    "                          [--coef METHOD[,METHOD...]] [--jobs N] PARAMFILE\n"
    "\n"
    "Calculates the parameter file PARAMFILE once for every value of one or two\n"
    "varied parameters and every coefficient method, on all cores, and prints one\n"
    "CSV row per variant: in the order of the methods, then of the first\n"
    "parameter, then of the second. Each variant is the Calculate of the table\n"
    "with the varied rows set to the value (read with \".\"), on a fresh design.\n"
    "\n"
    "Options:\n"
    "  --vary KEY=FROM:TO:STEP  vary the parameter row KEY (sezeni ... m_h2o) from\n"
    "                     FROM to TO in steps of STEP (\".\" as decimal point; a\n"
    "                     negative step counts down); once or twice\n"
    "  --coef METHOD[,METHOD...]  the coefficient methods: none (the default),\n"
    "                     zadny, wahl, sopwith, uic\n"
    "  --jobs N           run on N threads (default: one per core)\n"
    "  -h, --help         show this help and exit\n"
    "\n"
    "Columns: the varied keys, method, outcome (ok, no_combination, error),\n"
    "message, passes, the D, d and nc of sek_outer, sek_inner, prim_outer and\n"
    "prim_inner, k_ratio, k_result, f_empty, f_loaded, f_bogie,\n"
    "max_buffer_displacement, sek.nest_mass, prim.nest_mass and warnings (the\n"
    "spring checks' warnings of all four springs). SI units; a variant that did\n"
    "not calculate leaves its figures empty. The installed lengths and diameters\n"
    "(prim_l1, sek_l1, prim_d, sek_d) take whole millimetres only. At most\n"
    "1000000 variants. Progress goes to standard error when it is a terminal.\n"
    "\n"
    "Exit status: 0 the study ran (whatever the variants' outcomes), 2 the\n"
    "parameter file cannot be read or standard output cannot be written, 64\n"
    "wrong usage or a range that cannot run.\n";

struct StudyOptions {
  std::vector<TStudyRangeText> ranges;
  std::vector<int> methods;
  unsigned jobs = 0;
  std::string param_file;
};

[[noreturn]] void UsageError(const std::string& what) {
  std::fprintf(stderr, "kerunda-calc study: %s; try 'kerunda-calc study --help'\n", what.c_str());
  std::exit(kExitUsage);
}

TStudyRangeText ParseVary(const std::string& value) {
  const std::size_t eq = value.find('=');
  TStudyRangeText range;
  std::vector<std::string> parts;
  if (eq != std::string::npos) {
    range.key = value.substr(0, eq);
    std::size_t start = eq + 1;
    for (;;) {
      const std::size_t colon = value.find(':', start);
      parts.push_back(value.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  if (eq == std::string::npos || range.key.empty() || parts.size() != 3)
    UsageError("'--vary' takes KEY=FROM:TO:STEP, not '" + value + "'");
  range.from = parts[0];
  range.to = parts[1];
  range.step = parts[2];
  return range;
}

std::vector<int> ParseMethods(const std::string& value) {
  std::vector<int> methods;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(',', start);
    const std::string name = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto item = ItemOfBatchName(name);
    if (!item) UsageError("unknown coefficient '" + name + "' (" + BatchNameList() + ")");
    methods.push_back(*item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return methods;
}

unsigned ParseJobs(const std::string& value) {
  unsigned jobs = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), jobs);
  if (ec != std::errc() || end != value.data() + value.size() || jobs == 0 || jobs > kMostJobs)
    UsageError("'--jobs' takes a whole number from 1 to " + std::to_string(kMostJobs) + ", not '" + value + "'");
  return jobs;
}

StudyOptions ParseStudyOptions(int argc, char** argv) {
  StudyOptions options;
  bool methods_given = false;
  bool help = false;
  const TOption table[] = {
      {"--help", "-h", TOption::Final, [&](const std::string&) { help = true; }},
      {"--vary", "", TOption::Value, [&](const std::string& v) { options.ranges.push_back(ParseVary(v)); }},
      // Several --coef add their methods in the order given.
      {"--coef", "", TOption::Value,
       [&](const std::string& v) {
         const std::vector<int> methods = ParseMethods(v);
         options.methods.insert(options.methods.end(), methods.begin(), methods.end());
         methods_given = true;
       }},
      {"--jobs", "", TOption::Value, [&](const std::string& v) { options.jobs = ParseJobs(v); }},
  };
  TCommandLine line;
  try {
    line = ParseCommandLine(table, argc, argv);
    if (help) {
      std::fputs(kStudyHelp, stdout);
      std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitRan : kExitCommandError);
    }
    if (options.ranges.empty()) throw TUsageError("no '--vary KEY=FROM:TO:STEP' given");
    options.param_file = OneParameterFile(line);
  } catch (const TUsageError& error) {
    UsageError(error.what());
  }
  if (!methods_given) options.methods = {kNoItem};
  return options;
}

// The base table as Open reads it, or exit 2 with the error.
std::vector<std::string> ReadBase(const std::string& param_file) {
  TCommandCore core('.');
  TOutcome opened;
  if (param_file == "-") {
    try {
      opened = core.OpenBytes(ReadStandardInput());
    } catch (const KerundaError& error) {
      opened = {TOutcomeKind::Error, {{true, error.what()}}, error.what()};
    }
  } else {
    opened = core.Open(param_file);
  }
  if (!opened.ok()) {
    std::fprintf(stderr, "%s\n", ErrorBoxText(opened.error).c_str());
    std::exit(kExitCommandError);
  }
  return core.Lines();
}

// A line on the terminal, rewritten in place, with the time left from the
// pace so far.
void ShowProgress(const TStudyProgress& progress, double seconds) {
  std::string line = "kerunda-calc study: " + std::to_string(progress.done) + " of " +
                     std::to_string(progress.total) + " variants";
  if (progress.done > 0 && progress.done < progress.total) {
    const double left = seconds * static_cast<double>(progress.total - progress.done) /
                        static_cast<double>(progress.done);
    line += ", about " + std::to_string(static_cast<long long>(left + 0.5)) + " s left";
  }
  std::fprintf(stderr, "\r%-72s", line.c_str());
  std::fflush(stderr);
}

}  // namespace

int StudyMain(int argc, char** argv) {
  const StudyOptions options = ParseStudyOptions(argc, argv);
  // The ranges are the command line's: a bad one is wrong usage, told before
  // the file is read.
  try {
    PlanStudy({}, options.ranges, options.methods);
  } catch (const KerundaError& error) {
    UsageError(error.what());
  }
  TStudyPlan plan = PlanStudy(ReadBase(options.param_file), options.ranges, options.methods);
  if (!plan.checks_error.empty())
    std::fprintf(stderr, "kerunda-calc study: no check figures: %s\n", ErrorBoxText(plan.checks_error).c_str());

  const auto start = std::chrono::steady_clock::now();
  auto seconds = [start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::shared_ptr<const TStudyResult> result;
  {
    TStudyRun run(std::move(plan), options.jobs);
    if (isatty(STDERR_FILENO) == 1) {
      while (!run.Finished()) {
        ShowProgress(run.Progress(), seconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      ShowProgress(run.Progress(), seconds());
      std::fputc('\n', stderr);
    }
    result = run.Wait();
  }

  const bool written = WriteStudyCsv(*result, [](std::string_view piece) {
    return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
  });
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !written) {
    std::fprintf(stderr, "kerunda-calc study: standard output: %s\n", std::strerror(errno));
    return kExitCommandError;
  }
  return kExitRan;
}

}  // namespace kerunda
