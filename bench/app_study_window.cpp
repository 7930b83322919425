// The study window with a large study: how long the window takes, beyond the
// study's own calculation, to show a result (the table, its filters, the
// restored sort, the ranking and the map), and to answer a change of the
// ranking, of "Jen vyhovující" and of the map's axes; then a study of 625,000
// water masses, one parameter, which the picture shows as a line over every
// variant. A timed tool run on its own under the offscreen platform:
//   QT_QPA_PLATFORM=offscreen LC_ALL=cs_CZ.UTF-8 bench_app_study_window
//       [--four-parameters | --one-parameter]
// Target: every step of the window under 1 s for 1,000,000 variants over
// four parameters and for 625,000 over one.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>

#include <cstdio>

#include "app/appsetup.h"
#include "app/mainwindow.h"
#include "app/studyplot.h"
#include "app/studywindow.h"

namespace {

using kerunda::TStudyWindow;

template <typename F>
double Millis(F&& step) {
  QElapsedTimer clock;
  clock.start();
  step();
  QApplication::processEvents();
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// 100 × 100 × 20 × 5 installed lengths, water and spring counts: the map.
bool FourParameters(TStudyWindow& study) {
  study.Axes[0].Set("sek_l1", "250", "349", "1");
  study.Axes[1].Set("prim_l1", "150", "249", "1");
  study.Axes[2].Set("m_h2o", "0", "380", "20");
  study.Axes[3].Set("prim_n_pruzin", "2", "6", "1");
  study.RankFigure->setCurrentIndex(study.RankFigure->findData(QStringLiteral("spring_mass")));

  QEventLoop loop;
  QObject::connect(&study, &TStudyWindow::Finished, &loop, &QEventLoop::quit);
  QElapsedTimer clock;
  clock.start();
  study.RunClick();
  if (!study.Running()) return false;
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
  return rank < 1000 && conforming < 1000 && axes < 1000;
}

// One parameter, 625,000 water masses: the picture is the line chart, its
// line through every variant.
bool OneParameter(TStudyWindow& study) {
  for (std::size_t a = 1; a < study.Axes.size(); ++a) study.Axes[a].used->setChecked(false);
  study.Axes[0].Set("m_h2o", "0", "624999", "1");
  study.RankFigure->setCurrentIndex(0);
  study.RankDirection->setCurrentIndex(0);
  study.ConformingOnly->setChecked(false);
  QApplication::processEvents();
  const double line_show = Millis([&] {
    QEventLoop again;
    QObject::connect(&study, &TStudyWindow::Finished, &again, &QEventLoop::quit);
    study.RunClick();
    if (study.Running()) again.exec();
  });
  const bool line_chart = study.Result()->records.size() == 625'000;
  const double line_conforming = Millis([&] { study.ConformingOnly->setChecked(true); });
  const double line_rank =
      Millis([&] { study.RankFigure->setCurrentIndex(study.RankFigure->findData(QStringLiteral("spring_mass"))); });
  const double line_rank_largest = Millis([&] { study.RankDirection->setCurrentIndex(1); });
  const double line_all = Millis([&] { study.ConformingOnly->setChecked(false); });
  const double line_repaint = Millis([&] { study.Plot->repaint(); });
  std::printf("one-parameter variants   %zu\n", study.Result()->records.size());
  std::printf("  run and show           %.0f ms\n", line_show);
  std::printf("  conforming only        %.0f ms\n", line_conforming);
  std::printf("  rank by spring mass    %.0f ms\n", line_rank);
  std::printf("  rank largest first     %.0f ms\n", line_rank_largest);
  std::printf("  every variant again    %.0f ms\n", line_all);
  std::printf("  repaint the chart      %.0f ms\n", line_repaint);
  return line_chart && line_conforming < 1000 && line_rank < 1000 && line_rank_largest < 1000 &&
         line_all < 1000;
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

  const QStringList arguments = QApplication::arguments();
  const bool four = !arguments.contains(QStringLiteral("--one-parameter"));
  const bool one = !arguments.contains(QStringLiteral("--four-parameters"));
  bool met = true;
  if (four) met = FourParameters(study) && met;
  if (one) met = OneParameter(study) && met;
  std::printf("%s\n", met ? "targets met" : "a target missed");
  return met ? 0 : 1;
}
