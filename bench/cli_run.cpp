// Times whole kerunda-calc runs on the default parameters, from process start
// to exit, as a script calling it in a loop sees them. The target is 40 ms a
// run. Usage: bench_cli_run [RUNS] [-- extra kerunda-calc arguments]

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "params/table.h"
#include "textio/files.h"
#include "textio/ioerrors.h"
#include "textio/textlines.h"
#include "textio/codepage.h"

// Writes the default parameters to a file in a temporary directory named after the process id,
// then starts the calculator on it again and again, one child at a time, waiting for each before
// the next. All runs share one argument vector and one set of file actions. The times are sorted
// for the summary, and the exit status is 0 or 1 by the target, or 2 when a run cannot start or
// fails.
extern char** environ;

int main(int argc, char** argv) {
  int runs = 100;
  std::vector<std::string> extra;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--") {
      extra.assign(argv + i + 1, argv + argc);
      break;
    }
    // atoi gives 0 for text that is no number, so the floor of 1 also keeps ms from being empty
    // below.
    runs = std::max(1, std::atoi(argv[i]));
  }

  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kerunda-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path params = dir / "defaults.txt";
  std::ofstream(params, std::ios::binary) << kerunda::JoinTextLines(kerunda::DefaultParameterLines());

  std::vector<std::string> args = {KERUNDA_CALC_PATH};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(params.string());
  std::vector<char*> argv_child;
  // These pointers refer into the strings of args, so args must not change until the last spawn.
  for (std::string& a : args) argv_child.push_back(a.data());
  argv_child.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's output is discarded, so terminal speed does not enter the times.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv_child[0], &actions, nullptr, argv_child.data(), environ) != 0) {
      std::perror("posix_spawn");
      return 2;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "kerunda-calc ended with status %d\n", status);
      return 2;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  posix_spawn_file_actions_destroy(&actions);
  fs::remove_all(dir);

  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  // With an even count this is the upper middle: for 100 runs ms[50], the 51st smallest.
  const double median = ms[ms.size() / 2];
  std::printf("kerunda-calc, whole run on the defaults, %d runs:\n", runs);
  std::printf("  min %.2f ms  median %.2f ms  mean %.2f ms  max %.2f ms  (target 40 ms)\n",
              ms.front(), median, sum / ms.size(), ms.back());
  return median <= 40.0 ? 0 : 1;
}
