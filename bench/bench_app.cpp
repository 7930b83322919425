// The window's commands as the user meets them: a Calculate click on the
// default car until the results are shown and painted, an Open of a very
// long parameter file, an Export.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fstream>

#include "app/appsetup.h"
#include "app/dialogs.h"
#include "app/form1.h"
#include "params/table.h"

using namespace kerunda;

namespace {

// Confirms every file dialog with one name; a box would spoil the figure.
class ScriptedDialogs : public TDialogs {
 public:
  void ShowMessage(const QString& text) override { boxes.push_back(text); }
  void ShowError(const QString& text) override { boxes.push_back(text); }
  void ShowAbout(const QString& text, const QPixmap&) override { boxes.push_back(text); }
  std::optional<TFileChoice> Execute(const TFileDialog&) override {
    return TFileChoice{file_name, 0};
  }
  Answer AskSaveChanges(const QString& text) override {
    boxes.push_back(text);
    return DiscardChanges;
  }
  bool AskReplace(const QString& text) override {
    boxes.push_back(text);
    return true;
  }
  bool AskProceed(const QString& text, const QString&) override {
    boxes.push_back(text);
    return true;
  }
  QString file_name;
  QStringList boxes;
};

struct ShownForm {
  ShownForm() {
    form.SetDialogs(&dialogs);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) std::abort();
  }
  ScriptedDialogs dialogs;
  TForm1 form;
};

void BM_CalculateClick(benchmark::State& state) {
  ShownForm shown;
  for (auto _ : state) {
    state.PauseTiming();
    // Every click starts from the defaults: the first one of a run also
    // lowers the secondary diameter from 250 mm, the longest way.
    shown.form.SetParameterLines(DefaultParameterLines());
    QApplication::processEvents();
    state.ResumeTiming();
    QTest::mouseClick(shown.form.CalculateButton, Qt::LeftButton);
    QApplication::processEvents();  // the results painted
  }
  if (!shown.dialogs.boxes.isEmpty()) state.SkipWithError("a box was shown");
}
BENCHMARK(BM_CalculateClick)->Unit(benchmark::kMillisecond);

void BM_OpenLongFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dlouhy.txt"));
  {
    std::ofstream out(path.toStdString(), std::ios::binary);
    for (int i = 0; i < state.range(0); ++i) out << "parametr_" << i << "=" << i << "\r\n";
  }
  ShownForm shown;
  shown.dialogs.file_name = path;
  for (auto _ : state) {
    state.PauseTiming();
    shown.form.SetParameterLines(DefaultParameterLines());
    QApplication::processEvents();
    state.ResumeTiming();
    QTest::mouseClick(shown.form.OpenButton, Qt::LeftButton);
    QApplication::processEvents();  // the table painted with its first rows
  }
  if (shown.form.ParameterLines().size() != static_cast<std::size_t>(state.range(0)))
    state.SkipWithError("the file did not open whole");
}
BENCHMARK(BM_OpenLongFile)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportClick(benchmark::State& state) {
  QTemporaryDir dir;
  ShownForm shown;
  shown.dialogs.file_name = dir.filePath(QStringLiteral("protokol.txt"));
  QTest::mouseClick(shown.form.CalculateButton, Qt::LeftButton);
  for (auto _ : state) {
    QTest::mouseClick(shown.form.ExportButton, Qt::LeftButton);
    QApplication::processEvents();
  }
  if (!shown.dialogs.boxes.isEmpty()) state.SkipWithError("a box was shown");
}
BENCHMARK(BM_ExportClick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  SetUpApplication();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
