#include "app/form1.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <exception>

#include "app/appsetup.h"
#include "app/controls.h"
#include "app/parametermodel.h"
#include "calc/numbers.h"
#include "core/clock.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "params/methods.h"
#include "textio/files.h"
#include "ui_form1.h"

namespace kerunda {

namespace {

const QStringList& FileFilters() {
  static const QStringList filters = {QString::fromUtf8(text::kTextFilesFilter),
                                      QString::fromUtf8(text::kAllFilesFilter)};
  return filters;
}

TFileDialog NewFileDialog(TFileDialog::Kind kind) {
  TFileDialog dialog;
  dialog.kind = kind;
  dialog.filters = FileFilters();
  return dialog;
}

std::tm LocalNow() { return ProtocolMoment(); }

// The summary's quantities and the edits that show them.
struct SummaryEditName {
  std::string_view key;
  const char* edit;
};
constexpr SummaryEditName kSummaryEdits[] = {
    {"k_ratio", "Edit5"},      {"sek_k_duplex", "Edit6"}, {"prim_k_duplex", "Edit12"},
    {"sek_k_stage", "Edit8"},  {"prim_k_stage", "Edit13"}, {"k_result", "Edit7"},
    {"f_loaded", "Edit9"},     {"f_empty", "Edit10"},     {"f_bogie", "Edit11"},
    {"max_buffer_displacement", "Edit1"},
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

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
// darker grey of a classic desktop, not the faint one of the default style.
void ShowDisabledTextLegibly(QLineEdit* edit) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6d, 0x6d, 0x6d));
  edit->setPalette(palette);
}

// The system's window colour, the edits' normal background.
QColor WindowColour() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Base); }

void MarkRed(QLineEdit* edit, bool red) { SetBackground(edit, red ? QColor(Qt::red) : WindowColour()); }

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      OpenDialog1(NewFileDialog(TFileDialog::Open)),
      SaveDialog1(NewFileDialog(TFileDialog::Save)),
      SaveDialog2(NewFileDialog(TFileDialog::Save)),
      ui_(std::make_unique<Ui::Form1>()),
      core_(RegionalDecimalSeparator()),
      parameters_(new TParameterTableModel(core_, this)),
      qt_dialogs_(std::make_unique<TQtDialogs>(this)),
      dialogs_(qt_dialogs_.get()),
      clock_(LocalNow) {
  ui_->setupUi(this);
  setFont(WindowFont());
  // The client area that a 866 x 728 window with a caption bar and sizeable
  // borders leaves; Memo1 runs along its bottom edge.
  resize(850, 689);
  move(295, 23);
  SetUpControls();

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(parameters_, &TParameterTableModel::Edited, this, &TForm1::ParametersChanged);
}

TForm1::~TForm1() = default;

void TForm1::SetUpControls() {
  Ui::Form1& f = *ui_;
  Button1 = f.Button1;
  StringGrid1 = f.StringGrid1;
  Label68 = f.Label68;
  Label69 = f.Label69;
  Label70 = f.Label70;
  Label71 = f.Label71;
  Label72 = f.Label72;
  Label73 = f.Label73;
  Label74 = f.Label74;
  Label75 = f.Label75;
  Label76 = f.Label76;
  Label77 = f.Label77;
  Label78 = f.Label78;
  Label79 = f.Label79;
  Label80 = f.Label80;
  Edit5 = f.Edit5;
  Edit6 = f.Edit6;
  Edit7 = f.Edit7;
  Edit8 = f.Edit8;
  Edit9 = f.Edit9;
  Edit10 = f.Edit10;
  Edit11 = f.Edit11;
  Edit12 = f.Edit12;
  Edit13 = f.Edit13;
  Label81 = f.Label81;
  Label82 = f.Label82;
  Button2 = f.Button2;
  ValueListEditor1 = f.ValueListEditor1;
  Label50 = f.Label50;
  Label1 = f.Label1;
  ComboBox1 = f.ComboBox1;
  Button3 = f.Button3;
  Button4 = f.Button4;
  Edit1 = f.Edit1;
  Label2 = f.Label2;
  Label3 = f.Label3;
  Memo1 = f.Memo1;

  // Every button and label speaks Arial but the coefficient's caption,
  // which keeps the window font.
  for (QPushButton* b : {Button1, Button2, Button3, Button4}) b->setFont(ArialFont());
  for (QLabel* l : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (l != Label1) l->setFont(ArialFont());
    // The labels size themselves to their caption: the substitute fonts run
    // a few pixels wider than the ones the form was laid out with.
    const int needed = l->fontMetrics().horizontalAdvance(l->text());
    if (needed > l->width()) l->resize(needed, l->height());
  }
  for (const SummaryEditName& e : kSummaryEdits) {
    QLineEdit* edit = SummaryEdit(e.key);
    SetBackground(edit, WindowColour());
    ShowDisabledTextLegibly(edit);
  }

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

  StringGrid1->setRowCount(kGridRows);
  StringGrid1->setColumnCount(kGridColumns);
  grid_look(StringGrid1, 2, 1);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->horizontalHeader()->setDefaultSectionSize(75 + kGridLine);
  StringGrid1->verticalHeader()->setDefaultSectionSize(20 + kGridLine);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      auto* cell = new QTableWidgetItem;
      const bool fixed = row < 2 || column < 1;
      cell->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      StringGrid1->setItem(row, column, cell);
    }
  }

  grid_look(ValueListEditor1, 0, 1);
  ValueListEditor1->setModel(parameters_);
  QHeaderView* titles = ValueListEditor1->horizontalHeader();
  titles->setFixedHeight(18 + kGridLine);
  titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  titles->setSectionsClickable(false);
  titles->setHighlightSections(false);
  titles->setSectionResizeMode(0, QHeaderView::Interactive);
  titles->resizeSection(0, 130 + kGridLine);
  // The value column takes the rest, 49 pixels, and gives way to the
  // scroll bar of a long table.
  titles->setSectionResizeMode(1, QHeaderView::Stretch);
  ValueListEditor1->verticalHeader()->setDefaultSectionSize(18 + kGridLine);
  ValueListEditor1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
  ValueListEditor1->setEditTriggers(QAbstractItemView::AllEditTriggers);

  for (const TMethodInfo& method : kMethods) ComboBox1->addItem(Q(method.item));
  ComboBox1->ShowTextWithoutItem(Q(kMethods.front().item));

  Memo1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette memo_palette = Memo1->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    memo_palette.setColor(group, QPalette::Text, Qt::red);
  Memo1->setPalette(memo_palette);

  // The results area shows from the first successful Calculate on.
  for (QWidget* w : ResultsArea()) w->setVisible(false);
  Button1->setFocus();
}

std::vector<QWidget*> TForm1::ResultsArea() const {
  return {StringGrid1, Edit1,   Edit5,   Edit6,   Edit7,   Edit8,   Edit9,   Edit10,  Edit11,
          Edit12,      Edit13,  Label2,  Label3,  Label68, Label69, Label70, Label71, Label72,
          Label73,     Label74, Label75, Label76, Label77, Label78, Label79, Label80, Label81,
          Label82,     Button4};
}

void TForm1::SetDialogs(TDialogs* dialogs) {
  dialogs_ = dialogs != nullptr ? dialogs : qt_dialogs_.get();
}

void TForm1::SetClock(TClock clock) { clock_ = clock ? std::move(clock) : TClock(LocalNow); }

const std::vector<std::string>& TForm1::ParameterLines() const { return core_.Lines(); }

void TForm1::SetParameterLines(std::vector<std::string> lines) {
  core_.SetLines(std::move(lines));
  parameters_->Reset();
  emit ParametersChanged();
}

void TForm1::ChangeParameterLines(std::vector<std::string> lines) {
  const std::vector<std::string> before = core_.Lines();
  core_.SetLines(std::move(lines));
  parameters_->Update(before);
  if (core_.Lines() != before) emit ParametersChanged();
}

int TForm1::SelectedCoefficientItem() const { return ComboBox1->currentIndex(); }

QLineEdit* TForm1::SummaryEdit(std::string_view key) const {
  for (const SummaryEditName& e : kSummaryEdits)
    if (e.key == key)
      return findChild<QLineEdit*>(QLatin1String(e.edit), Qt::FindDirectChildrenOnly);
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

std::optional<QString> TForm1::ExecuteDialog(TFileDialog& dialog) {
  const std::optional<TFileChoice> choice = dialogs_->Execute(dialog);
  if (!choice) return std::nullopt;
  dialog.file_name = choice->file_name;
  dialog.filter_index = choice->filter_index;
  // From its first confirmation on, a dialog starts in the program's folder.
  dialog.initial_dir = QCoreApplication::applicationDirPath();
  return choice->file_name;
}

void TForm1::Button1Click() {
  const std::vector<std::string> before = core_.Lines();
  core_.SetCoefficientItem(SelectedCoefficientItem());
  const TOutcome outcome = core_.Calculate();
  if (outcome.ok()) {
    ShowResultsView(*core_.Results());
    parameters_->Update(before);
    if (core_.Lines() != before) emit ParametersChanged();
  }
  ShowBoxes(outcome);
  if (outcome.ok()) emit Calculated();
}

void TForm1::ShowResultsView(const TResultsView& view) {
  for (int row = 0; row < kGridRows; ++row)
    for (int column = 0; column < kGridColumns; ++column)
      StringGrid1->item(row, column)->setText(Q(view.grid[row][column]));
  for (std::size_t i = 0; i < kSummaryKeys.size(); ++i)
    SummaryEdit(kSummaryKeys[i])->setText(Q(view.summary[i]));

  for (QWidget* w : ResultsArea()) w->setVisible(true);

  QStringList memo;
  for (const std::string& line : view.memo) memo << Q(line);
  Memo1->setPlainText(memo.join(QLatin1Char('\n')));

  MarkRed(SummaryEdit("max_buffer_displacement"), view.red.max_buffer_displacement);
  MarkRed(SummaryEdit("f_empty"), view.red.f_empty);
  MarkRed(SummaryEdit("f_loaded"), view.red.f_loaded);
}

void TForm1::Button2Click() {
  const std::optional<QString> name = ExecuteDialog(OpenDialog1);
  if (name) OpenFile(*name);
}

bool TForm1::OpenFile(const QString& file_name) {
  const TOutcome outcome = core_.Open(file_name.toStdString());
  if (outcome.ok()) {
    parameters_->Reset();
    emit ParametersChanged();
    emit FileUsed(file_name);
  }
  ShowBoxes(outcome);
  return outcome.ok();
}

void TForm1::Button3Click() { SaveWithDialog(); }

bool TForm1::SaveWithDialog() {
  const std::optional<QString> name = ExecuteDialog(SaveDialog1);
  if (!name) return false;
  const TOutcome outcome = core_.Save(name->toStdString());
  if (outcome.ok()) emit FileUsed(Q(ForceTxtExtension(name->toStdString())));
  ShowBoxes(outcome);
  return outcome.ok();
}

void TForm1::Button4Click() {
  const std::optional<QString> name = ExecuteDialog(SaveDialog2);
  if (!name) return;
  TOutcome outcome;
  try {
    outcome = core_.Export(name->toStdString(), clock_());
  } catch (const KerundaError& error) {
    // The clock could not be read: no protocol without its date.
    outcome = {TOutcomeKind::Error, {{true, error.what()}}, error.what()};
  }
  ShowBoxes(outcome);
}

}  // namespace kerunda
