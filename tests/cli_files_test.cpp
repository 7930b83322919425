// kerunda-calc, run as scripts run it, against a parameter file that is no
// parameter file and a SOURCE_DATE_EPOCH that names no date: it ends at once
// with exit status 2 and writes no protocol.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <iterator>

#include "params/table.h"
#include "tests/cli_support.h"
#include "tests/rows.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {

class CliFilesTest : public ToolTest {};

// Whether this kerunda-calc can draw (--pdf, --svg): a build without Qt
// cannot.
bool Draws(const std::vector<std::string>& args) {
#ifdef KERUNDA_WITH_DRAWING
  static_cast<void>(args);
  return true;
#else
  return std::find(args.begin(), args.end(), "--pdf") == args.end() &&
         std::find(args.begin(), args.end(), "--svg") == args.end();
#endif
}

// A name written "DIR/..." is in the test's folder.
struct NoFileCase {
  const char* what;
  std::string param_file;
  std::string stdin_path;
  std::string error;  // the one line on standard error
};

const NoFileCase kNoFileCases[] = {
    {"endless device", "/dev/zero", "/dev/null", "Cannot open file \"/dev/zero\". Is a device."},
    {"pipe", "DIR/pipe.txt", "/dev/null", "Cannot open file \"DIR/pipe.txt\". Is a pipe."},
    {"folder", "folder.txt", "/dev/null", "Cannot open file \"DIR/folder.txt\". Is a directory."},
    // Standard input is read up to the same limit, then refused.
    {"endless standard input", "-", "/dev/zero", "Cannot read standard input. File too large."},
};

class NoFileTable : public CliFilesTest, public ::testing::WithParamInterface<NoFileCase> {
 protected:
  std::string InFolder(std::string text) const {
    const std::string::size_type at = text.find("DIR/");
    if (at != std::string::npos) text.replace(at, 3, dir_.string());
    return text;
  }
};

TEST_P(NoFileTable, ParameterFileThatIsNoFileEndsTheRunAtOnce) {
  const NoFileCase& c = GetParam();
  const fs::path pipe = File("pipe.txt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(File("folder.txt"));
  WriteBytes(File("p.txt"), "old protocol\r\n");

  const ToolRun run = Run({"-o", "p", InFolder(c.param_file)}, {}, c.stdin_path);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, InFolder(c.error) + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadBytes(File("p.txt")), "old protocol\r\n");
  EXPECT_TRUE(fs::is_fifo(pipe));
}

INSTANTIATE_TEST_SUITE_P(CliFilesTest, NoFileTable, ::testing::ValuesIn(kNoFileCases), TRowByWhat());

struct BadEpochCase {
  const char* what;
  const char* epoch;
  const char* tz;
  const char* why;  // what standard error says after the variable's name
};

const BadEpochCase kBadEpochCases[] = {
    {"a word", "yesterday", "UTC", " is no whole number of seconds: 'yesterday'"},
    {"empty", "", "UTC", " is no whole number of seconds: ''"},
    {"negative", "-5", "UTC", " is no whole number of seconds: '-5'"},
    {"leading space", " 1700000000", "UTC", " is no whole number of seconds: ' 1700000000'"},
    {"plus sign", "+1700000000", "UTC", " is no whole number of seconds: '+1700000000'"},
    {"exponent", "1.7e9", "UTC", " is no whole number of seconds: '1.7e9'"},
    // Beyond the 64 bits of the clock, and beyond the four-digit years of
    // the protocol's date and the report's creation date.
    {"beyond 64 bits", "99999999999999999999", "UTC", " is beyond the clock's range: '99999999999999999999'"},
    {"far beyond the year 9999", "67767976233532800", "UTC", " is beyond the year 9999: '67767976233532800'"},
    {"first second of the year 10000", "253402300800", "UTC", " is beyond the year 9999: '253402300800'"},
    // The last second of 9999 in UTC is already 10000 an hour east.
    {"last second of 9999 an hour east", "253402300799", "CET-1", " is beyond the year 9999: '253402300799'"},
};

class BadEpochTable : public CliFilesTest, public ::testing::WithParamInterface<BadEpochCase> {};

TEST_P(BadEpochTable, SourceDateEpochThatNamesNoDateIsAnError) {
  const BadEpochCase& c = GetParam();
  WriteBytes(File("vuz.txt"), JoinTextLines(DefaultParameterLines()));
  const std::string error = std::string("SOURCE_DATE_EPOCH") + c.why;
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "protocol");
    WriteBytes(File("p.txt"), "old protocol\r\n");
    std::vector<std::string> args = {"-o", "p.txt", "vuz.txt"};
    if (json) args.insert(args.begin(), "--json");
    const ToolRun run = Run(args, {{"SOURCE_DATE_EPOCH", c.epoch}, {"TZ", c.tz}});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "kerunda-calc: " + error + "\n");
    EXPECT_EQ(ReadBytes(File("p.txt")), "old protocol\r\n");
    if (!json) {
      EXPECT_EQ(run.out, "");
#ifdef KERUNDA_APP_PATH
      // The window refuses it at its start, before it shows.
      const ToolRun window = RunIn({}, {{"SOURCE_DATE_EPOCH", c.epoch}, {"TZ", c.tz}, {"QT_QPA_PLATFORM", "offscreen"}},
                                   {"/dev/null", "", "", KERUNDA_APP_PATH});
      EXPECT_EQ(window.exit_code, 2);
      EXPECT_EQ(window.err, "kerunda: " + error + "\n");
#endif
      continue;
    }
    // A script reading the JSON sees the refusal too.
    const nlohmann::json j = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << run.out;
    EXPECT_EQ(j["ok"], false);
    EXPECT_EQ(j["error"], error);
    EXPECT_TRUE(j["protocol"].is_null());
  }
}

INSTANTIATE_TEST_SUITE_P(CliFilesTest, BadEpochTable, ::testing::ValuesIn(kBadEpochCases), TRowByWhat());

// The first and the last second the protocol can be dated with.
struct EpochLimitCase {
  const char* what;
  const char* epoch;
  const char* tz;
  const char* date;
};

const EpochLimitCase kEpochLimitCases[] = {
    {"epoch zero", "0", "UTC", " 01/01/70\r\n"},
    {"last second of 9999", "253402300799", "UTC", " 12/31/99 23:59:59\r\n"},
    {"last second of 9999 an hour east", "253402297199", "CET-1", " 12/31/99 23:59:59\r\n"},
};

class EpochLimitTable : public CliFilesTest, public ::testing::WithParamInterface<EpochLimitCase> {};

TEST_P(EpochLimitTable, TheFirstAndTheLastSecondOfTheProtocolsDate) {
  const EpochLimitCase& l = GetParam();
  WriteBytes(File("vuz.txt"), JoinTextLines(DefaultParameterLines()));
  const ToolRun good = Run({"-o", "p.txt", "vuz.txt"}, {{"SOURCE_DATE_EPOCH", l.epoch}, {"TZ", l.tz}});
  EXPECT_EQ(good.exit_code, 0) << good.err;
  EXPECT_NE(ReadBytes(File("p.txt")).find(l.date), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CliFilesTest, EpochLimitTable, ::testing::ValuesIn(kEpochLimitCases), TRowByWhat());

// Names and limits a hostile script hands the tool: it writes where it was
// told or nowhere, and afterwards the input is intact, an old protocol is
// byte for byte the same and no temporary file is left.
struct HostileTargetCase {
  const char* what;
  std::vector<std::string> args;
  std::string shell;  // what a shell does before it starts the run ("ulimit -f 1"), or nothing
  int exit_code;
  std::string error;  // a part of the last line on standard error
};

const HostileTargetCase kHostileTargetCases[] = {
    // A descriptor's name leads to the file it was opened on: standard
    // input is vuz.txt here.
    {"descriptor of the input", {"-o", "/proc/self/fd/0", "vuz.txt"}, "", 2, "It is the parameter file being read"},
    {"descriptor folder", {"-o", "/dev/fd/0", "vuz.txt"}, "", 2, "It is the parameter file being read"},
    {"standard input by name", {"-o", "/dev/stdin", "vuz.txt"}, "", 2, "It is the parameter file being read"},
    {"report over the input's descriptor", {"--pdf", "/dev/fd/0", "vuz.txt"}, "", 2,
     "It is the parameter file being read"},
    {"another descriptor on the input", {"-o", "/dev/fd/3", "vuz.txt"}, "exec 3<vuz.txt", 2,
     "It is the parameter file being read"},
    {"best over the input's descriptor", {"study", "--vary", "sek_l1=280:300:20", "--best", "/dev/fd/0", "vuz.txt"},
     "", 2, "It is the parameter file being read"},
    {"descriptor not open", {"-o", "/dev/fd/9", "vuz.txt"}, "", 2, "Bad file descriptor"},
    {"folder that does not exist", {"-o", "chybi/p.txt", "vuz.txt"}, "", 2, "does not exist"},
    // One file asked for twice: refused before either is written.
    {"protocol and report in one file", {"-o", "p.txt", "--pdf", "p.txt", "vuz.txt"}, "", 64, "the same file"},
    {"report over a picture", {"--pdf", "obrazky/sek-pruziny.svg", "--svg", "obrazky", "vuz.txt"}, "", 64,
     "the same file"},
    {"report and protocol to one descriptor", {"-o", "/dev/stdout", "--pdf", "/proc/self/fd/1", "vuz.txt"}, "",
     64, "the same file"},
    {"JSON and protocol to standard output", {"--json", "-o", "/dev/stdout", "vuz.txt"}, "", 64, "the same file"},
    {"best file on a full device", {"study", "--vary", "sek_l1=280:300:20", "--best", "/dev/full", "vuz.txt"}, "", 2,
     "Cannot write file \"/dev/full\". No space left on device"},
    {"best file and CSV to standard output", {"study", "--vary", "sek_l1=280:300:20", "--best", "/dev/stdout", "vuz.txt"},
     "", 64, "would both write to standard output"},
    {"forced .txt is the input", {"-o", "vuz.dat", "vuz.txt"}, "", 2, "It is the parameter file being read"},
    {"appended .txt is the input", {"-o", "vuz", "vuz.txt"}, "", 2, "It is the parameter file being read"},
    {"report over the input", {"--pdf", "vuz.txt", "vuz.txt"}, "", 2, "It is the parameter file being read"},
    {"input from standard input", {"-o", "vuz.txt", "-"}, "", 2, "It is the parameter file being read"},
    {"forced .txt replaces an unnamed file", {"-o", "p", "vuz.txt"}, "", 2, "its name was not given"},
    {"folder with a slash", {"-o", "slozka/", "vuz.txt"}, "", 2, "Is a directory"},
    {"folder", {"-o", "slozka", "vuz.txt"}, "", 2, "Is a directory"},
    {"pictures into a file", {"--svg", "p.txt", "vuz.txt"}, "", 2, "Not a directory"},
    {"full device, in place", {"-o", "/dev/full", "vuz.txt"}, "", 2, "Disk full"},
    {"null device, in place", {"-o", "/dev/null", "vuz.txt"}, "", 0, ""},
    {"protocol beyond the size limit", {"-o", "p.txt", "vuz.txt"}, "ulimit -f 1", 2, "I/O error 223 (File too large)"},
    {"report beyond the size limit", {"--pdf", "r.pdf", "vuz.txt"}, "ulimit -f 8", 2, "File too large"},
    {"pictures beyond the size limit", {"--svg", "obrazky", "vuz.txt"}, "ulimit -f 100", 2, "File too large"},
    {"new picture folder beyond the limit", {"--svg", "nove", "vuz.txt"}, "ulimit -f 100", 2, "File too large"},
};

class HostileTargetTable : public CliFilesTest, public ::testing::WithParamInterface<HostileTargetCase> {};

TEST_P(HostileTargetTable, HostileTargetsLeaveTheFilesAsTheyWere) {
  const HostileTargetCase& c = GetParam();
  if (!Draws(c.args)) GTEST_SKIP() << "this kerunda-calc was built without the pictures";
  const std::string params = JoinTextLines(DefaultParameterLines());
  const std::string old_protocol = "old protocol\r\n";
  const std::string old_picture = "<svg/>";
  constexpr const char* kPictures[] = {"sek-charakteristika.svg", "prim-charakteristika.svg", "sek-pruziny.svg",
                                       "prim-pruziny.svg"};
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "slozka");
  fs::create_directories(dir_ / "obrazky");
  WriteBytes(File("vuz.txt"), params);
  WriteBytes(File("p.txt"), old_protocol);
  WriteBytes(File("r.pdf"), old_protocol);
  for (const char* picture : kPictures) WriteBytes(File("obrazky") / picture, old_picture);

  std::vector<std::string> args = c.args;
  RunPlace place;
  place.stdin_path = File("vuz.txt");
  if (!c.shell.empty()) {
    args.insert(args.begin(), {"-c", c.shell + "; exec \"$0\" \"$@\"", KERUNDA_CALC_PATH});
    place.program = "/bin/sh";
  }
  const ToolRun run = RunIn(args, {{"SOURCE_DATE_EPOCH", "1700000000"}}, place);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  const std::string last_line = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
  if (!c.error.empty()) {
    EXPECT_NE(last_line.find(c.error), std::string::npos) << run.err;
  }

  EXPECT_EQ(ReadBytes(File("vuz.txt")), params);
  EXPECT_EQ(ReadBytes(File("p.txt")), old_protocol);
  EXPECT_EQ(ReadBytes(File("r.pdf")), old_protocol);
  for (const char* picture : kPictures) EXPECT_EQ(ReadBytes(File("obrazky") / picture), old_picture) << picture;
  for (const fs::path& folder : {dir_, dir_ / "slozka", dir_ / "obrazky"})
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_FALSE(entry.path().filename().string().starts_with(".kerunda-")) << entry.path();
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "slozka"), fs::directory_iterator()), 0);
  EXPECT_FALSE(fs::exists(File("nove")));
  EXPECT_FALSE(fs::exists("/dev/full.txt"));
  EXPECT_FALSE(fs::exists("/dev/null.txt"));
  EXPECT_FALSE(fs::exists("/dev/stdin.txt"));
}

INSTANTIATE_TEST_SUITE_P(CliFilesTest, HostileTargetTable, ::testing::ValuesIn(kHostileTargetCases), TRowByWhat());

// A descriptor named as the target is written through, as the shell
// redirection it stands for: appended to where it was opened to append, at
// its start where the shell emptied the file, never replaced by a new file.
struct DescriptorTargetCase {
  const char* what;
  std::string shell;  // the command line, the tool as "$0"
  bool appended;      // else the shell emptied the log before the run
};

const DescriptorTargetCase kDescriptorTargetCases[] = {
    {"standard output appended", "exec \"$0\" -o /dev/stdout vuz.txt >>log", true},
    {"descriptor 3 appended", "exec \"$0\" -o /dev/fd/3 vuz.txt 3>>log", true},
    {"process's own folder", "exec \"$0\" -o /proc/self/fd/1 vuz.txt >>log", true},
    {"emptied by the shell", "exec \"$0\" -o /dev/stdout vuz.txt >log", false},
    {"a link to standard output", "ln -s /dev/stdout odkaz; exec \"$0\" -o odkaz vuz.txt >>log", true},
};

class DescriptorTargetTable : public CliFilesTest, public ::testing::WithParamInterface<DescriptorTargetCase> {};

TEST_P(DescriptorTargetTable, DescriptorTargetsAreWrittenThroughTheDescriptor) {
  const DescriptorTargetCase& c = GetParam();
  WriteBytes(File("vuz.txt"), JoinTextLines(DefaultParameterLines()));
  const ToolRun alone = Run({"-o", "-", "vuz.txt"}, {{"SOURCE_DATE_EPOCH", "1700000000"}});
  ASSERT_EQ(alone.exit_code, 0) << alone.err;
  const std::string protocol = alone.out;
  WriteBytes(File("log"), "old\n");
  struct stat before {};
  ASSERT_EQ(::stat(File("log").c_str(), &before), 0);
  RunPlace place;
  place.program = "/bin/sh";
  const ToolRun run = RunIn({"-c", c.shell, KERUNDA_CALC_PATH}, {{"SOURCE_DATE_EPOCH", "1700000000"}}, place);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadBytes(File("log")), c.appended ? "old\n" + protocol : protocol);
  struct stat after {};
  ASSERT_EQ(::stat(File("log").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "replaced, not written through";
}

INSTANTIATE_TEST_SUITE_P(CliFilesTest, DescriptorTargetTable, ::testing::ValuesIn(kDescriptorTargetCases),
                         TRowByWhat());

// SIGTERM, SIGINT and SIGHUP at any moment of a run that writes the report
// and the pictures: the run ends by the signal, no temporary is left, and the
// folder of pictures holds either the old set or the new one.
TEST_F(CliFilesTest, SignalsAtAnyMomentLeaveNoTemporaryAndNoMixedPictures) {
#ifndef KERUNDA_WITH_DRAWING
  GTEST_SKIP() << "this kerunda-calc was built without the pictures";
#endif
  const std::string params = JoinTextLines(DefaultParameterLines());
  WriteBytes(File("vuz.txt"), params);
  // Qt's private runtime folder goes into TMPDIR; it must go with the run.
  fs::create_directory(File("tmp"));
  const std::vector<std::string> env_strings = ChildEnvironment(
      {{"SOURCE_DATE_EPOCH", "1700000000"}, {"TMPDIR", File("tmp").string()}, {"XDG_RUNTIME_DIR", ""}});
  std::vector<char*> envp;
  for (const std::string& e : env_strings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  std::string calc = KERUNDA_CALC_PATH, pdf = File("r.pdf"), svg = File("obrazky"), input = File("vuz.txt");
  std::string opt_pdf = "--pdf", opt_svg = "--svg";
  char* argv[] = {calc.data(), opt_pdf.data(), pdf.data(), opt_svg.data(), svg.data(), input.data(), nullptr};

  int ended_by_signal = 0;
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int round = 0; round < 24; ++round) {
    const int signal_number = signals[round % 3];
    const int delay_us = 2000 * round;  // from the start to past the end of a run
    SCOPED_TRACE(std::to_string(delay_us) + " us, " + strsignal(signal_number));
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null_fd = ::open("/dev/null", O_RDWR);
      ::dup2(null_fd, 0), ::dup2(null_fd, 1), ::dup2(null_fd, 2);
      ::alarm(kHangGuardSeconds);
      ::execve(argv[0], argv, envp.data());
      ::_exit(127);
    }
    ::usleep(static_cast<useconds_t>(delay_us));
    ::kill(pid, signal_number);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), signal_number);
      ++ended_by_signal;
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(ReadBytes(File("vuz.txt")), params);
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      EXPECT_FALSE(entry.path().filename().string().starts_with(".kerunda-")) << entry.path();
    for (const auto& entry : fs::recursive_directory_iterator(File("tmp"))) ADD_FAILURE() << "left: " << entry.path();
    const auto pictures = fs::exists(File("obrazky"))
                              ? std::distance(fs::directory_iterator(File("obrazky")), fs::directory_iterator())
                              : 0;
    EXPECT_TRUE(pictures == 0 || pictures == 4) << pictures;
    fs::remove_all(File("obrazky"));
    fs::remove(File("r.pdf"));
  }
  EXPECT_GT(ended_by_signal, 0);
}

// A script that starts the tool with its standard streams closed: the tool
// holds them with /dev/null, so that no file opened meanwhile becomes one of
// them, and remembers them: a run whose output would go to a closed one ends
// with exit 2 and writes nothing, a closed standard input is no empty table.
struct ClosedStreamCase {
  const char* what;
  std::vector<std::string> args;
  int closed_fd;
  int exit_code;
  std::size_t protocol_lines;  // in p.txt afterwards
};

const ClosedStreamCase kClosedStreamCases[] = {
    {"report to closed standard output", {"--pdf", "-", "-o", "p.txt", "vuz.txt"}, 1, 2, 0},
    {"protocol to closed standard output", {"-o", "-", "vuz.txt"}, 1, 2, 0},
    {"text to closed standard output", {"vuz.txt"}, 1, 2, 0},
    {"JSON to closed standard output", {"--json", "vuz.txt"}, 1, 2, 0},
    {"checks to closed standard output", {"--checks", "-o", "p.txt", "vuz.txt"}, 1, 2, 0},
    {"help to closed standard output", {"--help"}, 1, 2, 0},
    {"protocol to closed dev stdout", {"-o", "/dev/stdout", "vuz.txt"}, 1, 2, 0},
    {"study to closed standard output", {"study", "--vary", "sek_l1=280:300:20", "vuz.txt"}, 1, 2, 0},
    {"protocol file, standard output closed", {"-o", "p.txt", "vuz.txt"}, 1, 0, 64},  // nothing for standard output
    {"protocol file, standard error closed", {"-o", "p.txt", "vuz.txt"}, 2, 0, 64},
    {"input from closed standard input", {"-o", "p.txt", "-"}, 0, 2, 0},
};

class ClosedStreamTable : public CliFilesTest, public ::testing::WithParamInterface<ClosedStreamCase> {};

TEST_P(ClosedStreamTable, ClosedStandardStreamsFailTheRunsThatUseThem) {
  const ClosedStreamCase& c = GetParam();
  if (!Draws(c.args)) GTEST_SKIP() << "this kerunda-calc was built without the pictures";
  WriteBytes(File("vuz.txt"), JoinTextLines(DefaultParameterLines()));
  const std::vector<std::string> env_strings = ChildEnvironment({{"SOURCE_DATE_EPOCH", "1700000000"}});
  std::vector<char*> envp;
  for (const std::string& e : env_strings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  std::vector<std::string> args = c.args;
  args.insert(args.begin(), KERUNDA_CALC_PATH);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string err_path = File(".stderr");
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null_fd = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(fd == 2 ? err : null_fd, fd);
    ::close(err), ::close(null_fd);
    ::close(c.closed_fd);
    if (::chdir(dir_.c_str()) != 0) ::_exit(127);
    ::alarm(kHangGuardSeconds);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), c.exit_code) << ReadBytes(err_path);
  EXPECT_EQ(SplitTextLines(ReadBytes(File("p.txt"))).size(), c.protocol_lines);
  if (c.closed_fd != 2 && c.exit_code == 2) {
    EXPECT_NE(ReadBytes(err_path).find("Bad file descriptor"), std::string::npos) << ReadBytes(err_path);
  }
}

INSTANTIATE_TEST_SUITE_P(CliFilesTest, ClosedStreamTable, ::testing::ValuesIn(kClosedStreamCases), TRowByWhat());

}  // namespace
}  // namespace kerunda::testing
