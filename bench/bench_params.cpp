// Opening and saving a parameter file of a million lines (target: opening at
// most 2 s), and the texts shown after a calculation and exported with it.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "protocol/protocol.h"
#include "protocol/results.h"
#include "calc/suspension.h"
#include "params/table.h"
#include "textio/files.h"
#include "textio/ioerrors.h"
#include "textio/textlines.h"
#include "textio/codepage.h"

using namespace kerunda;

namespace {

constexpr int kMillion = 1000000;

// A million lines: the defaults over and over, every seventh one after the
// first 14 with Czech text.
std::string MillionLineFile() {
  std::vector<std::string> lines;
  lines.reserve(kMillion);
  const std::vector<std::string> defaults = DefaultParameterLines();
  for (int i = 0; i < kMillion; ++i)
    lines.push_back(i >= 14 && i % 7 == 6 ? "poznámka_" + std::to_string(i) + "=žádný koeficient, vůle ±2 mm"
                               : defaults[static_cast<std::size_t>(i) % defaults.size()]);
  return JoinTextLines(lines);
}

class TempFile {
 public:
  TempFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kerunda-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }
  ~TempFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path() const { return (dir_ / "params.txt").string(); }

 private:
  std::filesystem::path dir_;
};

void BM_SplitMillionLines(benchmark::State& state) {
  const std::string bytes = MillionLineFile();
  for (auto _ : state) {
    TTableLines lines = SplitTextLines(bytes);
    benchmark::DoNotOptimize(lines.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_SplitMillionLines)->Unit(benchmark::kMillisecond);

// What Open does: read the file whole and make the table's lines of it.
void BM_OpenMillionLineFile(benchmark::State& state) {
  TempFile file;
  ReplaceFileContents(file.path(), MillionLineFile());
  for (auto _ : state) {
    TTableLines lines = SplitTextLines(ReadWholeFile(file.path()));
    benchmark::DoNotOptimize(lines.size());
  }
}
BENCHMARK(BM_OpenMillionLineFile)->Unit(benchmark::kMillisecond);

// What Save does: the block of CR LF lines written beside and renamed over.
void BM_SaveMillionLineFile(benchmark::State& state) {
  TempFile file;
  const TTableLines lines = SplitTextLines(MillionLineFile());
  for (auto _ : state) ReplaceFileContents(file.path(), JoinTextLines(lines));
}
BENCHMARK(BM_SaveMillionLineFile)->Unit(benchmark::kMillisecond);

// Calculate on a table of a million lines reads its first 14.
void BM_ReadInputsMillionLines(benchmark::State& state) {
  const TTableLines lines = SplitTextLines(MillionLineFile());
  TSuspensionDesign s;
  for (auto _ : state) {
    ReadInputs(lines, -1, '.', s);
    benchmark::DoNotOptimize(s.m_h2o);
  }
}
BENCHMARK(BM_ReadInputsMillionLines)->Unit(benchmark::kMicrosecond);

TSuspensionDesign DefaultDesign() {
  TSuspensionDesign s;
  ReadInputs(DefaultParameterLines(), -1, '.', s);
  TCalcContext context;
  CalculateSuspension(s, context);
  return s;
}

void BM_ShowResults(benchmark::State& state) {
  const TSuspensionDesign s = DefaultDesign();
  const std::vector<std::string> lines = DefaultParameterLines();
  for (auto _ : state) {
    TResultsView view = ShowResults(s, lines);
    benchmark::DoNotOptimize(view.grid.data());
  }
}
BENCHMARK(BM_ShowResults)->Unit(benchmark::kMicrosecond);

void BM_BuildProtocol(benchmark::State& state) {
  const TSuspensionDesign s = DefaultDesign();
  const TResultsView view = ShowResults(s, DefaultParameterLines());
  TProtocolSource source{view.lines, s.coefficient_method, view.grid, view.summary, "5.3.2024 07:08:09", {}};
  for (auto _ : state) {
    std::string bytes = ProtocolBytes(BuildProtocolLines(source));
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_BuildProtocol)->Unit(benchmark::kMicrosecond);

}  // namespace
