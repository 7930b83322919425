#include "app/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>

#include "app/checkswindow.h"
#include "app/form1.h"
#include "app/studywindow.h"
#include "app/reportcommands.h"
#include "kerunda_version.h"
#include "messages/messages.h"
#include "messages/results.h"

namespace kerunda {

namespace {

constexpr int kRecentFiles = 8;
const char* const kRecentKey = "recentFiles";

QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TMainWindow::TMainWindow(QWidget* parent)
    : QMainWindow(parent), form_(new TForm1(this)), report_commands_(new TReportCommands(form_, this)) {
  setObjectName(QStringLiteral("MainWindow"));
  setCentralWidget(form_);
  setFont(form_->font());

  file_menu_ = menuBar()->addMenu(Q(text::kMenuFile));
  // A menu item runs its button's command as a click on the button does:
  // the click takes the focus first, which hands a value still being typed
  // in the parameter table over to the table.
  auto command = [this](void (TForm1::*click)()) {
    return [this, click] {
      CommitTypedValue();
      (form_->*click)();
    };
  };
  OpenAction = file_menu_->addAction(Q(text::kMenuOpen), this, command(&TForm1::Button2Click));
  OpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  SaveAction = file_menu_->addAction(Q(text::kMenuSave), this, command(&TForm1::Button3Click));
  SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  ExportAction = file_menu_->addAction(Q(text::kMenuExport), this, command(&TForm1::Button4Click));
  ExportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  ExportAction->setEnabled(false);
  ReportPdfAction =
      file_menu_->addAction(Q(text::kMenuReportPdf), report_commands_, &TReportCommands::SaveReportPdf);
  ReportPdfAction->setEnabled(false);
  PrintAction = file_menu_->addAction(Q(text::kMenuPrint), report_commands_, &TReportCommands::Print);
  PrintAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  PrintAction->setEnabled(false);
  file_menu_->addSeparator();
  recent_menu_ = file_menu_->addMenu(Q(text::kMenuRecent));
  file_menu_->addSeparator();
  QuitAction = file_menu_->addAction(Q(text::kMenuQuit), this, &QWidget::close);
  QuitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  design_menu_ = menuBar()->addMenu(Q(text::kMenuDesign));
  CalculateAction =
      design_menu_->addAction(Q(text::kMenuCalculate), this, command(&TForm1::Button1Click));
  CalculateAction->setShortcut(QKeySequence(Qt::Key_F9));
  ChecksAction = design_menu_->addAction(Q(text::kMenuChecks), this, &TMainWindow::ShowChecks);
  DiagramsAction =
      design_menu_->addAction(Q(text::kMenuDiagrams), report_commands_, &TReportCommands::ShowDiagrams);
  StudyAction = design_menu_->addAction(Q(text::kMenuStudy), this, &TMainWindow::ShowStudy);

  help_menu_ = menuBar()->addMenu(Q(text::kMenuHelp));
  AboutAction = help_menu_->addAction(Q(text::kMenuAbout), this, &TMainWindow::ShowAbout);

  // The form keeps its 850 x 689 area below the menu bar.
  resize(form_->width(), form_->height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  move(form_->pos());
  form_->move(0, 0);

  connect(form_, &TForm1::Calculated, this, [this] {
    ExportAction->setEnabled(form_->Button4->isVisibleTo(form_));
    ReportPdfAction->setEnabled(true);
    PrintAction->setEnabled(true);
    UpdateResultsStatus();
  });
  connect(form_, &TForm1::ParametersChanged, this, [this] {
    modified_ = true;
    UpdateTitle();
    UpdateResultsStatus();
  });
  connect(form_, &TForm1::FileUsed, this, [this](const QString& file_name) {
    file_name_ = file_name;
    modified_ = false;
    RememberFile(file_name);
    UpdateTitle();
  });

  recent_ = QSettings().value(QLatin1String(kRecentKey)).toStringList();
  while (recent_.size() > kRecentFiles) recent_.removeLast();
  RebuildRecentMenu();
  UpdateTitle();
}

TMainWindow::~TMainWindow() = default;

// The report and the protocol describe the shown results; the engineer is
// told when the table no longer holds their inputs.
void TMainWindow::UpdateResultsStatus() {
  if (form_->Core().TableDiffersFromResults())
    statusBar()->showMessage(QString::fromUtf8(text::kResultsDifferFromTable));
  else
    statusBar()->clearMessage();
}

void TMainWindow::UpdateTitle() {
  QString title = QStringLiteral("Kerunda");
  if (!file_name_.isEmpty()) title += QStringLiteral(" – ") + QFileInfo(file_name_).fileName();
  if (modified_) title += QLatin1Char('*');
  setWindowTitle(title);
}

void TMainWindow::RememberFile(const QString& file_name) {
  const QString full = QFileInfo(file_name).absoluteFilePath();
  recent_.removeAll(full);
  recent_.prepend(full);
  while (recent_.size() > kRecentFiles) recent_.removeLast();
  QSettings().setValue(QLatin1String(kRecentKey), recent_);
  RebuildRecentMenu();
}

void TMainWindow::ForgetFile(const QString& file_name) {
  recent_.removeAll(file_name);
  QSettings().setValue(QLatin1String(kRecentKey), recent_);
  RebuildRecentMenu();
}

void TMainWindow::RebuildRecentMenu() {
  recent_menu_->clear();
  for (const QString& file : recent_)
    // "&" in a folder's name is no mnemonic.
    recent_menu_->addAction(QString(file).replace(QLatin1Char('&'), QStringLiteral("&&")), this,
                            [this, file] { OpenRecent(file); });
  recent_menu_->setEnabled(!recent_.isEmpty());
}

void TMainWindow::OpenRecent(const QString& file_name) {
  // A file that is gone gives the usual open error and leaves the list.
  if (!form_->OpenFile(file_name)) ForgetFile(file_name);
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
  form_->Dialogs().ShowMessage(Q(text::AboutText(KERUNDA_VERSION).c_str()));
}

void TMainWindow::CommitTypedValue() {
  QWidget* focus = QApplication::focusWidget();
  QTableView* table = form_->ValueListEditor1;
  // The editor closes when it loses the focus, and gives the table its text.
  if (focus != nullptr && focus != table && table->isAncestorOf(focus)) table->setFocus();
  if (checks_ != nullptr) checks_->CommitTypedSetting();
}

bool TMainWindow::MayClose() {
  // A value still being typed is a change too.
  CommitTypedValue();
  if (!modified_) return true;
  switch (form_->Dialogs().AskSaveChanges(Q(text::kSaveChangesQuestion))) {
    case TDialogs::SaveChanges: return form_->SaveWithDialog();
    case TDialogs::DiscardChanges: return true;
    case TDialogs::KeepEditing: return false;
  }
  return false;
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  if (MayClose())
    event->accept();
  else
    event->ignore();
}

}  // namespace kerunda
