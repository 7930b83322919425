// Time of one Calculate of a parameter table through the command core, with
// and without design rule rows: the default table, the same table with every
// rule written as a row at its default (the cost of reading them), and the
// default car with auto nest masses, which calculates until the masses
// settle. The runs counter gives the calculations one Calculate made.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/calculation.h"
#include "params/rules.h"
#include "params/table.h"

using namespace kerunda;

namespace {

std::vector<std::string> DefaultsWith(const std::vector<std::string>& rows) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.insert(lines.end(), rows.begin(), rows.end());
  return lines;
}

void CalculateTableOf(benchmark::State& state, const std::vector<std::string>& lines) {
  TCalcRun last;
  for (auto _ : state) {
    TSuspensionDesign s{};
    last = CalculateTable(lines, 0, '.', s);
    benchmark::DoNotOptimize(s);
  }
  if (last.kind != TOutcomeKind::Ok) state.SkipWithError(last.error.c_str());
  state.counters["runs"] = last.runs;
  state.counters["passes"] = last.counters.passes;
}

const bool registered = [] {
  std::vector<std::string> default_rows;
  for (const TSettingRow& row : kRuleRows) default_rows.push_back(std::string(row.key) + "=" + row.default_value);
  const std::pair<const char*, std::vector<std::string>> tables[] = {
      {"rules/none", DefaultParameterLines()},
      {"rules/defaults_as_rows", DefaultsWith(default_rows)},
      {"rules/auto", DefaultsWith({"hmotnost_dvojice_sek=auto", "hmotnost_dvojice_prim=auto"})},
      {"rules/auto_gap15",
       DefaultsWith({"mezera_f8=15", "hmotnost_dvojice_sek=auto", "hmotnost_dvojice_prim=auto"})},
  };
  for (const auto& [name, table] : tables)
    benchmark::RegisterBenchmark(name, [lines = table](benchmark::State& state) {
      CalculateTableOf(state, lines);
    })->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
