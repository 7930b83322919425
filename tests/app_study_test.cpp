// The window "Studie variant" beside the main window, under a Czech desktop
// (whose first Calculate reads a decimal comma): it runs the main table's
// variants as the study library does while both windows answer, sorts and
// filters them, marks the red limits, pictures them, puts a variant into the
// main table ready for Vypocet, exports the CSV and stops on Cancel.

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QDir>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "app/mainwindow.h"
#include "app/studymodel.h"
#include "app/studyplot.h"
#include "app/studywindow.h"
#include "messages/messages.h"
#include "messages/rules.h"
#include "messages/studywindow.h"
#include "params/methods.h"
#include "params/table.h"
#include "calc/numbers.h"
#include "protocol/results.h"
#include "study/csv.h"
#include "study/filter.h"
#include "study/map.h"
#include "study/ranking.h"
#include "tests/app_support.h"
#include "tests/rows.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

class StudyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    window = std::make_unique<TMainWindow>();
    form = window->Form();
    form->SetDialogs(&dialogs);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->StudyAction->trigger();
    study = window->StudyWindow();
    ASSERT_NE(study, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(study));
  }

  void SetMethods(const std::vector<int>& items) {
    for (QCheckBox* box : study->MethodBoxes) box->setChecked(false);
    for (int item : items) study->MethodBoxes[static_cast<std::size_t>(item)]->setChecked(true);
  }
  // Beyond the table's million variants: 1,010,000 of the check settings,
  // with Wahl.
  const std::vector<TStudyRangeText> big_study = {{"hustota", "7000", "7999", "1"},
                                                  {"mez_pevnosti", "1000", "1100", "1"},
                                                  {"modul_pruznosti", "200000", "209000", "1000"}};
  void SetBigStudy() {
    for (std::size_t a = 0; a < big_study.size(); ++a)
      study->Axes[a].Set(big_study[a].key.c_str(), big_study[a].from.c_str(), big_study[a].to.c_str(),
                         big_study[a].step.c_str());
    SetMethods({cmWahl});
  }
  // Installed length against spring count: designs that calculate, find no
  // pair, and divide by a zero count.
  void SetMixedStudy() {
    study->Axes[0].Set("sek_l1", "280", "320", "20");
    study->Axes[1].Set("prim_n_pruzin", "0", "4", "2");
    SetMethods({cmWahl});
  }
  void RunAndWait() {
    QTest::mouseClick(study->RunButton, Qt::LeftButton);
    ASSERT_TRUE(study->Running()) << dialogs.boxes.size();
    // The test's time limit ends a study that never finishes.
    while (study->Running()) QTest::qWait(20);
    ASSERT_NE(study->Result(), nullptr);
  }
  // The visible rows' source rows, in the order shown.
  std::vector<int> ShownRows() const {
    std::vector<int> rows;
    for (int r = 0; r < study->FilterModel()->rowCount(); ++r)
      rows.push_back(study->FilterModel()->mapToSource(study->FilterModel()->index(r, 0)).row());
    return rows;
  }
  std::string MainValue(const char* key) const {
    return LineValue(form->ParameterLines().at(static_cast<std::size_t>(ParameterRowOf(key) - 1)));
  }

  FakeDialogs dialogs;
  std::unique_ptr<TMainWindow> window;
  TForm1* form = nullptr;
  TStudyWindow* study = nullptr;
};

TEST_F(StudyWindowTest, TheMenuOpensOneStudyWindowBesideTheMainWindow) {
  EXPECT_TRUE(window->DesignMenu()->actions().contains(window->StudyAction));
  EXPECT_EQ(window->StudyAction->text(), QString::fromUtf8(messages::kMenuStudy));
  EXPECT_TRUE(study->isWindow());
  EXPECT_EQ(study->windowTitle(), QStringLiteral("Studie variant"));
  EXPECT_FALSE(study->BestButton->isEnabled());
  EXPECT_FALSE(study->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(window->isEnabled());
  window->StudyAction->trigger();
  EXPECT_EQ(window->StudyWindow(), study);
  // Before a study: nothing to export, nothing to cancel, nothing pictured.
  EXPECT_FALSE(study->ExportButton->isEnabled());
  EXPECT_FALSE(study->CancelButton->isEnabled());
  EXPECT_EQ(study->Plot->Mode(), TStudyPlot::TMode::Empty);
}

// A setting row that cannot be used leaves the variants without check
// figures; the status line says so in Czech, not in the conversion's words.
TEST_F(StudyWindowTest, AnUnusableSettingRowIsToldInCzech) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.push_back("mez_pevnosti=abc");
  form->SetParameterLines(lines);
  SetMixedStudy();
  RunAndWait();
  const QString status = study->StatusLabel->text();
  EXPECT_TRUE(status.contains(QString::fromUtf8("kontroly pružin bez hodnot"))) << status.toStdString();
  EXPECT_FALSE(status.contains(QStringLiteral("valid floating point"))) << status.toStdString();
}

TEST_F(StudyWindowTest, RunShowsTheVariantsAsTheLibraryCalculatesThemWithTheRedLimits) {
  SetMixedStudy();
  RunAndWait();
  const TStudyResult& shown = *study->Result();
  const auto alone = RunStudy(PlanStudy(DefaultParameterLines(),
                                        {{"sek_l1", "280", "320", "20"}, {"prim_n_pruzin", "0", "4", "2"}}, {cmWahl}),
                              1);
  ASSERT_EQ(shown.records.size(), 9u);
  for (std::size_t v = 0; v < 9; ++v) {
    EXPECT_EQ(shown.records[v].outcome, alone->records[v].outcome) << v;
    EXPECT_EQ(shown.records[v].passes, alone->records[v].passes) << v;
    for (std::size_t i = 0; i < kStudyFigures; ++i)
      EXPECT_EQ(Bits(shown.records[v].figures[i]), Bits(alone->records[v].figures[i])) << v << " " << i;
  }
  EXPECT_EQ(study->Progress->value(), 9);
  EXPECT_EQ(study->Progress->maximum(), 9);
  EXPECT_TRUE(study->StatusLabel->text().startsWith(QStringLiteral("Hotovo: 9 variant"))) << study->StatusLabel->text().toStdString();
  EXPECT_TRUE(study->ExportButton->isEnabled());

  TStudyResultsModel& model = *study->ResultsModel();
  auto cell = [&model](int row, int column) { return model.data(model.index(row, column)).toString().toStdString(); };
  // sek_l1 = 280 with 0, 2 and 4 primary springs.
  EXPECT_EQ(cell(0, model.OutcomeColumn()), "chyba");
  EXPECT_EQ(cell(0, model.MessageColumn()), messages::kDivisionByZero);
  EXPECT_EQ(cell(1, model.OutcomeColumn()), "bez kombinace");
  EXPECT_EQ(cell(1, model.FigureColumn(TStudyFigure::kFEmpty)), "");
  EXPECT_EQ(cell(2, model.OutcomeColumn()), "ok");
  EXPECT_EQ(cell(2, 0), "280");
  EXPECT_EQ(cell(2, 1), "4");
  EXPECT_EQ(cell(2, model.MethodColumn()), "podle Wahla");
  // Rounded as the main window's grid and summary, with the Czech comma.
  EXPECT_EQ(cell(2, model.FigureColumn(TStudyFigure::kSekOuterD)), "0,217");
  EXPECT_EQ(cell(2, model.FigureColumn(TStudyFigure::kKResult)), "1072548");
  EXPECT_EQ(cell(2, model.FigureColumn(TStudyFigure::kFEmpty)), "1,383");
  // Czech names with units; the tips keep the CSV's keys.
  const auto heading = [&model](int column, int role = Qt::DisplayRole) {
    return model.headerData(column, Qt::Horizontal, role).toString().toStdString();
  };
  EXPECT_EQ(heading(model.FigureColumn(TStudyFigure::kFEmpty)), "Frekvence prázdného vozu [Hz]");
  EXPECT_EQ(heading(model.FigureColumn(TStudyFigure::kFEmpty), Qt::ToolTipRole), "f_empty");
  EXPECT_EQ(heading(model.FigureColumn(TStudyFigure::kKRatio)), "Poměr tuhosti primáru a sekundáru");
  EXPECT_EQ(heading(model.FigureColumn(TStudyFigure::kSekNestMass)), "Hmotnost dvojice pružin, sekundár [kg]");
  EXPECT_EQ(heading(model.FigureColumn(TStudyFigure::kPrimInnerD)), "D, primár vnitřní [m]");
  EXPECT_EQ(heading(0), "Zástavbová délka l1, sekundár [mm]");
  EXPECT_EQ(heading(0, Qt::ToolTipRole), "sek_l1");
  EXPECT_EQ(study->PlotFigure->currentText().toStdString(), "Frekvence prázdného vozu [Hz]");

  bool some_red = false;
  for (int row = 0; row < model.rowCount(); ++row) {
    const TVariantRecord& r = shown.records[static_cast<std::size_t>(row)];
    const bool ok = r.outcome == TVariantOutcome::Ok;
    auto off_ride = [](double f) { return f < 1.0 || f > 1.4; };
    const std::pair<TStudyFigure, bool> marks[] = {
        {TStudyFigure::kMaxBufferDisplacement, ok && r.Figure(TStudyFigure::kMaxBufferDisplacement) > 0.07},
        {TStudyFigure::kFEmpty, ok && off_ride(r.Figure(TStudyFigure::kFEmpty))},
        {TStudyFigure::kFLoaded, ok && off_ride(r.Figure(TStudyFigure::kFLoaded))},
                                                   {TStudyFigure::kFBogie, false}};
    for (const auto& [figure, expected] : marks) {
      const QVariant background = model.data(model.index(row, model.FigureColumn(figure)), Qt::BackgroundRole);
      EXPECT_EQ(background.isValid() && background.value<QColor>() == QColor(Qt::red), expected) << row;
      some_red = some_red || expected;
    }
  }
  EXPECT_TRUE(some_red) << "the study shows no red limit to mark";
}

TEST_F(StudyWindowTest, TheTableSortsByTheFiguresAndFilters) {
  study->Axes[0].Set("sek_l1", "270", "330", "20");
  study->Axes[1].Set("sek_n_pruzin", "0", "8", "1");
  SetMethods({cmWahl, cmUIC});
  RunAndWait();
  const TStudyResult& result = *study->Result();
  TStudyResultsModel& model = *study->ResultsModel();
  const int column = model.FigureColumn(TStudyFigure::kFEmpty);

  for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
    study->ResultsView->sortByColumn(column, order);
    const std::vector<int> rows = ShownRows();
    ASSERT_EQ(rows.size(), result.records.size());
    bool missing = false;
    std::optional<double> last;
    for (int row : rows) {
      const std::optional<double> value = model.SortValue(row, column);
      if (!value) {
        missing = true;
        continue;
      }
      EXPECT_FALSE(missing) << "a figure after a variant without one";
      if (last) {
        EXPECT_TRUE(order == Qt::AscendingOrder ? *last <= *value : *last >= *value);
      }
      last = value;
    }
    EXPECT_TRUE(missing);
  }

  // The drop-downs and the box set the filter the table shows; which rows
  // a filter keeps is the library's (tests/study_filter_test.cpp).
  struct FilterCase {
    int outcome_item;  // of OutcomeFilter
    int method_item;   // of MethodFilter
    bool within_limits;
    TStudyFilter filter;
  };
  const auto filter = [](std::optional<TVariantOutcome> outcome, std::optional<std::size_t> method, bool within) {
    TStudyFilter f;
    f.outcome = outcome;
    f.method = method;
    f.within_limits_only = within;
    return f;
  };
  for (const FilterCase& c : {FilterCase{3, 0, false, filter(TVariantOutcome::Error, {}, false)},
                              FilterCase{2, 2, false, filter(TVariantOutcome::NoCombination, 1, false)},
                              FilterCase{0, 1, true, filter({}, 0, true)},
                              FilterCase{1, 0, false, filter(TVariantOutcome::Ok, {}, false)}}) {
    study->OutcomeFilter->setCurrentIndex(c.outcome_item);
    study->MethodFilter->setCurrentIndex(c.method_item);
    study->WithinLimitsOnly->setChecked(c.within_limits);
    EXPECT_EQ(study->FilterModel()->Filter(), c.filter);
    std::vector<int> expected;
    for (std::size_t v = 0; v < result.records.size(); ++v)
      if (StudyFilterShows(result, c.filter, v)) expected.push_back(static_cast<int>(v));
    std::vector<int> shown = ShownRows();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected) << c.outcome_item << " " << c.method_item << " " << c.within_limits;
    EXPECT_FALSE(expected.empty());
  }
}

TEST_F(StudyWindowTest, ADoubleClickPutsTheVariantIntoTheMainTableReadyForVypocet) {
  // A real parameter in halves: the main window's first Calculate reads the
  // Czech decimal comma.
  ASSERT_EQ(form->Core().ConversionSeparator(), ',');
  study->Axes[0].Set("m_h2o", "399,5", "400,5", "0,5");
  study->Axes[1].Set("sek_l1", "290", "310", "10");
  SetMethods({cmUIC, cmWahl});
  RunAndWait();
  const TStudyResult& result = *study->Result();
  const TTableLines before = form->ParameterLines();

  // The variant m_h2o = 400.5, sek_l1 = 300 with Wahl, in the table sorted
  // by k_ratio: the double-click takes the variant, not the row's place.
  const std::size_t variant = 0 * 9 + 2 * 3 + 1;  // the methods run in the drop-down's order
  ASSERT_EQ(result.plan.ValueOf(variant, 0), 400.5);
  ASSERT_EQ(result.plan.ValueOf(variant, 1), 300);
  ASSERT_EQ(result.plan.MethodOf(variant), cmWahl);
  ASSERT_EQ(result.records[variant].outcome, TVariantOutcome::Ok);
  study->ResultsView->sortByColumn(study->ResultsModel()->FigureColumn(TStudyFigure::kKRatio), Qt::DescendingOrder);
  const QModelIndex index = study->FilterModel()->mapFromSource(study->ResultsModel()->index(static_cast<int>(variant), 3));
  study->ResultsView->scrollTo(index);
  QWidget* viewport = study->ResultsView->viewport();
  const QPoint at = study->ResultsView->visualRect(index).center();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);

  EXPECT_EQ(MainValue("m_h2o"), "400,5");
  EXPECT_EQ(MainValue("sek_l1"), "300");
  for (std::size_t i = 0; i < before.size(); ++i)
    if (LineKey(before[i]) != "m_h2o" && LineKey(before[i]) != "sek_l1") {
      EXPECT_EQ(form->ParameterLines()[i], before[i]);
    }
  EXPECT_EQ(form->SelectedCoefficientItem(), cmWahl);
  EXPECT_TRUE(window->Modified());
  EXPECT_TRUE(window->windowTitle().endsWith(QLatin1Char('*')));

  QTest::mouseClick(form->CalculateButton, Qt::LeftButton);
  ASSERT_TRUE(form->Core().ResultDesign() != nullptr) << dialogs.boxes.size();
  const TSuspensionDesign& s = *form->Core().ResultDesign();
  const TVariantRecord& r = result.records[variant];
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Bits(r.figures[static_cast<std::size_t>(i)]), Bits(s.Spring(i).D));
    EXPECT_EQ(Bits(r.figures[static_cast<std::size_t>(i) + 4]), Bits(s.Spring(i).d));
    EXPECT_EQ(Bits(r.figures[static_cast<std::size_t>(i) + 8]), Bits(s.Spring(i).nc));
  }
  EXPECT_EQ(Bits(r.Figure(TStudyFigure::kKRatio)), Bits(s.k_ratio));
  EXPECT_EQ(Bits(r.Figure(TStudyFigure::kMaxBufferDisplacement)), Bits(s.max_buffer_displacement));
  EXPECT_EQ(Bits(r.Figure(TStudyFigure::kFEmpty)), Bits(s.f_empty));

  // The map's cells take their variant too, on the map of the method picked.
  ASSERT_EQ(study->Plot->Mode(), TStudyPlot::TMode::Map);
  const std::size_t other = 1 * 9 + 0 * 3 + 2;  // UIC, m_h2o = 399.5, sek_l1 = 310
  EXPECT_TRUE(study->Plot->CellRect(other).isEmpty());
  study->PlotMethod->setCurrentIndex(1);
  ASSERT_FALSE(study->Plot->CellRect(other).isEmpty());
  // The Calculate wrote its diameters back: the table is no longer the
  // study's base, and the variant replaces it whole once agreed.
  dialogs.proceed_answers.push_back(true);
  QTest::mouseDClick(study->Plot, Qt::LeftButton, {}, study->Plot->CellRect(other).center().toPoint());
  EXPECT_TRUE(dialogs.proceed_answers.empty());
  // The window has calculated once: its table now converts with ".".
  EXPECT_EQ(MainValue("m_h2o"), "399.5");
  EXPECT_EQ(MainValue("sek_l1"), "310");
  EXPECT_EQ(form->SelectedCoefficientItem(), cmUIC);
}

// The study remembers its base: after another file was opened it says so,
// and "Nejlepší do tabulky" puts the study's whole variant table, in one
// step, once the engineer agrees, so that Vypocet calculates the variant the
// study calculated.
TEST_F(StudyWindowTest, TheBestVariantOfAnotherTablesStudyReplacesTheTableWholeAfterAsking) {
  study->Axes[0].Set("sek_l1", "280", "320", "20");
  SetMethods({cmWahl});
  RunAndWait();
  const TStudyResult& result = *study->Result();
  EXPECT_FALSE(study->BaseChangedLabel->isVisibleTo(study));
  study->RankFigure->setCurrentIndex(study->RankFigure->findData(QStringLiteral("spring_mass")));
  const std::optional<std::size_t> best = study->BestVariant();
  ASSERT_TRUE(best.has_value());

  QTemporaryDir dir;
  std::vector<std::string> other = DefaultParameterLines();
  other[5] = "max_v=140";
  other[2] = "m_prazdna_skrin_bez_sek=15000";
  const QString file = dir.filePath(QStringLiteral("vuz-orig.txt"));
  WriteBytes(file.toStdString(), JoinTextLines(other));
  ASSERT_TRUE(form->OpenFile(file));
  EXPECT_TRUE(study->BaseChangedLabel->isVisibleTo(study));

  // Zrušit keeps the other file's table.
  dialogs.proceed_answers.push_back(false);
  QTest::mouseClick(study->BestButton, Qt::LeftButton);
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Message(messages::kStudyReplaceTable)});
  EXPECT_EQ(form->ParameterLines(), other);

  const int steps = form->UndoStack()->index();
  dialogs.proceed_answers.push_back(true);
  QTest::mouseClick(study->BestButton, Qt::LeftButton);
  TTableLines expected = result.plan.VariantLines(*best, form->Core().ConversionSeparator());
  expected.push_back("koeficient=wahl");
  EXPECT_EQ(form->ParameterLines(), expected);
  EXPECT_EQ(form->SelectedCoefficientItem(), cmWahl);
  EXPECT_FALSE(study->BaseChangedLabel->isVisibleTo(study));
  // One step back: the other file's table and drop-down, as opened.
  EXPECT_EQ(form->UndoStack()->index(), steps + 1);
  window->UndoAction->trigger();
  EXPECT_EQ(form->ParameterLines(), other);
  EXPECT_EQ(form->SelectedCoefficientItem(), kNoItem);
  window->RedoAction->trigger();
  EXPECT_EQ(form->ParameterLines(), expected);

  QTest::mouseClick(form->CalculateButton, Qt::LeftButton);
  ASSERT_TRUE(form->Core().ResultDesign() != nullptr) << dialogs.boxes.size();
  EXPECT_EQ(Bits(result.records[*best].Figure(TStudyFigure::kKRatio)), Bits(form->Core().ResultDesign()->k_ratio));
  EXPECT_EQ(Bits(result.records[*best].Figure(TStudyFigure::kFEmpty)), Bits(form->Core().ResultDesign()->f_empty));
}

TEST_F(StudyWindowTest, ThePictureMarksInfeasibleAndFailedVariantsApart) {
  SetMixedStudy();
  SetMethods({cmWahl, cmSopwith});
  RunAndWait();
  const TStudyResult& result = *study->Result();
  ASSERT_EQ(study->Plot->Mode(), TStudyPlot::TMode::Map);
  for (std::size_t method : {1u, 0u}) {
    study->PlotMethod->setCurrentIndex(static_cast<int>(method));
    const QImage picture = study->Plot->grab().toImage();
    std::set<TVariantOutcome> seen;
    for (std::size_t v = 0; v < result.records.size(); ++v) {
      const QRectF cell = study->Plot->CellRect(v);
      if (result.plan.PlaceOf(v).method != method) {
        EXPECT_TRUE(cell.isEmpty());
        continue;
      }
      const QColor colour = picture.pixelColor(cell.center().toPoint());
      const TVariantOutcome outcome = result.records[v].outcome;
      seen.insert(outcome);
      EXPECT_EQ(colour == StudyErrorColour(), outcome == TVariantOutcome::Error) << v;
      EXPECT_EQ(colour == StudyNoCombinationColour(), outcome == TVariantOutcome::NoCombination) << v;
    }
    EXPECT_EQ(seen.size(), 3u);
  }

  // One parameter: a line chart.
  study->Axes[1].used->setChecked(false);
  RunAndWait();
  EXPECT_EQ(study->Plot->Mode(), TStudyPlot::TMode::Lines);
  EXPECT_EQ(study->Result()->plan.axes.size(), 1u);
}

TEST_F(StudyWindowTest, ExportWritesTheStudysCsvWhereTheDialogSays) {
  SetMixedStudy();
  RunAndWait();
  const std::string stem = QDir::temp().filePath(QStringLiteral("kerunda-study-export-%1")
                                                     .arg(QCoreApplication::applicationPid())).toStdString();
  const std::string path = stem + ".csv";
  dialogs.Cancel();
  QTest::mouseClick(study->ExportButton, Qt::LeftButton);
  EXPECT_FALSE(std::filesystem::exists(path));
  std::string expected;
  WriteStudyCsv(*study->Result(), [&expected](std::string_view piece) {
    expected += piece;
    return true;
  });
  // The extension forced as Save forces ".txt": kept, added, or replaced.
  for (const std::string& typed : {path, stem, stem + ".txt"}) {
    SCOPED_TRACE(typed);
    dialogs.Confirm(typed);
    QTest::mouseClick(study->ExportButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back().kind, TFileDialog::Save);
    EXPECT_EQ(dialogs.shown.back().filters.front(), QStringLiteral("Soubory CSV (*.csv)"));
    // The CSV's "." whatever the desktop's separator.
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_FALSE(std::filesystem::exists(stem));
    EXPECT_FALSE(std::filesystem::exists(stem + ".txt"));
    std::filesystem::remove(path);
  }
  EXPECT_NE(expected.find(",0.21699999999999997,"), std::string::npos);
  EXPECT_TRUE(dialogs.boxes.empty());

  // The forced name is another file that exists: asked first, as Save asks.
  for (bool replace : {false, true}) {
    std::ofstream(path) << "old";
    dialogs.Confirm(stem + ".txt");
    dialogs.replace_answers.push_back(replace);
    QTest::mouseClick(study->ExportButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(ReadBytes(path), replace ? expected : "old");
    dialogs.boxes.clear();
  }
  std::filesystem::remove(path);

  // The second file type writes only the rows the table shows, in its order.
  study->ConformingOnly->setChecked(true);
  study->RankDirection->setCurrentIndex(1);
  std::vector<std::size_t> rows;
  const auto* proxy = static_cast<const QSortFilterProxyModel*>(study->ResultsView->model());
  for (int row = 0; row < proxy->rowCount(); ++row)
    rows.push_back(static_cast<std::size_t>(proxy->mapToSource(proxy->index(row, 0)).row()));
  ASSERT_LT(rows.size(), study->Result()->records.size());
  std::string shown;
  WriteStudyCsv(*study->Result(), [&shown](std::string_view piece) {
    shown += piece;
    return true;
  }, &rows);
  for (int index : {1, 0}) {
    dialogs.Confirm(path, index);
    QTest::mouseClick(study->ExportButton, Qt::LeftButton);
    EXPECT_EQ(ReadBytes(path), index == 1 ? shown : expected) << index;
    std::filesystem::remove(path);
  }
  study->ConformingOnly->setChecked(false);
  EXPECT_TRUE(dialogs.boxes.empty());

  // A folder that does not exist: the error box, nothing else.
  dialogs.Confirm("/nonexistent-kerunda-folder/studie.csv");
  QTest::mouseClick(study->ExportButton, Qt::LeftButton);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(dialogs.boxes[0].error);
  EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("Cannot create file \"/nonexistent-kerunda-folder/studie.csv\".")))
      << dialogs.boxes[0].text.toStdString();
}

// The fields take the decimal comma and the point alike; what cannot run is
// told in Czech before anything runs.
struct RangeCase {
  const char* what;
  const char* key;
  const char* from;
  const char* to;
  const char* step;
  std::vector<int> methods;
  const char* box;  // nullptr: the study runs over `values`
  std::vector<double> values;
};

const RangeCase kRangeCases[] = {
    {"zero step", "sek_l1", "280", "320", "0", {cmWahl}, "sek_l1: krok je nulový.", {}},
    {"step that misses the end", "sek_l1", "280", "320", "3", {cmWahl},
     "sek_l1: od 280 s krokem 3 se přesně na 320 nedojde (poslední hodnota před ním je 319)", {}},
    {"start that is no number", "sek_l1", "abc", "320", "20", {cmWahl}, "sek_l1, Od: „abc“ není číslo.", {}},
    {"step that is no number", "m_h2o", "0", "1,5", "0.5.", {cmWahl}, "m_h2o, Krok: „0.5.“ není číslo.", {}},
    {"fraction of a whole row", "sek_l1", "280,5", "320", "1", {cmWahl},
     "sek_l1 bere jen celá čísla: od 280.5 není celé číslo.", {}},
    {"no coefficient", "sek_l1", "280", "320", "20", {}, "Studie potřebuje aspoň jeden bezpečnostní koeficient.", {}},
    {"spaces around", "sek_l1", " 280 ", "320", "20", {cmWahl}, nullptr, {280, 300, 320}},
    {"comma and point", "m_h2o", "399,5", "400.5", "0,5", {cmWahl}, nullptr, {399.5, 400, 400.5}},
};

class RangeTable : public StudyWindowTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeTable, RangesAreTypedWithCommaOrPointAndFaultsAreToldInCzech) {
  const RangeCase& c = GetParam();
  SCOPED_TRACE(std::string(c.key) + "=" + c.from + ":" + c.to + ":" + c.step);
  study->Axes[0].Set(c.key, c.from, c.to, c.step);
  SetMethods(c.methods);
  QTest::mouseClick(study->RunButton, Qt::LeftButton);
  if (c.box == nullptr) {
    EXPECT_TRUE(study->Running());
    EXPECT_TRUE(dialogs.boxes.empty());
    while (study->Running()) QTest::qWait(20);
    EXPECT_EQ(study->Result()->plan.axes.at(0).values, c.values);
    return;
  }
  EXPECT_FALSE(study->Running());
  EXPECT_EQ(study->Result(), nullptr);
  EXPECT_TRUE(study->RunButton->isEnabled());
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{Error(c.box)}));
}

INSTANTIATE_TEST_SUITE_P(StudyWindowTest, RangeTable, ::testing::ValuesIn(kRangeCases), TRowByWhat());

// A new study with other axes: the bar starts over, and the sort stays on
// what its column shows, wherever that column now stands.
struct ResortCase {
  const char* what;
  const char* sorted;       // the column's key in the CSV
  Qt::SortOrder order;
  const char* first;        // the next study's axes
  const char* second;       // nullptr: one axis
  int column;               // where the sort stands then; -1: unsorted
};

const ResortCase kResortCases[] = {
    {"f_empty then sek_l1", "f_empty", Qt::DescendingOrder, "sek_l1", nullptr,
     1 + 4 + static_cast<int>(TStudyFigure::kFEmpty)},
    {"prim_l1 then prim_l1, sek_l1", "prim_l1", Qt::AscendingOrder, "prim_l1", "sek_l1", 0},
    {"prim_l1 then sek_l1", "prim_l1", Qt::DescendingOrder, "sek_l1", nullptr, -1},
    {"method then prim_l1, sek_l1", "method", Qt::DescendingOrder, "prim_l1", "sek_l1", 2},
};

class ResortTable : public StudyWindowTest, public ::testing::WithParamInterface<ResortCase> {};

TEST_P(ResortTable, EachRunStartsTheBarOverAndTheSortFollowsItsColumn) {
  const ResortCase& c = GetParam();
  study->Axes[0].Set("sek_l1", "280", "320", "20");
  study->Axes[1].Set("prim_l1", "170", "190", "10");
  SetMethods({cmWahl, cmUIC});
  RunAndWait();
  study->ResultsView->sortByColumn(study->ResultsModel()->ColumnOfKey(c.sorted), c.order);

  // Three installed lengths of the secondary, two of the primary.
  const auto set = [this](std::size_t axis, const std::string& key) {
    if (key == "sek_l1") study->Axes[axis].Set("sek_l1", "280", "300", "10");
    else study->Axes[axis].Set("prim_l1", "170", "180", "10");
  };
  set(0, c.first);
  study->Axes[1].used->setChecked(c.second != nullptr);
  if (c.second) set(1, c.second);
  QTest::mouseClick(study->RunButton, Qt::LeftButton);
  ASSERT_TRUE(study->Running());
  EXPECT_EQ(study->Progress->value(), 0);
  const int maximum = study->Progress->maximum();
  while (study->Running()) QTest::qWait(20);
  const std::size_t variants = study->Result()->records.size();
  EXPECT_EQ(static_cast<std::size_t>(maximum), variants);
  EXPECT_EQ(variants, c.second ? 12u : 6u);  // two methods

  const QHeaderView* header = study->ResultsView->horizontalHeader();
  EXPECT_EQ(header->sortIndicatorSection(), c.column);
  if (c.column < 0) {
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    return;
  }
  EXPECT_EQ(study->ResultsModel()->ColumnKey(c.column), c.sorted);
  EXPECT_EQ(header->sortIndicatorOrder(), c.order);
  std::optional<double> last;
  for (int row : ShownRows()) {
    const std::optional<double> value = study->ResultsModel()->SortValue(row, c.column);
    if (!value) break;
    if (last) {
      EXPECT_TRUE(c.order == Qt::AscendingOrder ? *last <= *value : *last >= *value);
    }
    last = value;
  }
}

INSTANTIATE_TEST_SUITE_P(StudyWindowTest, ResortTable, ::testing::ValuesIn(kResortCases), TRowByWhat());

// Four axes: the table ranks by a quantity with the library's ranking,
// "Jen vyhovující" keeps the conforming variants, "Nejlepší do tabulky" puts
// the best into the main table as a double-click does, and the map over two
// chosen axes holds in each cell the best figure over the other two.
TEST_F(StudyWindowTest, AFourAxisStudyRanksFiltersPutsTheBestIntoTheTableAndMapsTwoAxes) {
  // Longer installed lengths and a wider coil gap than the defaults: some of
  // these designs pass every check and every red limit.
  study->Axes[0].Set("sek_l1", "300", "350", "25");
  study->Axes[1].Set("prim_l1", "250", "300", "25");
  study->Axes[2].Set("mezera_f8", "10", "14", "2");
  study->Axes[3].Set("prim_n_pruzin", "4", "6", "2");
  SetMethods({cmWahl});
  RunAndWait();
  const TStudyResult& result = *study->Result();
  ASSERT_EQ(result.plan.axes.size(), 4u);
  ASSERT_EQ(result.records.size(), 54u);
  const TStudyResultsModel& model = *study->ResultsModel();
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString().toStdString(),
            messages::WithUnit(messages::kRuleTargetCoilGap, "mm"));
  EXPECT_EQ(model.headerData(model.ColumnOfKey("spring_mass"), Qt::Horizontal).toString().toStdString(),
            "Hmotnost pružin obou stupňů [kg]");

  for (bool conforming : {false, true}) {
    for (int direction : {0, 1}) {
      SCOPED_TRACE(std::string(conforming ? "conforming" : "all") + (direction ? ", largest" : ", smallest"));
      study->ConformingOnly->setChecked(conforming);
      study->RankFigure->setCurrentIndex(study->RankFigure->findData(QStringLiteral("spring_mass")));
      study->RankDirection->setCurrentIndex(direction);
      TStudyRanking ranking;
      ranking.conforming = conforming;
      ranking.column = "spring_mass";
      ranking.maximize = direction == 1;
      std::vector<int> ranked;
      for (std::size_t i : RankStudy(result, ranking)) ranked.push_back(static_cast<int>(i));
      if (!conforming) {
        // Rows without a mass after the ranking's, in the variant order.
        std::vector<int> shown = ShownRows();
        ASSERT_EQ(shown.size(), 54u);
        shown.resize(ranked.size());
        for (std::size_t k = 0; k < ranked.size(); ++k)
          EXPECT_EQ(model.SortValue(shown[k], model.ColumnOfKey("spring_mass")),
                    model.SortValue(ranked[k], model.ColumnOfKey("spring_mass"))) << k;
      } else {
        std::vector<int> shown = ShownRows();
        std::sort(shown.begin(), shown.end());
        std::vector<int> expected;
        for (std::size_t i = 0; i < result.records.size(); ++i)
          if (result.Conforming(result.records[i])) expected.push_back(static_cast<int>(i));
        EXPECT_EQ(shown, expected);
        EXPECT_FALSE(expected.empty());
      }
      std::optional<std::size_t> best;
      for (int i : ranked)
        if (result.FigureOf(result.records[static_cast<std::size_t>(i)], TStudyFigure::kFEmpty)) {
          best = static_cast<std::size_t>(i);
          break;
        }
      EXPECT_EQ(study->BestVariant(), best);
      EXPECT_EQ(study->BestButton->isEnabled(), best.has_value());
    }
  }

  // The lightest conforming design into the main table, ready for Vypocet;
  // the coil gap's rule row is added after the 14 rows.
  study->ConformingOnly->setChecked(true);
  study->RankDirection->setCurrentIndex(0);
  const std::optional<std::size_t> best = study->BestVariant();
  ASSERT_TRUE(best.has_value());
  ASSERT_TRUE(result.Conforming(result.records[*best]));
  QTest::mouseClick(study->BestButton, Qt::LeftButton);
  for (std::size_t a = 0; a < 4; ++a) {
    const std::string key = result.plan.axes[a].key;
    std::optional<std::string> value;
    for (const std::string_view line : form->ParameterLines())
      if (LineKey(line) == key) value = LineValue(line);
    EXPECT_EQ(value, FormatNumber(result.plan.ValueOf(*best, a), ',')) << key;
  }
  EXPECT_EQ(form->SelectedCoefficientItem(), cmWahl);
  QTest::mouseClick(form->CalculateButton, Qt::LeftButton);
  ASSERT_TRUE(form->Core().ResultDesign() != nullptr) << dialogs.boxes.size();
  const TSuspensionDesign& s = *form->Core().ResultDesign();
  const TVariantRecord& r = result.records[*best];
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Bits(r.figures[static_cast<std::size_t>(i) + 4]), Bits(s.Spring(i).d));
  EXPECT_EQ(Bits(r.Figure(TStudyFigure::kFEmpty)), Bits(s.f_empty));

  // The map over the coil gap (x) and sek_l1 (y) as the axes' boxes and the
  // direction choose it: under each variant's cell the window finds the
  // variant of the library's map of f_empty (checked against the ranking in
  // the study library's tests), nine cells of six variants each.
  ASSERT_EQ(study->Plot->Mode(), TStudyPlot::TMode::Map);
  study->ConformingOnly->setChecked(false);
  ASSERT_TRUE(study->MapX->isEnabled());
  ASSERT_EQ(study->MapX->count(), 4);
  study->PlotFigure->setCurrentIndex(study->PlotFigure->findData(QStringLiteral("f_empty")));
  study->MapX->setCurrentIndex(2);
  study->MapY->setCurrentIndex(0);
  ASSERT_EQ(study->Plot->MapX(), 2u);
  ASSERT_EQ(study->Plot->MapY(), 0u);
  const std::size_t f_empty = RankColumn(StudyCsvColumns(result.plan), "f_empty");
  for (bool greatest : {false, true}) {
    study->Plot->SetBestIsGreatest(greatest);
    const TStudyMap map = BuildStudyMap(result, {2, 0, f_empty, 0, greatest, false});
    std::set<std::size_t> cells;
    for (std::size_t v = 0; v < result.records.size(); ++v) {
      const TVariantPlace place = result.plan.PlaceOf(v);
      const QRectF rect = study->Plot->CellRect(v);
      ASSERT_FALSE(rect.isEmpty());
      cells.insert(static_cast<std::size_t>(rect.left()) * 10000 + static_cast<std::size_t>(rect.top()));
      EXPECT_EQ(study->Plot->VariantAt(rect.center()), map.Cell(place.at[2], place.at[0]).record) << v;
    }
    EXPECT_EQ(cells.size(), 9u);  // 3 coil gaps by 3 installed lengths
  }
  // The direction shows: some cell's best differs with it.
  const TStudyMap least = BuildStudyMap(result, {2, 0, f_empty, 0, false, false});
  const TStudyMap greatest = BuildStudyMap(result, {2, 0, f_empty, 0, true, false});
  bool differs = false;
  for (std::size_t k = 0; k < least.cells.size(); ++k) differs = differs || least.cells[k].record != greatest.cells[k].record;
  EXPECT_TRUE(differs);
}

// Ctrl+C copies the selected rows as a spreadsheet takes them: tabs between
// the cells as the table shows them, with the Czech comma.
TEST_F(StudyWindowTest, CtrlCCopiesTheSelectionTabSeparatedWithTheRegionalComma) {
  SetMixedStudy();
  RunAndWait();
  const TStudyResultsModel& model = *study->ResultsModel();
  study->ResultsView->setFocus();
  study->ResultsView->selectRow(2);
  QApplication::clipboard()->clear();
  QTest::keyClick(study->ResultsView, Qt::Key_C, Qt::ControlModifier);
  const QStringList fields = QApplication::clipboard()->text().split(QLatin1Char('\t'));
  ASSERT_EQ(fields.size(), model.columnCount());
  EXPECT_EQ(fields[0], QStringLiteral("280"));
  EXPECT_EQ(fields[model.MethodColumn()], QStringLiteral("podle Wahla"));
  EXPECT_EQ(fields[model.FigureColumn(TStudyFigure::kSekOuterD)], QStringLiteral("0,217"));
  EXPECT_EQ(fields[model.FigureColumn(TStudyFigure::kFEmpty)], QStringLiteral("1,383"));
  EXPECT_TRUE(QApplication::clipboard()->text().endsWith(QLatin1Char('\n')));

  // Two rows, in the order shown.
  study->ResultsView->sortByColumn(0, Qt::DescendingOrder);
  study->ResultsView->selectionModel()->select(
      QItemSelection(study->FilterModel()->index(0, 0), study->FilterModel()->index(1, model.columnCount() - 1)),
      QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(study->ResultsView, Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("320\t")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("320\t")));
}

// Beyond the table's million variants a study runs only ranked or filtered,
// as the batch tool's "--top 1000" run: the best thousand rows, ties in the
// variant order, written byte for byte as the batch tool writes them, and
// the map of every variant counted as the study streamed. The secondary's
// lateral stiffness grows with the modulus alone, so the stiffest variant
// of each density and strength ties with all the others of its modulus.
TEST_F(StudyWindowTest, ABigStudyRunsRankedKeepingTheBestRowsAndMappingEveryVariant) {
  SetBigStudy();
  // Without a ranking or the conforming filter the table would hold every row.
  QTest::mouseClick(study->RunButton, Qt::LeftButton);
  EXPECT_FALSE(study->Running());
  EXPECT_EQ(study->Result(), nullptr);
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{Error("Studie má víc než 1,000,000 variant.")}));
  dialogs.boxes.clear();

  const char* column = "sek.lateral_stiffness";
  study->RankFigure->setCurrentIndex(study->RankFigure->findData(QString::fromLatin1(column)));
  study->RankDirection->setCurrentIndex(1);
  RunAndWait();
  EXPECT_TRUE(dialogs.boxes.empty());
  const std::shared_ptr<const TStudyResult> shown = study->Result();
  ASSERT_TRUE(shown->Ranked());
  EXPECT_EQ(shown->plan.VariantCount(), 1'010'000u);
  EXPECT_EQ(study->Progress->value(), study->Progress->maximum());
  EXPECT_TRUE(study->StatusLabel->text().contains(QStringLiteral("nejlepších 1000 variant")))
      << study->StatusLabel->text().toStdString();

  // The batch tool's run: "--vary ... --maximize sek.lateral_stiffness --top 1000".
  TStudyRanking ranking;
  ranking.column = column;
  ranking.maximize = true;
  ranking.top = TStudyWindow::kRankedRows;
  TStudyPlan plan = PlanStudy(form->ParameterLines(), big_study, {cmWahl}, form->Core().ConversionSeparator(), {},
                              kMaxRankedStudyVariants);
  const TStudyMapOptions options{0, 1, RankColumn(StudyCsvColumns(plan), column), 0, true, false};
  auto map = std::make_shared<TStudyMapAccumulator>(plan, options);
  const std::shared_ptr<const TStudyResult> alone = TStudyRun(std::move(plan), ranking, 0, map).Wait();
  ASSERT_EQ(shown->records.size(), 1000u);
  // The stiffest modulus of the first thousand densities and strengths.
  std::vector<std::size_t> stiffest(1000);
  for (std::size_t i = 0; i < stiffest.size(); ++i) stiffest[i] = i * 10 + 9;
  EXPECT_EQ(shown->variants, stiffest);
  EXPECT_EQ(shown->variants, alone->variants);
  std::string expected;
  const std::vector<std::size_t> rows = RankStudy(*alone, ranking);
  WriteStudyCsv(*alone, [&expected](std::string_view piece) {
    expected += piece;
    return true;
  }, &rows);
  // The table shows them in the ranked order; the export writes them so.
  std::vector<int> ranked_rows(1000);
  for (int i = 0; i < 1000; ++i) ranked_rows[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(ShownRows(), ranked_rows);
  const std::string path = QDir::temp().filePath(QStringLiteral("kerunda-study-ranked-%1.csv")
                                                     .arg(QCoreApplication::applicationPid())).toStdString();
  for (int index : {0, 1}) {
    dialogs.Confirm(path, index);
    QTest::mouseClick(study->ExportButton, Qt::LeftButton);
    EXPECT_EQ(ReadBytes(path), expected) << index;
  }
  std::filesystem::remove(path);

  // The map over density and strength: each cell the stiffest of its ten
  // moduli, as the library counts it over every variant.
  ASSERT_NE(study->StreamedMap(), nullptr);
  EXPECT_EQ(study->Plot->Mode(), TStudyPlot::TMode::Map);
  EXPECT_EQ(study->Plot->Column(), column);
  EXPECT_FALSE(study->MapX->isEnabled());
  const TStudyMap painted = study->StreamedMap()->Map(0, shown.get());
  const TStudyMap counted = map->Map(0, alone.get());
  ASSERT_EQ(painted.cells.size(), 101'000u);
  EXPECT_EQ(painted.low, counted.low);
  EXPECT_EQ(painted.high, counted.high);
  std::size_t differing = 0, stiffest_modulus = 0;
  for (std::size_t k = 0; k < counted.cells.size(); ++k) {
    const TStudyMapCell& a = painted.cells[k];
    const TStudyMapCell& b = counted.cells[k];
    differing += a.kind != b.kind || Bits(a.figure) != Bits(b.figure) || a.variant != b.variant || a.record != b.record;
    stiffest_modulus += a.kind == TStudyMapCellKind::Figure && a.variant && *a.variant == k * 10 + 9;
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(stiffest_modulus, counted.cells.size());
  // A cell whose variant is a kept row leads to it.
  EXPECT_EQ(painted.Cell(0, 3).record, 3u);

  // The best and a double-click put the variant, not the table's row, into
  // the main window's table.
  ASSERT_EQ(study->BestVariant(), 9u);
  const auto has_line = [this](const char* line) {
    const TTableLines& lines = form->ParameterLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  QTest::mouseClick(study->BestButton, Qt::LeftButton);
  EXPECT_TRUE(has_line("hustota=7000"));
  EXPECT_TRUE(has_line("mez_pevnosti=1000"));
  EXPECT_TRUE(has_line("modul_pruznosti=209000"));
  const QPoint third = study->ResultsView->visualRect(study->ResultsView->model()->index(3, 0)).center();
  QTest::mouseClick(study->ResultsView->viewport(), Qt::LeftButton, {}, third);
  QTest::mouseDClick(study->ResultsView->viewport(), Qt::LeftButton, {}, third);
  EXPECT_TRUE(has_line("mez_pevnosti=1003"));
  EXPECT_TRUE(has_line("modul_pruznosti=209000"));
}

// While a big study streams, the picture maps the variants its threads
// have counted so far, the cells no variant reached yet not run; when it
// ends, the map is the one the library builds over the records of every
// variant, as if the table had kept them all.
TEST_F(StudyWindowTest, ABigStudyMapsItsVariantsAsTheyStream) {
  SetBigStudy();
  const char* column = "sek.lateral_stiffness";
  study->RankFigure->setCurrentIndex(study->RankFigure->findData(QString::fromLatin1(column)));
  study->RankDirection->setCurrentIndex(1);

  // The first picture of the run with some cells counted and some not.
  std::optional<TStudyMap> midway;
  std::size_t pictures = 0;
  QEventLoop loop;
  QObject::connect(study, &TStudyWindow::LiveMapShown, &loop, [&] {
    ++pictures;
    const TStudyMap& shown = study->Plot->ShownMap();
    const auto not_run = static_cast<std::size_t>(std::count_if(shown.cells.begin(), shown.cells.end(), [](const auto& c) {
      return c.kind == TStudyMapCellKind::NotRun;
    }));
    if (!midway && study->Running() && not_run > 0 && not_run < shown.cells.size()) {
      midway = shown;
      EXPECT_EQ(study->Plot->Mode(), TStudyPlot::TMode::Map);
      EXPECT_EQ(study->Plot->Column(), column);
    }
  });
  QObject::connect(study, &TStudyWindow::Finished, &loop, &QEventLoop::quit);
  QTest::mouseClick(study->RunButton, Qt::LeftButton);
  ASSERT_TRUE(study->Running());
  // The first picture, every cell not run, comes as the run starts.
  EXPECT_EQ(pictures, 1u);
  // The test's time limit ends a study that never finishes.
  loop.exec();
  ASSERT_TRUE(midway.has_value()) << pictures << " pictures, none midway";

  TStudyPlan plan = PlanStudy(form->ParameterLines(), big_study, {cmWahl}, form->Core().ConversionSeparator(), {},
                              kMaxRankedStudyVariants);
  const TStudyMapOptions options{0, 1, RankColumn(StudyCsvColumns(plan), column), 0, true, false};
  const std::shared_ptr<const TStudyResult> every = RunStudy(std::move(plan));
  const TStudyMap full = BuildStudyMap(*every, options);
  const std::shared_ptr<const TStudyResult> shown = study->Result();
  ASSERT_TRUE(shown->Ranked());
  const TStudyMap& painted = study->Plot->ShownMap();
  ASSERT_EQ(painted.cells.size(), full.cells.size());
  EXPECT_EQ(painted.low, full.low);
  EXPECT_EQ(painted.high, full.high);
  std::size_t differing = 0, wrong_record = 0, midway_wrong = 0;
  for (std::size_t k = 0; k < full.cells.size(); ++k) {
    const TStudyMapCell& a = painted.cells[k];
    const TStudyMapCell& b = full.cells[k];
    differing += a.kind != b.kind || Bits(a.figure) != Bits(b.figure) || a.variant != b.variant;
    // A cell leads to a row the table keeps, or to none.
    wrong_record += a.record && (!a.variant || shown->VariantOf(*a.record) != *a.variant);
    // Midway a counted cell showed one of its own variants with that
    // variant's figure, never a better one than the end's.
    const TStudyMapCell& m = midway->cells[k];
    if (m.kind == TStudyMapCellKind::NotRun) continue;
    const bool own = m.variant && every->plan.PlaceOf(*m.variant).at[0] * 101 + every->plan.PlaceOf(*m.variant).at[1] == k;
    const std::optional<double> figure = own ? StudyMapFigure(*every, *m.variant, *options.column, false) : std::nullopt;
    midway_wrong += !own || m.kind != TStudyMapCellKind::Figure || !figure || Bits(*figure) != Bits(m.figure) ||
                    m.figure > b.figure;
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(wrong_record, 0u);
  EXPECT_EQ(midway_wrong, 0u);
  EXPECT_GT(std::count_if(painted.cells.begin(), painted.cells.end(), [](const auto& c) { return c.record.has_value(); }),
            0);
}

TEST_F(StudyWindowTest, CancelStopsTheStudyWhileBothWindowsAnswer) {
  // A million variants, the most the table takes: with the stages kept and
  // reused a thread, 200,000 of them were over in 0.2 s on all cores, before
  // the test reached Cancel. A million still run after the polls it waits for.
  study->Axes[0].Set("sek_l1", "250", "349", "1");
  study->Axes[1].Set("prim_l1", "150", "249", "1");
  study->Axes[2].Set("m_h2o", "0", "99", "1");
  SetMethods({cmWahl});
  QTest::mouseClick(study->RunButton, Qt::LeftButton);
  ASSERT_TRUE(study->Running());
  EXPECT_FALSE(study->RunButton->isEnabled());
  EXPECT_TRUE(study->CancelButton->isEnabled());

  // The main window calculates while the study runs.
  QSignalSpy calculated(form, &TForm1::Calculated);
  QTest::mouseClick(form->CalculateButton, Qt::LeftButton);
  EXPECT_EQ(calculated.count(), 1);
  EXPECT_TRUE(study->Running());
  while (study->Progress->value() < 1) QTest::qWait(20);
  EXPECT_TRUE(study->StatusLabel->text().contains(QStringLiteral("zbývá asi"))) << study->StatusLabel->text().toStdString();

  QTest::mouseClick(study->CancelButton, Qt::LeftButton);
  while (study->Running()) QTest::qWait(20);
  const TStudyResult& result = *study->Result();
  EXPECT_TRUE(result.cancelled);
  EXPECT_TRUE(study->StatusLabel->text().startsWith(QStringLiteral("Zrušeno"))) << study->StatusLabel->text().toStdString();
  EXPECT_TRUE(study->RunButton->isEnabled());
  EXPECT_FALSE(study->CancelButton->isEnabled());
  ASSERT_EQ(study->ResultsModel()->rowCount(), 1000000);
  study->OutcomeFilter->setCurrentIndex(4);
  const int not_run = study->FilterModel()->rowCount();
  EXPECT_GT(not_run, 0);
  EXPECT_EQ(static_cast<std::size_t>(not_run),
            std::count_if(result.records.begin(), result.records.end(),
                          [](const TVariantRecord& r) { return r.outcome == TVariantOutcome::NotRun; }));

  // Closing the window gives up a study that runs.
  QTest::mouseClick(study->RunButton, Qt::LeftButton);
  ASSERT_TRUE(study->Running());
  study->close();
  EXPECT_FALSE(study->Running());
  EXPECT_TRUE(study->Result()->cancelled);
}

// Cancel stops a ranked study of ten million variants as it stops a small
// one: the window answers at once, the threads are gone when it says so, and
// the rows shown are the best of the variants that ran.
TEST_F(StudyWindowTest, CancelStopsABigRankedStudy) {
  study->Axes[0].Set("sek_l1", "250", "349", "1");
  study->Axes[1].Set("prim_l1", "150", "249", "1");
  study->Axes[2].Set("m_h2o", "0", "999", "1");
  SetMethods({cmWahl});
  study->ConformingOnly->setChecked(true);
  study->RankFigure->setCurrentIndex(study->RankFigure->findData(QStringLiteral("spring_mass")));
  QTest::mouseClick(study->RunButton, Qt::LeftButton);
  ASSERT_TRUE(study->Running()) << dialogs.boxes.size();
  while (study->Progress->value() < 1) QTest::qWait(20);
  // The bar tells the time left at the pace so far.
  while (!study->Progress->text().contains(QStringLiteral("zbývá "))) QTest::qWait(20);
  QTest::mouseClick(study->CancelButton, Qt::LeftButton);
  while (study->Running()) QTest::qWait(20);
  const TStudyResult& result = *study->Result();
  EXPECT_TRUE(result.cancelled);
  EXPECT_TRUE(result.Ranked());
  EXPECT_EQ(result.plan.VariantCount(), 10'000'000u);
  EXPECT_LE(result.records.size(), TStudyWindow::kRankedRows);
  for (const TVariantRecord& record : result.records) EXPECT_TRUE(result.Conforming(record));
  EXPECT_LT(study->Progress->value(), study->Progress->maximum());
  EXPECT_FALSE(study->Progress->text().contains(QStringLiteral("zbývá"))) << study->Progress->text().toStdString();
  EXPECT_TRUE(study->StatusLabel->text().startsWith(QStringLiteral("Zrušeno"))) << study->StatusLabel->text().toStdString();
  EXPECT_TRUE(study->RunButton->isEnabled());
}

}  // namespace
}  // namespace kerunda::testing
