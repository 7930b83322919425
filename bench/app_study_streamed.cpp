// The study window with a study too large for its table, ranked as it
// streams: how soon Cancel gives the window back with the threads gone, and
// the peak memory of a whole ranked run, which the best rows, the threads
// and the map's cells bound, not the variants. A timed tool run on its own
// under the offscreen platform, one process a figure (the peak only grows):
//   QT_QPA_PLATFORM=offscreen LC_ALL=cs_CZ.UTF-8 bench_app_study_streamed cancel
//   ... bench_app_study_streamed memory 1000000    (the table keeps every row)
//   ... bench_app_study_streamed memory 1001000    (ranked, as it streams)
//   ... bench_app_study_streamed memory 10000000   (ranked, as it streams)
// The ranked runs vary the density and the tensile strength (1000 × 1000 or
// 1001, mapped in as many cells) and, for ten million, the modulus ten times:
// variants the sizing passes over quickly, so the run is short; the memory
// does not depend on how long a variant takes. Targets: Cancel under 0.2 s;
// the peak of ten million streamed variants within 10 % of 1,001,000's.

#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appsetup.h"
#include "app/mainwindow.h"
#include "app/studywindow.h"

namespace {

using kerunda::TStudyWindow;

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Wait(TStudyWindow& study) {
  QEventLoop loop;
  QObject::connect(&study, &TStudyWindow::Finished, &loop, &QEventLoop::quit);
  if (study.Running()) loop.exec();
}

// Ten million variants of the default car, the conforming ones by the mass
// of their springs: the installed lengths to the millimetre, the water.
int Cancel(TStudyWindow& study) {
  study.Axes[0].Set("sek_l1", "250", "349", "1");
  study.Axes[1].Set("prim_l1", "150", "249", "1");
  study.Axes[2].Set("m_h2o", "0", "999", "1");
  study.ConformingOnly->setChecked(true);
  study.RankFigure->setCurrentIndex(study.RankFigure->findData(QStringLiteral("spring_mass")));
  double worst = 0;
  for (int round = 0; round < 5; ++round) {
    study.RunClick();
    if (!study.Running()) return 1;
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    QElapsedTimer clock;
    clock.start();
    study.CancelClick();
    Wait(study);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    worst = std::max(worst, ms);
    std::printf("cancel after 1 s: %.1f ms (%s)\n", ms, study.StatusLabel->text().toStdString().c_str());
  }
  std::printf("worst cancel %.1f ms: %s\n", worst, worst < 200 ? "target met" : "target missed");
  return worst < 200 ? 0 : 1;
}

int Memory(TStudyWindow& study, long variants) {
  study.Axes[0].Set("hustota", "7000", "7999", "1");
  // One more strength than a million variants takes the streamed run.
  study.Axes[1].Set("mez_pevnosti", "1000", variants == 1'001'000 ? "2000" : "1999", "1");
  if (variants >= 10'000'000) study.Axes[2].Set("modul_pruznosti", "200000", "209000", "1000");
  study.RankFigure->setCurrentIndex(study.RankFigure->findData(QStringLiteral("sek.lateral_stiffness")));
  study.RankDirection->setCurrentIndex(1);
  const double before = PeakRssMb();
  QElapsedTimer clock;
  clock.start();
  study.RunClick();
  if (!study.Running()) return 1;
  Wait(study);
  std::printf("variants %zu, rows kept %zu, %.1f s\n", study.Result()->plan.VariantCount(),
              study.Result()->records.size(), static_cast<double>(clock.elapsed()) / 1000.0);
  std::printf("peak RSS before the run %.0f MB, after %.0f MB\n", before, PeakRssMb());
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  const bool cancel = argc >= 2 && std::strcmp(argv[1], "cancel") == 0;
  const bool memory = argc >= 3 && std::strcmp(argv[1], "memory") == 0;
  if (!cancel && !memory) {
    std::fprintf(stderr, "usage: bench_app_study_streamed cancel | memory VARIANTS (1000000, 1001000 or 10000000)\n");
    return 2;
  }
  kerunda::TMainWindow window;
  window.show();
  window.ShowStudy();
  TStudyWindow& study = *window.StudyWindow();
  QApplication::processEvents();
  return cancel ? Cancel(study) : Memory(study, std::atol(argv[2]));
}
