// The study window, for looking at the layout: app_study_screenshot [FOLDER].
//   kerunda-study-map.png    two parameters: the map
//   kerunda-study-table.png  the same, the table at the frequencies' red limits
//   kerunda-study-lines.png  one parameter, four methods: the stiffness ratio
//                            with its target band
//   kerunda-study-limits.png one parameter: the empty car's frequency with its
//                            red limits
//   kerunda-study-map4.png   four parameters ranked by the spring mass: the map
//                            over two chosen ones, each cell the best over the
//                            other two
//   kerunda-study-running.png ten million variants, ranked: the bar with the
//                            time left and the map of the variants counted so
//                            far, before Cancel
//   kerunda-study-ranked.png 1,210,000 variants, the conforming ones ranked by
//                            the spring mass: the best 1000 rows and the map
//                            of every variant
//   kerunda-study-water.png  one parameter, 625,000 water masses: the lines
//                            through more variants than the chart has pixels
//   kerunda-study-water-conforming.png  the same, only the conforming ones

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>

#include <initializer_list>

#include "app/mainwindow.h"
#include "app/studymodel.h"
#include "app/studywindow.h"
#include "tools/shots.h"

namespace {

bool Run(kerunda::TStudyWindow& study) {
  QEventLoop loop;
  QObject::connect(&study, &kerunda::TStudyWindow::Finished, &loop, &QEventLoop::quit);
  study.RunClick();
  if (!study.Running()) return false;
  loop.exec();
  QApplication::processEvents();
  return true;
}

void ShowQuantity(kerunda::TStudyWindow& study, const char* key) {
  study.PlotFigure->setCurrentIndex(study.PlotFigure->findData(QString::fromLatin1(key)));
}

}  // namespace

int main(int argc, char* argv[]) {
  return kerunda::tools::RunShots(argc, argv, {}, [](kerunda::tools::TShots& shots) {
    kerunda::TMainWindow window;
    window.show();
    window.ShowStudy();
    kerunda::TStudyWindow& study = *window.StudyWindow();
    QApplication::processEvents();

    // Installed length against the number of springs: some spring counts fit
    // no pair, and none divides by zero.
    study.Axes[0].Set("sek_l1", "250", "350", "5");
    study.Axes[1].Set("sek_n_pruzin", "0", "8", "0,5");
    if (!Run(study) || !shots.Grab(&study, "kerunda-study-map.png")) return false;
    // The table scrolled to the frequencies, where the red limits show.
    kerunda::TStudyResultsModel& model = *study.ResultsModel();
    const int f_empty = model.FigureColumn(kerunda::TStudyFigure::kFEmpty);
    study.ResultsView->scrollTo(study.FilterModel()->index(40, f_empty));
    if (!shots.Grab(&study, "kerunda-study-table.png")) return false;

    study.Axes[1].used->setChecked(false);
    study.Axes[0].Set("sek_n_pruzin", "0", "8", "0,25");
    for (int item : {1, 2, 3}) study.MethodBoxes[static_cast<std::size_t>(item)]->setChecked(true);
    ShowQuantity(study, "k_ratio");
    if (!Run(study) || !shots.Grab(&study, "kerunda-study-lines.png")) return false;
    study.Axes[0].Set("sek_l1", "250", "400", "5");
    ShowQuantity(study, "f_empty");
    if (!Run(study) || !shots.Grab(&study, "kerunda-study-limits.png")) return false;

    // Four parameters, Wahl alone: the conforming designs ranked by the mass
    // of their springs, mapped over the installed lengths.
    for (int item : {0, 2, 3}) study.MethodBoxes[static_cast<std::size_t>(item)]->setChecked(false);
    study.MethodBoxes[1]->setChecked(true);
    study.Axes[0].Set("sek_l1", "280", "380", "5");
    study.Axes[1].Set("prim_l1", "200", "300", "5");
    study.Axes[2].Set("mezera_f8", "8", "16", "2");
    study.Axes[3].Set("prim_n_pruzin", "4", "6", "2");
    if (!Run(study)) return false;
    study.ConformingOnly->setChecked(true);
    study.RankFigure->setCurrentIndex(study.RankFigure->findData(QStringLiteral("spring_mass")));
    study.RankDirection->setCurrentIndex(0);
    if (!shots.Grab(&study, "kerunda-study-map4.png")) return false;

    // Beyond the table's million variants: ranked as they stream.
    study.Axes[0].Set("sek_l1", "250", "349", "1");
    study.Axes[1].Set("prim_l1", "150", "249", "1");
    study.Axes[2].Set("m_h2o", "0", "999", "1");
    study.Axes[3].used->setChecked(false);
    study.RunClick();
    if (!study.Running()) return false;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1500 || !study.Progress->text().contains(QStringLiteral("zbývá")))
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!shots.Grab(&study, "kerunda-study-running.png")) return false;
    {
      QEventLoop loop;
      QObject::connect(&study, &kerunda::TStudyWindow::Finished, &loop, &QEventLoop::quit);
      study.CancelClick();
      if (study.Running()) loop.exec();
    }
    study.Axes[2].Set("mezera_f8", "4", "16", "0,1");
    if (!Run(study) || !shots.Grab(&study, "kerunda-study-ranked.png")) return false;

    // One parameter over more variants than the chart has pixel columns.
    study.ConformingOnly->setChecked(false);
    study.RankFigure->setCurrentIndex(0);
    for (std::size_t a = 1; a < study.Axes.size(); ++a) study.Axes[a].used->setChecked(false);
    study.Axes[0].Set("m_h2o", "0", "624999", "1");
    if (!Run(study)) return false;
    ShowQuantity(study, "spring_mass");
    QApplication::processEvents();
    if (!shots.Grab(&study, "kerunda-study-water.png")) return false;
    study.ConformingOnly->setChecked(true);
    return shots.Grab(&study, "kerunda-study-water-conforming.png");
  });
}
