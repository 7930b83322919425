// Time of laying out a characteristic, its labels placed: at the files' own
// size, where the usual places have room, and at the diagrams window's
// smallest tab, where the labels are placed together among the lines (the
// default car) or, for a heavy car, fall back to the compact ones. The
// window lays a chart out again on every resize.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <string>
#include <utility>
#include <vector>

#include "core/calculation.h"
#include "params/table.h"
#include "pictures/paint.h"
#include "pictures/pictures.h"

using namespace kerunda;

namespace {

TPictures PicturesOf(const std::vector<std::pair<const char*, const char*>>& rows, int item) {
  std::vector<std::string> lines = DefaultParameterLines();
  for (const auto& [key, value] : rows)
    for (std::string& line : lines)
      if (LineKey(line) == key) line = LineWithValue(line, value);
  TSuspensionDesign design;
  CalculateTable(lines, item, '.', design);
  return MakePictures(design);
}

void LayOut(benchmark::State& state, const TCharacteristic& chart, QRectF canvas) {
  bool compact = false;
  for (auto _ : state) {
    const TCharacteristicLayout layout = LayOutCharacteristic(chart, canvas);
    compact = layout.compact_labels;
    benchmark::DoNotOptimize(layout.point_labels.data());
  }
  state.counters["compact"] = compact;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);  // the fonts
  static const TPictures plain = PicturesOf({}, 0);
  static const TPictures heavy =
      PicturesOf({{"m_prazdna_skrin_bez_sek", "26000"}, {"sezeni", "96"}, {"stani", "120"}}, 3);
  benchmark::RegisterBenchmark("characteristic/default car/900x600", LayOut, plain.sek_characteristic,
                               QRectF(0, 0, 900, 600));
  benchmark::RegisterBenchmark("characteristic/default car/482x322", LayOut, plain.sek_characteristic,
                               QRectF(0, 0, 482, 322));
  benchmark::RegisterBenchmark("characteristic/heavy car/482x322", LayOut, heavy.sek_characteristic,
                               QRectF(0, 0, 482, 322));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
