#include "app/form1.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QUndoStack>

#include <algorithm>
#include <exception>
#include <iterator>

#include "app/appsetup.h"
#include "app/controls.h"
#include "app/parametermodel.h"
#include "calc/numbers.h"
#include "core/clock.h"
#include "core/output.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/windows.h"
#include "params/methods.h"
#include "params/table.h"
#include "pictures/qtext.h"
#include "textio/files.h"
#include "ui_form1.h"

namespace kerunda {

namespace {

const QStringList& FileFilters() {
  static const QStringList filters = {QString::fromUtf8(messages::kTextFilesFilter),
                                      QString::fromUtf8(messages::kAllFilesFilter)};
  return filters;
}

TFileDialog NewFileDialog(TFileDialog::Kind kind) {
  TFileDialog dialog;
  dialog.kind = kind;
  dialog.filters = FileFilters();
  return dialog;
}

std::tm LocalNow() { return ProtocolMoment(); }

// The edits that show the summary's figures, in kSummaryFigures order.
struct TSummaryEditOf {
  std::string_view key;
  QLineEdit* TForm1::*edit;
};
constexpr TSummaryEditOf kSummaryEdits[] = {
    {"k_ratio", &TForm1::StiffnessRatioEdit},
    {"sek_k_duplex", &TForm1::SekDuplexStiffnessEdit},
    {"prim_k_duplex", &TForm1::PrimDuplexStiffnessEdit},
    {"sek_k_stage", &TForm1::SekStageStiffnessEdit},
    {"prim_k_stage", &TForm1::PrimStageStiffnessEdit},
    {"k_result", &TForm1::ResultingStiffnessEdit},
    {"f_loaded", &TForm1::LoadedFrequencyEdit},
    {"f_empty", &TForm1::EmptyFrequencyEdit},
    {"f_bogie", &TForm1::BogieFrequencyEdit},
    {"max_buffer_displacement", &TForm1::BufferDisplacementEdit},
};

// Every figure of the summary has its edit, in the figures' order: a figure
// added to the summary cannot go without one.
constexpr bool EachSummaryFigureHasItsEdit() {
  if (std::size(kSummaryEdits) != kSummaryFigures.size()) return false;
  for (std::size_t i = 0; i < kSummaryFigures.size(); ++i)
    if (kSummaryEdits[i].key != kSummaryFigures[i].key || kSummaryEdits[i].edit == nullptr) return false;
  return true;
}
static_assert(EachSummaryFigureHasItsEdit());


// The grids draw their one-pixel lines inside each cell's section, so a
// section is the cell plus its line.
constexpr int kGridLine = 1;

void SetBackground(QLineEdit* edit, const QColor& colour) {
  // All colour groups: the summary edits are disabled and must still show
  // their colour.
  QPalette palette = edit->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, colour);
  edit->setPalette(palette);
}

// The summary values are results to be read: their disabled text is the
// darker grey of a classic desktop, not the faint one of the default style;
// on a red field it is black, which reads on the red.
void SetDisabledText(QLineEdit* edit, const QColor& colour) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Disabled, QPalette::Text, colour);
  edit->setPalette(palette);
}
const QColor kDisabledText(0x6d, 0x6d, 0x6d);

// The system's window colour, the edits' normal background.
QColor WindowColour() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Base); }

void MarkRed(QLineEdit* edit, const std::string& explanation) {
  const bool red = !explanation.empty();
  SetBackground(edit, red ? QColor(Qt::red) : WindowColour());
  SetDisabledText(edit, red ? QColor(Qt::black) : kDisabledText);
  edit->setToolTip(Q(explanation));
}

}  // namespace

// One change of the parameter table, done and undone as a whole: the lines
// before and after, the drop-down where the step set it (Open of a file with
// the coefficient row, a method picked) and, for an Open or Nový, the file
// the table belongs to on either side.
class TTableChange : public QUndoCommand {
 public:
  TTableChange(TForm1* form, std::uint64_t serial, TTableLines before,
               TTableLines after, const char* what,
               std::optional<int> coefficient_before, std::optional<int> coefficient_after)
      : QUndoCommand(QString::fromUtf8(what)),
        form_(form),
        serial_(serial),
        before_(std::move(before)),
        after_(std::move(after)),
        coefficient_before_(coefficient_before),
        coefficient_after_(coefficient_after) {}

  std::uint64_t Serial() const { return serial_; }
  bool ChangesFile() const { return era_after_.has_value(); }
  void SetEras(TForm1::TFileEra before, TForm1::TFileEra after) {
    era_before_ = std::move(before);
    era_after_ = std::move(after);
  }
  void SetEraBefore(const TForm1::TFileEra& era) { era_before_ = era; }
  void SetEraAfter(const TForm1::TFileEra& era) { era_after_ = era; }

  void redo() override {
    form_->ApplyLines(after_);
    if (coefficient_after_) form_->ApplyCoefficient(*coefficient_after_);
    if (era_after_) form_->ApplyEra(*era_after_);
  }
  void undo() override {
    form_->ApplyLines(before_);
    if (coefficient_after_ && coefficient_before_) form_->ApplyCoefficient(*coefficient_before_);
    if (era_before_) form_->ApplyEra(*era_before_);
  }

 private:
  TForm1* form_;
  std::uint64_t serial_;
  TTableLines before_;
  TTableLines after_;
  std::optional<int> coefficient_before_;
  std::optional<int> coefficient_after_;
  std::optional<TForm1::TFileEra> era_before_;
  std::optional<TForm1::TFileEra> era_after_;
};

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      OpenDialog(NewFileDialog(TFileDialog::Open)),
      SaveDialog(NewFileDialog(TFileDialog::Save)),
      ExportDialog(NewFileDialog(TFileDialog::Save)),
      ui_(std::make_unique<Ui::Form1>()),
      core_(RegionalDecimalSeparator()),
      parameters_(new TParameterTableModel(core_, this)),
      undo_(new QUndoStack(this)),
      qt_dialogs_(std::make_unique<TQtDialogs>(this)),
      dialogs_(qt_dialogs_.get()),
      clock_(LocalNow) {
  ui_->setupUi(this);
  setFont(WindowFont());
  // The client area that a 866 x 728 window with a caption bar and sizeable
  // borders leaves; MessageStrip runs along its bottom edge.
  resize(850, 689);
  SetUpControls();

  connect(CalculateButton, &QPushButton::clicked, this, &TForm1::CalculateClick);
  connect(OpenButton, &QPushButton::clicked, this, &TForm1::OpenClick);
  connect(SaveButton, &QPushButton::clicked, this, &TForm1::SaveClick);
  connect(ExportButton, &QPushButton::clicked, this, &TForm1::ExportClick);
  // Each step keeps two copies of the table; a hundred steps of even a long
  // file stay small beside the window itself.
  undo_->setUndoLimit(100);
  connect(parameters_, &TParameterTableModel::ValueTyped, this, &TForm1::ValueTyped);
  connect(CoefficientChoice, &QComboBox::currentIndexChanged, this, [this](int item) {
    item_before_ = item_now_;
    item_now_ = item;
  });
  connect(CoefficientChoice, &QComboBox::activated, this, &TForm1::CoefficientPicked);
  connect(undo_, &QUndoStack::indexChanged, this, &TForm1::NotifyModified);
}

TForm1::~TForm1() {
  // The steps go before the form's members: clearing them tells the menu
  // items and the title, which would ask a form half gone.
  undo_->disconnect();
  delete undo_;
}

void TForm1::SetUpControls() {
  Ui::Form1& f = *ui_;
  CalculateButton = f.CalculateButton;
  ResultsGrid = f.ResultsGrid;
  DuplexStiffnessLabel = f.DuplexStiffnessLabel;
  StiffnessRatioLabel = f.StiffnessRatioLabel;
  StageStiffnessLabel = f.StageStiffnessLabel;
  ResultingStiffnessLabel = f.ResultingStiffnessLabel;
  LoadedFrequencyLabel = f.LoadedFrequencyLabel;
  EmptyFrequencyLabel = f.EmptyFrequencyLabel;
  BogieFrequencyLabel = f.BogieFrequencyLabel;
  SekDuplexStiffnessUnit = f.SekDuplexStiffnessUnit;
  ResultingStiffnessUnit = f.ResultingStiffnessUnit;
  SekStageStiffnessUnit = f.SekStageStiffnessUnit;
  EmptyFrequencyUnit = f.EmptyFrequencyUnit;
  LoadedFrequencyUnit = f.LoadedFrequencyUnit;
  BogieFrequencyUnit = f.BogieFrequencyUnit;
  StiffnessRatioEdit = f.StiffnessRatioEdit;
  SekDuplexStiffnessEdit = f.SekDuplexStiffnessEdit;
  ResultingStiffnessEdit = f.ResultingStiffnessEdit;
  SekStageStiffnessEdit = f.SekStageStiffnessEdit;
  LoadedFrequencyEdit = f.LoadedFrequencyEdit;
  EmptyFrequencyEdit = f.EmptyFrequencyEdit;
  BogieFrequencyEdit = f.BogieFrequencyEdit;
  PrimDuplexStiffnessEdit = f.PrimDuplexStiffnessEdit;
  PrimStageStiffnessEdit = f.PrimStageStiffnessEdit;
  PrimDuplexStiffnessUnit = f.PrimDuplexStiffnessUnit;
  PrimStageStiffnessUnit = f.PrimStageStiffnessUnit;
  OpenButton = f.OpenButton;
  ParameterTable = f.ParameterTable;
  ParameterUnitsLabel = f.ParameterUnitsLabel;
  CoefficientLabel = f.CoefficientLabel;
  CoefficientChoice = f.CoefficientChoice;
  SaveButton = f.SaveButton;
  ExportButton = f.ExportButton;
  BufferDisplacementEdit = f.BufferDisplacementEdit;
  BufferDisplacementLabel = f.BufferDisplacementLabel;
  BufferDisplacementUnit = f.BufferDisplacementUnit;
  MessageStrip = f.MessageStrip;

  // Every button and label speaks Arial but the coefficient's caption,
  // which keeps the window font.
  for (QPushButton* b : {CalculateButton, OpenButton, SaveButton, ExportButton}) b->setFont(ArialFont());
  for (QLabel* l : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (l != CoefficientLabel) l->setFont(ArialFont());
    // The labels size themselves to their caption: the substitute fonts run
    // a few pixels wider than the ones the form was laid out with.
    const int needed = l->fontMetrics().horizontalAdvance(l->text());
    if (needed > l->width()) l->resize(needed, l->height());
  }
  for (const TSummaryEditOf& e : kSummaryEdits) MarkRed(this->*e.edit, {});

  auto grid_look = [](QTableView* view, int fixed_rows, int fixed_columns) {
    view->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    view->setItemDelegate(new TFixedCellDelegate(fixed_rows, fixed_columns, view));
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideNone);
    view->setTabKeyNavigation(false);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->horizontalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->hide();
  };

  ResultsGrid->setRowCount(kGridRows);
  ResultsGrid->setColumnCount(kGridColumns);
  grid_look(ResultsGrid, 2, 1);
  ResultsGrid->horizontalHeader()->hide();
  ResultsGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ResultsGrid->horizontalHeader()->setDefaultSectionSize(75 + kGridLine);
  ResultsGrid->verticalHeader()->setDefaultSectionSize(20 + kGridLine);
  ResultsGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ResultsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ResultsGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      auto* cell = new QTableWidgetItem;
      const bool fixed = row < 2 || column < 1;
      cell->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      ResultsGrid->setItem(row, column, cell);
    }
  }

  grid_look(ParameterTable, 0, 1);
  ParameterTable->setModel(parameters_);
  QHeaderView* titles = ParameterTable->horizontalHeader();
  titles->setFixedHeight(18 + kGridLine);
  titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  titles->setSectionsClickable(false);
  titles->setHighlightSections(false);
  titles->setSectionResizeMode(0, QHeaderView::Interactive);
  titles->resizeSection(0, 130 + kGridLine);
  // The value column takes the rest, 49 pixels, and gives way to the
  // scroll bar of a long table.
  titles->setSectionResizeMode(1, QHeaderView::Stretch);
  ParameterTable->verticalHeader()->setDefaultSectionSize(18 + kGridLine);
  ParameterTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ParameterTable->setSelectionMode(QAbstractItemView::SingleSelection);
  ParameterTable->setEditTriggers(QAbstractItemView::AllEditTriggers);

  for (const TMethodInfo& method : kMethods)
    CoefficientChoice->addItem(Q(MethodDisplayName(method.method)));
  CoefficientChoice->ShowTextWithoutItem(Q(kMethods.front().item));

  MessageStrip->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  MessageStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MessageStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette memo_palette = MessageStrip->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    memo_palette.setColor(group, QPalette::Text, Qt::red);
  MessageStrip->setPalette(memo_palette);

  // The results area shows from the first successful Calculate on.
  for (QWidget* w : ResultsArea()) w->setVisible(false);
  CalculateButton->setFocus();
}

std::vector<QWidget*> TForm1::ResultsArea() const {
  return {ResultsGrid, BufferDisplacementEdit,   StiffnessRatioEdit,   SekDuplexStiffnessEdit,   ResultingStiffnessEdit,   SekStageStiffnessEdit,   LoadedFrequencyEdit,   EmptyFrequencyEdit,  BogieFrequencyEdit,
          PrimDuplexStiffnessEdit,      PrimStageStiffnessEdit,  BufferDisplacementLabel,  BufferDisplacementUnit,  DuplexStiffnessLabel, StiffnessRatioLabel, StageStiffnessLabel, ResultingStiffnessLabel, LoadedFrequencyLabel,
          EmptyFrequencyLabel,     BogieFrequencyLabel, SekDuplexStiffnessUnit, ResultingStiffnessUnit, SekStageStiffnessUnit, EmptyFrequencyUnit, LoadedFrequencyUnit, BogieFrequencyUnit, PrimDuplexStiffnessUnit,
          PrimStageStiffnessUnit,     ExportButton};
}

void TForm1::SetDialogs(TDialogs* dialogs) {
  dialogs_ = dialogs != nullptr ? dialogs : qt_dialogs_.get();
}

void TForm1::SetClock(TClock clock) { clock_ = clock ? std::move(clock) : TClock(LocalNow); }

const TTableLines& TForm1::ParameterLines() const { return core_.Lines(); }

void TForm1::SetParameterLines(TTableLines lines) {
  PushLines(std::move(lines), messages::kUndoTable);
}

void TForm1::ChangeParameterLines(TTableLines lines, const char* what) {
  PushLines(std::move(lines), what != nullptr ? what : messages::kUndoSettings);
}

void TForm1::PushLines(TTableLines after, const char* what,
                       std::optional<int> coefficient_after) {
  PushLines(std::move(after), what, SelectedCoefficientItem(), coefficient_after);
}

void TForm1::PushLines(TTableLines after, const char* what, int coefficient_before,
                       std::optional<int> coefficient_after) {
  if (coefficient_after == coefficient_before) coefficient_after.reset();
  if (after == core_.Lines() && !coefficient_after) return;
  Push(new TTableChange(this, next_serial_++, core_.Lines(), std::move(after), what,
                        coefficient_before, coefficient_after));
}

void TForm1::PushFileStep(TTableLines after, const char* what, int coefficient_after,
                          const QString& file) {
  auto* change = new TTableChange(this, next_serial_++, core_.Lines(), std::move(after), what,
                                  SelectedCoefficientItem(), coefficient_after);
  // The step is the file's saved state: the table stands as the file holds it.
  change->SetEras({current_file_, saved_serial_}, {file, change->Serial()});
  Push(change);
}

void TForm1::Push(TTableChange* change) {
  // The stack drops its oldest steps beyond its limit: the state before the
  // oldest one kept is then the state after the last one dropped.
  std::vector<std::uint64_t> kept;
  for (int i = 0; i < undo_->index(); ++i)
    kept.push_back(static_cast<const TTableChange*>(undo_->command(i))->Serial());
  undo_->push(change);
  if (undo_->count() > 0) {
    const std::uint64_t oldest = static_cast<const TTableChange*>(undo_->command(0))->Serial();
    const auto at = std::find(kept.begin(), kept.end(), oldest);
    if (at != kept.end() && at != kept.begin()) bottom_serial_ = *(at - 1);
  }
  NotifyModified();
}

std::uint64_t TForm1::TopSerial() const {
  const int index = undo_->index();
  if (index == 0) return bottom_serial_;
  return static_cast<const TTableChange*>(undo_->command(index - 1))->Serial();
}

void TForm1::ApplyEra(const TFileEra& era) {
  current_file_ = era.file;
  core_.SetFilePath(era.file.toStdString());
  saved_serial_ = era.saved;
}

void TForm1::MarkSaved() {
  saved_serial_ = TopSerial();
  const TFileEra era{current_file_, saved_serial_};
  // The Open or Nový that began this file's steps, and the one that ended
  // them, give the table this file and this saved state when crossed back.
  for (int i = undo_->index() - 1; i >= 0; --i) {
    auto* change = const_cast<TTableChange*>(static_cast<const TTableChange*>(undo_->command(i)));
    if (change->ChangesFile()) {
      change->SetEraAfter(era);
      break;
    }
  }
  for (int i = undo_->index(); i < undo_->count(); ++i) {
    auto* change = const_cast<TTableChange*>(static_cast<const TTableChange*>(undo_->command(i)));
    if (change->ChangesFile()) {
      change->SetEraBefore(era);
      break;
    }
  }
  NotifyModified();
}

// After every step and save: the title reads the file and the mark afresh.
void TForm1::NotifyModified() { emit ModifiedChanged(); }

void TForm1::ChangeDesign(TTableLines lines, int item, const char* what) {
  PushLines(std::move(lines), what, item);
}

void TForm1::ApplyLines(const TTableLines& lines) {
  if (lines == core_.Lines()) return;
  const TTableLines before = core_.Lines();
  core_.SetLines(lines);
  parameters_->Update(before);
  emit ParametersChanged();
}

void TForm1::ApplyCoefficient(int item) {
  if (item >= 0 && item < CoefficientChoice->count())
    CoefficientChoice->setCurrentIndex(item);
  else
    CoefficientChoice->ShowTextWithoutItem(Q(kMethods.front().item));
}

void TForm1::ValueTyped(int row, const QString& value) {
  TTableLines lines = core_.Lines();
  const std::size_t r = static_cast<std::size_t>(row);
  if (r >= lines.size()) return;
  lines.Set(r, LineWithValue(lines[r], value.toStdString()));
  PushLines(std::move(lines), messages::kUndoEdit);
}

void TForm1::CoefficientPicked(int item) {
  // The pick is the drop-down's own; the row keeps it with the design, so
  // Save carries it and Open brings it back.
  TTableLines lines = core_.Lines();
  if (!WriteCoefficientRow(lines, item)) return;
  // The drop-down shows the pick already: the step remembers what it showed.
  PushLines(std::move(lines), messages::kUndoCoefficient, item_now_ == item ? item_before_ : item_now_,
            item);
}

bool TForm1::Modified() const { return TopSerial() != saved_serial_; }

bool TForm1::MayDiscardChanges() {
  emit AboutToAsk();
  if (!Modified()) return true;
  switch (dialogs_->AskSaveChanges(QString::fromUtf8(messages::kSaveChangesQuestion))) {
    case TDialogs::SaveChanges: return SaveToCurrentFile();
    case TDialogs::DiscardChanges: return true;
    case TDialogs::KeepEditing: return false;
  }
  return false;
}

int TForm1::SelectedCoefficientItem() const { return CoefficientChoice->currentIndex(); }

QLineEdit* TForm1::SummaryEdit(std::string_view key) const {
  for (const TSummaryEditOf& e : kSummaryEdits)
    if (e.key == key) return this->*e.edit;
  return nullptr;
}

void TForm1::ShowBoxes(const TOutcome& outcome) {
  for (const TMessage& message : outcome.messages) {
    if (message.error)
      dialogs_->ShowError(Q(ErrorBoxText(message.text)));
    else
      dialogs_->ShowMessage(Q(message.text));
  }
}

QString TForm1::StartFolder() const {
  if (!last_folder_.isEmpty()) return last_folder_;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void TForm1::RememberFolder(const QString& file_name) {
  last_folder_ = QFileInfo(file_name).absolutePath();
}

std::optional<QString> TForm1::ExecuteDialog(TFileDialog& dialog) {
  // The dialog proposes its last name, in the folder of the file used last.
  dialog.initial_dir = StartFolder();
  if (!dialog.file_name.isEmpty())
    dialog.file_name = QDir(dialog.initial_dir).filePath(QFileInfo(dialog.file_name).fileName());
  const std::optional<TFileChoice> choice = dialogs_->Execute(dialog);
  if (!choice) return std::nullopt;
  dialog.file_name = choice->file_name;
  dialog.filter_index = choice->filter_index;
  RememberFolder(choice->file_name);
  return choice->file_name;
}

bool TForm1::MayWriteForcedName(const QString& confirmed, const std::string& extension) {
  const TOutputName forced = ForcedOutputName(confirmed.toStdString(), extension);
  return !forced.replaces_other || dialogs_->AskReplace(Q(messages::ReplaceForcedExtension(forced.path)));
}

std::optional<QString> TForm1::ChooseOutputFile(TFileDialog& dialog, const TExtensionOf& extension_of) {
  const std::optional<QString> name = ExecuteDialog(dialog);
  if (!name) return std::nullopt;
  const std::string extension = extension_of(TFileChoice{*name, dialog.filter_index});
  if (!MayWriteForcedName(*name, extension)) return std::nullopt;
  return Q(ForcedOutputName(name->toStdString(), extension).path);
}

std::optional<QString> TForm1::ChooseOutputFile(TFileDialog& dialog, const std::string& extension) {
  return ChooseOutputFile(dialog, [&extension](const TFileChoice&) { return extension; });
}

void TForm1::CalculateClick() {
  const TTableLines before = core_.Lines();
  core_.SetCoefficientItem(SelectedCoefficientItem());
  const TOutcome outcome = core_.Calculate();
  if (outcome.ok()) {
    ShowResultsView(*core_.Results());
    // The write-back is a step of its own: the engineer can take back the
    // diameters the balance loop chose.
    TTableLines after = core_.Lines();
    if (after != before) {
      core_.SetLines(before);
      PushLines(std::move(after), messages::kUndoWriteBack);
    }
  }
  ShowBoxes(outcome);
  parameters_->RefreshProblems();
  emit RowMarksChanged();
  if (outcome.ok()) emit Calculated();
}

const std::vector<TRowProblem>& TForm1::RowProblems() const { return parameters_->Problems(); }

void TForm1::ShowResultsView(const TResults& results) {
  const TResultsView& view = results.view;
  for (int row = 0; row < kGridRows; ++row)
    for (int column = 0; column < kGridColumns; ++column)
      ResultsGrid->item(row, column)->setText(Q(view.grid[row][column]));
  const char separator = RegionalDecimalSeparator();
  for (std::size_t i = 0; i < kSummaryFigures.size(); ++i) {
    const TSummaryFigure& figure = kSummaryFigures[i];
    QLineEdit* edit = this->*kSummaryEdits[i].edit;
    edit->setText(Q(view.summary[i]));
    MarkRed(edit, LimitExplanation(figure, results.design.*figure.member, separator));
  }

  for (QWidget* w : ResultsArea()) w->setVisible(true);

  QStringList memo;
  for (const std::string& line : view.memo) memo << Q(line);
  MessageStrip->setPlainText(memo.join(QLatin1Char('\n')));
}

void TForm1::OpenClick() {
  if (!MayDiscardChanges()) return;
  const std::optional<QString> name = ExecuteDialog(OpenDialog);
  if (name) OpenFile(*name);
}

bool TForm1::OpenFile(const QString& file_name) {
  const TTableLines before = core_.Lines();
  const TOutcome outcome = core_.Open(file_name.toStdString());
  if (outcome.ok()) {
    TTableLines after = core_.Lines();
    core_.SetLines(before);
    const int coefficient = OpenedCoefficientItem(after);
    PushFileStep(std::move(after), messages::kUndoOpen, coefficient, file_name);
    // A file of other lines starts the view over, at its first row.
    parameters_->Reset();
    UseFile(file_name);
  }
  ShowBoxes(outcome);
  return outcome.ok();
}

void TForm1::UseFile(const QString& file_name) {
  current_file_ = file_name;
  core_.SetFilePath(file_name.toStdString());
  RememberFolder(file_name);
  MarkSaved();
  emit FileUsed(file_name);
}

void TForm1::SaveClick() { SaveWithDialog(); }

bool TForm1::SaveWithDialog() {
  const std::optional<QString> name = ChooseOutputFile(SaveDialog, ".txt");
  if (!name) return false;
  const TOutcome outcome = core_.Save(name->toStdString());
  if (outcome.ok()) UseFile(*name);
  ShowBoxes(outcome);
  return outcome.ok();
}

bool TForm1::SaveToCurrentFile() {
  if (current_file_.isEmpty()) return SaveWithDialog();
  // A file opened as ".dat" is saved as its ".txt", as the dialog's Save
  // does, and asks before that replaces another file.
  if (!MayWriteForcedName(current_file_, ".txt")) return false;
  const TOutcome outcome = core_.Save(current_file_.toStdString());
  if (outcome.ok()) UseFile(Q(ForceTxtExtension(current_file_.toStdString())));
  ShowBoxes(outcome);
  return outcome.ok();
}

void TForm1::NewDesign() {
  PushFileStep(DefaultParameterLines(), messages::kUndoNew, kNoItem, QString());
  core_.ForgetDesignState();
  // The results were of the design before: a fresh window shows none.
  core_.ForgetResults();
  for (QWidget* w : ResultsArea()) w->setVisible(false);
  MessageStrip->clear();
  emit ResultsForgotten();
  emit ParametersChanged();
}

void TForm1::ExportClick() {
  const std::optional<QString> name = ChooseOutputFile(ExportDialog, ".txt");
  if (!name) return;
  TOutcome outcome;
  try {
    outcome = core_.Export(name->toStdString(), clock_());
  } catch (const TKerundaError& error) {
    // The clock could not be read: no protocol without its date.
    outcome = {TOutcomeKind::Error, {{true, error.what()}}, error.what()};
  }
  ShowBoxes(outcome);
}

}  // namespace kerunda
