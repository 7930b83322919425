// The peak memory of a study over a parameter file that trails 60 MB of
// blank lines after its 14 rows: run by kerunda-calc on 1 and on 15 threads.
// The table is held once, as read, and each variant copies only the rows its
// Calculate reads, so the 14 threads more add what they add over the 14 rows
// alone: target within 16 MB of that (a copy of the table for any one thread
// would be some 60 MB), no error rows, the same CSV on both.
// Usage: bench_study_memory. Exit status 1 when a target is missed.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "params/table.h"
#include "textio/textlines.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  int status = -1;
  double peak_mb = 0;
  std::string out;
};

Run Study(const fs::path& table, const fs::path& out, unsigned jobs) {
  std::vector<std::string> args = {KERUNDA_CALC_PATH, "study", "--vary", "sek_l1=250:390:10", "--vary",
                                   "prim_l1=150:250:10", "--coef", "wahl", "--jobs", std::to_string(jobs),
                                   table.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Run run;
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  rusage usage{};
  int status = 0;
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
  std::ifstream in(out, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  run.out = s.str();
  return run;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("kerunda-study-memory-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path table = dir / "vuz.txt";
  const fs::path rows = dir / "radky.txt";
  {
    const std::string head = kerunda::JoinTextLines(kerunda::DefaultParameterLines());
    std::ofstream(rows, std::ios::binary) << head;
    std::ofstream file(table, std::ios::binary);
    file << head;
    // 30 million blank lines of CR LF: 60 MB.
    std::string blank;
    for (int i = 0; i < 1'000'000; ++i) blank += "\r\n";
    for (int i = 0; i < 30; ++i) file << blank;
  }
  std::printf("parameter file: %.1f MB\n", static_cast<double>(fs::file_size(table)) / 1e6);
  const Run one = Study(table, dir / "one.csv", 1);
  const Run many = Study(table, dir / "many.csv", 15);
  const Run rows_one = Study(rows, dir / "rows-one.csv", 1);
  const Run rows_many = Study(rows, dir / "rows-many.csv", 15);
  fs::remove_all(dir);

  bool missed = one.status != 0 || many.status != 0 || rows_one.status != 0 || rows_many.status != 0;
  const double added = many.peak_mb - one.peak_mb;
  const double added_alone = rows_many.peak_mb - rows_one.peak_mb;
  const bool errors = one.out.find(",error,") != std::string::npos || many.out.find(",error,") != std::string::npos;
  std::printf("peak memory, 165 Wahl variants: %.0f MB on 1 thread, %.0f MB on 15 threads: %.0f MB added, "
              "%.0f MB over the 14 rows alone (target within 16 MB of that)\n",
              one.peak_mb, many.peak_mb, added, added_alone);
  std::printf("error rows: %s; the same CSV on both: %s\n", errors ? "some" : "none",
              one.out == many.out ? "yes" : "no");
  missed = missed || added > added_alone + 16 || errors || one.out != many.out || one.out.empty();
  return missed ? 1 : 0;
}
