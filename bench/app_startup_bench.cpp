// Start-up of the window program until its window is painted, and the peak
// memory of the process, over repeated runs of app_startup_probe:
//   app_startup_bench [runs]
// Run it as it is for the offscreen platform or under xvfb-run for X11.

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The probe's printed time is subtracted from this one, which works across processes because the
// monotonic clock is system-wide.
long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

struct Run {
  double startup_ms;
  double max_rss_mb;
};

bool RunProbe(bool calculate, Run& run) {
  int out[2];
  if (pipe(out) != 0) return false;
  // Taken before the fork, so creating the process and loading the program count as start-up.
  const long long start = MonotonicNs();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    const char* probe = KERUNDA_STARTUP_PROBE;
    if (calculate)
      execl(probe, probe, "--calculate", static_cast<char*>(nullptr));
    else
      execl(probe, probe, static_cast<char*>(nullptr));
    // Reached only when execl fails; the nonzero status makes the parent report a failed run.
    _exit(127);
  }
  // While the parent held a write end open, the read loop below would never see the end of the
  // output.
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(out[0]);
  int status = 0;
  rusage usage{};
  // The child is reaped after its output is drained, so it cannot block on a full pipe. wait4
  // gives the usage of this child, not a maximum over earlier runs.
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  const long long shown = std::atoll(text.c_str());
  // Output without a leading number parses as 0 and fails here.
  if (shown <= start) return false;
  run.startup_ms = static_cast<double>(shown - start) / 1e6;
  // Linux reports ru_maxrss in kilobytes: 81920 gives 80 MB.
  run.max_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Set before the first fork, since the probes inherit this environment.
  if (getenv("QT_QPA_PLATFORM") == nullptr && getenv("DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // At least one run, also for an argument that is not a number, so the sorted list below is never
  // empty.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  std::vector<double> startup;
  double peak_shown = 0;
  double peak_calculated = 0;
  for (int i = 0; i < runs; ++i) {
    Run run{};
    if (!RunProbe(false, run)) {
      std::fprintf(stderr, "the probe failed\n");
      return 1;
    }
    startup.push_back(run.startup_ms);
    peak_shown = std::max(peak_shown, run.max_rss_mb);
    // Only the memory of this second probe is used; its start-up time is left out of the figures.
    if (!RunProbe(true, run)) {
      std::fprintf(stderr, "the probe failed\n");
      return 1;
    }
    peak_calculated = std::max(peak_calculated, run.max_rss_mb);
  }
  // Sorting puts the minimum first and the maximum last; for 20 runs the median is element 10, the
  // upper of the middle two.
  std::sort(startup.begin(), startup.end());
  const char* platform = getenv("QT_QPA_PLATFORM");
  std::printf("platform %s, %d runs\n", platform != nullptr ? platform : "xcb", runs);
  std::printf("start-up to window painted: min %.1f ms, median %.1f ms, max %.1f ms (target 300 ms)\n",
              startup.front(), startup[startup.size() / 2], startup.back());
  std::printf("peak memory: %.1f MB shown, %.1f MB after Calculate (target 80 MB)\n", peak_shown,
              peak_calculated);
  return 0;
}
