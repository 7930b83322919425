// kerunda-calc study run as a subprocess, the way scripts use it: its CSV is
// the study library's for the same file, ranges and methods, byte for byte
// on any number of jobs; a ranked study is the full CSV filtered and sorted;
// shards merged are the unsharded run; --best writes a table that calculates
// to its row; wrong usage, bad ranges and unreadable files end it with their
// exit status; progress shows on a terminal only.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/commands.h"
#include "params/methods.h"
#include "params/table.h"
#include "study/csv.h"
#include "study/study.h"
#include "tests/cli_support.h"
#include "tests/rows.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {

class CliStudyTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    params_ = ParamFile(DefaultParameterLines(), "vuz.txt");
  }

  // Standard error into `stderr_path` when given (a terminal), else into a
  // file that the run reads back.
  ToolRun Run(std::vector<std::string> args, const Env& env = {}, const std::string& stdin_path = "/dev/null",
              const std::string& stderr_path = "") {
    return RunIn(std::move(args), env, {stdin_path, "", stderr_path, KERUNDA_CALC_PATH});
  }

  // The CSV the library gives for the file's table opened as the tool opens it.
  static std::string LibraryCsv(const fs::path& file, const std::vector<TStudyRangeText>& ranges,
                                const std::vector<int>& methods) {
    TCommandCore core('.');
    EXPECT_TRUE(core.Open(file.string()).ok());
    const auto result = RunStudy(PlanStudy(core.Lines(), ranges, methods), 2);
    std::string csv;
    WriteStudyCsv(*result, [&csv](std::string_view piece) {
      csv += piece;
      return true;
    });
    return csv;
  }

  // `text` with each "{name}" of `places` replaced by its value: a row
  // names the files of the test's folder before the folder exists.
  static std::string Placed(std::string text, const std::vector<std::pair<std::string, std::string>>& places) {
    for (const auto& [name, value] : places)
      for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
    return text;
  }
  static std::vector<std::string> Placed(std::vector<std::string> args,
                                         const std::vector<std::pair<std::string, std::string>>& places) {
    for (std::string& arg : args) arg = Placed(arg, places);
    return args;
  }

  fs::path params_;
};

struct CsvRunCase {
  const char* what;
  std::vector<std::string> args;  // before the file
  std::vector<TStudyRangeText> ranges;
  std::vector<int> methods;
  Env env;
};

const std::vector<CsvRunCase> kCsvRunCases = {
    {"one range, the default method", {"--vary", "sek_l1=280:320:20"}, {{"sek_l1", "280", "320", "20"}}, {kNoItem}, {}},
    {"two ranges and methods on one job",
     {"--vary=sek_l1=280:320:20", "--vary", "prim_n_pruzin=0:4:2", "--coef", "wahl,none", "--jobs", "1"},
     {{"sek_l1", "280", "320", "20"}, {"prim_n_pruzin", "0", "4", "2"}},
     {cmWahl, kNoItem},
     {}},
    {"methods given twice, seven jobs",
     {"--vary", "sek_l1=280:320:20", "--vary", "prim_n_pruzin=0:4:2", "--coef=wahl", "--coef", "none", "--jobs=7"},
     {{"sek_l1", "280", "320", "20"}, {"prim_n_pruzin", "0", "4", "2"}},
     {cmWahl, kNoItem},
     {}},
    // A Czech desktop changes neither the ranges' "." nor the CSV's.
    {"a Czech desktop", {"--vary", "m_h2o=400.5:399.5:-0.5", "--coef", "uic,sopwith,zadny"},
     {{"m_h2o", "400.5", "399.5", "-0.5"}},
     {cmUIC, cmSopwith, cmNone},
     {{"LC_ALL", "cs_CZ.UTF-8"}}},
};

class CliStudyCsv : public CliStudyTest, public ::testing::WithParamInterface<CsvRunCase> {};

TEST_P(CliStudyCsv, IsTheLibrarysStudyOfTheFileOnAnyJobs) {
  const CsvRunCase& c = GetParam();
  std::vector<std::string> args = {"study"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back(params_.string());
  const ToolRun run = Run(args, c.env);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, LibraryCsv(params_, c.ranges, c.methods));
}

INSTANTIATE_TEST_SUITE_P(CliStudyTest, CliStudyCsv, ::testing::ValuesIn(kCsvRunCases), TRowByWhat());

// The header by name, the order of the methods, then of the first
// parameter, then of the second; and the file from standard input.
TEST_F(CliStudyTest, TheHeaderByNameThenTheVariantOrderWithTheFileFromStandardInput) {
  const ToolRun run =
      Run({"study", "--vary", "sek_l1=280:300:20", "--vary", "prim_n_pruzin=0:4:4", "--coef", "uic,wahl", "-"},
          {}, params_.string());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line,
            "sek_l1,prim_n_pruzin,method,outcome,message,passes,"
            "sek_outer.D,sek_inner.D,prim_outer.D,prim_inner.D,sek_outer.d,sek_inner.d,prim_outer.d,prim_inner.d,"
            "sek_outer.nc,sek_inner.nc,prim_outer.nc,prim_inner.nc,"
            "k_ratio,k_result,f_empty,f_loaded,f_bogie,max_buffer_displacement,"
            "sek.nest_mass,prim.nest_mass,warnings,red_limits,spring_mass,conforming,"
            "sek.lateral_stiffness,prim.lateral_stiffness,sek.nest_clearance_solid,prim.nest_clearance_solid,"
            "f_lateral_loaded");
  std::vector<std::string> starts;
  while (std::getline(lines, line)) starts.push_back(line.substr(0, line.find(',', line.find(',', line.find(',') + 1) + 1)));
  EXPECT_EQ(starts, (std::vector<std::string>{"280,0,uic", "280,4,uic", "300,0,uic", "300,4,uic", "280,0,wahl",
                                              "280,4,wahl", "300,0,wahl", "300,4,wahl"}));
}

// The files of a row: "{file}" the default car, "{short}" a table too short
// to calculate, "{missing}" none, "{dir}" the test's folder.
struct UsageCase {
  const char* what;
  std::vector<std::string> args;
  int exit_code;
  std::string err;  // the start of standard error
};

const std::vector<UsageCase> kUsageCases = {
    {"no range", {"study", "{file}"}, 64, "kerunda-calc study: no '--vary KEY=FROM:TO:STEP' given"},
    {"a range without a step", {"study", "--vary", "sek_l1=280:320", "{file}"}, 64,
     "kerunda-calc study: '--vary' takes KEY=FROM:TO:STEP, not 'sek_l1=280:320'"},
    {"a range without a key", {"study", "--vary", "280:320:1", "{file}"}, 64,
     "kerunda-calc study: '--vary' takes KEY=FROM:TO:STEP, not '280:320:1'"},
    {"no value for --vary", {"study", "--vary"}, 64, "kerunda-calc study: option '--vary' needs a value"},
    {"steps past the end", {"study", "--vary", "sek_l1=280:320:3", "{file}"}, 64,
     "kerunda-calc study: sek_l1: 280 in steps of 3 does not reach 320 (the last value before it is 319); "
     "try 'kerunda-calc study --help'\n"},
    {"a step of 0", {"study", "--vary", "sek_l1=280:320:0", "{file}"}, 64,
     "kerunda-calc study: sek_l1: the step is 0"},
    {"a key the table has not", {"study", "--vary", "vyska=1:2:1", "{file}"}, 64,
     "kerunda-calc study: 'vyska' is no parameter of the table"},
    {"one row varied twice", {"study", "--vary", "sek_l1=1:2:1", "--vary", "sek_l1=1:2:1", "{file}"}, 64,
     "kerunda-calc study: sek_l1 is varied twice"},
    {"over a million variants", {"study", "--vary", "sek_l1=0:999:1", "--vary", "prim_l1=0:1000:1", "{file}"}, 64,
     "kerunda-calc study: The study has more than 1,000,000 variants"},
    // Only a run that keeps its best N, N up to 100,000, holds more.
    {"a top beyond the row limit",
     {"study", "--vary", "sek_l1=0:999:1", "--vary", "prim_l1=0:1000:1", "--top", "100001", "{file}"}, 64,
     "kerunda-calc study: The study has more than 1,000,000 variants"},
    {"a top run over ten billion variants",
     {"study", "--vary", "sek_l1=0:99999:1", "--vary", "prim_l1=0:100000:1", "--top", "3", "{file}"}, 64,
     "kerunda-calc study: The study has more than 10,000,000,000 variants"},
    {"an unknown coefficient", {"study", "--vary", "sek_l1=1:2:1", "--coef", "wahl,hooke", "{file}"}, 64,
     "kerunda-calc study: unknown coefficient 'hooke' (none, zadny, wahl, sopwith, uic)"},
    {"no jobs", {"study", "--vary", "sek_l1=1:2:1", "--jobs", "0", "{file}"}, 64,
     "kerunda-calc study: '--jobs' takes a whole number from 1 to 1024, not '0'"},
    {"jobs that are no number", {"study", "--vary", "sek_l1=1:2:1", "--jobs=x", "{file}"}, 64,
     "kerunda-calc study: '--jobs' takes a whole number from 1 to 1024, not 'x'"},
    {"an option of another command", {"study", "--vary", "sek_l1=1:2:1", "--json", "{file}"}, 64,
     "kerunda-calc study: unknown option '--json'"},
    {"no file", {"study", "--vary", "sek_l1=1:2:1"}, 64, "kerunda-calc study: no parameter file given"},
    {"two files", {"study", "--vary", "sek_l1=1:2:1", "{file}", "{file}"}, 64,
     "kerunda-calc study: one parameter file at a time, got 2"},
    // The ranges are the command line's: told before the file is looked at.
    {"a bad range before a missing file", {"study", "--vary", "sek_l1=1:2:0", "{missing}"}, 64,
     "kerunda-calc study: sek_l1: the step is 0"},
    {"a missing file", {"study", "--vary", "sek_l1=1:2:1", "{missing}"}, 2,
     "Cannot open file \"{missing}\". No such file or directory."},
    {"a folder", {"study", "--vary", "sek_l1=1:2:1", "{dir}"}, 2, "Cannot open file"},
    // A table that fails in every variant is a study that ran.
    {"a table too short", {"study", "--vary", "sek_l1=1:2:1", "{short}"}, 0, ""},
    {"help", {"study", "--help"}, 0, ""},
};

class CliStudyUsage : public CliStudyTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliStudyUsage, UsageRangesAndFilesEndItWithTheirExitStatus) {
  const UsageCase& c = GetParam();
  const std::vector<std::pair<std::string, std::string>> places = {
      {"{file}", params_.string()},
      {"{short}", ParamFile({"sezeni=78", "stani=62"}, "short.txt").string()},
      {"{missing}", (dir_ / "none.txt").string()},
      {"{dir}", dir_.string()}};
  const ToolRun run = Run(Placed(c.args, places));
  const std::string err = Placed(c.err, places);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  EXPECT_EQ(run.err.substr(0, err.size()), err);
  if (c.exit_code != 0) {
    EXPECT_EQ(run.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(CliStudyTest, CliStudyUsage, ::testing::ValuesIn(kUsageCases), TRowByWhat());

TEST_F(CliStudyTest, ATableTooShortFailsEachVariantAndHelpTellsTheUsage) {
  const std::string short_file = ParamFile({"sezeni=78", "stani=62"}, "short.txt").string();
  const ToolRun shortened = Run({"study", "--vary", "sek_l1=1:2:1", short_file});
  EXPECT_EQ(shortened.out.substr(shortened.out.find('\n') + 1),
            "1,none,error,List index out of bounds (2),0" + std::string(24, ',') +
                "0,,,,,\n2,none,error,List index out of bounds (2),0" + std::string(24, ',') + "0,,,,,\n");
  EXPECT_NE(Run({"study", "--help"}).out.find("Usage: kerunda-calc study --vary KEY=FROM:TO:STEP"), std::string::npos);
  EXPECT_NE(Run({"--help"}).out.find("kerunda-calc study --vary"), std::string::npos);
}

// A filter, a sort and a cut of a CSV's rows, done here by hand. The test
// studies have no quoted field.
struct Ranking {
  bool conforming = false;
  std::string column;  // empty: no sort
  bool maximize = false;
  std::size_t top = 0;  // 0: all

  std::vector<std::string> Args() const {
    std::vector<std::string> args;
    if (conforming) args.push_back("--conforming");
    if (!column.empty()) args.insert(args.end(), {maximize ? "--maximize" : "--minimize", column});
    if (top != 0) args.insert(args.end(), {"--top", std::to_string(top)});
    return args;
  }
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

std::string RankedByHand(const std::string& csv, const Ranking& ranking) {
  EXPECT_EQ(csv.find('"'), std::string::npos);
  std::istringstream in(csv);
  std::string header;
  std::getline(in, header);
  const std::vector<std::string> columns = Fields(header);
  const auto index = [&columns](const std::string& name) {
    return static_cast<std::size_t>(std::find(columns.begin(), columns.end(), name) - columns.begin());
  };
  struct Row {
    std::string line;
    std::optional<double> key;
  };
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Fields(line);
    if (ranking.conforming && f[index("conforming")] != "1") continue;
    Row row{line, std::nullopt};
    if (!ranking.column.empty() && !f[index(ranking.column)].empty())
      row.key = std::strtod(f[index(ranking.column)].c_str(), nullptr);
    rows.push_back(row);
  }
  if (!ranking.column.empty())
    std::stable_sort(rows.begin(), rows.end(), [&ranking](const Row& a, const Row& b) {
      if (!a.key || !b.key) return a.key.has_value() && !b.key.has_value();
      return ranking.maximize ? *a.key > *b.key : *a.key < *b.key;
    });
  if (ranking.top != 0 && rows.size() > ranking.top) rows.resize(ranking.top);
  std::string out = header + "\n";
  for (const Row& row : rows) out += row.line + "\n";
  return out;
}

// The fixture's study: whole values only, so that the texts the rows hold
// are the CSV's; outcomes of every kind (a zero spring count fails with an
// error, a short primary installed length finds no pair, wide coil gaps
// under F8 give conforming designs), two methods, a design rule and a check
// setting among the axes, the setting a row the base does not have.
const std::vector<std::string> kRankedStudy = {
    "--vary", "sek_l1=320:360:40",   "--vary", "prim_l1=160:260:100", "--vary", "mezera_f8=10:12:2",
    "--vary", "prim_n_pruzin=0:4:4", "--vary", "prumer_kola=900:920:20", "--coef", "wahl,none"};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The fixture's study has every outcome, and rows that conform.
TEST_F(CliStudyTest, TheRankedStudyHasEveryOutcomeAndConformingRows) {
  const ToolRun full = Run(With(With({"study"}, kRankedStudy), {params_.string()}));
  ASSERT_EQ(full.exit_code, 0) << full.err;
  for (const char* outcome : {",ok,", ",no_combination,", ",error,"})
    EXPECT_NE(full.out.find(outcome), std::string::npos) << outcome;
  const std::string conforming = RankedByHand(full.out, {true, "", false, 0});
  EXPECT_GT(std::count(conforming.begin(), conforming.end(), '\n'), 1) << "no conforming row";
}

struct RankingCase {
  const char* what;
  Ranking ranking;
};

const RankingCase kRankingCases[] = {
    {"variant order", {}},
    {"conforming", {true, "", false, 0}},
    {"least mass", {false, "spring_mass", false, 0}},  // empty for the failed rows: they go last
    {"greatest loaded frequency, top 7", {false, "f_loaded", true, 7}},
    {"fewest passes", {false, "passes", false, 0}},  // whole numbers: many ties, kept in variant order
    {"longest installed length, top 3", {false, "sek_l1", true, 3}},  // an axis
    {"greatest nest clearance", {false, "sek.nest_clearance_solid", true, 0}},  // a column after conforming
    {"fewest inner coils, top 5", {false, "prim_inner.nc", false, 5}},
    {"lightest two conforming", {true, "spring_mass", false, 2}},
    {"the first five", {false, "", false, 5}},
};

class CliStudyRanked : public CliStudyTest, public ::testing::WithParamInterface<RankingCase> {};

TEST_P(CliStudyRanked, ShardedAndMergedRunsAreTheFullCsvFilteredAndSorted) {
  const Ranking& ranking = GetParam().ranking;
  const std::string file = params_.string();
  const ToolRun full = Run(With(With({"study"}, kRankedStudy), {file}));
  ASSERT_EQ(full.exit_code, 0) << full.err;
  const std::vector<std::string> options = ranking.Args();
  const ToolRun ranked = Run(With(With(With({"study"}, kRankedStudy), options), {file}));
  ASSERT_EQ(ranked.exit_code, 0) << ranked.err;
  EXPECT_EQ(ranked.out, RankedByHand(full.out, ranking));

  // Ranked alone, each shard of the 64 variants sends its own best; 100
  // shards leave some empty.
  for (std::size_t count : {3u, 4u, 100u}) {
    if (count == 100 && ranking.column != "f_loaded") continue;
    std::vector<std::string> merge_args = With({"merge"}, options);
    for (std::size_t k = 1; k <= count; ++k) {
      const std::string shard = std::to_string(k) + "/" + std::to_string(count);
      const ToolRun part = Run(With(With(With({"study"}, kRankedStudy), options), {"--shard", shard, file}));
      ASSERT_EQ(part.exit_code, 0) << shard << part.err;
      const fs::path csv = dir_ / ("shard" + std::to_string(k) + ".csv");
      std::ofstream(csv, std::ios::binary) << part.out;
      merge_args.push_back(csv.string());
    }
    const ToolRun merged = Run(merge_args);
    EXPECT_EQ(merged.exit_code, 0) << merged.err;
    EXPECT_EQ(merged.out, ranked.out) << count << " shards";
  }
}

INSTANTIATE_TEST_SUITE_P(CliStudyTest, CliStudyRanked, ::testing::ValuesIn(kRankingCases), TRowByWhat());

// A table too short to calculate fails each variant at once: a million
// variants cost little, and every row ties on its passes.
TEST_F(CliStudyTest, ATopRunsBeyondTheRowLimitAndItsShardsMergeToIt) {
  const std::string file = ParamFile({"sezeni=78", "stani=62"}, "short.txt").string();
  const std::vector<std::string> study = {"study", "--vary", "sek_l1=1:1001:1", "--vary", "prim_l1=1:1000:1",
                                          "--minimize", "passes"};
  const std::string row_end = ",none,error,List index out of bounds (2),0" + std::string(24, ',') + "0,,,,,\n";
  const ToolRun whole = Run(With(study, {"--top", "3", file}));
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  EXPECT_EQ(whole.out.substr(whole.out.find('\n') + 1), "1,1" + row_end + "1,2" + row_end + "1,3" + row_end);
  const ToolRun last = Run({"study", "--vary", "sek_l1=1:1001:1", "--vary", "prim_l1=1:1000:1", "--maximize",
                            "sek_l1", "--top", "1", file});
  EXPECT_EQ(last.out.substr(last.out.find('\n') + 1), "1001,1" + row_end);

  std::vector<std::string> merge_args = {"merge", "--minimize", "passes", "--top", "3"};
  for (const char* shard : {"1/2", "2/2"}) {
    const ToolRun part = Run(With(study, {"--top", "3", "--shard", shard, file}));
    ASSERT_EQ(part.exit_code, 0) << part.err;
    const fs::path csv = dir_ / ("shard" + std::string(1, shard[0]) + ".csv");
    std::ofstream(csv, std::ios::binary) << part.out;
    merge_args.push_back(csv.string());
  }
  EXPECT_EQ(Run(merge_args).out, whole.out);
}

TEST_F(CliStudyTest, BestWritesTheTableOfTheFirstRowThatCalculatesToIt) {
  const std::string file = params_.string();
  const fs::path best = dir_ / "nejlepsi.par";  // no extension forced on a name given whole
  const fs::path merged_best = dir_ / "z-sloucenych.par";
  const std::vector<std::string> options = {"--maximize", "k_result", "--top", "1"};
  const ToolRun run = Run(With(With(With({"study"}, kRankedStudy), options), {"--best", best.string(), file}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> columns = Fields(run.out.substr(0, run.out.find('\n')));
  const std::string first = run.out.substr(run.out.find('\n') + 1);
  const std::vector<std::string> row = Fields(first.substr(0, first.size() - 1));
  ASSERT_EQ(row.size(), columns.size());

  // The base with the varied rows set, the missing setting row appended,
  // and the row's method kept as Save keeps the drop-down's pick.
  const std::size_t method = static_cast<std::size_t>(std::find(columns.begin(), columns.end(), "method") -
                                                      columns.begin());
  std::vector<std::string> lines = DefaultParameterLines();
  for (std::size_t c = 0; columns[c] != "method"; ++c) {
    const int table_row = ParameterRowOf(columns[c].c_str());
    if (table_row != 0)
      lines[static_cast<std::size_t>(table_row - 1)] = columns[c] + "=" + row[c];
    else
      lines.push_back(columns[c] + "=" + row[c]);
  }
  lines.push_back("koeficient=" + row[method]);
  EXPECT_EQ(ReadBytes(best), JoinTextLines(lines));

  // Opened and calculated with the method its row names, it gives the row.
  TCommandCore core('.');
  ASSERT_TRUE(core.Open(best.string()).ok());
  ASSERT_TRUE(CoefficientRowItem(core.Lines()).has_value());
  core.SetCoefficientItem(*CoefficientRowItem(core.Lines()));
  ASSERT_TRUE(core.Calculate().ok());
  const TSuspensionDesign& s = core.Design();
  const auto field = [&](const char* name) {
    return row[static_cast<std::size_t>(std::find(columns.begin(), columns.end(), name) - columns.begin())];
  };
  EXPECT_EQ(field("outcome"), "ok");
  EXPECT_EQ(field("k_result"), ShortestNumber(s.k_result));
  EXPECT_EQ(field("f_loaded"), ShortestNumber(s.f_loaded));
  EXPECT_EQ(field("max_buffer_displacement"), ShortestNumber(s.max_buffer_displacement));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(row[method + 4 + static_cast<std::size_t>(i)], ShortestNumber(s.Spring(i).D)) << i;
    EXPECT_EQ(row[method + 12 + static_cast<std::size_t>(i)], ShortestNumber(s.Spring(i).nc)) << i;
  }

  // The merge of shards writes the same file from the same base.
  std::vector<std::string> merge_args = With({"merge"}, options);
  for (const char* shard : {"1/2", "2/2"}) {
    const ToolRun part = Run(With(With(With({"study"}, kRankedStudy), options), {"--shard", shard, file}));
    const fs::path csv = dir_ / (std::string("shard") + shard[0] + ".csv");
    std::ofstream(csv, std::ios::binary) << part.out;
    merge_args.push_back(csv.string());
  }
  const ToolRun merged =
      Run(With(merge_args, {"--best", merged_best.string(), "--base", file}));
  EXPECT_EQ(merged.exit_code, 0) << merged.err;
  EXPECT_EQ(merged.out, run.out);
  EXPECT_EQ(ReadBytes(merged_best), ReadBytes(best));

  // A base that holds another method than the row's: the row's wins, in
  // the study's best file and the merge's alike; "--best -" puts the same
  // bytes on standard output in place of the CSV.
  std::vector<std::string> wahl_base = DefaultParameterLines();
  wahl_base.push_back("koeficient=wahl");
  const std::string wahl_file = ParamFile(wahl_base, "wahl.txt").string();
  const std::vector<std::string> uic = {"--vary", "sek_l1=280:300:20", "--coef", "uic", "--top", "1"};
  const ToolRun uic_run = Run(With(With({"study"}, uic), {"--best", best.string(), wahl_file}));
  ASSERT_EQ(uic_run.exit_code, 0) << uic_run.err;
  const TTableLines uic_lines = SplitTextLines(ReadBytes(best));
  EXPECT_EQ(std::count(uic_lines.begin(), uic_lines.end(), "koeficient=uic"), 1);
  EXPECT_EQ(std::count(uic_lines.begin(), uic_lines.end(), "koeficient=wahl"), 0);
  const ToolRun to_stdout = Run(With(With({"study"}, uic), {"--best", "-", wahl_file}));
  EXPECT_EQ(to_stdout.exit_code, 0) << to_stdout.err;
  EXPECT_EQ(to_stdout.out, ReadBytes(best));
  EXPECT_FALSE(fs::exists(dir_ / "-"));

  // No row left: the file is neither written nor replaced, and the status is 1.
  const fs::path kept = ParamFile({"stara=1"}, "stary.txt");
  const ToolRun none = Run({"study", "--vary", "prim_n_pruzin=0:0:1", "--conforming", "--best", kept.string(), file});
  EXPECT_EQ(none.exit_code, 1) << none.err;
  EXPECT_EQ(none.out, "prim_n_pruzin" + run.out.substr(run.out.find(",method,"), run.out.find('\n') + 1 -
                                                                                run.out.find(",method,")));
  EXPECT_EQ(ReadBytes(kept), JoinTextLines({"stara=1"}));
}

// The files of a row: "{a}" and "{b}" the two shards of one study, "{other}"
// a shard of another, "{missing}" none, "{file}" the default car, "{dir}"
// the test's folder.
struct MergeUsageCase {
  const char* what;
  std::vector<std::string> args;
  int exit_code;
  std::string err;  // the start of standard error
};

const std::vector<MergeUsageCase> kMergeUsageCases = {
    {"another study's header",
     {"merge", "{a}", "{other}"}, 64, "kerunda-calc merge: {other}: its header differs from that of "},
    {"the table read as a shard", {"merge", "{a}", "{file}"}, 64, "kerunda-calc merge: {file}: its header differs"},
    {"the table read first", {"merge", "{file}", "{a}"}, 64, "kerunda-calc merge: {file}: no study header"},
    {"a missing shard", {"merge", "{a}", "{missing}"}, 2, "kerunda-calc merge: {missing}: No such file or directory"},
    {"no shard", {"merge"}, 64, "kerunda-calc merge: no shard CSV given"},
    {"a column of texts",
     {"merge", "--minimize", "outcome", "{a}", "{b}"}, 64, "kerunda-calc merge: 'outcome' is no numeric column"},
    {"a best file without a base",
     {"merge", "--best", "x.txt", "{a}", "{b}"}, 64, "kerunda-calc merge: '--best' needs '--base PARAMFILE'"},
    {"a top of 0",
     {"merge", "--top", "0", "{a}", "{b}"}, 64, "kerunda-calc merge: '--top' takes a whole number from 1, not '0'"},
    // --best never writes over the table read, nor into a folder; told
    // before the study runs.
    {"the best file over the table read", {"study", "--vary", "sek_l1=280:300:20", "--best", "{file}", "{file}"}, 2,
     "kerunda-calc study: Cannot create file \"{file}\". It is the parameter file being read"},
    {"the best file into a folder", {"study", "--vary", "sek_l1=280:300:20", "--best", "{dir}", "{file}"}, 2,
     "kerunda-calc study: Cannot create file \"{dir}\". Is a directory"},
    {"the merge's best file over its base", {"merge", "--best", "{file}", "--base", "{file}", "{a}", "{b}"}, 2,
     "kerunda-calc merge: Cannot create file \"{file}\". It is the parameter file being read"},
    {"least and greatest at once",
     {"study", "--vary", "sek_l1=1:2:1", "--minimize", "k_ratio", "--maximize", "k_ratio", "{file}"}, 64,
     "kerunda-calc study: one of '--minimize' and '--maximize', once"},
    {"an empty column to minimize",
     {"study", "--vary", "sek_l1=1:2:1", "--minimize", "", "{file}"}, 64,
     "kerunda-calc study: '--minimize' needs a column"},
    {"an empty column before another option",
     {"study", "--vary", "sek_l1=1:2:1", "--minimize=", "--maximize", "k_ratio", "{file}"}, 64,
     "kerunda-calc study: '--minimize' needs a column"},
    {"an empty column to maximize",
     {"merge", "--maximize", "", "{a}", "{b}"}, 64, "kerunda-calc merge: '--maximize' needs a column"},
    {"a column of texts to maximize", {"study", "--vary", "sek_l1=1:2:1", "--maximize", "method", "{file}"}, 64,
     "kerunda-calc study: 'method' is no numeric column of the study (sek_l1, passes, "},
    {"shard 0", {"study", "--vary", "sek_l1=1:2:1", "--shard", "0/3", "{file}"}, 64,
     "kerunda-calc study: '--shard' takes K/N with 1 <= K <= N, not '0/3'"},
    {"a shard beyond the count",
     {"study", "--vary", "sek_l1=1:2:1", "--shard", "4/3", "{file}"}, 64, "kerunda-calc study: '--shard' takes K/N"},
    {"a shard without its count",
     {"study", "--vary", "sek_l1=1:2:1", "--shard", "1/", "{file}"}, 64, "kerunda-calc study: '--shard' takes K/N"},
    // The limit is the shard's own: 2,000,000 variants in two halves run,
    // in three as well; one run of them all does not.
    {"over a million variants in one shard",
     {"study", "--vary", "sezeni=1:2000000:1", "--shard", "1/1", "{missing}"}, 64,
     "kerunda-calc study: The study has more than 1,000,000 variants"},
    {"two million variants in halves",
     {"study", "--vary", "sezeni=1:1000:1", "--vary", "stani=1:2000:1", "--shard", "1/2", "--top", "1",
      "--jobs", "1", "{missing}"},
     2, "Cannot open file"},
};

class CliStudyMergeUsage : public CliStudyTest, public ::testing::WithParamInterface<MergeUsageCase> {
 protected:
  // A shard of the study `args` of the default car, written as `name`.
  std::string Shard(const std::string& name, const std::vector<std::string>& args) {
    const ToolRun run = Run(With(With({"study"}, args), {params_.string()}));
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << run.out;
    return path.string();
  }
};

TEST_P(CliStudyMergeUsage, MergeRefusesShardsThatAreNotOfOneStudy) {
  const MergeUsageCase& c = GetParam();
  const std::string file = params_.string();
  std::vector<std::pair<std::string, std::string>> places = {
      {"{missing}", (dir_ / "none.csv").string()}, {"{file}", file}, {"{dir}", dir_.string()}};
  // Only the shards the row names are made.
  const auto names = [&c](const std::string& place) {
    return std::any_of(c.args.begin(), c.args.end(), [&](const std::string& arg) { return arg == place; });
  };
  if (names("{a}")) places.emplace_back("{a}", Shard("a.csv", {"--vary", "sek_l1=280:300:20", "--shard", "1/2"}));
  if (names("{b}")) places.emplace_back("{b}", Shard("b.csv", {"--vary", "sek_l1=280:300:20", "--shard", "2/2"}));
  if (names("{other}"))
    places.emplace_back("{other}", Shard("c.csv", {"--vary", "prim_l1=180:200:20", "--shard", "2/2"}));
  const ToolRun run = Run(Placed(c.args, places));
  const std::string err = Placed(c.err, places);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  EXPECT_EQ(run.err.substr(0, err.size()), err);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadBytes(file), JoinTextLines(DefaultParameterLines()));
}

INSTANTIATE_TEST_SUITE_P(CliStudyTest, CliStudyMergeUsage, ::testing::ValuesIn(kMergeUsageCases), TRowByWhat());

TEST_F(CliStudyTest, TheShardsMergeToTheStudyWithTheirQuotedMessages) {
  const std::string file = params_.string();
  const auto shard = [&](const std::string& name, std::vector<std::string> args) {
    const ToolRun run = Run(With(With({"study"}, args), {file}));
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << run.out;
    return path.string();
  };
  const std::string a = shard("a.csv", {"--vary", "sek_l1=280:300:20", "--shard", "1/2"});
  const std::string b = shard("b.csv", {"--vary", "sek_l1=280:300:20", "--shard", "2/2"});
  EXPECT_EQ(Run({"merge", a, b}).out, Run({"study", "--vary", "sek_l1=280:300:20", file}).out);

  // A message with a comma is a quoted field, and the merge reads it so.
  std::vector<std::string> comma = DefaultParameterLines();
  comma[0] = "sezeni=78,5";
  const std::string comma_file = ParamFile(comma, "carka.txt").string();
  const auto comma_shard = [&](const char* which) {
    const ToolRun run = Run({"study", "--vary", "sek_l1=280:300:10", "--minimize", "passes", "--shard", which,
                             comma_file});
    const fs::path path = dir_ / (std::string("carka") + which[0] + ".csv");
    std::ofstream(path, std::ios::binary) << run.out;
    return path.string();
  };
  const ToolRun whole = Run({"study", "--vary", "sek_l1=280:300:10", "--minimize", "passes", comma_file});
  ASSERT_NE(whole.out.find(",\"'78,5' is not a valid floating point value\","), std::string::npos) << whole.out;
  EXPECT_EQ(Run({"merge", "--minimize", "passes", comma_shard("1/2"), comma_shard("2/2")}).out, whole.out);
  EXPECT_NE(Run({"merge", "--help"}).out.find("Usage: kerunda-calc merge"), std::string::npos);
}

// A merge takes exactly shards 1..N of one study ranked one way, in any
// order given, and in K order: the bytes of the single run. Every other
// set is refused with exit 64 before a row is written.
class CliStudyMergeTest : public CliStudyTest {
 protected:
  // Whole numbers of passes: ties everywhere, so the order of the shards shows.
  const std::vector<std::string> study_ = {"--vary", "sek_l1=280:340:20", "--vary", "mezera_f8=8:12:2",
                                           "--minimize", "passes"};

  std::string Shard(const std::string& name, const std::vector<std::string>& args, const std::string& base) {
    const ToolRun run = Run(With(With({"study"}, args), {base}));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    WriteBytes(dir_ / name, run.out);
    return (dir_ / name).string();
  }

  // The file a row names "{s1}", "{base2}" and so on, made when first named:
  // the shards 1/3, 2/3 and 3/3 of the study; the shard 2/3 of the study of
  // another base, of other ranges, ranked otherwise, and 2/4; the shard 3/3
  // cut before its "#shard" line; a file of a conforming column only.
  std::string Named(const std::string& place) {
    if (const auto made = made_.find(place); made != made_.end()) return made->second;
    const std::string file = params_.string();
    std::string path;
    if (place == "{s1}") {
      path = Shard("s1.csv", With(study_, {"--shard", "1/3"}), file);
    } else if (place == "{s2}") {
      path = Shard("s2.csv", With(study_, {"--shard", "2/3"}), file);
    } else if (place == "{s3}") {
      path = Shard("s3.csv", With(study_, {"--shard", "3/3"}), file);
    } else if (place == "{base2}") {
      std::vector<std::string> other_lines = DefaultParameterLines();
      other_lines[0] = "sezeni=80";
      const std::string other_base = ParamFile(other_lines, "jiny.txt").string();
      path = Shard("base2.csv", With(study_, {"--shard", "2/3"}), other_base);
    } else if (place == "{range2}") {
      path = Shard("range2.csv", {"--vary", "sek_l1=280:360:20", "--vary", "mezera_f8=8:12:2", "--minimize", "passes",
                                  "--shard", "2/3"}, file);
    } else if (place == "{ranked2}") {
      path = Shard("ranked2.csv", {"--vary", "sek_l1=280:340:20", "--vary", "mezera_f8=8:12:2", "--maximize",
                                   "passes", "--shard", "2/3"}, file);
    } else if (place == "{count2}") {
      path = Shard("count2.csv", With(study_, {"--shard", "2/4"}), file);
    } else if (place == "{cut3}") {
      const std::string s3_text = ReadBytes(Named("{s3}"));
      WriteBytes(dir_ / "cut3.csv", s3_text.substr(0, s3_text.rfind("#shard")));
      path = (dir_ / "cut3.csv").string();
    } else if (place == "{conforming}") {
      WriteBytes(dir_ / "conforming.csv", "conforming\n1\n");
      path = (dir_ / "conforming.csv").string();
    } else {
      ADD_FAILURE() << "no file " << place;
    }
    made_[place] = path;
    return path;
  }

  // `text` with every file it names in place.
  std::string Placed(std::string text) {
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at)) {
      const std::size_t end = text.find('}', at);
      if (end == std::string::npos) break;
      const std::string path = Named(text.substr(at, end + 1 - at));
      text.replace(at, end + 1 - at, path);
      at += path.size();
    }
    return text;
  }

  std::string Whole() { return Run(With(With({"study"}, study_), {params_.string()})).out; }

  std::map<std::string, std::string> made_;
};

TEST_F(CliStudyMergeTest, AShardEndsWithItsShardLine) {
  const std::string s2 = Named("{s2}");
  ASSERT_NE(ReadBytes(s2).rfind("\n#shard 2/3 of study "), std::string::npos) << ReadBytes(s2);
}

struct MergeSetCase {
  const char* what;
  std::vector<std::string> args;  // after "merge"
  int exit_code;
  std::string err;  // a part of standard error
};

const std::vector<MergeSetCase> kMergeSetCases = {
    {"in order", {"--minimize", "passes", "{s1}", "{s2}", "{s3}"}, 0, ""},
    {"in any order", {"--minimize", "passes", "{s3}", "{s1}", "{s2}"}, 0, ""},
    {"a shard twice", {"--minimize", "passes", "{s1}", "{s2}", "{s2}", "{s3}"}, 64,
     "shard 2/3 given twice: {s2} and {s2}"},
    {"a shard missing", {"--minimize", "passes", "{s1}", "{s3}"}, 64, "shards missing of 3: 2"},
    {"another base", {"--minimize", "passes", "{s1}", "{base2}", "{s3}"}, 64,
     "{base2}: a shard of another study than {s1}"},
    {"other ranges", {"--minimize", "passes", "{s1}", "{range2}", "{s3}"}, 64, "{range2}: a shard of another study"},
    {"another number of shards", {"--minimize", "passes", "{s1}", "{count2}", "{s3}"}, 64,
     "{count2}: a shard of another study"},
    {"a shard ranked otherwise", {"--minimize", "passes", "{s1}", "{ranked2}", "{s3}"}, 64,
     "{ranked2}: the shard is ranked 'maximize passes', the merge 'minimize passes'"},
    {"the merge ranked otherwise", {"{s1}", "{s2}", "{s3}"}, 64, "the merge 'in variant order'"},
    {"a shard cut short", {"--minimize", "passes", "{s1}", "{s2}", "{cut3}"}, 64,
     "{cut3}: no '#shard K/N' line at its end"},
    {"only a conforming column", {"--minimize", "passes", "{conforming}"}, 64, "{conforming}: no study header"},
    {"endless bytes", {"--minimize", "passes", "/dev/zero"}, 64, "/dev/zero: a line longer than"},
    {"standard input twice", {"--minimize", "passes", "-", "-"}, 64, "'-' (standard input) given more than once"},
    {"standard input as base and shard", {"--minimize", "passes", "--best", "b.txt", "--base", "-", "-"}, 64,
     "given more than once"},
};

class CliStudyMergeSet : public CliStudyMergeTest, public ::testing::WithParamInterface<MergeSetCase> {};

TEST_P(CliStudyMergeSet, MergeTakesExactlyTheShardsOfOneStudy) {
  const MergeSetCase& c = GetParam();
  std::vector<std::string> args = {"merge"};
  for (const std::string& arg : c.args) args.push_back(Placed(arg));
  const std::string err = Placed(c.err);
  const ToolRun run = Run(args);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  EXPECT_NE(run.err.find(err), std::string::npos) << run.err;
  EXPECT_EQ(run.out, c.exit_code == 0 ? Whole() : "");
  EXPECT_FALSE(fs::exists(dir_ / "b.txt"));
}

INSTANTIATE_TEST_SUITE_P(CliStudyTest, CliStudyMergeSet, ::testing::ValuesIn(kMergeSetCases), TRowByWhat());

TEST_F(CliStudyMergeTest, AShardThroughAPipeAndABaseWithoutALine) {
  const std::string s1 = Named("{s1}"), s2 = Named("{s2}"), s3 = Named("{s3}");
  const std::string whole = Whole();

  // A shard through a pipe is read once, and merged as the files are.
  RunPlace place;
  place.program = "/bin/sh";
  const ToolRun piped = RunIn({"-c", "cat \"$1\" | \"$0\" merge --minimize passes \"$2\" - \"$3\"",
                               KERUNDA_CALC_PATH, s2, s3, s1},
                              {}, place);
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(piped.out, whole);

  // A base that holds no line is no table for the best file.
  WriteBytes(dir_ / "prazdny.txt", "");
  const ToolRun empty_base =
      Run({"merge", "--minimize", "passes", "--best", "b.txt", "--base", (dir_ / "prazdny.txt").string(), s1, s2, s3});
  EXPECT_EQ(empty_base.exit_code, 2) << empty_base.err;
  EXPECT_NE(empty_base.err.find("It holds no line"), std::string::npos) << empty_base.err;
  EXPECT_FALSE(fs::exists(dir_ / "b.txt"));
}

// The job script as a task of an array runs on its own: a task whose study
// fails fails, and leaves neither its shard nor a part of it; --best, which
// every task would write alike, is refused.
// "{params}" the default car, "{missing}" a file that is not there.
struct JobTaskCase {
  const char* what;
  std::vector<std::string> args;  // after the script and OUTDIR
  int exit_code;
  bool shard;  // shard-00002.csv written
};

const std::vector<JobTaskCase> kJobTaskCases = {
    {"a study that runs", {"--vary", "sek_l1=280:340:20", "{params}"}, 0, true},
    {"a base that cannot be read", {"--vary", "sek_l1=280:340:20", "{missing}"}, 2, false},
    {"a study that is wrong usage", {"--vary", "sek_l1=280", "{params}"}, 64, false},
    {"a best file", {"--vary", "sek_l1=280:340:20", "--best", "b.txt", "{params}"}, 64, false},
    {"a best file joined to its option", {"--vary", "sek_l1=280:340:20", "--best=b.txt", "{params}"}, 64, false},
};

class CliStudyJobTask : public CliStudyTest, public ::testing::WithParamInterface<JobTaskCase> {};

TEST_P(CliStudyJobTask, JobScriptFailsItsTaskOnAnyFailure) {
  const JobTaskCase& c = GetParam();
  const Env task = {{"SLURM_ARRAY_TASK_ID", "2"}, {"SLURM_ARRAY_TASK_COUNT", "3"}, {"KERUNDA_CALC", KERUNDA_CALC_PATH}};
  RunPlace place;
  place.program = "/bin/bash";
  const std::string out = (dir_ / "out").string();
  std::vector<std::string> args = {KERUNDA_JOB_SCRIPT, out};
  const std::vector<std::string> placed =
      Placed(c.args, {{"{params}", params_.string()}, {"{missing}", (dir_ / "chybi.txt").string()}});
  args.insert(args.end(), placed.begin(), placed.end());
  const ToolRun run = RunIn(args, task, place);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  EXPECT_EQ(fs::exists(dir_ / "out" / "shard-00002.csv"), c.shard);
  EXPECT_FALSE(fs::exists(dir_ / "out" / "shard-00002.csv.part"));
  EXPECT_FALSE(fs::exists(dir_ / "b.txt"));
}

INSTANTIATE_TEST_SUITE_P(CliStudyTest, CliStudyJobTask, ::testing::ValuesIn(kJobTaskCases), TRowByWhat());

// 70,000 variants, each with its own message: every row tells its own
// value, on any number of threads and through shards alike.
TEST_F(CliStudyTest, EveryVariantKeepsItsOwnMessage) {
  const std::string file = params_.string();
  const std::vector<std::string> study = {"study", "--vary", "napeti_f8=-70000:-1:1"};
  const ToolRun one = Run(With(study, {"--jobs", "1", file}));
  ASSERT_EQ(one.exit_code, 0) << one.err;
  const TTableLines lines = SplitTextLines(one.out);
  ASSERT_EQ(lines.size(), 70001u);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string value(lines[i].substr(0, lines[i].find(',')));
    ASSERT_NE(lines[i].find("'" + value + "'\""), std::string::npos) << lines[i];
  }
  EXPECT_EQ(Run(With(study, {"--jobs", "7", file})).out, one.out);
  std::vector<std::string> merge = {"merge"};
  for (const char* shard : {"1/2", "2/2"}) {
    const fs::path csv = dir_ / (std::string("m") + shard[0] + ".csv");
    WriteBytes(csv, Run(With(study, {"--shard", shard, file})).out);
    merge.push_back(csv.string());
  }
  EXPECT_EQ(Run(merge).out, one.out);
}

// Limits of the machine, as clusters set them: a study whose threads cannot
// all start runs on those that did; one for which memory runs out, and a
// merge of endless bytes, end with a message, never an abort. "{file}" is
// the default car.
struct MachineLimitCase {
  const char* what;
  std::string kilobytes;  // ulimit -v
  std::vector<std::string> args;
  int exit_code;
  std::string err;  // a part of standard error
};

const std::vector<MachineLimitCase> kMachineLimitCases = {
    // 200 threads of 8 MB stacks do not fit 100 MB: some start.
    {"threads that cannot start", "100000", {"study", "--vary", "napeti_f8=-400:-1:1", "--jobs", "200", "{file}"}, 0,
     ""},
    // The million records take all but a little: then no thread starts.
    {"records that do not fit", "195313", {"study", "--vary", "m_h2o=1:1000000:1", "{file}"}, 2, "kerunda-calc: "},
    {"a merge of endless bytes", "1000000", {"merge", "/dev/zero"}, 64, "/dev/zero: a line longer than"},
};

class CliStudyMachineLimit : public CliStudyTest, public ::testing::WithParamInterface<MachineLimitCase> {};

TEST_P(CliStudyMachineLimit, EndsWithAMessage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#endif
#endif
  const MachineLimitCase& c = GetParam();
  const std::string file = params_.string();
  RunPlace place;
  place.program = "/bin/sh";
  std::vector<std::string> args = {"-c", "ulimit -v " + c.kilobytes + "; exec \"$0\" \"$@\"", KERUNDA_CALC_PATH};
  const std::vector<std::string> placed = Placed(c.args, {{"{file}", file}});
  args.insert(args.end(), placed.begin(), placed.end());
  const ToolRun run = RunIn(args, {}, place);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  if (c.exit_code == 0) {
    const std::string alone = Run({"study", "--vary", "napeti_f8=-400:-1:1", "--jobs", "1", file}).out;
    EXPECT_TRUE(run.out == alone) << run.out.size() << " bytes, not " << alone.size();
  }
}

INSTANTIATE_TEST_SUITE_P(CliStudyTest, CliStudyMachineLimit, ::testing::ValuesIn(kMachineLimitCases), TRowByWhat());

// The progress line: on a terminal unless --quiet, elsewhere only with
// --progress; blanked at the end, and never in the CSV.
TEST_F(CliStudyTest, ProgressGoesToATerminalOnly) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) GTEST_SKIP() << "no terminal to be had";
  const std::string terminal = ptsname(master);
  // The terminal is kept open here, so that its output waits for reading
  // after the tool has ended.
  const int keep = open(terminal.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(keep, 0);
  auto read_terminal = [master] {
    std::string shown;
    char buffer[4096];
    pollfd ready{master, POLLIN, 0};
    while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      shown.append(buffer, static_cast<std::size_t>(n));
    }
    return shown;
  };
  const std::vector<std::string> study = {"study", "--vary", "sek_l1=280:320:20"};
  const std::string csv = LibraryCsv(params_, {{"sek_l1", "280", "320", "20"}}, {kNoItem});
  const std::string last = "kerunda-calc study: 100% (3 of 3 variants), ";

  const ToolRun run = Run(With(study, {params_.string()}), {}, "/dev/null", terminal);
  EXPECT_EQ(run.exit_code, 0);
  const std::string shown = read_terminal();
  const std::size_t at = shown.rfind(last);
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_NE(shown.find(" variants/s", at), std::string::npos) << shown;
  // Blanked: spaces over the last line, the cursor back at its start.
  EXPECT_EQ(shown.substr(shown.size() - 2), " \r") << shown;
  EXPECT_EQ(run.out, csv);

  const ToolRun quiet = Run(With(study, {"--quiet", params_.string()}), {}, "/dev/null", terminal);
  EXPECT_EQ(quiet.out, csv);
  EXPECT_EQ(read_terminal(), "");
  close(keep);
  close(master);

  const ToolRun forced = Run(With(study, {"--progress", params_.string()}));
  EXPECT_NE(forced.err.find(last), std::string::npos) << forced.err;
  EXPECT_EQ(forced.out, csv);
  EXPECT_EQ(Run(With(study, {params_.string()})).err, "");
  EXPECT_EQ(Run(With(study, {"--progress", "--quiet", params_.string()})).exit_code, 64);
}

}  // namespace
}  // namespace kerunda::testing
