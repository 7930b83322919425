// Time of one whole suspension calculation on the default car, by stress
// correction method, once with the plain pair sizing (every wire diameter
// search walked, the reference) and once with the fast one. Rows are named
// calc/<method>/plain and calc/<method>/fast. The wire_iterations_walked
// counter counts the iterations walked: the fast sizing decides most inner
// diameters from the solved root and walks only a few searches.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calc/suspension.h"
#include "params/methods.h"
#include "params/table.h"

using namespace kerunda;

namespace {

void CalculateDefaultCar(benchmark::State& state, int item, bool plain) {
  // The default table with the drop-down item of the method, read once.
  TSuspensionDesign read{};
  ReadInputs(DefaultParameterLines(), item, '.', read);
  TCalcContext last;
  for (auto _ : state) {
    TSuspensionDesign s = read;
    TCalcContext context;
    context.plain_search = plain;
    benchmark::DoNotOptimize(CalculateSuspension(s, context));
    benchmark::DoNotOptimize(s);
    last = context;
  }
  state.counters["passes"] = last.passes;
  state.counters["wire_iterations_walked"] = static_cast<double>(last.wire_iterations);
  state.counters["coil_iterations"] = static_cast<double>(last.coil_iterations);
}

// cmNone is shown as "none", the others by their batch names.
const char* RowName(const TMethodInfo& method) {
  return method.method == cmNone ? "none" : method.batch_name;
}

const bool registered = [] {
  benchmark::AddCustomContext(
      "wire_iterations_walked",
      "wire diameter search iterations walked; the fast sizing decides most inner diameters "
      "from the solved root without a walk");
  for (const TMethodInfo& method : kMethods) {
    const int item = static_cast<int>(method.method);
    for (bool plain : {true, false}) {
      const std::string name = std::string("calc/") + RowName(method) + (plain ? "/plain" : "/fast");
      benchmark::RegisterBenchmark(name.c_str(), [item, plain](benchmark::State& state) {
        CalculateDefaultCar(state, item, plain);
      })->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
