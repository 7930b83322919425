#pragma once
// The main form of the program: the parameter table and the coefficient
// choice, the four command buttons, the results grid with its summary panel
// and the message strip. The controls' places come from form1.ui; the
// commands are the command core's, and the form only moves texts between its
// controls and the core and shows the boxes of each outcome in order.

#include <QWidget>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs.h"
#include "core/commands.h"
#include "protocol/results.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace Ui {
class Form1;
}

namespace kerunda {

class TEditableComboBox;
class TParameterTableModel;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // The local time of line 3 of the protocol. Throws KerundaError when the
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
  const std::vector<std::string>& ParameterLines() const;
  void SetParameterLines(std::vector<std::string> lines);
  // Rewrites some of the table's lines, as a setting of the spring checks
  // written into its row (or appended) does: the view redraws what changed
  // and keeps the current cell, and the table counts as changed when a line
  // differs.
  void ChangeParameterLines(std::vector<std::string> lines);
  // The drop-down's selected item, -1 for none.
  int SelectedCoefficientItem() const;

  // Open of a named file without the dialog (the recent files); true when
  // the table was replaced.
  bool OpenFile(const QString& file_name);
  // Save through the dialog; true when the table was saved.
  bool SaveWithDialog();
  // The boxes and dialogs in use.
  TDialogs& Dialogs() const { return *dialogs_; }

  // The command core the form drives: the table, the design state and the
  // last results.
  const TCommandCore& Core() const { return core_; }

  // The controls, in the order the window declares them.
  QPushButton* Button1;
  QTableWidget* StringGrid1;
  QLabel* Label68;
  QLabel* Label69;
  QLabel* Label70;
  QLabel* Label71;
  QLabel* Label72;
  QLabel* Label73;
  QLabel* Label74;
  QLabel* Label75;
  QLabel* Label76;
  QLabel* Label77;
  QLabel* Label78;
  QLabel* Label79;
  QLabel* Label80;
  QLineEdit* Edit5;
  QLineEdit* Edit6;
  QLineEdit* Edit7;
  QLineEdit* Edit8;
  QLineEdit* Edit9;
  QLineEdit* Edit10;
  QLineEdit* Edit11;
  QLineEdit* Edit12;
  QLineEdit* Edit13;
  QLabel* Label81;
  QLabel* Label82;
  TFileDialog OpenDialog1;
  QPushButton* Button2;
  QTableView* ValueListEditor1;
  QLabel* Label50;
  QLabel* Label1;
  TEditableComboBox* ComboBox1;
  TFileDialog SaveDialog1;
  QPushButton* Button3;
  QPushButton* Button4;
  TFileDialog SaveDialog2;
  QLineEdit* Edit1;
  QLabel* Label2;
  QLabel* Label3;
  QPlainTextEdit* Memo1;

 public slots:
  void Button1Click();  // Calculate
  void Button2Click();  // Open
  void Button3Click();  // Save
  void Button4Click();  // Export

 signals:
  // After every successful Calculate: the core holds the new results.
  void Calculated();
  // The parameter table changed: edited, opened or written back.
  void ParametersChanged();
  // A file was opened or saved under this name.
  void FileUsed(const QString& file_name);

 private:
  void SetUpControls();
  // The grid, the summary panel and Export: hidden until the first results.
  std::vector<QWidget*> ResultsArea() const;
  void ShowResultsView(const TResultsView& view);
  QLineEdit* SummaryEdit(std::string_view key) const;
  // The outcome's boxes, in the order the engineer meets them.
  void ShowBoxes(const TOutcome& outcome);
  // Shows the dialog and keeps what the user confirmed; the name, or nothing
  // when the user cancelled.
  std::optional<QString> ExecuteDialog(TFileDialog& dialog);

  std::unique_ptr<Ui::Form1> ui_;
  TCommandCore core_;
  TParameterTableModel* parameters_;
  std::unique_ptr<TQtDialogs> qt_dialogs_;
  TDialogs* dialogs_;
  TClock clock_;
};

}  // namespace kerunda
