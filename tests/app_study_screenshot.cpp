// Renders the study window after a study of two parameters (the map) and of
// one (the line chart) into two PNG files, for looking at the layout:
// app_study_screenshot <folder>. Run it under Xvfb.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QTableView>

#include <cstdio>
#include <initializer_list>

#include "app/appsetup.h"
#include "app/mainwindow.h"
#include "app/studymodel.h"
#include "app/studywindow.h"

namespace {

void SetAxis(kerunda::TStudyWindow::TAxisControls& axis, const char* key, const char* from, const char* to,
             const char* step) {
  axis.used->setChecked(true);
  axis.SetKey(key);
  axis.from->setText(QString::fromLatin1(from));
  axis.to->setText(QString::fromLatin1(to));
  axis.step->setText(QString::fromLatin1(step));
}

bool RunAndGrab(kerunda::TStudyWindow& study, const QString& file) {
  QEventLoop loop;
  QObject::connect(&study, &kerunda::TStudyWindow::Finished, &loop, &QEventLoop::quit);
  study.RunClick();
  if (!study.Running()) return false;
  loop.exec();
  QApplication::processEvents();
  return study.grab().save(file);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  kerunda::TMainWindow window;
  window.show();
  window.ShowStudy();
  kerunda::TStudyWindow& study = *window.StudyWindow();
  QApplication::processEvents();

  // Installed length against the number of springs: some spring counts fit
  // no pair, and none divides by zero.
  SetAxis(study.Axes[0], "sek_l1", "250", "350", "5");
  SetAxis(study.Axes[1], "sek_n_pruzin", "0", "8", "0.5");
  const QString map = folder.filePath(QStringLiteral("kerunda-study-map.png"));
  if (!RunAndGrab(study, map)) return 1;
  // The table scrolled to the frequencies, where the red limits show.
  kerunda::TStudyResultsModel& model = *study.ResultsModel();
  const int f_empty = model.FigureColumn(kerunda::TStudyFigure::kFEmpty);
  study.ResultsView->scrollTo(study.FilterModel()->index(40, f_empty));
  QApplication::processEvents();
  const QString table = folder.filePath(QStringLiteral("kerunda-study-table.png"));
  if (!study.grab().save(table)) return 1;

  study.Axes[1].used->setChecked(false);
  SetAxis(study.Axes[0], "sek_n_pruzin", "0", "8", "0,25");
  for (int item : {1, 2, 3}) study.MethodBoxes[static_cast<std::size_t>(item)]->setChecked(true);
  study.PlotFigure->setCurrentIndex(static_cast<int>(kerunda::TStudyFigure::kKRatio));
  const QString lines = folder.filePath(QStringLiteral("kerunda-study-lines.png"));
  if (!RunAndGrab(study, lines)) return 1;
  std::printf("%s\n%s\n%s\n", qPrintable(map), qPrintable(table), qPrintable(lines));
  return 0;
}
