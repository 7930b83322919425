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
#include "messages/errors.h"
#include "app/parametermodel.h"
#include "report/protocol.h"
#include "calc/suspension.h"
#include "params/table.h"
#include "textio/files.h"
#include "textio/ioerrors.h"
#include "textio/textlines.h"
#include "textio/codepage.h"

namespace kerunda {

namespace {

const QStringList& FileFilters() {
  static const QStringList filters = {QStringLiteral("Textové soubory (*.txt)"),
                                      QStringLiteral("Všechny soubory (*.*)")};
  return filters;
}

TFileDialog NewFileDialog(TFileDialog::Kind kind) {
  TFileDialog dialog;
  dialog.kind = kind;
  dialog.filters = FileFilters();
  return dialog;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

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
      parameters_(new TParameterTableModel(this)),
      qt_dialogs_(std::make_unique<TQtDialogs>(this)),
      dialogs_(qt_dialogs_.get()),
      clock_(LocalNow) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Kerunda"));
  setFont(WindowFont());
  // The client area that a 866 x 728 window with a caption bar and sizeable
  // borders leaves; Memo1 runs along its bottom edge.
  resize(850, 689);
  move(295, 23);
  CreateControls();

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
  auto button = [this](const char* name, int left, int top, int width, int height,
                       const char* caption, bool visible) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    b->setFont(ArialFont());
    b->setGeometry(left, top, width, height);
    b->setVisible(visible);
    return b;
  };
  auto label = [this](const char* name, int left, int top, int width, int height,
                      const char* caption, bool arial, bool visible) {
    auto* l = new QLabel(QString::fromUtf8(caption), this);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (arial) l->setFont(ArialFont());
    l->setGeometry(left, top, width, height);
    // The labels size themselves to their caption like the originals did:
    // the substitute fonts run a few pixels wider than the ones laid out.
    const int needed = l->fontMetrics().horizontalAdvance(l->text());
    if (needed > width) l->resize(needed, height);
    l->setVisible(visible);
    return l;
  };
  auto edit = [this](const char* name, int left, int top, int width, int height) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(left, top, width, height);
    e->setEnabled(false);
    SetBackground(e, WindowColour());
    ShowDisabledTextLegibly(e);
    e->setVisible(false);
    return e;
  };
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

  Button1 = button("Button1", 240, 328, 65, 25, "Vypocet", true);

  StringGrid1 = new QTableWidget(kGridRows, kGridColumns, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setGeometry(376, 24, 459, 549);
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
  StringGrid1->setVisible(false);

  Label68 = label("Label68", 304, 592, 144, 14, "tuhost jedne duplexni pruziny:", true, false);
  Label69 = label("Label69", 8, 440, 249, 14, "pomer tuhosti primarniho a sekundarniho vypruzeni:",
                  true, false);
  Label70 = label("Label70", 288, 624, 161, 14, "tuhost jednoho stupne vypruzeni:", true, false);
  Label71 = label("Label71", 128, 472, 131, 14, "vysledna tuhost vypruzeni:", true, false);
  Label72 = label("Label72", 112, 536, 142, 14, "frekvence obsazeneho vozu:", true, false);
  Label73 = label("Label73", 120, 504, 134, 14, "frekvence prázdneho vozu:", true, false);
  Label74 = label("Label74", 152, 568, 102, 14, "frekvence podvozku:", true, false);
  Label75 = label("Label75", 536, 592, 18, 14, "N/m", true, false);
  Label76 = label("Label76", 344, 472, 18, 14, "N/m", true, false);
  Label77 = label("Label77", 536, 624, 18, 14, "N/m", true, false);
  Label78 = label("Label78", 344, 504, 13, 14, "Hz", true, false);
  Label79 = label("Label79", 344, 536, 13, 14, "Hz", true, false);
  Label80 = label("Label80", 344, 568, 13, 14, "Hz", true, false);
  Edit5 = edit("Edit5", 264, 432, 73, 21);
  Edit6 = edit("Edit6", 456, 584, 73, 21);
  Edit7 = edit("Edit7", 264, 464, 73, 21);
  Edit8 = edit("Edit8", 456, 616, 73, 21);
  Edit9 = edit("Edit9", 264, 528, 73, 21);
  Edit10 = edit("Edit10", 264, 499, 73, 21);
  Edit11 = edit("Edit11", 264, 563, 73, 21);
  Edit12 = edit("Edit12", 608, 587, 73, 21);
  Edit13 = edit("Edit13", 608, 619, 73, 21);
  Label81 = label("Label81", 688, 592, 18, 14, "N/m", true, false);
  Label82 = label("Label82", 688, 624, 18, 14, "N/m", true, false);

  Button2 = button("Button2", 48, 8, 65, 25, "Otevrit", true);

  ValueListEditor1 = new QTableView(this);
  ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
  ValueListEditor1->setGeometry(8, 48, 185, 289);
  grid_look(ValueListEditor1, 0, 1);
  parameters_->SetLines(DefaultParameterLines());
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

  Label50 = label("Label50", 128, 344, 67, 14, "[kg; km/h; mm]", true, true);
  Label1 = label("Label1", 208, 280, 115, 13, "bezpecnostni koeficient:", false, true);

  ComboBox1 = new TEditableComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setGeometry(208, 296, 145, 21);
  for (const std::string& item : CoefficientItems()) ComboBox1->addItem(Q(item));
  ComboBox1->ShowTextWithoutItem(Q(CoefficientItems().front()));

  Button3 = button("Button3", 120, 8, 65, 25, "Ulozit", true);
  Button4 = button("Button4", 736, 584, 97, 33, "Export", false);

  Edit1 = edit("Edit1", 264, 400, 73, 21);
  Label2 = label("Label2", 80, 408, 177, 14, "maximalni vertikalni posun narazniku:", true, false);
  Label3 = label("Label3", 344, 408, 8, 14, "m", true, false);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(0, 656, 849, 33);
  Memo1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette memo_palette = Memo1->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    memo_palette.setColor(group, QPalette::Text, Qt::red);
  Memo1->setPalette(memo_palette);

  const QWidget* tab_order[] = {Button1, StringGrid1, Edit5,   Edit6,            Edit7,
                                Edit8,   Edit9,       Edit10,  Edit11,           Edit12,
                                Edit13,  Button2,     ValueListEditor1, ComboBox1, Button3,
                                Button4, Edit1,       Memo1};
  for (std::size_t i = 1; i < std::size(tab_order); ++i)
    setTabOrder(const_cast<QWidget*>(tab_order[i - 1]), const_cast<QWidget*>(tab_order[i]));
  Button1->setFocus();
}

void TForm1::SetDialogs(TDialogs* dialogs) {
  dialogs_ = dialogs != nullptr ? dialogs : qt_dialogs_.get();
}

void TForm1::SetClock(TClock clock) { clock_ = clock ? std::move(clock) : TClock(LocalNow); }

const std::vector<std::string>& TForm1::ParameterLines() const { return parameters_->Lines(); }

void TForm1::SetParameterLines(std::vector<std::string> lines) {
  parameters_->SetLines(std::move(lines));
}

int TForm1::SelectedCoefficientItem() const { return ComboBox1->currentIndex(); }

QLineEdit* TForm1::SummaryEdit(std::string_view name) const {
  return findChild<QLineEdit*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                               Qt::FindDirectChildrenOnly);
}

void TForm1::ShowErrorBox(const std::string& text) { dialogs_->ShowError(Q(ErrorBoxText(text))); }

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
  try {
    TSuspensionDesign& design = Design();
    ReadInputs(ParameterLines(), SelectedCoefficientItem(), design);
    CalcContext context;
    context.show_message = [this](const std::string& text) { dialogs_->ShowMessage(Q(text)); };
    if (CalculateSuspension(design, context)) {
      ShowResultsView(ShowResults(design, ParameterLines()));
    } else {
      dialogs_->ShowMessage(QString::fromUtf8(kNoCombinationText));
    }
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  }
}

void TForm1::ShowResultsView(const TResultsView& view) {
  for (int row = 0; row < kGridRows; ++row)
    for (int column = 0; column < kGridColumns; ++column)
      StringGrid1->item(row, column)->setText(Q(view.grid[row][column]));
  for (std::size_t i = 0; i < kSummaryControls.size(); ++i)
    SummaryEdit(kSummaryControls[i])->setText(Q(view.summary[i]));

  for (QWidget* w : std::initializer_list<QWidget*>{
           StringGrid1, Edit1,   Edit5,   Edit6,   Edit7,   Edit8,   Edit9,   Edit10,  Edit11,
           Edit12,      Edit13,  Label2,  Label3,  Label68, Label69, Label70, Label71, Label72,
           Label73,     Label74, Label75, Label76, Label77, Label78, Label79, Label80, Label81,
           Label82,     Button4})
    w->setVisible(true);

  QStringList memo;
  for (const std::string& line : view.memo) memo << Q(line);
  Memo1->setPlainText(memo.join(QLatin1Char('\n')));
  parameters_->UpdateLines(view.lines);

  MarkRed(Edit1, view.edit1_red);
  MarkRed(Edit10, view.edit10_red);
  MarkRed(Edit9, view.edit9_red);
}

void TForm1::Button2Click() {
  const std::optional<QString> name = ExecuteDialog(OpenDialog1);
  if (!name) return;
  try {
    parameters_->SetLines(SplitTextLines(ReadWholeFile(name->toStdString())));
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  }
}

void TForm1::Button3Click() {
  const std::optional<QString> name = ExecuteDialog(SaveDialog1);
  if (!name) return;
  try {
    ReplaceFileContents(ForceTxtExtension(name->toStdString()), JoinTextLines(ParameterLines()));
  } catch (const FileWriteError& error) {
    ShowErrorBox(SaveErrorText(error));
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  }
}

void TForm1::Button4Click() {
  const std::optional<QString> name = ExecuteDialog(SaveDialog2);
  if (!name) return;
  try {
    ProtocolSource source;
    source.lines = ParameterLines();
    source.coefficient_method = Design().coefficient_method;
    for (int row = 0; row < kGridRows; ++row)
      for (int column = 0; column < kGridColumns; ++column)
        source.grid[row][column] = StringGrid1->item(row, column)->text().toStdString();
    for (std::size_t i = 0; i < kSummaryControls.size(); ++i)
      source.summary[i] = SummaryEdit(kSummaryControls[i])->text().toStdString();
    source.generated = ProtocolTimestamp(clock_());
    const std::vector<std::string> lines = BuildProtocolLines(source);
    ReplaceFileContents(ForceTxtExtension(name->toStdString()), ProtocolBytes(lines));
  } catch (const FileWriteError& error) {
    ShowErrorBox(ProtocolErrorText(error));
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  }
}

}  // namespace kerunda
