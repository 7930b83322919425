// Times the variant study as an engineer runs it and measures what it keeps:
//   1. 101 x 101 = 10,201 variants (sek_l1 250 to 350, prim_l1 150 to 250 in
//      steps of 1) with Wahl, on all cores: wall time, target 2 s;
//   2. Cancel in the middle of that study: the time until every thread has
//      stopped, target 0.2 s;
//   3. 1,000,000 variants of a table whose first row is no number, so each
//      variant ends at once and only the records count: peak memory, target
//      200 MB.
// Usage: bench_study [--jobs N]. Exit status 1 when a target is missed.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "calc/design.h"
#include "params/table.h"
#include "study/study.h"

using namespace kerunda;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

TStudyPlan TargetStudy() {
  return PlanStudy(DefaultParameterLines(), {{"sek_l1", "250", "350", "1"}, {"prim_l1", "150", "250", "1"}},
                   {cmWahl});
}

}  // namespace

int main(int argc, char** argv) {
  unsigned jobs = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--jobs") jobs = static_cast<unsigned>(std::atoi(argv[i + 1]));
  bool missed = false;

  {
    const auto start = Clock::now();
    const auto result = RunStudy(TargetStudy(), jobs);
    const double wall = Seconds(start);
    std::size_t ok = 0;
    for (const TVariantRecord& r : result->records) ok += r.outcome == TVariantOutcome::Ok;
    std::printf("10,201 Wahl variants on %u threads: %.2f s wall, %.0f variants/s, %zu ok (target 2 s)\n",
                result->threads, wall, static_cast<double>(result->records.size()) / wall, ok);
    missed = missed || wall > 2.0;
  }

  {
    TStudyRun run(TargetStudy(), jobs);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto start = Clock::now();
    run.Cancel();
    run.Wait();
    const double stop = Seconds(start);
    std::printf("Cancel after 0.5 s: all %u threads stopped after %.1f ms, %zu of %zu variants done (target 200 ms)\n",
                run.Threads(), stop * 1000, run.Progress().done, run.Progress().total);
    missed = missed || stop > 0.2;
  }

  {
    std::vector<std::string> base = DefaultParameterLines();
    base[0] = "sezeni=?";
    const double before = PeakRssMb();
    const auto start = Clock::now();
    const auto result = RunStudy(PlanStudy(base, {{"m_h2o", "1", "1000000", "1"}}, {cmWahl}), jobs);
    const double wall = Seconds(start);
    const double peak = PeakRssMb();
    std::printf("1,000,000 variants: %zu bytes a record, %.1f MB of records, peak RSS %.1f MB "
                "(%.1f MB before), %.2f s (target 200 MB)\n",
                sizeof(TVariantRecord), static_cast<double>(sizeof(TVariantRecord) * result->records.size()) / 1e6,
                peak, before, wall);
    missed = missed || peak > 200;
  }
  return missed ? 1 : 0;
}
