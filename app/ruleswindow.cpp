#include "app/ruleswindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/appsetup.h"
#include "app/form1.h"
#include "app/settingstable.h"
#include "calc/numbers.h"
#include "messages/windows.h"
#include "params/entry.h"
#include "params/rows.h"
#include "params/rules.h"
#include "params/table.h"

namespace kerunda {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TRulesWindow::TRulesWindow(TForm1* form, QWidget* parent) : QWidget(parent), form_(form) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("RulesWindow"));
  setFont(WindowFont());

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  std::vector<TSettingField> fields;
  for (const TSettingRow& row : kRuleRows) fields.push_back({QLatin1String(row.key), Q(row.name), Q(row.unit)});
  rules_ = new TSettingsTable(Q(text::kRulesHeading), fields, this);
  layout->addWidget(rules_);
  auto* note = new QLabel(Q(text::kRulesNote), this);
  note->setWordWrap(true);
  layout->addWidget(note);

  connect(rules_, &TSettingsTable::Edited, this, &TRulesWindow::RuleEdited);
  connect(form_, &TForm1::ParametersChanged, this, &TRulesWindow::Refresh);
  connect(form_, &TForm1::Calculated, this, &TRulesWindow::Refresh);
  connect(form_, &TForm1::ModifiedChanged, this, &TRulesWindow::UpdateTitle);
  Refresh();
}

QLineEdit* TRulesWindow::RuleEdit(std::size_t index) const { return rules_->Edit(index); }

void TRulesWindow::UpdateTitle() {
  // Marked as the main window is: the rules are part of the design's file.
  setWindowTitle(Q(text::kRulesWindowTitle) + (form_->Modified() ? QStringLiteral("*") : QString()));
}

void TRulesWindow::Refresh() {
  UpdateTitle();
  const TCommandCore& core = form_->Core();
  const std::vector<std::string>& lines = core.Lines();
  const char regional = RegionalDecimalSeparator();
  const TSettingsRead read = ReadSettings(lines, core.ConversionSeparator(), regional);
  // A table short of its 14 rows would read an appended row as one of them.
  const bool writable = lines.size() >= static_cast<std::size_t>(kParameterRows);
  for (std::size_t i = 0; i < kRuleRows.size(); ++i) {
    const TSettingRow& row = kRuleRows[i];
    rules_->ShowText(i, Q(SettingFieldText(row, read.Cell(row), regional)));
    rules_->Edit(i)->setEnabled(writable);
    const TSettingProblem* problem = read.ProblemOf(row);
    rules_->ShowError(i, problem != nullptr ? Q(problem->czech) : QString());
  }
}

void TRulesWindow::CommitTypedSetting() { rules_->CommitTyped(); }

void TRulesWindow::RuleEdited(std::size_t index, const QString& typed) {
  const TSettingRow& row = kRuleRows[index];
  std::vector<std::string> lines = form_->ParameterLines();
  const bool written =
      SetSettingText(lines, row, SettingRowText(row, typed.toStdString(), form_->Core().ConversionSeparator()));
  if (written && lines != form_->ParameterLines())
    form_->ChangeParameterLines(std::move(lines), text::kUndoRule);
  Refresh();
}

}  // namespace kerunda
