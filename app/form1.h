#pragma once
// The main form of the program: the parameter table and the coefficient
// choice, the four command buttons, the results grid with its summary panel
// and the message strip. The controls' places come from form1.ui; the
// commands are the command core's, and the form only moves texts between its
// controls and the core and shows the boxes of each outcome in order.

#include <QWidget>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs.h"
#include "core/commands.h"
#include "params/inputs.h"
#include "protocol/results.h"
#include "textio/tablelines.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QUndoStack;

namespace Ui {
class Form1;
}

namespace kerunda {

class TChoiceBox;
class TTableChange;
class TParameterTableModel;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // The local time of line 3 of the protocol. Throws TKerundaError when the
  // clock cannot be read as a local time.
  using TClock = std::function<std::tm()>;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Boxes and dialogs go to `dialogs` from now on; nullptr restores the
  // real ones. The window does not own it.
  void SetDialogs(TDialogs* dialogs);
  void SetClock(TClock clock);
  // The clock of the protocol's and the report's date.
  const TClock& Clock() const { return clock_; }

  // The parameter table's lines, row 1 first.
  const TTableLines& ParameterLines() const;
  // Replaces the table's lines as one step the engineer can undo.
  void SetParameterLines(TTableLines lines);
  // Rewrites some of the table's lines, as a setting written into its row
  // (or appended) does: the view redraws what changed and keeps the current
  // cell, and the table counts as changed when a line differs. One undo
  // step named `what`.
  void ChangeParameterLines(TTableLines lines, const char* what = nullptr);
  // A whole design from elsewhere (a study's variant): the lines and the
  // drop-down's item as one undo step named `what`.
  void ChangeDesign(TTableLines lines, int item, const char* what);
  // The drop-down's selected item, -1 for none.
  int SelectedCoefficientItem() const;

  // Every change of the table (edits, Open, the write-back of a Calculate,
  // rows written by the settings windows, Nový) as a step back and forth.
  // A step back across an Open or Nový gives the table its own file name
  // and saved state again, so Save writes a table into its own file.
  QUndoStack* UndoStack() const { return undo_; }
  // The table differs from the file it was last opened from or saved to.
  bool Modified() const;
  // The question before the table is replaced (Open of any kind, Nový) or
  // closed: true when it may go, after saving it if the engineer says so.
  bool MayDiscardChanges();

  // Open of a named file without the dialog (the recent files, the command
  // line, a dropped file), with no question asked; true when the table was
  // replaced. The drop-down follows the file's coefficient row, and shows no
  // item, as at start, for a file without one.
  bool OpenFile(const QString& file_name);
  // Save through the dialog ("Ulozit", Uložit jako…); true when saved.
  bool SaveWithDialog();
  // Save to the file in work without a dialog, or through the dialog when
  // there is none yet (Uložit, Ctrl+S).
  bool SaveToCurrentFile();
  // The table's defaults and the drop-down of a fresh window, in no file;
  // the results of the design before are no longer shown.
  void NewDesign();
  // The file last opened or saved; empty for none.
  const QString& CurrentFile() const { return current_file_; }
  // Where a file dialog starts: the folder of the file used last, else the
  // user's documents folder.
  QString StartFolder() const;
  // A file was used outside the form's own dialogs (a report, a picture):
  // the next dialog starts in its folder.
  void RememberFolder(const QString& file_name);
  // The boxes and dialogs in use.
  TDialogs& Dialogs() const { return *dialogs_; }
  // The one way a window asks for a file it writes (the protocol, the
  // table, the study's CSV, the report, a picture): the dialog as it was
  // left, starting in StartFolder(); the extension `extension_of` gives for
  // the choice (".pdf", with its dot) forced on the name as Save forces
  // ".txt"; and a question before that forced name replaces another file
  // the engineer did not name. The name to write, or nothing when the
  // engineer cancels either.
  using TExtensionOf = std::function<std::string(const TFileChoice&)>;
  std::optional<QString> ChooseOutputFile(TFileDialog& dialog, const TExtensionOf& extension_of);
  std::optional<QString> ChooseOutputFile(TFileDialog& dialog, const std::string& extension);
  // Shows the dialog, starting in StartFolder(), and keeps what the user
  // confirmed; the name, or nothing when the user cancelled.
  std::optional<QString> ExecuteDialog(TFileDialog& dialog);

  // The rows the parameter table marks: a text that does not convert, a
  // value that makes no sense for a car.
  const std::vector<TRowProblem>& RowProblems() const;

  // The command core the form drives: the table, the design state and the
  // last results.
  const TCommandCore& Core() const { return core_; }

  // The controls, in the order the window declares them.
  QPushButton* CalculateButton;
  QTableWidget* ResultsGrid;
  QLabel* DuplexStiffnessLabel;
  QLabel* StiffnessRatioLabel;
  QLabel* StageStiffnessLabel;
  QLabel* ResultingStiffnessLabel;
  QLabel* LoadedFrequencyLabel;
  QLabel* EmptyFrequencyLabel;
  QLabel* BogieFrequencyLabel;
  QLabel* SekDuplexStiffnessUnit;
  QLabel* ResultingStiffnessUnit;
  QLabel* SekStageStiffnessUnit;
  QLabel* EmptyFrequencyUnit;
  QLabel* LoadedFrequencyUnit;
  QLabel* BogieFrequencyUnit;
  QLineEdit* StiffnessRatioEdit;
  QLineEdit* SekDuplexStiffnessEdit;
  QLineEdit* ResultingStiffnessEdit;
  QLineEdit* SekStageStiffnessEdit;
  QLineEdit* LoadedFrequencyEdit;
  QLineEdit* EmptyFrequencyEdit;
  QLineEdit* BogieFrequencyEdit;
  QLineEdit* PrimDuplexStiffnessEdit;
  QLineEdit* PrimStageStiffnessEdit;
  QLabel* PrimDuplexStiffnessUnit;
  QLabel* PrimStageStiffnessUnit;
  TFileDialog OpenDialog;
  QPushButton* OpenButton;
  QTableView* ParameterTable;
  QLabel* ParameterUnitsLabel;
  QLabel* CoefficientLabel;
  TChoiceBox* CoefficientChoice;
  TFileDialog SaveDialog;
  QPushButton* SaveButton;
  QPushButton* ExportButton;
  TFileDialog ExportDialog;
  QLineEdit* BufferDisplacementEdit;
  QLabel* BufferDisplacementLabel;
  QLabel* BufferDisplacementUnit;
  QPlainTextEdit* MessageStrip;

 public slots:
  void CalculateClick();  // Vypocet
  void OpenClick();       // Otevrit, after the question about unsaved changes
  void SaveClick();       // Ulozit
  void ExportClick();     // Export

 signals:
  // After every successful Calculate: the core holds the new results.
  void Calculated();
  // The parameter table changed: edited, opened, written back or undone.
  void ParametersChanged();
  // A file was opened or saved under this name.
  void FileUsed(const QString& file_name);
  // The table became saved or unsaved, or took another file's name.
  void ModifiedChanged();
  // The results area was emptied (Nový).
  void ResultsForgotten();
  // The marked rows may have changed: after every Calculate, whose first run
  // changes how the table's numbers read.
  void RowMarksChanged();
  // Before a question about unsaved changes: values still being typed
  // anywhere are to be handed to the table first.
  void AboutToAsk();

 private:
  friend class TTableChange;

  void SetUpControls();
  // The grid, the summary panel and Export: hidden until the first results.
  std::vector<QWidget*> ResultsArea() const;
  void ShowResultsView(const TResults& results);
  QLineEdit* SummaryEdit(std::string_view key) const;
  // The outcome's boxes, in the order the engineer meets them.
  void ShowBoxes(const TOutcome& outcome);
  // False when forcing `extension` on the confirmed name would replace an
  // existing file other than the confirmed one and the engineer says no.
  bool MayWriteForcedName(const QString& confirmed, const std::string& extension);
  // Pushes the step from the lines as they stand to `after`; nothing when
  // they are equal.
  void PushLines(TTableLines after, const char* what,
                 std::optional<int> coefficient_after = std::nullopt);
  void PushLines(TTableLines after, const char* what, int coefficient_before,
                 std::optional<int> coefficient_after);
  // The file a table belongs to and the step at which it was last saved
  // there; an Open or Nový step keeps the one before it and its own.
  struct TFileEra {
    QString file;
    std::uint64_t saved = 0;
  };
  // Pushes an Open or Nový: always a step, even for equal lines, since the
  // file changes.
  void PushFileStep(TTableLines after, const char* what, int coefficient_after,
                    const QString& file);
  void Push(TTableChange* change);
  void ApplyEra(const TFileEra& era);
  // The serial of the step the table stands at; the state before the oldest
  // kept step has the serial of the last one dropped.
  std::uint64_t TopSerial() const;
  // The table is saved as it stands in current_file_; the Open or Nový
  // steps around it learn it too.
  void MarkSaved();
  void NotifyModified();
  // The lines the core holds become `lines`, the view and the drop-down
  // follow; used by the undo steps.
  void ApplyLines(const TTableLines& lines);
  void ApplyCoefficient(int item);
  void ValueTyped(int row, const QString& value);
  void CoefficientPicked(int item);
  void UseFile(const QString& file_name);

  std::unique_ptr<Ui::Form1> ui_;
  TCommandCore core_;
  TParameterTableModel* parameters_;
  QUndoStack* undo_;
  std::unique_ptr<TQtDialogs> qt_dialogs_;
  TDialogs* dialogs_;
  TClock clock_;
  QString current_file_;
  QString last_folder_;
  std::uint64_t next_serial_ = 1;
  std::uint64_t bottom_serial_ = 0;
  std::uint64_t saved_serial_ = 0;
  // The drop-down's item before its last change, which a pick undoes to.
  int item_before_ = -1;
  int item_now_ = -1;
};

}  // namespace kerunda
