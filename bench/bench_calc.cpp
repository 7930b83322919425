// Time of one whole suspension calculation on the default car, by stress
// correction method. Most of it is the wire diameter search.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calc/suspension.h"
#include "params/table.h"

using namespace kerunda;

namespace {

void BM_CalculateSuspension(benchmark::State& state) {
  // The default table with the drop-down item of each method.
  const std::vector<std::string> lines = DefaultParameterLines();
  const int item = static_cast<int>(state.range(0));
  CalcContext last;
  for (auto _ : state) {
    TSuspensionDesign s{};
    ReadInputs(lines, item, '.', s);
    CalcContext context;
    benchmark::DoNotOptimize(CalculateSuspension(s, context));
    last = context;
  }
  state.counters["passes"] = last.passes;
  state.counters["wire_iterations"] = static_cast<double>(last.wire_iterations);
  // Seconds per wire search iteration (shown in the time unit of the row).
  state.counters["time_per_wire_iteration"] = benchmark::Counter(
      static_cast<double>(last.wire_iterations),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  static const char* names[] = {"none", "Wahl", "Sopwith", "UIC"};
  state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_CalculateSuspension)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
