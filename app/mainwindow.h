#pragma once
// The program's window: a menu bar above the main form. The menu items run
// exactly the form's commands; the form keeps its area and every control
// where it is. The title names the file in work and marks unsaved changes.

#include <QMainWindow>
#include <QStringList>

class QAction;
class QMenu;
class QUndoStack;

namespace kerunda {

class TChecksWindow;
class TForm1;
class TRulesWindow;
class TStudyWindow;
class TReportCommands;

class TMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainWindow(QWidget* parent = nullptr);
  ~TMainWindow() override;

  TForm1* Form() const { return form_; }
  QMenu* FileMenu() const { return file_menu_; }
  QMenu* EditMenu() const { return edit_menu_; }
  QMenu* DesignMenu() const { return design_menu_; }
  QMenu* HelpMenu() const { return help_menu_; }
  // The study window, made at its first showing; null before.
  TStudyWindow* StudyWindow() const { return study_window_; }
  void ShowStudy();
  // The report, printing and the diagrams window.
  TReportCommands* ReportCommands() const { return report_commands_; }

  // The table holds changes not yet saved.
  bool Modified() const;
  // The files opened or saved last, newest first.
  const QStringList& RecentFiles() const { return recent_; }
  void OpenRecent(const QString& file_name);
  // The program's arguments as the desktop entry passes them ("kerunda
  // FILE"): the first after the program's name is opened.
  void OpenArguments(const QStringList& arguments);
  // Soubor → Nový and a dropped file: after the unsaved-changes question.
  void NewDesign();
  void OpenDropped(const QString& file_name);
  // Ctrl+C: the results grid's selection when it has the focus, else the
  // summary, as tab-separated lines.
  void CopyResults();

  QAction* NewAction;
  QAction* OpenAction;
  QAction* SaveAction;
  QAction* SaveAsAction;
  QAction* ExportAction;
  QAction* ReportPdfAction;
  QAction* ExportCadAction;
  QAction* PrintAction;
  QAction* DiagramsAction;
  QAction* QuitAction;
  QAction* CalculateAction;
  QAction* StudyAction;
  QAction* AboutAction;
  QAction* ChecksAction;
  QAction* RulesAction;
  QAction* UndoAction;
  QAction* RedoAction;
  QAction* CopyAction;

  // The window "Kontroly pružin", shown and raised; one for the program.
  TChecksWindow* ShowChecks();
  // The checks window once it was asked for, else null.
  TChecksWindow* ChecksWindow() const { return checks_; }
  // The window "Návrhová pravidla", the same way.
  TRulesWindow* ShowRules();
  TRulesWindow* RulesWindow() const { return rules_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // A menu item runs its button's command as a click on the button does:
  // the click takes the focus first, which hands a value still being typed
  // in the parameter table over to the table.
  void RunCommand(void (TForm1::*click)());
  // Zpět or Znovu: takes a value still being typed first, so stepping back
  // starts from it, and names the step it takes.
  QAction* StepItem(const char* name, void (QUndoStack::*step)(),
                    void (QUndoStack::*can_changed)(bool),
                    void (QUndoStack::*text_changed)(const QString&));
  // Closes the parameter table's editor, if one is open, keeping its text;
  // a setting being typed in the checks window counts too.
  void CommitTypedValue();
  void UpdateTitle();
  void UpdateResultsStatus();
  void RememberFile(const QString& file_name);
  void ForgetFile(const QString& file_name);
  void RebuildRecentMenu();
  void ShowAbout();
  // Asks about unsaved changes; true when the table may be closed or
  // replaced.
  bool MayDiscardChanges();

  TForm1* form_;
  TReportCommands* report_commands_;
  QMenu* file_menu_;
  QMenu* recent_menu_;
  QMenu* edit_menu_;
  QMenu* design_menu_;
  QMenu* help_menu_;
  QStringList recent_;
  TChecksWindow* checks_ = nullptr;
  TRulesWindow* rules_ = nullptr;
  TStudyWindow* study_window_ = nullptr;
};

}  // namespace kerunda
