// Time of one Calculate of a parameter table through the command core, with
// and without design rule rows: the default table, the same table with every
// rule written as a row at its default (the cost of reading them), and the
// default car with auto nest masses, which calculates until the masses
// settle. The runs counter gives the calculations one Calculate made.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/calculation.h"
#include "checks/settings.h"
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

// Reading every setting row of a table, as each Calculate and each variant
// of a study that varies them does: the rows at their defaults, and the same
// rows below a million lines of the engineer's own.
void BM_ReadSettingRows(benchmark::State& state) {
  std::vector<std::string> lines = DefaultParameterLines();
  for (std::int64_t i = 0; i < state.range(0); ++i) lines.push_back("poznamka" + std::to_string(i) + "=x");
  for (const char* row : {"hmotnost_osoby=40", "hmotnost_dvojice_sek=auto", "cilova_frekvence=1.4",
                          "pomer_tuhosti=2.25", "napeti_f8=720", "mezera_f8=0.5", "hustota=7850",
                          "mez_pevnosti=1600", "ulozeni_sek=0.5", "prumer_kola=920"})
    lines.push_back(row);
  for (auto _ : state) {
    TDesignSettings read = ReadDesignSettings(lines, '.');
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_ReadSettingRows)->Arg(0)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
