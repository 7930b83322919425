#include "app/studywindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "app/controls.h"
#include "app/form1.h"
#include "app/studymodel.h"
#include "core/output.h"
#include "app/studyplot.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "params/methods.h"
#include "params/rows.h"
#include "params/table.h"
#include "study/csv.h"

namespace kerunda {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Seconds as the engineer reads them: a decimal comma, minutes beyond two.
QString Duration(double seconds) {
  if (seconds >= 120) return QString::number(std::llround(seconds / 60)) + QStringLiteral(" min");
  return QString::number(seconds, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" s");
}

// A range as typed: the Czech decimal comma reads as the point.
std::string RangeText(const QLineEdit* edit) {
  return edit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toStdString();
}

QComboBox* KeyBox(QWidget* parent, const char* key) {
  auto* box = new QComboBox(parent);
  for (const TParameterRow& row : kParameterTable) box->addItem(QString::fromLatin1(row.key));
  box->setCurrentIndex(ParameterRowOf(key) - 1);
  return box;
}

QLineEdit* RangeEdit(QWidget* parent, const char* text) {
  auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
  edit->setMaximumWidth(90);
  return edit;
}

}  // namespace

TStudyWindow::TStudyWindow(TForm1* form, QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form), model_(new TStudyResultsModel(this)),
      filter_(new TStudyFilterModel(model_, this)) {
  setObjectName(QStringLiteral("StudyWindow"));
  setWindowTitle(QStringLiteral("Studie variant"));
  // The program ends with its main window; this one goes with it.
  setAttribute(Qt::WA_QuitOnClose, false);

  // The ranges.
  auto* ranges = new QGroupBox(QStringLiteral("Měněné parametry"), this);
  auto* grid = new QGridLayout(ranges);
  grid->addWidget(new QLabel(QStringLiteral("Parametr"), ranges), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Od"), ranges), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Do"), ranges), 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Krok"), ranges), 0, 4);
  First = {KeyBox(ranges, "sek_l1"), RangeEdit(ranges, "250"), RangeEdit(ranges, "350"), RangeEdit(ranges, "10")};
  SecondUsed = new QCheckBox(QStringLiteral("2. parametr"), ranges);
  Second = {KeyBox(ranges, "prim_l1"), RangeEdit(ranges, "150"), RangeEdit(ranges, "250"), RangeEdit(ranges, "10")};
  grid->addWidget(new QLabel(QStringLiteral("1. parametr"), ranges), 1, 0);
  grid->addWidget(SecondUsed, 2, 0);
  int row = 1;
  for (TAxisControls* axis : {&First, &Second}) {
    grid->addWidget(axis->key, row, 1);
    grid->addWidget(axis->from, row, 2);
    grid->addWidget(axis->to, row, 3);
    grid->addWidget(axis->step, row, 4);
    ++row;
  }
  auto second_enabled = [this](bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{Second.key, Second.from, Second.to, Second.step})
      w->setEnabled(on);
  };
  second_enabled(false);
  connect(SecondUsed, &QCheckBox::toggled, this, second_enabled);

  // The methods: the main window's choice, Wahl in a fresh one.
  auto* methods = new QGroupBox(QStringLiteral("Bezpečnostní koeficient"), this);
  auto* method_grid = new QGridLayout(methods);
  const int selected = form_->SelectedCoefficientItem();
  for (std::size_t i = 0; i < kMethods.size(); ++i) {
    MethodBoxes[i] = new QCheckBox(QString::fromUtf8(MethodDisplayName(kMethods[i].method)), methods);
    MethodBoxes[i]->setChecked(static_cast<int>(i) == (selected >= 0 ? selected : static_cast<int>(cmWahl)));
    method_grid->addWidget(MethodBoxes[i], static_cast<int>(i % 2), static_cast<int>(i / 2));
  }

  RunButton = new QPushButton(QStringLiteral("Spustit"), this);
  CancelButton = new QPushButton(QStringLiteral("Zrušit"), this);
  ExportButton = new QPushButton(QStringLiteral("Export do CSV…"), this);
  CancelButton->setEnabled(false);
  ExportButton->setEnabled(false);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(RunButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(ExportButton);
  buttons->addStretch();

  auto* top = new QHBoxLayout;
  top->addWidget(ranges);
  top->addWidget(methods);
  top->addLayout(buttons);
  top->addStretch();

  Progress = new QProgressBar(this);
  Progress->setRange(0, 1);
  Progress->setValue(0);
  StatusLabel = new QLabel(QString::fromUtf8(text::kStudyBaseNote), this);
  auto* progress = new QHBoxLayout;
  progress->addWidget(Progress, 1);
  progress->addWidget(StatusLabel, 2);

  // The results table and its filters.
  auto* table_side = new QWidget(this);
  auto* table_layout = new QVBoxLayout(table_side);
  table_layout->setContentsMargins(0, 0, 0, 0);
  auto* filters = new QHBoxLayout;
  OutcomeFilter = new QComboBox(table_side);
  OutcomeFilter->addItem(QStringLiteral("Všechny výsledky"));
  for (TVariantOutcome o : {TVariantOutcome::Ok, TVariantOutcome::NoCombination, TVariantOutcome::Error,
                            TVariantOutcome::NotRun})
    OutcomeFilter->addItem(OutcomeText(o), static_cast<int>(o));
  MethodFilter = new QComboBox(table_side);
  MethodFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  MethodFilter->addItem(QStringLiteral("Všechny metody"));
  WithinLimitsOnly = new QCheckBox(QStringLiteral("Jen v mezích"), table_side);
  WithinLimitsOnly->setToolTip(QString::fromUtf8(text::kStudyWithinLimitsTip));
  filters->addWidget(new QLabel(QStringLiteral("Zobrazit:"), table_side));
  filters->addWidget(OutcomeFilter);
  filters->addWidget(MethodFilter);
  filters->addWidget(WithinLimitsOnly);
  filters->addStretch();
  table_layout->addLayout(filters);
  ResultsView = new QTableView(table_side);
  ResultsView->setObjectName(QStringLiteral("StudyResults"));
  ResultsView->setModel(filter_);
  ResultsView->setSortingEnabled(true);
  ResultsView->sortByColumn(-1, Qt::AscendingOrder);
  ResultsView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ResultsView->setSelectionMode(QAbstractItemView::SingleSelection);
  ResultsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ResultsView->verticalHeader()->setDefaultSectionSize(ResultsView->fontMetrics().height() + 6);
  ResultsView->setToolTip(QString::fromUtf8(text::kStudyUseVariantTip));
  table_layout->addWidget(ResultsView);

  // The picture and what it shows.
  auto* plot_side = new QWidget(this);
  auto* plot_layout = new QVBoxLayout(plot_side);
  plot_layout->setContentsMargins(0, 0, 0, 0);
  auto* plot_controls = new QHBoxLayout;
  PlotFigure = new QComboBox(plot_side);
  for (const char* key : kStudyFigureKeys) PlotFigure->addItem(QString::fromLatin1(key));
  PlotFigure->setCurrentIndex(static_cast<int>(TStudyFigure::kFEmpty));
  PlotMethod = new QComboBox(plot_side);
  PlotMethod->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  plot_controls->addWidget(new QLabel(QStringLiteral("Veličina:"), plot_side));
  plot_controls->addWidget(PlotFigure);
  plot_controls->addWidget(new QLabel(QStringLiteral("Metoda mapy:"), plot_side));
  plot_controls->addWidget(PlotMethod);
  plot_controls->addStretch();
  plot_layout->addLayout(plot_controls);
  Plot = new TStudyPlot(plot_side);
  Plot->setToolTip(QString());
  plot_layout->addWidget(Plot, 1);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(table_side);
  splitter->addWidget(plot_side);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(progress);
  layout->addWidget(splitter, 1);
  resize(1200, 760);

  ExportDialog.kind = TFileDialog::Save;
  ExportDialog.filters = {QString::fromUtf8(text::kStudyCsvFiles), QString::fromUtf8(text::kStudyAllFiles)};

  connect(RunButton, &QPushButton::clicked, this, &TStudyWindow::RunClick);
  connect(CancelButton, &QPushButton::clicked, this, &TStudyWindow::CancelClick);
  connect(ExportButton, &QPushButton::clicked, this, &TStudyWindow::ExportClick);
  connect(&poll_, &QTimer::timeout, this, &TStudyWindow::Poll);
  connect(OutcomeFilter, &QComboBox::currentIndexChanged, this, &TStudyWindow::UpdateFilters);
  connect(MethodFilter, &QComboBox::currentIndexChanged, this, &TStudyWindow::UpdateFilters);
  connect(WithinLimitsOnly, &QCheckBox::toggled, this, &TStudyWindow::UpdateFilters);
  connect(PlotFigure, &QComboBox::currentIndexChanged, this,
          [this](int index) { Plot->SetFigure(static_cast<TStudyFigure>(std::max(0, index))); });
  connect(PlotMethod, &QComboBox::currentIndexChanged, this,
          [this](int index) { Plot->SetMethod(static_cast<std::size_t>(std::max(0, index))); });
  connect(ResultsView, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { UseVariant(static_cast<std::size_t>(filter_->mapToSource(index).row())); });
  connect(Plot, &TStudyPlot::VariantActivated, this, &TStudyWindow::UseVariant);
  connect(Plot, &TStudyPlot::VariantClicked, this, [this](std::size_t variant) {
    const QModelIndex index = filter_->mapFromSource(model_->index(static_cast<int>(variant), 0));
    if (!index.isValid()) return;
    ResultsView->selectRow(index.row());
    ResultsView->scrollTo(index);
  });
}

TStudyWindow::~TStudyWindow() = default;

const std::shared_ptr<const TStudyResult>& TStudyWindow::Result() const { return model_->Result(); }

void TStudyWindow::RunClick() {
  if (run_) return;
  std::vector<TStudyRangeText> ranges;
  for (const TAxisControls* axis : {&First, &Second}) {
    if (axis == &Second && !SecondUsed->isChecked()) break;
    ranges.push_back({axis->key->currentText().toStdString(), RangeText(axis->from), RangeText(axis->to),
                      RangeText(axis->step)});
  }
  std::vector<int> methods;
  for (std::size_t i = 0; i < MethodBoxes.size(); ++i)
    if (MethodBoxes[i]->isChecked()) methods.push_back(static_cast<int>(i));

  // The variants convert as the main window's next Calculate converts its
  // table, so a variant put into it calculates the same.
  std::optional<TStudyPlan> plan;
  try {
    plan = PlanStudy(form_->ParameterLines(), ranges, methods, form_->Core().ConversionSeparator());
  } catch (const KerundaError& error) {
    form_->Dialogs().ShowError(Q(ErrorBoxText(error.what())));
    return;
  }
  const std::size_t total = plan->VariantCount();
  run_ = std::make_unique<TStudyRun>(std::move(*plan));
  clock_.start();
  Progress->setRange(0, static_cast<int>(total));
  Progress->setValue(0);
  StatusLabel->setText(Q(text::StudyRunning(std::to_string(total), std::to_string(run_->Threads()))));
  SetInputsEnabled(false);
  poll_.start(100);
}

void TStudyWindow::Poll() {
  if (!run_) return;
  const TStudyProgress progress = run_->Progress();
  Progress->setValue(static_cast<int>(progress.done));
  if (run_->Finished()) {
    EndRun();
    return;
  }
  if (progress.done > 0) {
    const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
    const double left = seconds * static_cast<double>(progress.total - progress.done) / static_cast<double>(progress.done);
    StatusLabel->setText(Q(text::StudyProgress(std::to_string(progress.done), std::to_string(progress.total),
                                               Duration(left).toStdString())));
  }
}

void TStudyWindow::CancelClick() {
  if (!run_) return;
  run_->Cancel();
  CancelButton->setEnabled(false);
  StatusLabel->setText(QString::fromUtf8(text::kStudyCancelling));
}

void TStudyWindow::EndRun() {
  poll_.stop();
  const std::shared_ptr<const TStudyResult> result = run_->Wait();
  const TStudyProgress progress = run_->Progress();
  const unsigned threads = run_->Threads();
  run_.reset();
  const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
  Progress->setValue(static_cast<int>(progress.done));
  if (result->cancelled)
    StatusLabel->setText(Q(text::StudyCancelled(std::to_string(progress.done), std::to_string(progress.total),
                                                Duration(seconds).toStdString())));
  else
    StatusLabel->setText(Q(text::StudyDone(std::to_string(progress.total), Duration(seconds).toStdString(),
                                           std::to_string(threads))));
  if (!result->plan.checks_error.empty())
    StatusLabel->setText(StatusLabel->text() + Q(text::StudyNoCheckFigures(result->plan.checks_error)));
  ShowResult(result);
  SetInputsEnabled(true);
  emit Finished();
}

void TStudyWindow::ShowResult(std::shared_ptr<const TStudyResult> result) {
  const TStudyPlan& plan = result->plan;
  MethodFilter->blockSignals(true);
  PlotMethod->blockSignals(true);
  MethodFilter->clear();
  PlotMethod->clear();
  MethodFilter->addItem(QStringLiteral("Všechny metody"));
  for (int item : plan.methods) {
    const QString name = QString::fromUtf8(MethodDisplayName(item));
    MethodFilter->addItem(name);
    PlotMethod->addItem(name);
  }
  MethodFilter->blockSignals(false);
  PlotMethod->blockSignals(false);
  PlotMethod->setEnabled(plan.axes.size() > 1 && plan.methods.size() > 1);

  model_->SetResult(result);
  UpdateFilters();
  ResultsView->resizeColumnsToContents();
  // The messages are long; the whole text shows as the cell's tip.
  const int message = model_->MessageColumn();
  ResultsView->setColumnWidth(message, std::min(ResultsView->columnWidth(message), 220));
  ResultsView->scrollToTop();
  ResultsView->horizontalScrollBar()->setValue(0);
  Plot->SetResult(result);
  Plot->SetFigure(static_cast<TStudyFigure>(std::max(0, PlotFigure->currentIndex())));
  Plot->SetMethod(0);
  ExportButton->setEnabled(true);
}

void TStudyWindow::UpdateFilters() {
  const QVariant outcome = OutcomeFilter->currentData();
  filter_->SetOutcome(outcome.isValid() ? std::optional(static_cast<TVariantOutcome>(outcome.toInt())) : std::nullopt);
  const int method = MethodFilter->currentIndex();
  filter_->SetMethod(method > 0 ? std::optional(static_cast<std::size_t>(method - 1)) : std::nullopt);
  filter_->SetWithinLimitsOnly(WithinLimitsOnly->isChecked());
}

void TStudyWindow::SetInputsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{First.key, First.from, First.to, First.step, SecondUsed})
    w->setEnabled(enabled);
  for (QWidget* w : std::initializer_list<QWidget*>{Second.key, Second.from, Second.to, Second.step})
    w->setEnabled(enabled && SecondUsed->isChecked());
  for (QCheckBox* box : MethodBoxes) box->setEnabled(enabled);
  RunButton->setEnabled(enabled);
  CancelButton->setEnabled(!enabled);
  ExportButton->setEnabled(enabled && Result() != nullptr);
}

void TStudyWindow::UseVariant(std::size_t variant) {
  const std::shared_ptr<const TStudyResult>& result = Result();
  if (!result || variant >= result->records.size()) return;
  const TStudyPlan& plan = result->plan;
  const TVariantPlace place = plan.PlaceOf(variant);
  const char separator = form_->Core().ConversionSeparator();
  std::vector<std::string> lines = form_->ParameterLines();
  plan.ApplyVariant(variant, lines, separator);
  form_->SetParameterLines(std::move(lines));
  // On a fresh design no item and "žádný" calculate alike.
  form_->CoefficientChoice->setCurrentIndex(std::max(0, plan.methods[place.method]));
  QWidget* main = form_->window();
  main->raise();
  main->activateWindow();
}

void TStudyWindow::ExportClick() {
  const std::shared_ptr<const TStudyResult>& result = Result();
  if (!result) return;
  const std::optional<TFileChoice> choice = form_->Dialogs().Execute(ExportDialog);
  if (!choice) return;
  ExportDialog.file_name = choice->file_name;
  ExportDialog.filter_index = choice->filter_index;
  const TOutcome written = WriteGeneratedFile(
      choice->file_name.toStdString(), [&result](const TPieceSink& sink) { return WriteStudyCsv(*result, sink); },
      TGeneratedKind::StudyTable);
  if (!written.ok()) form_->Dialogs().ShowError(Q(ErrorBoxText(written.error)));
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
