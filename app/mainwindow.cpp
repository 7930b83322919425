/*
 * Puts a menu bar around the parameter form and sends its commands to the form, the report
 * commands or a side window. Traffic runs both ways: an action calls the form, and the form's
 * signals come back to switch actions on and off and to renew the title and the status bar. Text
 * still in an open editor is not yet in the table, so calculating, exporting, saving, opening and
 * stepping first pass through CommitTypedValue. Whatever replaces the table or closes the window
 * asks MayDiscardChanges first. The list of recent files lives in recent_ and is written to the
 * settings at each change.
 */
#include "app/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QUndoStack>
#include <QUrl>

#include "app/appsetup.h"
#include "app/checkswindow.h"
#include "app/form1.h"
#include "app/propertiesdialog.h"
#include "app/studywindow.h"
#include "app/reportcommands.h"
#include "app/ruleswindow.h"
#include "app/tablecopy.h"
#include "kerunda_version.h"
#include "core/cad_module.h"
#include "messages/cad.h"
#include "messages/messages.h"
#include "messages/report.h"
#include "messages/results.h"
#include "messages/windows.h"
#include "pictures/qtext.h"

namespace kerunda {

namespace {

// The limit holds on loading as well as on adding, so a longer list found in the settings is cut
// from its oldest end.
constexpr int kRecentFiles = 8;
const char* const kRecentKey = "recentFiles";


}  // namespace

// form_ is declared before report_commands_ in the class and so is made first; the other way
// round, TReportCommands would be handed a pointer not yet set.
TMainWindow::TMainWindow(QWidget* parent)
    : QMainWindow(parent), form_(new TForm1(this)), report_commands_(new TReportCommands(form_, this)) {
  setObjectName(QStringLiteral("MainWindow"));
  setCentralWidget(form_);
  setFont(form_->font());

  file_menu_ = menuBar()->addMenu(Q(messages::kMenuFile));
  NewAction = file_menu_->addAction(Q(messages::kMenuNew), this, &TMainWindow::NewDesign);
  NewAction->setShortcut(QKeySequence::New);
  OpenAction = file_menu_->addAction(Q(messages::kMenuOpen), this, [this] { RunCommand(&TForm1::OpenClick); });
  OpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  // A shortcut moves no focus, so with Ctrl+S the table's editor may still be open; without the
  // commit the file would get the value from before the typing.
  SaveAction = file_menu_->addAction(Q(messages::kMenuSaveCurrent), this, [this] {
    CommitTypedValue();
    form_->SaveToCurrentFile();
  });
  SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  SaveAsAction = file_menu_->addAction(Q(messages::kMenuSaveAs), this, [this] {
    CommitTypedValue();
    form_->SaveWithDialog();
  });
  SaveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  file_menu_->addAction(QString::fromUtf8(messages::kMenuProperties), this, [this] { ShowPropertiesDialog(form_, this); });
  ExportAction = file_menu_->addAction(Q(messages::kMenuExport), this, [this] { RunCommand(&TForm1::ExportClick); });
  ExportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  // This action and the report, CAD and print actions below start disabled, because they need
  // results. Calculated enables them and ResultsForgotten disables them again.
  ExportAction->setEnabled(false);
  ReportPdfAction =
      file_menu_->addAction(Q(messages::kMenuReportPdf), report_commands_, &TReportCommands::SaveReportPdf);
  ReportPdfAction->setEnabled(false);
  ExportCadAction = file_menu_->addAction(Q(messages::kMenuExportCad), report_commands_, &TReportCommands::ExportCad);
  ExportCadAction->setEnabled(false);
  // A build without Open CASCADE has no such export.
  ExportCadAction->setVisible(CadExportBuilt());
  PrintAction = file_menu_->addAction(Q(messages::kMenuPrint), report_commands_, &TReportCommands::Print);
  PrintAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  PrintAction->setEnabled(false);
  file_menu_->addSeparator();
  recent_menu_ = file_menu_->addMenu(Q(messages::kMenuRecent));
  file_menu_->addSeparator();
  // Quitting goes through close(), and so through closeEvent with its question about unsaved
  // changes.
  QuitAction = file_menu_->addAction(Q(messages::kMenuQuit), this, &QWidget::close);
  QuitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  edit_menu_ = menuBar()->addMenu(Q(messages::kMenuEdit));
  // StepItem only makes and connects the action; it joins the menu further down, with addAction.
  UndoAction = StepItem(messages::kMenuUndo, &QUndoStack::undo, &QUndoStack::canUndoChanged,
                        &QUndoStack::undoTextChanged);
  UndoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  RedoAction = StepItem(messages::kMenuRedo, &QUndoStack::redo, &QUndoStack::canRedoChanged,
                        &QUndoStack::redoTextChanged);
  RedoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                            QKeySequence(Qt::CTRL | Qt::Key_Y)});
  edit_menu_->addAction(UndoAction);
  edit_menu_->addAction(RedoAction);
  edit_menu_->addSeparator();
  CopyAction = edit_menu_->addAction(Q(messages::kMenuCopy), this, &TMainWindow::CopyResults);
  CopyAction->setShortcut(QKeySequence::Copy);

  design_menu_ = menuBar()->addMenu(Q(messages::kMenuDesign));
  CalculateAction =
      design_menu_->addAction(Q(messages::kMenuCalculate), this, [this] { RunCommand(&TForm1::CalculateClick); });
  CalculateAction->setShortcut(QKeySequence(Qt::Key_F9));
  ChecksAction = design_menu_->addAction(Q(messages::kMenuChecks), this, &TMainWindow::ShowChecks);
  RulesAction = design_menu_->addAction(Q(messages::kMenuRules), this, &TMainWindow::ShowRules);
  DiagramsAction =
      design_menu_->addAction(Q(messages::kMenuDiagrams), report_commands_, &TReportCommands::ShowDiagrams);
  StudyAction = design_menu_->addAction(Q(messages::kMenuStudy), this, &TMainWindow::ShowStudy);

  help_menu_ = menuBar()->addMenu(Q(messages::kMenuHelp));
  AboutAction = help_menu_->addAction(Q(messages::kMenuAbout), this, &TMainWindow::ShowAbout);

  // The form keeps its 850 x 689 area below the menu bar.
  resize(form_->width(), form_->height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  // Without this Qt delivers no drag to the window, and dragEnterEvent and dropEvent are not
  // called.
  setAcceptDrops(true);

  // The handlers use the actions made above, so the connections come after them.
  connect(form_, &TForm1::Calculated, this, [this] {
    // Export follows the form's own button. isVisibleTo asks whether the button would show inside
    // the form, so the answer does not depend on the window itself being on screen.
    ExportAction->setEnabled(form_->ExportButton->isVisibleTo(form_));
    ReportPdfAction->setEnabled(true);
    ExportCadAction->setEnabled(true);
    PrintAction->setEnabled(true);
    UpdateResultsStatus();
  });
  connect(form_, &TForm1::ModifiedChanged, this, &TMainWindow::UpdateTitle);
  // Sender and receiver share a thread, so the slot runs inside the emit: the typed value is in
  // the table before the form goes on to its question.
  connect(form_, &TForm1::AboutToAsk, this, &TMainWindow::CommitTypedValue);
  connect(form_, &TForm1::ResultsForgotten, this, [this] {
    for (QAction* action : {ExportAction, ReportPdfAction, ExportCadAction, PrintAction}) action->setEnabled(false);
    UpdateResultsStatus();
  });
  connect(form_, &TForm1::ParametersChanged, this, &TMainWindow::UpdateResultsStatus);
  // The status is renewed too, because its wording depends on whether the file in work is the one
  // the results came from; saving under another name can change that.
  connect(form_, &TForm1::FileUsed, this, [this](const QString& file_name) {
    RememberFile(file_name);
    UpdateTitle();
    UpdateResultsStatus();
  });
  connect(form_, &TForm1::ModifiedChanged, this, &TMainWindow::UpdateResultsStatus);
  connect(form_, &TForm1::RowMarksChanged, this, &TMainWindow::UpdateResultsStatus);

  // QSettings() takes its place from the application's organization and name, so these must be set
  // before the window is made. A key not yet stored gives an empty list.
  recent_ = QSettings().value(QLatin1String(kRecentKey)).toStringList();
  while (recent_.size() > kRecentFiles) recent_.removeLast();
  RebuildRecentMenu();
  UpdateTitle();
}

// The form's undo stack is cleared while the form dies, and says so: by then
// this window is no longer one to update.
TMainWindow::~TMainWindow() { form_->UndoStack()->disconnect(this); }

bool TMainWindow::Modified() const { return form_->Modified(); }

// The commit must come first: F9 pressed while a number is being typed then calculates with that
// number and not with the former one.
void TMainWindow::RunCommand(void (TForm1::*click)()) {
  CommitTypedValue();
  (form_->*click)();
}

// The member pointers let one function serve both directions: undo or redo, with the matching pair
// of stack signals.
QAction* TMainWindow::StepItem(const char* name, void (QUndoStack::*step)(),
                               void (QUndoStack::*can_changed)(bool),
                               void (QUndoStack::*text_changed)(const QString&)) {
  QUndoStack* undo = form_->UndoStack();
  auto* action = new QAction(Q(name), this);
  // The commit may itself push a step. Undo then takes back just that typed value; for Redo, the
  // push has dropped the steps ahead, so there is nothing left to redo.
  connect(action, &QAction::triggered, this, [this, step] {
    CommitTypedValue();
    (form_->UndoStack()->*step)();
  });
  // canUndoChanged and canRedoChanged fire only on a change, so the state at the start is set by
  // hand.
  action->setEnabled(false);
  connect(undo, can_changed, action, &QAction::setEnabled);
  // The stack sends the text of the next step, shown as "name: step"; an empty text brings back
  // the bare name.
  connect(undo, text_changed, action, [action, name](const QString& what) {
    action->setText(what.isEmpty() ? Q(name) : Q(name) + QStringLiteral(": ") + what);
  });
  return action;
}

// The report and the protocol describe the shown results; the engineer is
// told when the table no longer holds their inputs.
void TMainWindow::UpdateResultsStatus() {
  const TCommandCore& core = form_->Core();
  QStringList parts;
  // A marked row first: the engineer learns which row and why.
  const std::vector<TRowProblem>& problems = form_->RowProblems();
  // Only the first problem is shown, to keep to one line; the table marks the others itself.
  if (!problems.empty()) parts << QString::fromStdString(problems.front().text);
  if (core.TableDiffersFromResults()) {
    // Differing paths mean the results belong to another file, which is then named without its
    // folder. Equal paths mean the same design was edited after its calculation.
    if (core.ResultFilePath() != core.FilePath())
      parts << QString::fromStdString(messages::ResultsOfAnotherDesign(
          QFileInfo(QString::fromStdString(core.ResultFilePath())).fileName().toStdString()));
    else
      parts << QString::fromUtf8(messages::kResultsDifferFromTable);
  }
  if (parts.isEmpty())
    statusBar()->clearMessage();
  else
    statusBar()->showMessage(parts.join(QStringLiteral("  ·  ")));
}

// An unsaved table from a.txt gives "Kerunda – a.txt*"; a changed table without a file gives
// "Kerunda*".
void TMainWindow::UpdateTitle() {
  QString title = QStringLiteral("Kerunda");
  const QString& file_name = form_->CurrentFile();
  if (!file_name.isEmpty()) title += QStringLiteral(" – ") + QFileInfo(file_name).fileName();
  if (Modified()) title += QLatin1Char('*');
  setWindowTitle(title);
}

void TMainWindow::RememberFile(const QString& file_name) {
  // The absolute path makes a relative and a full name of the same file one entry.
  const QString full = QFileInfo(file_name).absoluteFilePath();
  // Removing before prepending moves a known file to the front without doubling it: A, B, C
  // becomes B, A, C when B is used. A ninth file pushes the oldest out.
  recent_.removeAll(full);
  recent_.prepend(full);
  while (recent_.size() > kRecentFiles) recent_.removeLast();
  QSettings().setValue(QLatin1String(kRecentKey), recent_);
  RebuildRecentMenu();
}

// The name must be spelled as in the list, since it is compared as it stands; OpenRecent passes
// the list's own entry.
void TMainWindow::ForgetFile(const QString& file_name) {
  recent_.removeAll(file_name);
  QSettings().setValue(QLatin1String(kRecentKey), recent_);
  RebuildRecentMenu();
}

void TMainWindow::RebuildRecentMenu() {
  recent_menu_->clear();
  // Each entry's handler keeps its own copy of the path, because opening the file reorders recent_
  // and rebuilds this menu while the handler is still running.
  for (const QString& file : recent_)
    // "&" in a folder's name is no mnemonic.
    recent_menu_->addAction(QString(file).replace(QLatin1Char('&'), QStringLiteral("&&")), this,
                            [this, file] { OpenRecent(file); });
  recent_menu_->setEnabled(!recent_.isEmpty());
}

void TMainWindow::OpenRecent(const QString& file_name) {
  // Declining the question ends here, so the entry stays in the list; only a failed open removes
  // it.
  if (!MayDiscardChanges()) return;
  // A file that is gone gives the usual open error and leaves the list.
  if (!form_->OpenFile(file_name)) ForgetFile(file_name);
}

void TMainWindow::OpenArguments(const QStringList& arguments) {
  // The conditions stand in this order so that the question comes up only when there is a name to
  // open.
  if (arguments.size() > 1 && !arguments.at(1).isEmpty() && MayDiscardChanges())
    form_->OpenFile(arguments.at(1));
}

void TMainWindow::NewDesign() {
  if (!MayDiscardChanges()) return;
  form_->NewDesign();
  UpdateTitle();
}

// Unlike OpenRecent, a failed open leaves the recent files as they are, since the dropped file
// need not be among them.
void TMainWindow::OpenDropped(const QString& file_name) {
  if (!MayDiscardChanges()) return;
  form_->OpenFile(file_name);
}

namespace {

// The one local file a drag carries; empty for anything else.
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  // Two files at once or a web address count as nothing to open.
  if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
  return urls.first().toLocalFile();
}

}  // namespace

void TMainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A drag not accepted here shows as refused and its drop is not delivered.
  if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainWindow::dropEvent(QDropEvent* event) {
  const QString file_name = DraggedFile(event->mimeData());
  if (file_name.isEmpty()) return;
  // Accepted before the opening, so the drop counts as taken even when the engineer then keeps the
  // present table.
  event->acceptProposedAction();
  OpenDropped(file_name);
}

void TMainWindow::CopyResults() {
  QTableWidget* grid = form_->ResultsGrid;
  // The grid stays hidden until there are results, so its visibility tells whether there is
  // anything to copy.
  if (!grid->isVisible()) return;
  // When CopySelection returns false, the summary below is copied instead.
  if (QApplication::focusWidget() == grid && CopySelection(*grid)) return;
  // The summary's fields cannot take the focus: the whole summary, caption,
  // value and unit on each line.
  struct Line {
    QLabel* caption;
    QLineEdit* value;
    QLabel* unit;
  };
  const Line lines[] = {
      {form_->BufferDisplacementLabel, form_->BufferDisplacementEdit, form_->BufferDisplacementUnit},
      {form_->StiffnessRatioLabel, form_->StiffnessRatioEdit, nullptr},
      {form_->ResultingStiffnessLabel, form_->ResultingStiffnessEdit, form_->ResultingStiffnessUnit},
      {form_->EmptyFrequencyLabel, form_->EmptyFrequencyEdit, form_->EmptyFrequencyUnit},
      {form_->LoadedFrequencyLabel, form_->LoadedFrequencyEdit, form_->LoadedFrequencyUnit},
      {form_->BogieFrequencyLabel, form_->BogieFrequencyEdit, form_->BogieFrequencyUnit},
  };
  // The rows differ in width: three cells for a single value, with an empty unit for the stiffness
  // ratio, and four for the stage stiffnesses, whose unit thus stands one column further right.
  QList<QStringList> rows;
  for (const Line& line : lines)
    rows << QStringList{line.caption->text(), line.value->text(),
                        line.unit != nullptr ? line.unit->text() : QString()};
  // The two stages' stiffnesses share their captions: secondary, then primary.
  rows << QStringList{form_->DuplexStiffnessLabel->text(), form_->SekDuplexStiffnessEdit->text(),
                      form_->PrimDuplexStiffnessEdit->text(), form_->SekDuplexStiffnessUnit->text()};
  rows << QStringList{form_->StageStiffnessLabel->text(), form_->SekStageStiffnessEdit->text(),
                      form_->PrimStageStiffnessEdit->text(), form_->SekStageStiffnessUnit->text()};
  CopyCells(rows);
}

TRulesWindow* TMainWindow::ShowRules() {
  // Made at the first request and used again afterwards; until then rules_ is null, which
  // CommitTypedValue has to test.
  if (rules_ == nullptr) {
    rules_ = new TRulesWindow(form_, this);
    // A shortcut works only in windows that hold its action, so F9 needs the action added here
    // too.
    rules_->addAction(CalculateAction);
  }
  rules_->show();
  rules_->raise();
  rules_->activateWindow();
  return rules_;
}

TChecksWindow* TMainWindow::ShowChecks() {
  if (checks_ == nullptr) {
    checks_ = new TChecksWindow(form_, this);
    // F9 calculates from beside the figures too.
    checks_->addAction(CalculateAction);
  }
  checks_->show();
  checks_->raise();
  checks_->activateWindow();
  return checks_;
}

void TMainWindow::ShowStudy() {
  // Beside the main window, not modal: its table stays editable meanwhile.
  if (study_window_ == nullptr) study_window_ = new TStudyWindow(form_, this);
  study_window_->show();
  study_window_->raise();
  study_window_->activateWindow();
}

void TMainWindow::ShowAbout() {
  // Goes through the form's dialogs, so a replacement set with SetDialogs receives this box as
  // well.
  form_->Dialogs().ShowAbout(Q(messages::AboutText(KERUNDA_VERSION).c_str()), ProgramIcon(64));
}

// An open cell editor is a child of the table. Moving the focus to the table closes it, and its
// text reaches the model's setData. The focus widget is null when no window of the program is
// active.
void TMainWindow::CommitTypedValue() {
  QWidget* focus = QApplication::focusWidget();
  QTableView* table = form_->ParameterTable;
  // The editor closes when it loses the focus, and gives the table its text.
  if (focus != nullptr && focus != table && table->isAncestorOf(focus)) table->setFocus();
  if (checks_ != nullptr) checks_->CommitTypedSetting();
  if (rules_ != nullptr) rules_->CommitTypedSetting();
}

// A value still being typed is a change too: the form hands it over before
// it asks.
bool TMainWindow::MayDiscardChanges() { return form_->MayDiscardChanges(); }

// Ignoring the event keeps the window open; that happens when the engineer cancels the question.
void TMainWindow::closeEvent(QCloseEvent* event) {
  if (MayDiscardChanges())
    event->accept();
  else
    event->ignore();
}

}  // namespace kerunda
