// The peak memory of one kerunda-calc run over a parameter file that trails
// 60 MB of blank lines (30 million) after its 14 rows, plain and with
// --json, against the peak of merely reading the file and holding its lines
// once. The table and the inputs of the results share those lines, and the
// JSON writes them out one by one: target at most 1.3 times the lines held
// once, and the protocol the same as that of the 14 rows alone. Against the
// file itself: a plain run and a study with --best at most 3 times its size.
// And merges of three shards of a million variants each: the whole rows
// ranked, and the best 10,000 of shards that each kept their best 10,000
// (a merge takes only shards ranked as it ranks). It streams, so its peak
// must not grow with the shards (target at most 64 MB).
// Usage: bench_cli_memory. Exit status 1 when a target is missed.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "params/table.h"
#include "textio/files.h"
#include "textio/textlines.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  int status = -1;
  double peak_mb = 0;
};

// The child's exit status and peak resident memory.
Run Waited(pid_t pid) {
  Run run;
  rusage usage{};
  int status = 0;
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
  return run;
}

// What any holder of the table needs: the file read and split into lines.
Run LinesHeldOnce(const fs::path& table) {
  const pid_t pid = fork();
  if (pid == 0) {
    const kerunda::TTableLines lines = kerunda::SplitTextLines(kerunda::ReadWholeFile(table.string()));
    _exit(lines.size() > 14 ? 0 : 1);
  }
  return Waited(pid);
}

Run Tool(std::vector<std::string> args, const fs::path& out) {
  args.insert(args.begin(), KERUNDA_CALC_PATH);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int quiet = open("/dev/null", O_WRONLY);
    if (fd < 0 || quiet < 0 || dup2(fd, 1) < 0 || dup2(quiet, 2) < 0) _exit(127);
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return Waited(pid);
}

Run Calc(const std::vector<std::string>& options, const fs::path& table, const fs::path& out) {
  std::vector<std::string> args = {"--coef", "wahl"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(table.string());
  return Tool(args, out);
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("kerunda-cli-memory-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path rows = dir / "radky.txt";
  const fs::path table = dir / "vuz.txt";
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

  const Run once = LinesHeldOnce(table);
  const Run plain = Calc({}, table, dir / "plain.txt");
  const Run json = Calc({"--json"}, table, dir / "run.json");
  const Run alone = Calc({}, rows, dir / "alone.txt");
  const bool same_protocol = Bytes(dir / "plain.txt") == Bytes(dir / "alone.txt");
  const auto json_bytes = static_cast<double>(fs::file_size(dir / "run.json"));
  const Run best = Tool({"study", "--vary", "sek_l1=280:300:20", "--coef", "wahl", "--minimize", "spring_mass",
                         "--top", "1", "--best", (dir / "best.txt").string(), table.string()},
                        dir / "best.csv");
  const double file_mb = static_cast<double>(fs::file_size(table)) / (1024.0 * 1024.0);

  // Three shards of a million rows (each variant fails at once on its
  // negative stress, so they are quick to make), merged.
  std::vector<std::string> shards;
  double shard_mb = 0;
  for (int k = 1; k <= 3; ++k) {
    const fs::path shard = dir / ("shard" + std::to_string(k) + ".csv");
    Tool({"study", "--vary", "napeti_f8=-1000:-1:1", "--vary", "sezeni=1:3000:1", "--minimize", "passes", "--shard",
          std::to_string(k) + "/3", rows.string()},
         shard);
    shard_mb = static_cast<double>(fs::file_size(shard)) / 1e6;
    shards.push_back(shard.string());
  }
  std::vector<std::string> top_shards;
  for (int k = 1; k <= 3; ++k) {
    const fs::path shard = dir / ("top" + std::to_string(k) + ".csv");
    Tool({"study", "--vary", "napeti_f8=-1000:-1:1", "--vary", "sezeni=1:3000:1", "--minimize", "passes", "--top",
          "10000", "--shard", std::to_string(k) + "/3", rows.string()},
         shard);
    top_shards.push_back(shard.string());
  }
  std::vector<std::string> top = {"merge", "--minimize", "passes", "--top", "10000"};
  top.insert(top.end(), top_shards.begin(), top_shards.end());
  // The shards ranked by passes without --top merge whole; unranked ones
  // are copied through.
  std::vector<std::string> whole = {"merge", "--minimize", "passes"};
  whole.insert(whole.end(), shards.begin(), shards.end());
  const Run merge_top = Tool(top, dir / "merged-top.csv");
  const Run merge_whole = Tool(whole, dir / "merged.csv");
  fs::remove_all(dir);

  const double plain_ratio = plain.peak_mb / once.peak_mb;
  const double json_ratio = json.peak_mb / once.peak_mb;
  std::printf("peak memory: lines held once %.0f MB; plain run %.0f MB (%.2f times); --json %.0f MB "
              "(%.2f times, %.1f MB of JSON); target 1.3\n",
              once.peak_mb, plain.peak_mb, plain_ratio, json.peak_mb, json_ratio, json_bytes / 1e6);
  std::printf("the protocol the same as that of the 14 rows alone: %s\n", same_protocol ? "yes" : "no");
  std::printf("against the file (%.0f MiB): plain run %.1f times, study --best %.0f MB (%.1f times); "
              "target 3\n",
              file_mb, plain.peak_mb / file_mb, best.peak_mb, best.peak_mb / file_mb);
  std::printf("merge of 3 shards of %.0f MB: all rows ranked %.0f MB; of their best 10,000 rows, --top 10000 %.0f MB; target 64\n", shard_mb,
              merge_whole.peak_mb, merge_top.peak_mb);
  const bool missed = once.status != 0 || plain.status != 0 || json.status != 0 || alone.status != 0 ||
                      best.status != 0 || merge_top.status != 0 || merge_whole.status != 0 || !same_protocol ||
                      plain_ratio > 1.3 || json_ratio > 1.3 || plain.peak_mb > 3 * file_mb ||
                      best.peak_mb > 3 * file_mb || merge_top.peak_mb > 64 || merge_whole.peak_mb > 64;
  return missed ? 1 : 0;
}
