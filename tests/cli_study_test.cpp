// kerunda-calc study run as a subprocess, the way scripts use it: its CSV is
// the study library's for the same file, ranges and methods, byte for byte
// on any number of jobs; wrong usage, bad ranges and unreadable files end it
// with their exit status; progress shows on a terminal only.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

  fs::path params_;
};

TEST_F(CliStudyTest, TheCsvIsTheLibrarysStudyOfTheFileOnAnyJobs) {
  struct Case {
    std::vector<std::string> args;  // before the file
    std::vector<TStudyRangeText> ranges;
    std::vector<int> methods;
    Env env;
  };
  const std::vector<Case> cases = {
      {{"--vary", "sek_l1=280:320:20"}, {{"sek_l1", "280", "320", "20"}}, {kNoItem}, {}},
      {{"--vary=sek_l1=280:320:20", "--vary", "prim_n_pruzin=0:4:2", "--coef", "wahl,none", "--jobs", "1"},
       {{"sek_l1", "280", "320", "20"}, {"prim_n_pruzin", "0", "4", "2"}},
       {cmWahl, kNoItem},
       {}},
      {{"--vary", "sek_l1=280:320:20", "--vary", "prim_n_pruzin=0:4:2", "--coef=wahl", "--coef", "none",
        "--jobs=7"},
       {{"sek_l1", "280", "320", "20"}, {"prim_n_pruzin", "0", "4", "2"}},
       {cmWahl, kNoItem},
       {}},
      // A Czech desktop changes neither the ranges' "." nor the CSV's.
      {{"--vary", "m_h2o=400.5:399.5:-0.5", "--coef", "uic,sopwith,zadny"},
       {{"m_h2o", "400.5", "399.5", "-0.5"}},
       {cmUIC, cmSopwith, cmNone},
       {{"LC_ALL", "cs_CZ.UTF-8"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"study"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(params_.string());
    SCOPED_TRACE(::testing::PrintToString(args));
    const ToolRun run = Run(args, c.env);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, LibraryCsv(params_, c.ranges, c.methods));
  }

  // The header by name, the order of the methods, then of the first
  // parameter, then of the second; and the file from standard input.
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
            "sek.nest_mass,prim.nest_mass,warnings,red_limits,spring_mass,conforming");
  std::vector<std::string> starts;
  while (std::getline(lines, line)) starts.push_back(line.substr(0, line.find(',', line.find(',', line.find(',') + 1) + 1)));
  EXPECT_EQ(starts, (std::vector<std::string>{"280,0,uic", "280,4,uic", "300,0,uic", "300,4,uic", "280,0,wahl",
                                              "280,4,wahl", "300,0,wahl", "300,4,wahl"}));
}

TEST_F(CliStudyTest, UsageRangesAndFilesEndItWithTheirExitStatus) {
  const std::string file = params_.string();
  const std::string short_file = ParamFile({"sezeni=78", "stani=62"}, "short.txt").string();
  const std::string missing = (dir_ / "none.txt").string();
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string err;  // the start of standard error
  };
  const std::vector<Case> cases = {
      {{"study", file}, 64, "kerunda-calc study: no '--vary KEY=FROM:TO:STEP' given"},
      {{"study", "--vary", "sek_l1=280:320", file}, 64,
       "kerunda-calc study: '--vary' takes KEY=FROM:TO:STEP, not 'sek_l1=280:320'"},
      {{"study", "--vary", "280:320:1", file}, 64,
       "kerunda-calc study: '--vary' takes KEY=FROM:TO:STEP, not '280:320:1'"},
      {{"study", "--vary"}, 64, "kerunda-calc study: option '--vary' needs a value"},
      {{"study", "--vary", "sek_l1=280:320:3", file}, 64,
       "kerunda-calc study: sek_l1: 280 in steps of 3 does not reach 320 (the last value before it is 319); "
       "try 'kerunda-calc study --help'\n"},
      {{"study", "--vary", "sek_l1=280:320:0", file}, 64, "kerunda-calc study: sek_l1: the step is 0"},
      {{"study", "--vary", "vyska=1:2:1", file}, 64, "kerunda-calc study: 'vyska' is no parameter of the table"},
      {{"study", "--vary", "sek_l1=1:2:1", "--vary", "sek_l1=1:2:1", file}, 64,
       "kerunda-calc study: sek_l1 is varied twice"},
      {{"study", "--vary", "sek_l1=0:999:1", "--vary", "prim_l1=0:1000:1", file}, 64,
       "kerunda-calc study: The study has more than 1,000,000 variants"},
      {{"study", "--vary", "sek_l1=1:2:1", "--coef", "wahl,hooke", file}, 64,
       "kerunda-calc study: unknown coefficient 'hooke' (none, zadny, wahl, sopwith, uic)"},
      {{"study", "--vary", "sek_l1=1:2:1", "--jobs", "0", file}, 64,
       "kerunda-calc study: '--jobs' takes a whole number from 1 to 1024, not '0'"},
      {{"study", "--vary", "sek_l1=1:2:1", "--jobs=x", file}, 64,
       "kerunda-calc study: '--jobs' takes a whole number from 1 to 1024, not 'x'"},
      {{"study", "--vary", "sek_l1=1:2:1", "--json", file}, 64, "kerunda-calc study: unknown option '--json'"},
      {{"study", "--vary", "sek_l1=1:2:1"}, 64, "kerunda-calc study: no parameter file given"},
      {{"study", "--vary", "sek_l1=1:2:1", file, file}, 64, "kerunda-calc study: one parameter file at a time, got 2"},
      // The ranges are the command line's: told before the file is looked at.
      {{"study", "--vary", "sek_l1=1:2:0", missing}, 64, "kerunda-calc study: sek_l1: the step is 0"},
      {{"study", "--vary", "sek_l1=1:2:1", missing}, 2, "Cannot open file \"" + missing + "\". No such file or directory."},
      {{"study", "--vary", "sek_l1=1:2:1", dir_.string()}, 2, "Cannot open file"},
      // A table that fails in every variant is a study that ran.
      {{"study", "--vary", "sek_l1=1:2:1", short_file}, 0, ""},
      {{"study", "--help"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ToolRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    if (c.exit_code != 0) {
      EXPECT_EQ(run.out, "");
    }
  }

  const ToolRun shortened = Run({"study", "--vary", "sek_l1=1:2:1", short_file});
  EXPECT_EQ(shortened.out.substr(shortened.out.find('\n') + 1),
            "1,none,error,List index out of bounds (2),0" + std::string(24, ',') +
                "0\n2,none,error,List index out of bounds (2),0" + std::string(24, ',') + "0\n");
  EXPECT_NE(Run({"study", "--help"}).out.find("Usage: kerunda-calc study --vary KEY=FROM:TO:STEP"), std::string::npos);
  EXPECT_NE(Run({"--help"}).out.find("kerunda-calc study --vary"), std::string::npos);
}

TEST_F(CliStudyTest, ProgressGoesToATerminalOnly) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) GTEST_SKIP() << "no terminal to be had";
  const std::string terminal = ptsname(master);
  // The terminal is kept open here, so that its output waits for reading
  // after the tool has ended.
  const int keep = open(terminal.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(keep, 0);
  const ToolRun run = Run({"study", "--vary", "sek_l1=280:320:20", params_.string()}, {}, "/dev/null", terminal);
  EXPECT_EQ(run.exit_code, 0);
  std::string shown;
  char buffer[4096];
  pollfd ready{master, POLLIN, 0};
  while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  close(keep);
  close(master);
  EXPECT_NE(shown.find("kerunda-calc study: 3 of 3 variants"), std::string::npos) << shown;
  EXPECT_EQ(run.out, LibraryCsv(params_, {{"sek_l1", "280", "320", "20"}}, {kNoItem}));
}

}  // namespace
}  // namespace kerunda::testing
