#pragma once
// What the tests of kerunda-calc share: the tool run as a subprocess the way
// scripts run it, in a temporary folder of the test's own, under fixed
// regional settings and clock.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "textio/textlines.h"

extern char** environ;

namespace kerunda::testing {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Env = std::vector<std::pair<std::string, std::string>>;

struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The test's own environment without any locale, clock, time zone or
// display setting, then LC_ALL=C and TZ=UTC, then `env`.
inline std::vector<std::string> ChildEnvironment(const Env& env) {
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_") || name == "TZ" ||
        name == "SOURCE_DATE_EPOCH" || name == "DISPLAY" || name == "WAYLAND_DISPLAY" ||
        name == "QT_QPA_PLATFORM")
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

class ToolTest : public ::testing::Test {
 protected:
  // A run that blocks is ended by this alarm (it survives the exec) instead
  // of stalling the suite.
  static constexpr unsigned kHangGuardSeconds = 90;

  void SetUp() override {
    char pattern[] = "/tmp/kerunda-cli-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File(const std::string& name) const { return dir_ / name; }

  fs::path ParamFile(const std::vector<std::string>& lines, const std::string& name = "params.txt") {
    const fs::path path = File(name);
    WriteBytes(path, JoinTextLines(lines));
    return path;
  }

  // Where a run reads and writes: standard input from `stdin_path`,
  // standard output and error into the given files (a terminal, say), else
  // into files of the test's folder; `program` in place of kerunda-calc.
  struct RunPlace {
    std::string stdin_path = "/dev/null";
    std::string stdout_path;
    std::string stderr_path;
    std::string program = KERUNDA_CALC_PATH;
  };

  ToolRun Run(std::vector<std::string> args, const Env& env = {},
              const std::string& stdin_path = "/dev/null", const std::string& stdout_path = "") {
    return RunIn(std::move(args), env, {stdin_path, stdout_path, "", KERUNDA_CALC_PATH});
  }

  // Runs the program in the test's folder; what a given file received is
  // not read back.
  ToolRun RunIn(std::vector<std::string> args, const Env& env, const RunPlace& place) {
    args.insert(args.begin(), place.program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs = ChildEnvironment(env);
    std::vector<char*> envp;
    for (std::string& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);

    const fs::path out = place.stdout_path.empty() ? File(".stdout") : fs::path(place.stdout_path);
    const fs::path err = place.stderr_path.empty() ? File(".stderr") : fs::path(place.stderr_path);
    const std::string in = place.stdin_path.empty() ? "/dev/null" : place.stdin_path;
    ToolRun run;
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int in_fd = ::open(in.c_str(), O_RDONLY);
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
    if (place.stdout_path.empty()) run.out = ReadBytes(out);
    if (place.stderr_path.empty()) run.err = ReadBytes(err);
    return run;
  }

  Json RunJson(std::vector<std::string> args, int expected_exit, const Env& env = {}) {
    args.insert(args.begin(), "--json");
    const ToolRun run = Run(args, env);
    EXPECT_EQ(run.exit_code, expected_exit) << run.err;
    try {
      return Json::parse(run.out);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "no JSON: " << e.what() << "\n" << run.out;
      return Json();
    }
  }

  fs::path dir_;
};

}  // namespace kerunda::testing
