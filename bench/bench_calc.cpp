// Time of one whole suspension calculation on the default car, by stress
// correction method. Most of it is the wire diameter search.

#include <benchmark/benchmark.h>

#include "suspension.h"

using namespace kerunda;

namespace {

TSuspensionDesign DefaultCar(TCoefficientMethod method) {
  TSuspensionDesign s{};
  s.stiffness_ratio_target = 2.25;
  s.target_frequency = 1.4;
  s.sezeni = 78;
  s.stani = 62;
  s.m_prazdna_skrin_bez_sek = 14000;
  s.m_cel_podvozek = 6500;
  s.m_dvojkoli = 1100;
  s.max_v = 160;
  s.prim_n_pruzin = 4;
  s.sek_n_pruzin = 4;
  s.prim_l1 = 180;
  s.sek_l1 = 300;
  s.prim_d = 229;
  s.sek_d = 250;
  s.naprav = 2;
  s.m_h2o = 400;
  s.coefficient_method = method;
  return s;
}

void BM_CalculateSuspension(benchmark::State& state) {
  const auto method = static_cast<TCoefficientMethod>(state.range(0));
  CalcContext last;
  for (auto _ : state) {
    TSuspensionDesign s = DefaultCar(method);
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
