#pragma once
// The one window of the program: the parameter table and the coefficient
// choice, the four command buttons, the results grid with its summary panel
// and the message strip. The commands pass texts between these controls and
// the parameter, calculation and report code; they keep no rules of their own.

#include <QWidget>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs.h"
#include "report/results.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace kerunda {

class TEditableComboBox;
class TParameterTableModel;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // The local time of line 3 of the protocol.
  using TClock = std::function<std::tm()>;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Boxes and dialogs go to `dialogs` from now on; nullptr restores the
  // real ones. The window does not own it.
  void SetDialogs(TDialogs* dialogs);
  void SetClock(TClock clock);

  // The parameter table's lines, row 1 first.
  const std::vector<std::string>& ParameterLines() const;
  void SetParameterLines(std::vector<std::string> lines);
  // The drop-down's selected item, -1 for none.
  int SelectedCoefficientItem() const;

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

 private:
  void CreateControls();
  void ShowResultsView(const TResultsView& view);
  QLineEdit* SummaryEdit(std::string_view name) const;
  void ShowErrorBox(const std::string& text);
  // Shows the dialog and keeps what the user confirmed; the name, or nothing
  // when the user cancelled.
  std::optional<QString> ExecuteDialog(TFileDialog& dialog);

  TParameterTableModel* parameters_;
  std::unique_ptr<TQtDialogs> qt_dialogs_;
  TDialogs* dialogs_;
  TClock clock_;
};

}  // namespace kerunda
