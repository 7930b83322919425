// The study window with a large study: how long the window takes, beyond the
// study's own calculation, to show a result (the table, its filters, the
// restored sort, the ranking and the map), and to answer a change of the
// ranking, of "Jen vyhovující" and of the map's axes. A timed tool run on its
// own under the offscreen platform:
//   QT_QPA_PLATFORM=offscreen LC_ALL=cs_CZ.UTF-8 bench_app_study_window
// Target: every step of the window under 1 s for 1,000,000 variants.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>

#include <cstdio>

#include "app/appsetup.h"
#include "app/mainwindow.h"
#include "app/studywindow.h"

namespace {

using kerunda::TStudyWindow;

void SetAxis(TStudyWindow::TAxisControls& axis, const char* key, const char* from, const char* to, const char* step) {
  axis.used->setChecked(true);
  axis.SetKey(key);
  axis.from->setText(QString::fromLatin1(from));
  axis.to->setText(QString::fromLatin1(to));
  axis.step->setText(QString::fromLatin1(step));
}

template <typename F>
double Millis(F&& step) {
  QElapsedTimer clock;
  clock.start();
  step();
  QApplication::processEvents();
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  kerunda::TMainWindow window;
  window.show();
  window.ShowStudy();
  TStudyWindow& study = *window.StudyWindow();
  QApplication::processEvents();

  // 100 × 100 × 20 × 5 installed lengths, water and spring counts: 1,000,000.
  SetAxis(study.Axes[0], "sek_l1", "250", "349", "1");
  SetAxis(study.Axes[1], "prim_l1", "150", "249", "1");
  SetAxis(study.Axes[2], "m_h2o", "0", "380", "20");
  SetAxis(study.Axes[3], "prim_n_pruzin", "2", "6", "1");
  study.RankFigure->setCurrentIndex(study.RankFigure->findData(QStringLiteral("spring_mass")));

  QEventLoop loop;
  QObject::connect(&study, &TStudyWindow::Finished, &loop, &QEventLoop::quit);
  QElapsedTimer clock;
  clock.start();
  study.RunClick();
  if (!study.Running()) return 1;
  loop.exec();
  const double total = static_cast<double>(clock.nsecsElapsed()) / 1e6;

  const double rank = Millis([&] { study.RankDirection->setCurrentIndex(1); });
  const double conforming = Millis([&] { study.ConformingOnly->setChecked(true); });
  const double axes = Millis([&] { study.MapX->setCurrentIndex(2); });
  // The result shown again, as a new run of the same study shows it.
  const double show = Millis([&] {
    QEventLoop again;
    QObject::connect(&study, &TStudyWindow::Finished, &again, &QEventLoop::quit);
    study.RunClick();
    again.exec();
  });
  std::printf("variants                 %zu\n", study.Result()->records.size());
  std::printf("run and show             %.0f ms\n", total);
  std::printf("rank largest first       %.0f ms\n", rank);
  std::printf("conforming only          %.0f ms\n", conforming);
  std::printf("map over other axes      %.0f ms\n", axes);
  std::printf("second run and show      %.0f ms\n", show);
  const bool met = rank < 1000 && conforming < 1000 && axes < 1000;
  std::printf("%s\n", met ? "targets met" : "a target missed");
  return met ? 0 : 1;
}
