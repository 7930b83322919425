// Time of the checks of a study's variants, a variant at a time in their
// order: the first 20,000 variants of the search grid of bench_study_search
// (the default car with Wahl over napeti_f8, prim_d, sek_d and mezera_f8,
// the last changing fastest), their final designs made once. Rows:
//   checks/alone  CheckSprings of each design;
//   checks/reuse  the same through one reuse of the nests checked, as a
//                 study's thread checks them (nests_reused: its share);
//   checks/none   only the copy of each design that both rows make first,
//                 to be taken off their times.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "checks/checks.h"
#include "checks/reuse.h"
#include "core/calculation.h"
#include "params/methods.h"
#include "params/table.h"
#include "study/study.h"

using namespace kerunda;

namespace {

struct TVariantState {
  TSuspensionDesign state;
  TRuleSet rules;
  TCheckSettings settings;
};

const std::vector<TVariantState>& Variants() {
  static const std::vector<TVariantState> variants = [] {
    const TStudyPlan plan = PlanStudy(DefaultParameterLines(),
                                      {{"sek_l1", "250", "400", "1"},
                                       {"prim_l1", "150", "300", "1"},
                                       {"mezera_f8", "4", "16", "1"},
                                       {"sek_d", "200", "300", "10"},
                                       {"prim_d", "180", "280", "10"},
                                       {"napeti_f8", "700", "800", "50"}},
                                      {cmWahl}, '.', {}, kMaxRankedStudyVariants);
    std::vector<TVariantState> kept;
    for (std::size_t v = 0; v < 20000; ++v) {
      const TTableLines lines = plan.CalculatedLines(v);
      TVariantState x;
      const TCalcRun run = CalculateTable(lines, plan.MethodOf(v), plan.separator, x.state);
      const TCheckSettingsRead settings = ReadCheckSettings(lines, plan.separator);
      if (run.kind != TOutcomeKind::Ok || !settings.settings) continue;
      x.rules = run.rules;
      x.settings = *settings.settings;
      kept.push_back(x);
    }
    return kept;
  }();
  return variants;
}

// A study's thread checks the design it has just calculated, in its cache:
// each row copies the variant's design there first.
void ChecksAlone(benchmark::State& state) {
  const std::vector<TVariantState>& variants = Variants();
  TVariantState x;
  for (auto _ : state)
    for (const TVariantState& variant : variants) {
      x = variant;
      benchmark::DoNotOptimize(CheckSprings(x.state, x.settings, x.rules));
    }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(variants.size()));
}

void ChecksReused(benchmark::State& state) {
  const std::vector<TVariantState>& variants = Variants();
  TVariantState x;
  double share = 0;
  for (auto _ : state) {
    // A thread's reuse begins empty.
    state.PauseTiming();
    TChecksReuse fresh;
    state.ResumeTiming();
    for (const TVariantState& variant : variants) {
      x = variant;
      benchmark::DoNotOptimize(&fresh.Check(x.state, x.settings, x.rules));
    }
    share = static_cast<double>(fresh.reused) / static_cast<double>(fresh.reused + fresh.checked);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(variants.size()));
  state.counters["nests_reused"] = share;
}

void CopiesOnly(benchmark::State& state) {
  const std::vector<TVariantState>& variants = Variants();
  TVariantState x;
  for (auto _ : state)
    for (const TVariantState& variant : variants) {
      x = variant;
      benchmark::DoNotOptimize(&x);
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(variants.size()));
}

BENCHMARK(CopiesOnly)->Name("checks/none")->Unit(benchmark::kMillisecond);
BENCHMARK(ChecksAlone)->Name("checks/alone")->Unit(benchmark::kMillisecond);
BENCHMARK(ChecksReused)->Name("checks/reuse")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
