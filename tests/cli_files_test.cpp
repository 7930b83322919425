// kerunda-calc, run as scripts run it, against a parameter file that is no
// parameter file and a SOURCE_DATE_EPOCH that names no date: it ends at once
// with exit status 2 and writes no protocol.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "params/table.h"
#include "textio/textlines.h"

extern char** environ;

namespace kerunda {
namespace {

namespace fs = std::filesystem;
using Env = std::vector<std::pair<std::string, std::string>>;

// A run that blocks is ended by this alarm (it survives the exec) instead of
// stalling the test; the runs here are meant to end at once.
constexpr unsigned kHangGuardSeconds = 10;

struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The test's environment without any locale, clock or time zone setting,
// then LC_ALL=C and TZ=UTC, then `env`.
std::vector<std::string> ChildEnvironment(const Env& env) {
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_") || name == "TZ" ||
        name == "SOURCE_DATE_EPOCH")
      continue;
    result.push_back(entry);
  }
  Env all = {{"LC_ALL", "C"}, {"TZ", "UTC"}};
  all.insert(all.end(), env.begin(), env.end());
  for (const auto& variable : all) {
    const std::string prefix = variable.first + "=";
    std::erase_if(result, [&prefix](const std::string& e) { return e.starts_with(prefix); });
    result.push_back(prefix + variable.second);
  }
  return result;
}

class CliFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kerunda-cli-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File(const std::string& name) const { return dir_ / name; }

  // Runs kerunda-calc in the test's folder; standard input from `stdin_path`
  // (else empty).
  ToolRun Run(std::vector<std::string> args, const Env& env = {}, const std::string& stdin_path = "/dev/null") {
    args.insert(args.begin(), KERUNDA_CALC_PATH);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs = ChildEnvironment(env);
    std::vector<char*> envp;
    for (std::string& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);

    const fs::path out = File(".stdout"), err = File(".stderr");
    ToolRun run;
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int in_fd = ::open(stdin_path.c_str(), O_RDONLY);
      const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in_fd < 0 || out_fd < 0 || err_fd < 0 || ::dup2(in_fd, 0) < 0 || ::dup2(out_fd, 1) < 0 ||
          ::dup2(err_fd, 2) < 0 || ::chdir(dir_.c_str()) != 0)
        ::_exit(127);
      ::alarm(kHangGuardSeconds);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    EXPECT_GT(pid, 0) << std::strerror(errno);
    if (pid <= 0) return run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    return run;
  }

 private:
  fs::path dir_;
};

TEST_F(CliFilesTest, ParameterFileThatIsNoFileEndsTheRunAtOnce) {
  const fs::path pipe = File("pipe.txt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(File("folder.txt"));
  WriteBytes(File("p.txt"), "old protocol\r\n");

  struct Case {
    std::string param_file;
    std::string stdin_path;
    std::string error;  // the one line on standard error
  } cases[] = {
      {"/dev/zero", "/dev/null", "Cannot open file \"/dev/zero\". Is a device."},
      {pipe.string(), "/dev/null", "Cannot open file \"" + pipe.string() + "\". Is a pipe."},
      {"folder.txt", "/dev/null", "Cannot open file \"" + File("folder.txt").string() + "\". Is a directory."},
      // Standard input is read up to the same limit, then refused.
      {"-", "/dev/zero", "Cannot read standard input. File too large."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param_file);
    const ToolRun run = Run({"-o", "p", c.param_file}, {}, c.stdin_path);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, c.error + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(File("p.txt")), "old protocol\r\n");
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(CliFilesTest, SourceDateEpochThatNamesNoDateIsAnError) {
  WriteBytes(File("vuz.txt"), JoinTextLines(DefaultParameterLines()));
  struct Case {
    const char* epoch;
    const char* why;  // what standard error says after the variable's name
  } cases[] = {
      {"yesterday", " is no whole number of seconds: 'yesterday'"},
      {"", " is no whole number of seconds: ''"},
      {"-5", " is no whole number of seconds: '-5'"},
      {" 1700000000", " is no whole number of seconds: ' 1700000000'"},
      {"+1700000000", " is no whole number of seconds: '+1700000000'"},
      {"1.7e9", " is no whole number of seconds: '1.7e9'"},
      // Beyond the 64 bits of the clock, and beyond the years of a date.
      {"99999999999999999999", " is beyond the clock's range: '99999999999999999999'"},
      {"999999999999999999",
       ": Cannot convert the time 999999999999999999 to a local date. Value too large for defined data type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.epoch + "'");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-o", "p", "vuz.txt"}, std::vector<std::string>{"--json", "vuz.txt"}}) {
      WriteBytes(File("p.txt"), "old protocol\r\n");
      const ToolRun run = Run(args, {{"SOURCE_DATE_EPOCH", c.epoch}});
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.err, std::string("kerunda-calc: SOURCE_DATE_EPOCH") + c.why + "\n");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(ReadBytes(File("p.txt")), "old protocol\r\n");
    }
  }
  // The same run with a date writes the protocol.
  const ToolRun good = Run({"-o", "p", "vuz.txt"}, {{"SOURCE_DATE_EPOCH", "1700000000"}});
  EXPECT_EQ(good.exit_code, 0) << good.err;
  EXPECT_NE(ReadBytes(File("p.txt")).find("11/14/23 22:13:20"), std::string::npos);
}

}  // namespace
}  // namespace kerunda
