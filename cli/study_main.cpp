// kerunda-calc study: one parameter file calculated over ranges of up to six
// parameters and several coefficient methods, on all cores, as CSV, ranked
// and split into shards when asked; kerunda-calc merge: shards joined and
// ranked again.

#include "cli/study_main.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/batch.h"
#include "cli/drawing.h"
#include "cli/options.h"
#include "core/commands.h"
#include "core/output.h"
#include "messages/errors.h"
#include "messages/study.h"
#include "params/methods.h"
#include "study/csv.h"
#include "study/map.h"
#include "study/merge.h"
#include "study/progress.h"
#include "study/ranking.h"
#include "study/study.h"
#include "textio/files.h"
#include "textio/textlines.h"

namespace kerunda {

namespace {

constexpr int kExitRan = 0;
constexpr int kExitNoRow = 1;         // --best, and no row left to write
constexpr unsigned kMostJobs = 1024;

constexpr const char* kStudyHelp =
    "Usage: kerunda-calc study --vary KEY=FROM:TO:STEP [--vary ...] [--coef METHOD[,METHOD...]]\n"
    "                          [--conforming] [--minimize COLUMN | --maximize COLUMN]\n"
    "                          [--top N] [--best FILE] [--map FILE.svg\n"
    "                          [--map-axes X,Y] [--map-column COLUMN]]\n"
    "                          [--shard K/N] [--jobs N] [--progress | --quiet]\n"
    "                          PARAMFILE\n"
    "\n"
    "Calculates the parameter file PARAMFILE once for every value of one to six\n"
    "varied parameters and every coefficient method, on all cores, and prints one\n"
    "CSV row per variant: in the order of the methods, then of the first\n"
    "parameter, then of the second, and so on. Each variant is the Calculate of\n"
    "the table with the varied rows set to the value (read with \".\"), on a fresh\n"
    "design.\n"
    "\n"
    "Options:\n"
    "  --vary KEY=FROM:TO:STEP  vary the parameter row KEY (sezeni ... m_h2o, a\n"
    "                     design rule's row such as mezera_f8 or napeti_f8, or a\n"
    "                     check setting's row such as mez_pevnosti) from FROM to\n"
    "                     TO in steps of STEP (\".\" as decimal point; a negative\n"
    "                     step counts down); up to six\n"
    "  --coef METHOD[,METHOD...]  the coefficient methods: none (the default),\n"
    "                     zadny, wahl, sopwith, uic\n"
    "  --conforming       keep only the conforming rows (conforming is 1)\n"
    "  --minimize COLUMN, --maximize COLUMN  sort the rows by a numeric column,\n"
    "                     smallest or largest first; ties keep the variant order,\n"
    "                     rows without the figure go last\n"
    "  --top N            keep the first N rows\n"
    "  --best FILE        write the first row's variant to FILE as a parameter\n"
    "                     file (the table with the varied rows set and the row's\n"
    "                     method as its koeficient row, as Save writes it); no row\n"
    "                     left: nothing written, exit status 1; \"-\" writes it to\n"
    "                     standard output in place of the CSV\n"
    "  --map FILE.svg     draw the study's map as SVG, as the study window shows\n"
    "                     it (\".svg\" is forced on the name, as the window's Save\n"
    "                     forces its extension; a forced name never replaces\n"
    "                     another file): over two varied parameters, one cell for\n"
    "                     each pair of their values, coloured by the best figure\n"
    "                     of the first method's variants that share them (the\n"
    "                     least, or with --maximize the greatest; with\n"
    "                     --conforming only conforming variants count), else by\n"
    "                     what kept them from one; with --top the map still holds\n"
    "                     every variant run\n"
    "  --map-axes X,Y     the varied keys along the map's x and y (default: the\n"
    "                     first two --vary)\n"
    "  --map-column COLUMN  the numeric column the map shows (default: the\n"
    "                     column of --minimize or --maximize, else f_empty)\n"
    "  --shard K/N        run only the K-th of N contiguous, near-equal blocks of\n"
    "                     the variants, with the filter and the ranking applied;\n"
    "                     the CSV ends with the line '#shard K/N of study DIGEST,\n"
    "                     ranked: ...'; 'kerunda-calc merge' joins the shards\n"
    "  --jobs N           run on N threads (default: one per core)\n"
    "  --progress         show the progress line on standard error even when it\n"
    "                     is no terminal\n"
    "  --quiet            never show the progress line\n"
    "  -h, --help         show this help and exit\n"
    "\n"
    "Columns: the varied keys, method, outcome (ok, no_combination, error),\n"
    "message, passes, the D, d and nc of sek_outer, sek_inner, prim_outer and\n"
    "prim_inner, k_ratio, k_result, f_empty, f_loaded, f_bogie,\n"
    "max_buffer_displacement, sek.nest_mass, prim.nest_mass, warnings (the\n"
    "spring checks' warnings of all four springs), red_limits (the summary values\n"
    "shown red), spring_mass (kg, the springs of both stages) and conforming (1\n"
    "when the outcome is ok, red_limits is 0 and warnings is 0, else 0). SI units;\n"
    "a variant that did not calculate leaves its figures empty. The installed\n"
    "lengths and diameters (prim_l1, sek_l1, prim_d, sek_d) take whole\n"
    "millimetres only. At most 1000000 variants in one run (a shard counts its\n"
    "own); with --top N, N up to 100000, the run keeps only its best N rows as\n"
    "it goes and may hold up to 10000000000. When standard error is a terminal\n"
    "it shows one line of progress (percent, variants a second, time left),\n"
    "rewritten at most 4 times a second and cleared at the end.\n"
    "\n"
    "Exit status: 0 the study ran (whatever the variants' outcomes), 1 --best\n"
    "and no row left, 2 the parameter file cannot be read or an output cannot be\n"
    "written, 64 wrong usage, a range that cannot run, or a map over an axis\n"
    "or column the study does not have.\n";

constexpr const char* kMergeHelp =
    "Usage: kerunda-calc merge [--conforming] [--minimize COLUMN | --maximize COLUMN]\n"
    "                          [--top N] [--best FILE --base PARAMFILE] SHARD.csv...\n"
    "\n"
    "Joins the CSVs of 'kerunda-calc study --shard K/N' (\"-\" for standard input,\n"
    "once) and ranks them with the same options as the shards: the output is\n"
    "byte for byte that of one study run with those options. The files must be\n"
    "exactly shards 1..N of one study (as their last lines say) ranked as asked\n"
    "here; they are taken in K order, whatever order they are given in.\n"
    "\n"
    "Options:\n"
    "  --conforming, --minimize COLUMN, --maximize COLUMN, --top N  as for study\n"
    "  --best FILE        write the first row's variant to FILE as a parameter\n"
    "                     file: the table of --base with the varied rows set and\n"
    "                     the row's method as its koeficient row (\"-\": standard\n"
    "                     output, in place of the CSV)\n"
    "  --base PARAMFILE   the parameter file the shards were run from\n"
    "  -h, --help         show this help and exit\n"
    "\n"
    "Exit status: 0 merged, 1 --best and no row left, 2 a file cannot be read,\n"
    "an output cannot be written or memory ran out, 64 wrong usage, a file that\n"
    "is no study CSV, or a set of files that is not the shards of one study.\n";

struct TStudyOptions {
  std::vector<TStudyRangeText> ranges;
  std::vector<int> methods;
  unsigned jobs = 0;
  TStudyRanking ranking;
  std::optional<std::string> best;
  // --map FILE, its axes (two varied keys) and its column as given.
  std::optional<std::string> map;
  std::optional<std::string> map_axes;
  std::optional<std::string> map_column;
  TStudyShard shard;
  bool sharded = false;  // --shard given: the CSV ends with the shard's identity
  std::optional<bool> progress;  // --progress or --quiet; else when standard error is a terminal
  std::string param_file;
  bool help = false;  // --help given: nothing else was read
};

[[noreturn]] void UsageError(const std::string& what) { throw TUsageError(what); }

[[noreturn]] void CommandError(const std::string& what) { throw TCommandError(what); }

std::size_t ParseTop(const std::string& value) {
  std::size_t top = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), top);
  if (ec != std::errc() || end != value.data() + value.size() || top == 0)
    UsageError("'--top' takes a whole number from 1, not '" + value + "'");
  return top;
}

TStudyShard ParseShard(const std::string& value) {
  TStudyShard shard;
  const char* const first = value.data();
  const char* const last = value.data() + value.size();
  auto [slash, ec] = std::from_chars(first, last, shard.index);
  bool ok = ec == std::errc() && slash != last && *slash == '/';
  if (ok) {
    const auto [end, ec2] = std::from_chars(slash + 1, last, shard.count);
    ok = ec2 == std::errc() && end == last && shard.index >= 1 && shard.index <= shard.count;
  }
  if (!ok) UsageError(messages::StudyBadShard(value));
  return shard;
}

// The rows of the options a study and a merge share.
std::vector<TOption> RankingOptions(TStudyRanking& ranking, std::optional<std::string>& best) {
  auto sort_by = [&ranking](bool maximize) {
    return [&ranking, maximize](const std::string& column) {
      if (column.empty()) UsageError(std::string("'") + (maximize ? "--maximize" : "--minimize") + "' needs a column");
      if (ranking.Sorts() && (ranking.column != column || ranking.maximize != maximize))
        UsageError("one of '--minimize' and '--maximize', once");
      ranking.column = column;
      ranking.maximize = maximize;
    };
  };
  return {
      {"--conforming", "", TOption::Flag, [&ranking](const std::string&) { ranking.conforming = true; }},
      {"--minimize", "", TOption::Value, sort_by(false)},
      {"--maximize", "", TOption::Value, sort_by(true)},
      {"--top", "", TOption::Value, [&ranking](const std::string& v) { ranking.top = ParseTop(v); }},
      {"--best", "", TOption::Value,
       [&best](const std::string& v) {
         if (v.empty()) UsageError("'--best' needs a file name");
         best = v;
       }},
  };
}

// Reads a command line against `options` and --help, which ends the reading
// (`final` is then set).
TCommandLine ReadCommandLine(std::vector<TOption> options, int argc, char** argv) {
  options.push_back({"--help", "-h", TOption::Final, [](const std::string&) {}});
  return ParseCommandLine(options, argc, argv);
}

// --help: the text on standard output; the exit status says whether it got there.
int PrintHelp(const char* help) {
  std::fputs(help, stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitRan : kExitCommandError;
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

TStudyOptions ParseStudyOptions(int argc, char** argv) {
  TStudyOptions options;
  bool methods_given = false;
  std::vector<TOption> table = {
      {"--vary", "", TOption::Value, [&](const std::string& v) { options.ranges.push_back(ParseVary(v)); }},
      // Several --coef add their methods in the order given.
      {"--coef", "", TOption::Value,
       [&](const std::string& v) {
         const std::vector<int> methods = ParseMethods(v);
         options.methods.insert(options.methods.end(), methods.begin(), methods.end());
         methods_given = true;
       }},
      {"--jobs", "", TOption::Value, [&](const std::string& v) { options.jobs = ParseJobs(v); }},
      {"--shard", "", TOption::Value,
       [&](const std::string& v) {
         options.shard = ParseShard(v);
         options.sharded = true;
       }},
      {"--map", "", TOption::Value,
       [&](const std::string& v) {
         if (v.empty()) UsageError("'--map' needs a file name");
         options.map = v;
       }},
      {"--map-axes", "", TOption::Value, [&](const std::string& v) { options.map_axes = v; }},
      {"--map-column", "", TOption::Value, [&](const std::string& v) { options.map_column = v; }},
      {"--progress", "", TOption::Flag,
       [&](const std::string&) {
         if (options.progress == false) UsageError("one of '--progress' and '--quiet'");
         options.progress = true;
       }},
      {"--quiet", "", TOption::Flag,
       [&](const std::string&) {
         if (options.progress == true) UsageError("one of '--progress' and '--quiet'");
         options.progress = false;
       }},
  };
  for (TOption& option : RankingOptions(options.ranking, options.best)) table.push_back(std::move(option));
  const TCommandLine line = ReadCommandLine(std::move(table), argc, argv);
  if (line.final != nullptr) {
    options.help = true;
    return options;
  }
  if (options.ranges.empty()) UsageError("no '--vary KEY=FROM:TO:STEP' given");
  if (!options.map && options.map_axes) UsageError("'--map-axes' is for '--map'");
  if (!options.map && options.map_column) UsageError("'--map-column' is for '--map'");
#ifndef KERUNDA_DRAWING_MODULE
  if (options.map) UsageError("this kerunda-calc was built without the pictures (Qt)");
#endif
  options.param_file = OneParameterFile(line);
  if (!methods_given) options.methods = {kNoItem};
  return options;
}

// The base table as Open reads it; a file that cannot be read is told as
// the window's error box tells it. Split straight from the bytes: a table of
// millions of lines is held once.
TTableLines ReadBase(const std::string& param_file) {
  try {
    return SplitTextLines(param_file == "-" ? ReadStandardInput() : ReadWholeFile(param_file));
  } catch (const TKerundaError& error) {
    throw TCommandError(ErrorBoxText(error.what()), TCommandError::Whole);
  }
}

// Where --best writes, told before anything runs: the name as given (no
// extension forced on it), never the parameter file read, nor a folder;
// "-" is standard output.
std::string BestTarget(const std::string& named, const std::string& param_file) {
  if (named == "-") return named;
  if (DescriptorOfName(named) == 1)
    UsageError("'--best " + named + "' and the CSV would both write to standard output ('--best -' puts the "
               "table in the CSV's place)");
  const std::optional<TFileId> parameter = param_file == "-" ? FileIdOf(0) : FileIdOf(param_file);
  const TTarget target = ResolveTarget(named, {"", parameter});
  if (!target.error.empty()) CommandError(target.error);
  return target.path;
}

// What --map draws: the map's options and its column's key, checked
// against the study's axes and columns before anything runs.
struct TMapRequest {
  TStudyMapOptions options;
  std::string column;
};

std::string VariedKeys(const TStudyPlan& plan) {
  std::string keys;
  for (const TStudyAxis& axis : plan.axes) keys += (keys.empty() ? "" : ", ") + axis.key;
  return keys;
}

std::size_t MapAxis(const TStudyPlan& plan, const std::string& key) {
  for (std::size_t a = 0; a < plan.axes.size(); ++a)
    if (plan.axes[a].key == key) return a;
  const std::vector<std::string>& keys = StudyAxisKeys();
  const bool known = std::find(keys.begin(), keys.end(), key) != keys.end();
  UsageError("'--map-axes': " + (known ? "'" + key + "' is not varied" : "unknown parameter '" + key + "'") +
             " (the varied parameters: " + VariedKeys(plan) + ")");
}

// The window's map at its start: the first two axes, the first method, the
// ranked column (else the empty car's frequency), the best as the ranking
// orders and counts them.
TMapRequest MapRequest(const TStudyOptions& options, const TStudyPlan& plan) {
  TMapRequest request;
  if (plan.axes.size() < 2)
    UsageError("'--map' needs two varied parameters; the study varies only " + plan.axes.front().key);
  if (options.map_axes) {
    const std::string& axes = *options.map_axes;
    const std::size_t comma = axes.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == axes.size() ||
        axes.find(',', comma + 1) != std::string::npos)
      UsageError("'--map-axes' takes two varied keys X,Y, not '" + axes + "'");
    request.options.x = MapAxis(plan, axes.substr(0, comma));
    request.options.y = MapAxis(plan, axes.substr(comma + 1));
    if (request.options.x == request.options.y)
      UsageError("'--map-axes' takes two different parameters, not " + plan.axes[request.options.x].key + " twice");
  }
  request.column = options.map_column ? *options.map_column
                   : options.ranking.Sorts() ? options.ranking.column
                                             : std::string(kStudyFigureKeys[static_cast<std::size_t>(TStudyFigure::kFEmpty)]);
  try {
    request.options.column = RankColumn(StudyCsvColumns(plan), request.column);
  } catch (const TKerundaError& error) {
    UsageError(std::string("'--map-column': ") + error.what());
  }
  request.options.greatest = options.ranking.Sorts() && options.ranking.maximize;
  request.options.conforming_only = options.ranking.conforming;
  const std::size_t cells = TStudyMapAccumulator::CellsFor(plan, request.options);
  if (cells > TStudyMapAccumulator::kMostCells)
    UsageError("the map would hold " + std::to_string(cells) + " cells over the methods, at most " +
               std::to_string(TStudyMapAccumulator::kMostCells));
  return request;
}

// Where --map writes, told before anything runs: the name with ".svg"
// forced, never the parameter file read, nor a folder, nor standard output,
// which carries the CSV or the --best table.
std::string MapTarget(const std::string& named, const std::string& param_file) {
  if (named == "-" || DescriptorOfName(named) == 1)
    UsageError("'--map " + named + "' would write to standard output, which carries the CSV");
  const std::optional<TFileId> parameter = param_file == "-" ? FileIdOf(0) : FileIdOf(param_file);
  const TTarget target = ResolveTarget(named, {".svg", parameter});
  if (!target.error.empty()) CommandError(target.error);
  return target.path;
}

bool WriteStdout(std::string_view piece) { return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size(); }

void FlushStdout(bool written) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !written)
    CommandError(std::string("standard output: ") + std::strerror(errno));
}

// Writes the table as Save writes it, its bytes handed over in pieces; a
// failure names the file.
void WriteBest(const std::string& path, const TPieceMaker& table) {
  if (path == "-") return FlushStdout(table(WriteStdout));
  const TWriteOutcome outcome = WriteGeneratedFile(path, table, TGeneratedKind::StudyTable);
  if (!outcome.ok()) CommandError(outcome.error);
}

void WriteBest(const std::string& path, const TTableLines& lines) {
  WriteBest(path, [&lines](const TPieceSink& sink) { return WriteTextLines(lines, sink); });
}

// A merge holds every shard open; a job array of thousands of tasks must
// not fail on the soft limit of open files when the hard one allows them.
void RaiseOpenFileLimit() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// 12,345,678
std::string Grouped(unsigned long long n) {
  std::string digits = std::to_string(n);
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, 1, ',');
  return digits;
}

// One line on standard error, rewritten in place: the share done, the pace
// and the time left at that pace.
class TProgressLine {
 public:
  explicit TProgressLine(bool shown) : shown_(shown) {}
  void Show(const TStudyProgress& progress, double seconds) {
    if (!shown_) return;
    const TStudyPace pace = StudyPace(progress, seconds);
    std::string line = "kerunda-calc study: " + std::to_string(pace.percent) + "% (" +
                       Grouped(progress.done) + " of " + Grouped(progress.total) + " variants)";
    if (pace.per_second) {
      line += ", " + Grouped(static_cast<unsigned long long>(*pace.per_second + 0.5)) + " variants/s";
      if (pace.seconds_left) line += ", " + StudyClockText(*pace.seconds_left) + " left";
    }
    if (line.size() < width_) line.append(width_ - line.size(), ' ');
    width_ = line.size();
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
  }
  // Blanks the line and puts the cursor back at its start.
  void Clear() {
    if (!shown_ || width_ == 0) return;
    std::fprintf(stderr, "\r%s\r", std::string(width_, ' ').c_str());
    std::fflush(stderr);
  }

 private:
  bool shown_;
  std::size_t width_ = 0;
};

}  // namespace

int StudyMain(int argc, char** argv) {
  const TStudyOptions options = ParseStudyOptions(argc, argv);
  if (options.help) return PrintHelp(kStudyHelp);
  if (RefuseClosedStandardOutput("kerunda-calc study")) return kExitCommandError;
  // The ranges and the ranking are the command line's: a bad one is wrong
  // usage, told before the file is read.
  // With --top the run keeps only its best rows as it goes, so it may hold
  // far more variants than the rows of a full CSV.
  const bool streams = options.ranking.top && *options.ranking.top <= kMaxStudyTop;
  const std::size_t most = streams ? kMaxRankedStudyVariants : kMaxStudyVariants;
  std::optional<TMapRequest> map_request;
  try {
    const TStudyPlan checked = PlanStudy({}, options.ranges, options.methods, '.', options.shard, most);
    if (options.ranking.Sorts()) RankColumn(StudyCsvColumns(checked), options.ranking.column);
    // Its axes and column are the command line's too.
    if (options.map) map_request = MapRequest(options, checked);
  } catch (const TKerundaError& error) {
    UsageError(error.what());
  }
  const std::string best = options.best ? BestTarget(*options.best, options.param_file) : std::string();
  const std::string map_path = options.map ? MapTarget(*options.map, options.param_file) : std::string();
  if (options.best && options.map) {
    const std::string twice = SameFileTwice({OutputPlaceOf("--best " + *options.best, best),
                                             OutputPlaceOf("--map " + *options.map, map_path)});
    if (!twice.empty()) UsageError(twice);
  }
  // Qt, when the map loaded it, ends before the run returns; a tool that
  // cannot draw says so before the study runs, not after.
  struct TDrawingEnd {
    ~TDrawingEnd() { StopDrawing(); }
  } drawing_end;
  if (options.map) {
    try {
      Drawing();
    } catch (const TKerundaError& error) {
      CommandError(error.what());
    }
  }
  TStudyPlan plan =
      PlanStudy(ReadBase(options.param_file), options.ranges, options.methods, '.', options.shard, most);
  if (!plan.checks_error.empty())
    std::fprintf(stderr, "kerunda-calc study: no check figures: %s\n", ErrorBoxText(plan.checks_error).c_str());

  const auto start = std::chrono::steady_clock::now();
  auto seconds = [start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::shared_ptr<const TStudyResult> result;
  // The map of every variant run: a ranked run counts each into it as it
  // goes, since it keeps only its best rows.
  std::shared_ptr<TStudyMapAccumulator> map;
  if (map_request) map = std::make_shared<TStudyMapAccumulator>(plan, map_request->options);
  {
    TStudyRun run = streams ? TStudyRun(std::move(plan), options.ranking, options.jobs, map)
                            : TStudyRun(std::move(plan), options.jobs);
    TProgressLine line(options.progress.value_or(isatty(STDERR_FILENO) == 1));
    // At most 4 lines a second; the wait itself is short, so that a quick
    // study ends at once.
    auto shown = std::chrono::steady_clock::now();
    line.Show(run.Progress(), 0);
    while (!run.Finished()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (std::chrono::steady_clock::now() - shown >= std::chrono::milliseconds(250)) {
        shown = std::chrono::steady_clock::now();
        line.Show(run.Progress(), seconds());
      }
    }
    line.Show(run.Progress(), seconds());
    line.Clear();
    result = run.Wait();
  }

  std::vector<std::size_t> rows;
  const bool selects = options.ranking.Selects() || options.best;
  if (selects) rows = RankStudy(*result, options.ranking);
  // "--best -" puts the table where the CSV would go, as "-o -" puts the
  // protocol's bytes in place of its text.
  if (best != "-") {
    bool written = WriteStudyCsv(*result, WriteStdout, selects ? &rows : nullptr);
    if (options.sharded)
      written = written && WriteStdout(ShardIdentityLine(ShardIdentityOf(result->plan, options.shard, options.ranking)));
    FlushStdout(written);
  }
  if (map) {
    if (!streams)
      for (std::size_t i = 0; i < result->records.size(); ++i)
        map->Add(map->EntryOf(*result, result->records[i], result->VariantOf(i)));
    std::string svg;
    try {
      svg = Drawing().study_map_svg(result->plan, map->Map(map_request->options.method, result.get()),
                                    map_request->column, map_request->options);
    } catch (const TKerundaError& error) {
      CommandError(error.what());
    }
    const TWriteOutcome outcome = WriteGeneratedFile(map_path, svg, TGeneratedKind::Picture);
    if (!outcome.ok()) CommandError(outcome.error);
  }
  if (options.best) {
    if (rows.empty()) return kExitNoRow;
    // Straight from the base: a table of millions of lines is not copied.
    WriteBest(best, [&](const TPieceSink& sink) { return WriteVariantTable(*result, rows.front(), sink); });
  }
  return kExitRan;
}

int MergeMain(int argc, char** argv) {
  TStudyRanking ranking;
  std::optional<std::string> best;
  std::optional<std::string> base;
  std::vector<TOption> table = {
      {"--base", "", TOption::Value, [&base](const std::string& v) { base = v; }},
  };
  for (TOption& option : RankingOptions(ranking, best)) table.push_back(std::move(option));
  const TCommandLine line = ReadCommandLine(std::move(table), argc, argv);
  if (line.final != nullptr) return PrintHelp(kMergeHelp);
  const std::vector<std::string>& files = line.operands;
  if (files.empty()) UsageError("no shard CSV given");
  if (RefuseClosedStandardOutput("kerunda-calc merge")) return kExitCommandError;
  // Standard input holds one file: read for a second, it would be empty.
  if (std::count(files.begin(), files.end(), "-") + (base && *base == "-" ? 1 : 0) > 1)
    UsageError("'-' (standard input) given more than once");
  if (best && !base) UsageError("'--best' needs '--base PARAMFILE', the table the shards were run from");
  if (base && !best) UsageError("'--base' is for '--best'");

  std::string best_path;
  TTableLines base_lines;
  if (best) {
    best_path = BestTarget(*best, *base);
    base_lines = ReadBase(*base);
    // No table to set the variant's rows in: the file would calculate nothing.
    if (base_lines.empty()) CommandError(messages::StudyEmptyBase(*base == "-" ? "standard input" : FullPath(*base)));
  }

  // Every shard is held open from its check to its merge: the file merged
  // is the file checked.
  RaiseOpenFileLimit();
  std::vector<TMergeSource> sources;
  struct TClose {
    std::vector<TMergeSource>& sources;
    ~TClose() {
      for (const TMergeSource& source : sources)
        if (source.file != nullptr && source.file != stdin) std::fclose(source.file);
    }
  } close{sources};
  sources.reserve(files.size());
  for (const std::string& file : files) {
    std::FILE* opened = file == "-" ? stdin : std::fopen(file.c_str(), "rb");
    if (opened == nullptr) CommandError(file + ": " + SystemErrorText(errno));
    sources.push_back({file, opened});
  }
  TMergeResult merged;
  try {
    // "--best -": the table goes where the CSV would.
    const bool csv_out = !best || *best != "-";
    merged = MergeStudyShards(sources, ranking, [csv_out](std::string_view piece) {
      return !csv_out || WriteStdout(piece);
    });
  } catch (const TMergeRefused& error) {
    UsageError(error.what());
  } catch (const TKerundaError& error) {
    CommandError(error.what());
  }
  if (!best || *best != "-") FlushStdout(merged.written);
  if (best) {
    if (!merged.first_row) return kExitNoRow;
    WriteBest(best_path, MergedRowTable(merged.columns, *merged.first_row, std::move(base_lines), '.'));
  }
  return kExitRan;
}

}  // namespace kerunda
