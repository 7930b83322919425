#include "app/studywindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <exception>
#include <limits>
#include <new>

#include "app/controls.h"
#include "app/form1.h"
#include "app/studymodel.h"
#include "app/studyplot.h"
#include "app/tablecopy.h"
#include "calc/numbers.h"
#include "core/output.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/studywindow.h"
#include "messages/windows.h"
#include "params/entry.h"
#include "params/methods.h"
#include "pictures/qtext.h"
#include "study/csv.h"
#include "study/display.h"
#include "study/filter.h"
#include "study/progress.h"
#include "study/ranking.h"
#include "textio/files.h"
#include "ui_studywindow.h"

namespace kerunda {

namespace {


// The bar's steps for a study of more variants than it can count.
constexpr int kProgressSteps = 1'000'000;

QString Duration(double seconds) { return Q(StudyDurationText(seconds, RegionalDecimalSeparator())); }

// The rows an axis can vary: key first, as the errors name it, then what it
// means.
void FillKeys(QComboBox* box, const char* key) {
  for (const std::string& row : StudyAxisKeys())
    box->addItem(Q(row) + QStringLiteral(" – ") + Q(StudyRowTitle(row)), Q(row));
  box->setCurrentIndex(box->findData(QString::fromLatin1(key)));
}

// The numeric columns a study is pictured and ranked by, Czech names with
// units, the CSV's key as data.
void AddQuantities(QComboBox* box) {
  for (const std::string& key : StudyQuantityColumns()) box->addItem(Q(StudyFigureTitle(*StudyColumnLook(key))), Q(key));
}

// The ranges a fresh window offers: the installed lengths, then the outer
// diameters and the spring counts.
struct TAxisDefault {
  const char* key;
  const char* from;
  const char* to;
  const char* step;
};
constexpr std::array<TAxisDefault, 6> kAxisDefaults = {{
    {"sek_l1", "250", "350", "10"},
    {"prim_l1", "150", "250", "10"},
    {"sek_d", "230", "270", "10"},
    {"prim_d", "210", "250", "10"},
    {"sek_n_pruzin", "4", "8", "2"},
    {"prim_n_pruzin", "4", "8", "2"},
}};
static_assert(kAxisDefaults.size() >= kMaxStudyAxes);

}  // namespace

void TStudyWindow::TAxisControls::SetKey(const char* name) const {
  key->setCurrentIndex(key->findData(QString::fromLatin1(name)));
}

void TStudyWindow::TAxisControls::Set(const char* name, const char* first, const char* last,
                                      const char* by) const {
  used->setChecked(true);
  SetKey(name);
  from->setText(QString::fromLatin1(first));
  to->setText(QString::fromLatin1(last));
  step->setText(QString::fromLatin1(by));
}

TStudyWindow::TStudyWindow(TForm1* form, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::StudyWindow>()), form_(form),
      model_(new TStudyResultsModel(this)), filter_(new TStudyFilterModel(model_, this)) {
  ui_->setupUi(this);
  setWindowTitle(Q(messages::kStudyTitle));
  // The program ends with its main window; this one goes with it.
  setAttribute(Qt::WA_QuitOnClose, false);

  // The ranges.
  ui_->Ranges->setTitle(Q(messages::kStudyRanges));
  ui_->ParameterLabel->setText(Q(messages::kStudyParameter));
  ui_->FromLabel->setText(Q(messages::kStudyFrom));
  ui_->ToLabel->setText(Q(messages::kStudyTo));
  ui_->StepLabel->setText(Q(messages::kStudyStep));
  Axes = {{{ui_->Axis1Used, ui_->Axis1Key, ui_->Axis1From, ui_->Axis1To, ui_->Axis1Step},
           {ui_->Axis2Used, ui_->Axis2Key, ui_->Axis2From, ui_->Axis2To, ui_->Axis2Step},
           {ui_->Axis3Used, ui_->Axis3Key, ui_->Axis3From, ui_->Axis3To, ui_->Axis3Step},
           {ui_->Axis4Used, ui_->Axis4Key, ui_->Axis4From, ui_->Axis4To, ui_->Axis4Step},
           {ui_->Axis5Used, ui_->Axis5Key, ui_->Axis5From, ui_->Axis5To, ui_->Axis5Step},
           {ui_->Axis6Used, ui_->Axis6Key, ui_->Axis6From, ui_->Axis6To, ui_->Axis6Step}}};
  for (std::size_t a = 0; a < Axes.size(); ++a) {
    const TAxisDefault& d = kAxisDefaults[a];
    const TAxisControls& axis = Axes[a];
    axis.used->setText(Q(messages::StudyAxisCaption(a)));
    FillKeys(axis.key, d.key);
    axis.from->setText(QString::fromLatin1(d.from));
    axis.to->setText(QString::fromLatin1(d.to));
    axis.step->setText(QString::fromLatin1(d.step));
    if (a == 0) {
      axis.used->setChecked(true);
      axis.used->setEnabled(false);
    } else {
      connect(axis.used, &QCheckBox::toggled, this, [this] { SetInputsEnabled(true); });
    }
  }

  // The methods: the main window's choice, Wahl in a fresh one.
  ui_->Methods->setTitle(Q(messages::kStudyMethods));
  MethodBoxes = {ui_->Method1, ui_->Method2, ui_->Method3, ui_->Method4};
  static_assert(std::tuple_size_v<decltype(MethodBoxes)> == kMethods.size());
  const int selected = form_->SelectedCoefficientItem();
  for (std::size_t i = 0; i < kMethods.size(); ++i) {
    MethodBoxes[i]->setText(Q(MethodDisplayName(kMethods[i].method)));
    MethodBoxes[i]->setChecked(static_cast<int>(i) == (selected >= 0 ? selected : static_cast<int>(cmWahl)));
  }

  RunButton = ui_->Run;
  CancelButton = ui_->Cancel;
  ExportButton = ui_->Export;
  BestButton = ui_->Best;
  RunButton->setText(Q(messages::kStudyRun));
  CancelButton->setText(Q(messages::kStudyCancel));
  ExportButton->setText(Q(messages::kStudyExport));
  BestButton->setText(Q(messages::kStudyBestToTable));
  BestButton->setToolTip(Q(messages::kStudyBestTip));

  Progress = ui_->Progress;
  StatusLabel = ui_->Status;
  StatusLabel->setText(Q(messages::kStudyBaseNote));
  BaseChangedLabel = ui_->BaseChanged;
  BaseChangedLabel->setText(Q(messages::kStudyBaseChanged));

  // The results table, its filters and its ranking.
  ui_->ShowLabel->setText(Q(messages::kStudyShow));
  OutcomeFilter = ui_->OutcomeFilter;
  OutcomeFilter->addItem(Q(messages::kStudyAllOutcomes));
  for (TVariantOutcome o : {TVariantOutcome::Ok, TVariantOutcome::NoCombination, TVariantOutcome::Error,
                            TVariantOutcome::NotRun})
    OutcomeFilter->addItem(OutcomeText(o), static_cast<int>(o));
  MethodFilter = ui_->MethodFilter;
  MethodFilter->addItem(Q(messages::kStudyAllMethods));
  WithinLimitsOnly = ui_->WithinLimitsOnly;
  WithinLimitsOnly->setText(Q(messages::kStudyWithinLimits));
  WithinLimitsOnly->setToolTip(Q(messages::kStudyWithinLimitsTip));
  ConformingOnly = ui_->ConformingOnly;
  ConformingOnly->setText(Q(messages::kStudyConformingOnly));
  ConformingOnly->setToolTip(Q(messages::kStudyConformingTip));
  ui_->RankByLabel->setText(Q(messages::kStudyRankBy));
  RankFigure = ui_->RankFigure;
  RankFigure->addItem(Q(messages::kStudyNoRanking));
  AddQuantities(RankFigure);
  RankDirection = ui_->RankDirection;
  RankDirection->addItem(Q(messages::kStudyRankMin));
  RankDirection->addItem(Q(messages::kStudyRankMax));
  ResultsView = ui_->StudyResults;
  ResultsView->setModel(filter_);
  ResultsView->sortByColumn(-1, Qt::AscendingOrder);
  ResultsView->verticalHeader()->setDefaultSectionSize(ResultsView->fontMetrics().height() + 6);
  ResultsView->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  ResultsView->horizontalHeader()->setMinimumHeight(3 * ResultsView->fontMetrics().height() + 8);
  ResultsView->setToolTip(Q(messages::kStudyUseVariantTip));
  auto* copy = new QAction(ResultsView);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  ResultsView->addAction(copy);
  connect(copy, &QAction::triggered, this, &TStudyWindow::CopySelection);

  // The picture and what it shows.
  ui_->QuantityLabel->setText(Q(messages::kStudyQuantity));
  ui_->MapMethodLabel->setText(Q(messages::kStudyMapMethod));
  ui_->MapXLabel->setText(Q(messages::kStudyMapX));
  ui_->MapYLabel->setText(Q(messages::kStudyMapY));
  PlotFigure = ui_->PlotFigure;
  AddQuantities(PlotFigure);
  PlotFigure->setCurrentIndex(static_cast<int>(TStudyFigure::kFEmpty));
  PlotMethod = ui_->PlotMethod;
  MapX = ui_->MapX;
  MapY = ui_->MapY;
  Plot = ui_->StudyPlot;
  // The lists were laid out empty, as setupUi made them: each box measures
  // its items again, so the table's side keeps the width its lists need.
  for (QComboBox* box : findChildren<QComboBox*>()) {
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(box, &change);
  }
  // The table three fifths of the width, the picture two: the splitter
  // measured its sides before they held anything.
  ui_->Splitter->setSizes({3000, 2000});

  ExportDialog.kind = TFileDialog::Save;
  // The second entry writes what the table shows; the others every variant.
  ExportDialog.filters = {Q(messages::kStudyCsvFiles), Q(messages::kStudyCsvShownFiles), Q(messages::kStudyAllFiles)};

  connect(RunButton, &QPushButton::clicked, this, &TStudyWindow::RunClick);
  connect(CancelButton, &QPushButton::clicked, this, &TStudyWindow::CancelClick);
  connect(ExportButton, &QPushButton::clicked, this, &TStudyWindow::ExportClick);
  connect(BestButton, &QPushButton::clicked, this, &TStudyWindow::BestClick);
  connect(&poll_, &QTimer::timeout, this, &TStudyWindow::Poll);
  connect(form_, &TForm1::ParametersChanged, this, &TStudyWindow::UpdateBaseNote);
  connect(OutcomeFilter, &QComboBox::currentIndexChanged, this, &TStudyWindow::UpdateFilters);
  connect(MethodFilter, &QComboBox::currentIndexChanged, this, &TStudyWindow::UpdateFilters);
  connect(WithinLimitsOnly, &QCheckBox::toggled, this, &TStudyWindow::UpdateFilters);
  connect(ConformingOnly, &QCheckBox::toggled, this, &TStudyWindow::UpdateFilters);
  connect(RankFigure, &QComboBox::currentIndexChanged, this, &TStudyWindow::UpdateRanking);
  connect(RankDirection, &QComboBox::currentIndexChanged, this, &TStudyWindow::UpdateRanking);
  connect(PlotFigure, &QComboBox::currentIndexChanged, this,
          [this] { Plot->SetColumn(PlotFigure->currentData().toString().toStdString()); });
  connect(PlotMethod, &QComboBox::currentIndexChanged, this,
          [this](int index) { Plot->SetMethod(static_cast<std::size_t>(std::max(0, index))); });
  connect(MapX, &QComboBox::currentIndexChanged, this, &TStudyWindow::UpdateMapAxes);
  connect(MapY, &QComboBox::currentIndexChanged, this, &TStudyWindow::UpdateMapAxes);
  connect(ResultsView, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) {
            UseVariant(Result()->VariantOf(static_cast<std::size_t>(filter_->mapToSource(index).row())));
          });
  // The picture names a record; a ranked run's records are not in variant order.
  connect(Plot, &TStudyPlot::VariantActivated, this,
          [this](std::size_t record) { UseVariant(Result()->VariantOf(record)); });
  connect(Plot, &TStudyPlot::VariantClicked, this, [this](std::size_t variant) {
    const QModelIndex index = filter_->mapFromSource(model_->index(static_cast<int>(variant), 0));
    if (!index.isValid()) return;
    ResultsView->selectRow(index.row());
    ResultsView->scrollTo(index);
  });
  SetInputsEnabled(true);
}

TStudyWindow::~TStudyWindow() = default;

const std::shared_ptr<const TStudyResult>& TStudyWindow::Result() const { return model_->Result(); }

void TStudyWindow::RunClick() {
  if (run_) return;
  // The fields take the decimal comma and the point alike; the study reads
  // each number from its shortest text, which gives back the same double.
  std::vector<TStudyRangeText> ranges;
  for (const TAxisControls& axis : Axes) {
    if (!axis.used->isChecked()) continue;
    const std::string key = axis.key->currentData().toString().toStdString();
    TStudyRangeText range{key, {}, {}, {}};
    const std::pair<QLineEdit*, std::string*> fields[] = {
        {axis.from, &range.from}, {axis.to, &range.to}, {axis.step, &range.step}};
    const char* captions[] = {messages::kStudyFrom, messages::kStudyTo, messages::kStudyStep};
    for (std::size_t f = 0; f < 3; ++f) {
      const TEnteredNumber number = ReadEnteredNumber(fields[f].first->text().toStdString());
      if (!number.value) {
        form_->Dialogs().ShowError(Q(ErrorBoxText(messages::StudyFieldError(key, captions[f], number.error))));
        fields[f].first->setFocus();
        return;
      }
      *fields[f].second = ShortestNumber(*number.value);
    }
    ranges.push_back(std::move(range));
  }
  std::vector<int> methods;
  for (std::size_t i = 0; i < MethodBoxes.size(); ++i)
    if (MethodBoxes[i]->isChecked()) methods.push_back(static_cast<int>(i));

  // The variants convert as the main window's next Calculate converts its
  // table, so a variant put into it calculates the same. Only conforming
  // variants or a ranking need not keep every row: then the study may have
  // as many variants as the batch tool's ranked run.
  const std::optional<std::string> ranked = Ranked();
  const bool selects = ConformingOnly->isChecked() || ranked.has_value();
  std::optional<TStudyPlan> plan;
  try {
    plan = PlanStudy(form_->ParameterLines(), ranges, methods, form_->Core().ConversionSeparator(), {},
                     selects ? kMaxRankedStudyVariants : kMaxStudyVariants);
  } catch (const TKerundaError& error) {
    form_->Dialogs().ShowError(Q(ErrorBoxText(error.Czech())));
    return;
  }
  const std::size_t total = plan->VariantCount();
  running_map_.reset();
  live_map_.reset();
  // The plan of a streamed run, for the picture of its map as it grows.
  std::shared_ptr<const TStudyResult> live_result;
  try {
    if (total <= kMaxStudyVariants) {
      run_ = std::make_unique<TStudyRun>(std::move(*plan));
    } else {
      // The batch tool's "--top" run: the best rows of the table's filter
      // and ranking, and the picture's map counted over every variant.
      TStudyRanking ranking;
      ranking.conforming = ConformingOnly->isChecked();
      if (ranked) {
        ranking.column = *ranked;
        ranking.maximize = RankDirection->currentIndex() == 1;
      }
      ranking.top = kRankedRows;
      if (plan->axes.size() > 1) {
        const auto [x, y] = MapAxesFor(*plan);
        TStudyMapOptions options;
        options.x = static_cast<std::size_t>(x);
        options.y = static_cast<std::size_t>(y);
        options.column = RankColumn(StudyCsvColumns(*plan), PlotFigure->currentData().toString().toStdString());
        options.greatest = RankDirection->currentIndex() == 1;
        options.conforming_only = ConformingOnly->isChecked();
        if (TStudyMapAccumulator::CellsFor(*plan, options) <= TStudyMapAccumulator::kMostCells) {
          running_map_ = std::make_shared<TStudyMapAccumulator>(*plan, options);
          // Copied before the threads touch it: every cell not run.
          live_map_ = std::make_shared<TStudyMapAccumulator>(*running_map_);
          auto running = std::make_shared<TStudyResult>();
          running->plan = *plan;
          running->ranked = true;
          live_result = std::move(running);
        }
      }
      run_ = std::make_unique<TStudyRun>(std::move(*plan), ranking, 0, running_map_);
    }
  } catch (const std::exception&) {
    // Out of memory for the records or the map, or not one thread would
    // start.
    running_map_.reset();
    live_map_.reset();
    form_->Dialogs().ShowError(Q(messages::kStudyCannotStart));
    return;
  }
  clock_.start();
  // The bar starts empty for every run, whatever the last one reached. It
  // counts variants, or millionths of them beyond what it can count.
  Progress->reset();
  scaled_progress_ = total > static_cast<std::size_t>(std::numeric_limits<int>::max());
  Progress->setRange(0, scaled_progress_ ? kProgressSteps : static_cast<int>(total));
  Progress->setValue(0);
  Progress->setFormat(QStringLiteral("%p%"));
  StatusLabel->setText(Q(messages::StudyRunning(std::to_string(total), std::to_string(run_->Threads()))));
  SetInputsEnabled(false);
  poll_.start(100);
  if (live_map_) {
    Plot->SetResult(std::move(live_result));
    live_interval_ms_ = 250;
    ShowLiveMap();
  }
}

void TStudyWindow::ShowLiveMap() {
  QElapsedTimer painting;
  painting.start();
  run_->CopyMap(*live_map_);
  Plot->SetStreamedMap(live_map_);
  // At most four times a second, and never more than a fifth of the
  // window's time on a map of millions of cells.
  live_interval_ms_ = std::max<qint64>(250, 4 * painting.elapsed());
  live_clock_.start();
  emit LiveMapShown();
}

void TStudyWindow::ShowProgress(const TStudyProgress& progress) {
  Progress->setValue(!scaled_progress_ ? static_cast<int>(progress.done)
                                       : static_cast<int>(static_cast<long double>(progress.done) * kProgressSteps /
                                                          static_cast<long double>(progress.total)));
}

void TStudyWindow::Poll() {
  if (!run_) return;
  const TStudyProgress progress = run_->Progress();
  ShowProgress(progress);
  if (run_->Finished()) {
    EndRun();
    return;
  }
  // Once cancelled, the result comes soon: no more pictures to wait for.
  if (live_map_ && CancelButton->isEnabled() && live_clock_.elapsed() >= live_interval_ms_) ShowLiveMap();
  // The batch tool's pace, told on the bar and in the status line.
  const TStudyPace pace = StudyPace(progress, static_cast<double>(clock_.elapsed()) / 1000.0);
  if (pace.seconds_left) {
    const std::string left = StudyClockText(*pace.seconds_left);
    Progress->setFormat(QStringLiteral("%p% – ") + Q(messages::StudyTimeLeft(left)));
    StatusLabel->setText(
        Q(messages::StudyProgress(std::to_string(progress.done), std::to_string(progress.total), left)));
  }
}

void TStudyWindow::CancelClick() {
  if (!run_) return;
  run_->Cancel();
  CancelButton->setEnabled(false);
  StatusLabel->setText(Q(messages::kStudyCancelling));
}

void TStudyWindow::EndRun() {
  poll_.stop();
  std::shared_ptr<const TStudyResult> result;
  try {
    result = run_->Wait();
  } catch (const std::bad_alloc&) {
    run_.reset();
    running_map_.reset();
    live_map_.reset();
    streamed_map_.reset();
    // The picture of the run that failed gives way to the last result's.
    if (Result())
      ShowResult(Result());
    else
      Plot->SetResult(nullptr);
    Progress->setFormat(QStringLiteral("%p%"));
    StatusLabel->setText(Q(messages::kStudyOutOfMemory));
    SetInputsEnabled(true);
    form_->Dialogs().ShowError(Q(messages::kStudyOutOfMemory));
    return;
  }
  const TStudyProgress progress = run_->Progress();
  const unsigned threads = run_->Threads();
  run_.reset();
  // The running picture and its copy of the cells go before the final
  // picture is built, so the two never take memory at once.
  if (live_map_) Plot->SetResult(nullptr);
  live_map_.reset();
  streamed_map_ = std::move(running_map_);
  const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
  ShowProgress(progress);
  Progress->setFormat(QStringLiteral("%p%"));
  if (result->cancelled)
    StatusLabel->setText(Q(messages::StudyCancelled(std::to_string(progress.done), std::to_string(progress.total),
                                                Duration(seconds).toStdString())));
  else
    StatusLabel->setText(Q(messages::StudyDone(std::to_string(progress.total), Duration(seconds).toStdString(),
                                           std::to_string(threads))));
  if (!result->plan.checks_error.empty())
    StatusLabel->setText(StatusLabel->text() + Q(messages::kStudyNoCheckFigures));
  if (result->Ranked())
    StatusLabel->setText(StatusLabel->text() + Q(messages::StudyRankedRows(std::to_string(kRankedRows))));
  ShowResult(result);
  SetInputsEnabled(true);
  UpdateBaseNote();
  emit Finished();
}

void TStudyWindow::ShowResult(std::shared_ptr<const TStudyResult> result) {
  const TStudyPlan& plan = result->plan;
  MethodFilter->blockSignals(true);
  PlotMethod->blockSignals(true);
  MethodFilter->clear();
  PlotMethod->clear();
  MethodFilter->addItem(Q(messages::kStudyAllMethods));
  for (std::size_t m = 0; m < plan.methods.size(); ++m) {
    MethodFilter->addItem(MethodText(plan, m));
    PlotMethod->addItem(MethodText(plan, m));
  }
  MethodFilter->blockSignals(false);
  PlotMethod->blockSignals(false);
  PlotMethod->setEnabled(plan.axes.size() > 1 && plan.methods.size() > 1);

  // A streamed map was counted over its axes and column: they stay.
  const auto [x, y] = result->Ranked() && streamed_map_
                          ? std::pair<int, int>(static_cast<int>(streamed_map_->Options().x),
                                                static_cast<int>(streamed_map_->Options().y))
                          : MapAxesFor(plan);
  for (QComboBox* box : {MapX, MapY}) {
    box->blockSignals(true);
    box->clear();
    for (const TStudyAxis& axis : plan.axes) box->addItem(Q(StudyAxisTitle(axis)), Q(axis.key));
    box->setEnabled(plan.axes.size() > 2 && !result->Ranked());
  }
  MapX->setCurrentIndex(x);
  MapY->setCurrentIndex(plan.axes.size() > 1 ? y : -1);
  MapX->blockSignals(false);
  MapY->blockSignals(false);

  // The sort stays on the column it was set on, found by what it shows.
  QHeaderView* header = ResultsView->horizontalHeader();
  const std::string sort_key = model_->ColumnKey(header->sortIndicatorSection());
  const Qt::SortOrder sort_order = header->sortIndicatorOrder();

  model_->SetResult(result);
  UpdateFilters();
  const int sort_column = sort_key.empty() ? -1 : model_->ColumnOfKey(sort_key);
  ResultsView->sortByColumn(sort_column, sort_order);
  if (sort_column < 0) header->setSortIndicator(-1, Qt::AscendingOrder);
  ResultsView->resizeColumnsToContents();
  // The Czech headings are long: they wrap, and no column grows wider than
  // a short heading needs.
  for (int column = 0; column < model_->columnCount(); ++column)
    ResultsView->setColumnWidth(column, std::min(ResultsView->columnWidth(column), 130));
  // The messages are long; the whole text shows as the cell's tip.
  const int message = model_->MessageColumn();
  ResultsView->setColumnWidth(message, std::min(ResultsView->columnWidth(message), 220));
  ResultsView->scrollToTop();
  ResultsView->horizontalScrollBar()->setValue(0);
  Plot->SetResult(result);
  Plot->SetColumn(PlotFigure->currentData().toString().toStdString());
  Plot->SetMethod(0);
  Plot->SetConformingOnly(ConformingOnly->isChecked());
  Plot->SetBestIsGreatest(RankDirection->currentIndex() == 1);
  if (plan.axes.size() > 1) Plot->SetMapAxes(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
  if (result->Ranked()) Plot->SetStreamedMap(streamed_map_);
  PlotFigure->setEnabled(!result->Ranked());
  SetInputsEnabled(true);
}

void TStudyWindow::UpdateFilters() {
  TStudyFilter filter;
  if (const QVariant outcome = OutcomeFilter->currentData(); outcome.isValid())
    filter.outcome = static_cast<TVariantOutcome>(outcome.toInt());
  if (const int method = MethodFilter->currentIndex(); method > 0) filter.method = static_cast<std::size_t>(method - 1);
  filter.within_limits_only = WithinLimitsOnly->isChecked();
  filter.conforming_only = ConformingOnly->isChecked();
  filter_->SetFilter(filter);
  Plot->SetConformingOnly(ConformingOnly->isChecked());
  // Ranked once per change of what the table shows: a million variants
  // take a moment.
  best_ = FindBest();
  SetInputsEnabled(!run_);
}

std::pair<int, int> TStudyWindow::MapAxesFor(const TStudyPlan& plan) const {
  std::string x_key, y_key;
  // The picture may show a streamed run's plan, not the last result's.
  if (const auto& last = Result();
      last && last->plan.axes.size() > 1 && std::max(Plot->MapX(), Plot->MapY()) < last->plan.axes.size()) {
    x_key = last->plan.axes[Plot->MapX()].key;
    y_key = last->plan.axes[Plot->MapY()].key;
  }
  const auto index_of = [&plan](const std::string& key, int otherwise) {
    for (std::size_t a = 0; a < plan.axes.size(); ++a)
      if (plan.axes[a].key == key) return static_cast<int>(a);
    return otherwise;
  };
  const int x = index_of(x_key, 0);
  const int y = index_of(y_key, 1);
  if (x == y) return {0, 1};
  return {x, y};
}

std::optional<std::string> TStudyWindow::Ranked() const {
  const QVariant key = RankFigure->currentData();
  if (!key.isValid()) return std::nullopt;
  return key.toString().toStdString();
}

void TStudyWindow::UpdateRanking() {
  const bool greatest = RankDirection->currentIndex() == 1;
  Plot->SetBestIsGreatest(greatest);
  if (const std::optional<std::string> key = Ranked()) {
    // The ranked quantity is the picture's too, so the map's cells show the
    // best of the ranking (a streamed map keeps what it counted).
    if (!Result() || !Result()->Ranked()) PlotFigure->setCurrentIndex(PlotFigure->findData(Q(*key)));
    if (Result())
      ResultsView->sortByColumn(model_->ColumnOfKey(*key), greatest ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
  best_ = FindBest();
  SetInputsEnabled(!run_);
}

void TStudyWindow::UpdateMapAxes() {
  const int x = MapX->currentIndex();
  const int y = MapY->currentIndex();
  if (x < 0 || y < 0 || x == y) return;
  Plot->SetMapAxes(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
}

std::optional<std::size_t> TStudyWindow::FindBest() const {
  const std::shared_ptr<const TStudyResult>& result = Result();
  const std::optional<std::string> key = Ranked();
  if (!result || !key) return std::nullopt;
  const std::optional<std::size_t> best =
      StudyBestShown(*result, filter_->Filter(), *key, RankDirection->currentIndex() == 1);
  if (!best) return std::nullopt;
  return result->VariantOf(*best);
}

void TStudyWindow::BestClick() {
  if (const std::optional<std::size_t> best = BestVariant()) UseVariant(*best);
}

void TStudyWindow::SetInputsEnabled(bool enabled) {
  for (std::size_t a = 0; a < Axes.size(); ++a) {
    const TAxisControls& axis = Axes[a];
    axis.used->setEnabled(enabled && a > 0);
    const bool used = axis.used->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{axis.key, axis.from, axis.to, axis.step})
      w->setEnabled(enabled && used);
  }
  for (QCheckBox* box : MethodBoxes) box->setEnabled(enabled);
  RunButton->setEnabled(enabled);
  CancelButton->setEnabled(!enabled);
  ExportButton->setEnabled(enabled && Result() != nullptr);
  BestButton->setEnabled(enabled && best_.has_value());
}

void TStudyWindow::UpdateBaseNote() {
  const std::shared_ptr<const TStudyResult>& result = Result();
  BaseChangedLabel->setVisible(result != nullptr && !result->plan.HoldsBase(form_->ParameterLines()));
}

void TStudyWindow::UseVariant(std::size_t variant) {
  const std::shared_ptr<const TStudyResult>& result = Result();
  if (!result || variant >= result->plan.VariantCount()) return;
  const TStudyPlan& plan = result->plan;
  const char separator = form_->Core().ConversionSeparator();
  // The variant is the study's base with its values: on a table that still
  // holds the base only the varied rows change; another table is replaced
  // whole, once the engineer agrees.
  TTableLines lines = form_->ParameterLines();
  if (plan.HoldsBase(lines)) {
    plan.ApplyVariant(variant, lines, separator);
  } else {
    if (!form_->Dialogs().AskProceed(Q(messages::kStudyReplaceTable), Q(messages::kStudyReplace))) return;
    lines = plan.VariantLines(variant, separator);
  }
  // On a fresh design no item and "žádný" calculate alike.
  const int item = std::max(0, plan.MethodOf(variant));
  WriteCoefficientRow(lines, item);
  form_->ChangeDesign(std::move(lines), item, messages::kUndoVariant);
  QWidget* main = form_->window();
  main->raise();
  main->activateWindow();
}

void TStudyWindow::CopySelection() { kerunda::CopySelection(*ResultsView); }

void TStudyWindow::ExportClick() {
  const std::shared_ptr<const TStudyResult>& result = Result();
  if (!result) return;
  const std::optional<QString> path = form_->ChooseOutputFile(ExportDialog, ".csv");
  if (!path) return;
  // Only the rows the table shows, in its order (filter and ranking).
  std::optional<std::vector<std::size_t>> shown;
  if (ExportDialog.filter_index == 1) {
    shown.emplace();
    const int rows = filter_->rowCount();
    shown->reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
      shown->push_back(static_cast<std::size_t>(filter_->mapToSource(filter_->index(row, 0)).row()));
  }
  // Written as every generated file is, whole or not at all.
  const TWriteOutcome outcome = WriteGeneratedFile(
      path->toStdString(),
      [&result, &shown](const TPieceSink& sink) { return WriteStudyCsv(*result, sink, shown ? &*shown : nullptr); },
      TGeneratedKind::StudyTable);
  if (!outcome.ok()) form_->Dialogs().ShowError(Q(ErrorBoxText(outcome.error)));
}

void TStudyWindow::closeEvent(QCloseEvent* event) {
  // A study nobody watches is given up.
  if (run_) {
    run_->Cancel();
    EndRun();
  }
  event->accept();
}

}  // namespace kerunda
