// Times a study of the default car over both outer diameters, the variants
// an engineer runs to see where the stiffness ratio band can be met:
// sek_d 160 to 359 mm and prim_d 150 to 349 mm in steps of 1, with Wahl
// (40,000 variants, many of them dozens of passes of the balance loop).
// Reports the wall time on the threads asked for (all cores by default)
// and on one thread; target 0.1 s on 15 cores.
// Usage: bench_study_diameters [--jobs N] [--repeat R]. The best of R runs
// is reported (R = 3 by default). Exit status 1 when the target is missed.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "params/table.h"
#include "study/study.h"

using namespace kerunda;

namespace {

using Clock = std::chrono::steady_clock;

double BestWall(unsigned jobs, int repeat, std::size_t& ok, unsigned& threads) {
  double best = 1e300;
  for (int i = 0; i < repeat; ++i) {
    TStudyPlan plan = PlanStudy(DefaultParameterLines(),
                                {{"sek_d", "160", "359", "1"}, {"prim_d", "150", "349", "1"}}, {cmWahl});
    const auto start = Clock::now();
    const auto result = RunStudy(std::move(plan), jobs);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    ok = 0;
    for (const TVariantRecord& r : result->records) ok += r.outcome == TVariantOutcome::Ok;
    threads = result->threads;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned jobs = 0;
  int repeat = 3;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--jobs") jobs = static_cast<unsigned>(std::atoi(argv[i + 1]));
    if (std::string(argv[i]) == "--repeat") repeat = std::max(1, std::atoi(argv[i + 1]));
  }
  std::size_t ok = 0;
  unsigned threads = 0;
  const double wall = BestWall(jobs, repeat, ok, threads);
  std::printf("40,000 Wahl variants over sek_d x prim_d on %u threads: %.3f s wall, %zu ok (target 0.1 s on 15)\n",
              threads, wall, ok);
  const double single = BestWall(1, 1, ok, threads);
  std::printf("the same on 1 thread: %.3f s\n", single);
  return wall > 0.1 ? 1 : 0;
}
