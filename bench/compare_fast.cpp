// The long comparison of the fast pair sizing with the plain one: N random
// designs from a seed, spread over threads, each calculated both ways and
// compared field for field. Reports the outcomes, the time of either path
// and every design that differs (with its inputs); exits 1 on a difference.
//
//   compare_fast [N] [SEED] [THREADS] [mix|cars|wide|variants|study] [rules|defaults]
//
// "study" takes N random studies instead (tests/fast_compare.h RandomStudy,
// of every range in turn): each variant calculated through one reuse of
// stage passes after the ones before it, as a study's thread does, against
// its plain calculation alone; the times are those of the plain path and of
// the reuse, the counts those of the variants.
//
// "cars" takes the ranges of CI's random designs, "wide" sends any input
// now and then far out of them (faults, stalls, no fitting pair),
// "variants" varies the default car a little, as a study does; "mix" (the
// default) takes the three in turn. "rules" (the default) draws design rules
// for two designs in three, "defaults" keeps every rule at its default. Design i depends only on SEED and i, so
// the thread count changes nothing but the time. The iteration counts are
// of the iterations walked: the fast path walks only a few searches.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/fast_compare.h"

using namespace kerunda;
using namespace kerunda::fastcheck;

namespace {

struct Tally {
  long long designs = 0, calculated = 0, no_pair = 0, faults = 0, differing = 0;
  long long plain_wire = 0, fast_wire = 0, plain_coil = 0, fast_coil = 0;
  double plain_seconds = 0, fast_seconds = 0;
  void Add(const Tally& t) {
    designs += t.designs;
    calculated += t.calculated;
    no_pair += t.no_pair;
    faults += t.faults;
    differing += t.differing;
    plain_wire += t.plain_wire;
    fast_wire += t.fast_wire;
    plain_coil += t.plain_coil;
    fast_coil += t.fast_coil;
    plain_seconds += t.plain_seconds;
    fast_seconds += t.fast_seconds;
  }
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const long long n = argc > 1 ? std::atoll(argv[1]) : 100000;
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const unsigned threads = argc > 3 ? static_cast<unsigned>(std::max(1, std::atoi(argv[3]))) : std::min(6u, hardware);
  const std::string mode = argc > 4 ? argv[4] : "mix";
  const std::string rule_mode = argc > 5 ? argv[5] : "rules";
  if ((mode != "mix" && mode != "cars" && mode != "wide" && mode != "variants" && mode != "study") ||
      (rule_mode != "rules" && rule_mode != "defaults")) {
    std::fprintf(stderr,
                 "usage: compare_fast [N] [SEED] [THREADS] [mix|cars|wide|variants|study] [rules|defaults]\n");
    return 64;
  }

  std::atomic<long long> next{0};
  std::mutex report;
  Tally total;
  const auto start = std::chrono::steady_clock::now();
  auto work = [&] {
    Tally mine;
    for (;;) {
      const long long i = next.fetch_add(1);
      if (i >= n) break;
      std::seed_seq seq{static_cast<unsigned long long>(seed), static_cast<unsigned long long>(i)};
      std::mt19937_64 rng(seq);
      static constexpr DesignRange kInTurn[] = {DesignRange::kCars, DesignRange::kWide,
                                                DesignRange::kVariants};
      const DesignRange range = mode == "cars"       ? DesignRange::kCars
                                : mode == "wide"     ? DesignRange::kWide
                                : mode == "variants" ? DesignRange::kVariants
                                                     : kInTurn[i % 3];
      std::vector<StudyVariant> designs;
      std::unique_ptr<TStageReuse> reuse;
      if (mode == "study") {
        designs = RandomStudy(rng, kInTurn[i % 3]);
        reuse = RandomReuse(rng);
        if (rule_mode == "defaults")
          for (StudyVariant& v : designs) v.rules = TDesignRules{};
      } else {
        StudyVariant one;
        one.design = RandomDesign(rng, range);
        if (rule_mode == "rules") one.rules = RandomRules(rng, range, one.design);
        designs.push_back(one);
      }
      for (const StudyVariant& v : designs) {
        const TSuspensionDesign& design = v.design;
        const TDesignRules& rules = v.rules;
        auto t0 = std::chrono::steady_clock::now();
        const PathRun plain = RunPath(design, true, rules);
        mine.plain_seconds += Seconds(t0);
        t0 = std::chrono::steady_clock::now();
        const PathRun fast = RunPath(design, false, rules, reuse.get());
        mine.fast_seconds += Seconds(t0);

        ++mine.designs;
        if (plain.faulted)
          ++mine.faults;
        else if (plain.ok)
          ++mine.calculated;
        else
          ++mine.no_pair;
        mine.plain_wire += plain.context.wire_iterations;
        mine.fast_wire += fast.context.wire_iterations;
        mine.plain_coil += plain.context.coil_iterations;
        mine.fast_coil += fast.context.coil_iterations;
        const std::string differences = Differences(plain, fast, reuse == nullptr);
        if (!differences.empty()) {
          ++mine.differing;
          std::lock_guard<std::mutex> lock(report);
          std::printf("%s %lld differs: %s\n  %s\n", reuse ? "study" : "design", i, differences.c_str(),
                      DescribeInputs(design, rules).c_str());
        }
      }
    }
    std::lock_guard<std::mutex> lock(report);
    total.Add(mine);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  const double wall = Seconds(start);

  std::printf("%s against plain pair sizing: %lld designs (%s, %s, seed %llu, %u threads)\n",
              mode == "study" ? "reuse in studies" : "fast", total.designs, mode.c_str(), rule_mode.c_str(), seed,
              threads);
  std::printf("  calculated:             %lld\n", total.calculated);
  std::printf("  no spring combination:  %lld\n", total.no_pair);
  std::printf("  arithmetic fault:       %lld\n", total.faults);
  std::printf("  differing:              %lld\n", total.differing);
  std::printf("  plain path:             %.3f s  (%.1f us a design)\n", total.plain_seconds,
              1e6 * total.plain_seconds / std::max(1LL, total.designs));
  std::printf("  fast path:              %.3f s  (%.1f us a design)\n", total.fast_seconds,
              1e6 * total.fast_seconds / std::max(1LL, total.designs));
  std::printf("  plain / fast:           %.1f\n", total.plain_seconds / std::max(1e-12, total.fast_seconds));
  std::printf("  wire iterations walked: plain %lld, fast %lld\n", total.plain_wire, total.fast_wire);
  std::printf("  coil iterations walked: plain %lld, fast %lld\n", total.plain_coil, total.fast_coil);
  std::printf("  wall time:              %.1f s\n", wall);
  return total.differing == 0 ? 0 : 1;
}
