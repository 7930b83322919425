// Times the search for the lightest conforming design over a fine grid of
// the default car with Wahl, ranked as it streams:
//   sek_l1 250:400:1, prim_l1 150:300:1, mezera_f8 4:16:1, sek_d 200:300:10,
//   prim_d 180:280:10, napeti_f8 700:800:50 (107,597,919 variants),
//   --conforming --minimize spring_mass --top 10.
// Reports the wall and CPU time, the peak memory, the share of stage passes,
// balance passes and nests' checks reused, and the ten rows, each checked to
// the last bit against its variant calculated alone. Targets: 30 s on 15 cores, 200 MB.
// Usage: bench_study_search [--jobs N] [--sek-l1-from FROM] [--sek-l1 TO]
// [--prim-l1 TO]: these shorten the grid (from 250 to 400, and from 150 to
// 300) for a quicker look. Exit status
// 1 when a row differs or a target is missed on the whole grid.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "params/table.h"
#include "study/csv.h"
#include "study/ranking.h"
#include "study/study.h"

using namespace kerunda;

namespace {

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool SameBits(const TVariantRecord& a, const TVariantRecord& b) {
  return std::memcmp(a.figures.data(), b.figures.data(), sizeof a.figures) == 0 &&
         std::memcmp(&a.spring_mass, &b.spring_mass, sizeof a.spring_mass) == 0 && a.passes == b.passes &&
         a.outcome == b.outcome && a.warnings == b.warnings && a.red_limits == b.red_limits &&
         a.checked == b.checked;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned jobs = 0;
  std::string sek_from = "250", sek_to = "400", prim_to = "300";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--jobs") jobs = static_cast<unsigned>(std::atoi(argv[i + 1]));
    if (std::string(argv[i]) == "--sek-l1") sek_to = argv[i + 1];
    if (std::string(argv[i]) == "--sek-l1-from") sek_from = argv[i + 1];
    if (std::string(argv[i]) == "--prim-l1") prim_to = argv[i + 1];
  }
  const bool whole = sek_from == "250" && sek_to == "400" && prim_to == "300";
  TStudyRanking ranking;
  ranking.conforming = true;
  ranking.column = "spring_mass";
  ranking.top = 10;
  TStudyPlan plan = PlanStudy(DefaultParameterLines(),
                              {{"sek_l1", sek_from, sek_to, "1"},
                               {"prim_l1", "150", prim_to, "1"},
                               {"mezera_f8", "4", "16", "1"},
                               {"sek_d", "200", "300", "10"},
                               {"prim_d", "180", "280", "10"},
                               {"napeti_f8", "700", "800", "50"}},
                              {cmWahl}, '.', {}, kMaxRankedStudyVariants);
  const std::size_t variants = plan.block.count;
  const double cpu_start = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  std::shared_ptr<const TStudyResult> result;
  {
    TStudyRun run(plan, ranking, jobs);
    result = run.Wait();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = CpuSeconds() - cpu_start;
  const double peak = PeakRssMb();

  const double stage_total = static_cast<double>(result->stage_passes_reused + result->stage_passes_sized);
  std::printf("%zu Wahl variants on %u threads: %.2f s wall, %.1f s CPU (%.2f us a variant), peak %.0f MB\n",
              variants, result->threads, wall, cpu, cpu * 1e6 / static_cast<double>(variants), peak);
  const double passes = static_cast<double>(result->passes);
  std::printf("balance passes %llu: %.2f%% told by the kept stiffnesses alone; stage passes "
              "looked up %.0f, %.2f%% reused; %.1f MB of reuse a thread\n",
              static_cast<unsigned long long>(result->passes),
              100.0 * static_cast<double>(result->passes_balanced) / passes,
              stage_total, 100.0 * static_cast<double>(result->stage_passes_reused) / stage_total,
              static_cast<double>(result->reuse_bytes) / 1e6);
  const double nests = static_cast<double>(result->nests_reused + result->nests_checked);
  if (nests > 0)
    std::printf("nests checked %.0f times, %.2f%% of them kept from an earlier variant\n", nests,
                100.0 * static_cast<double>(result->nests_reused) / nests);

  bool same = true;
  std::string header;
  AppendStudyCsvHeader(result->plan, header);
  std::fputs(header.c_str(), stdout);
  for (std::size_t i = 0; i < result->records.size(); ++i) {
    std::string message;
    const TVariantRecord alone = CalculateVariant(result->plan, result->VariantOf(i), message);
    const bool equal = SameBits(alone, result->records[i]) && message == result->MessageOf(result->records[i]);
    same = same && equal;
    std::string row;
    AppendStudyCsvRow(*result, i, row);
    std::printf("%s%s", equal ? "" : "DIFFERS FROM ITS CALCULATION ALONE: ", row.c_str());
  }
  std::printf("%s; target 30 s on 15 cores and 200 MB\n",
              same ? "every row is its variant calculated alone, bit for bit" : "A ROW DIFFERS");
  if (!same) return 1;
  return whole && (wall > 30 || peak > 200) ? 1 : 0;
}
