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

// The library's reason names the rows by key, so that they can be found in
// the table; beside the fields the rules go by their Czech names. Longer
// keys first: "pomer_tuhosti" begins "pomer_tuhosti_min".
QString WithRuleNames(std::string error) {
  std::vector<const TRuleRow*> rows;
  for (const TRuleRow& row : kRuleRows) rows.push_back(&row);
  std::sort(rows.begin(), rows.end(), [](const TRuleRow* a, const TRuleRow* b) {
    return std::string_view(a->key).size() > std::string_view(b->key).size();
  });
  QString text = QString::fromStdString(error);
  for (const TRuleRow* row : rows) {
    const QString key = QLatin1String(row->key);
    qsizetype at = 0;
    while ((at = text.indexOf(key, at)) >= 0) {
      // A key inside a longer one already replaced is no match.
      const bool inside = (at > 0 && (text[at - 1].isLetterOrNumber() || text[at - 1] == '_')) ||
                          (at + key.size() < text.size() &&
                           (text[at + key.size()].isLetterOrNumber() || text[at + key.size()] == '_'));
      if (inside) {
        at += key.size();
        continue;
      }
      const QString name = QString::fromStdString(text::Quoted(row->name));
      text.replace(at, key.size(), name);
      at += name.size();
    }
  }
  return text;
}

QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// "auto" with blanks around it, where the rule takes it.
bool IsAutoEntry(const TRuleRow& row, const std::string& text) {
  if (row.auto_flag == nullptr) return false;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  return text.substr(first, text.find_last_not_of(' ') - first + 1) == kRuleAuto;
}

}  // namespace

TRulesWindow::TRulesWindow(TForm1* form, QWidget* parent) : QWidget(parent), form_(form) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("RulesWindow"));
  setFont(WindowFont());

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  std::vector<TSettingField> fields;
  for (const TRuleRow& row : kRuleRows) fields.push_back({QLatin1String(row.key), Q(row.name), Q(row.unit)});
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

std::optional<std::string> TRulesWindow::KeptText(std::size_t index) const {
  return SettingRowValue(form_->Core().Lines(), kRuleRows[index].key);
}

void TRulesWindow::Refresh() {
  UpdateTitle();
  const TCommandCore& core = form_->Core();
  const std::vector<std::string>& lines = core.Lines();
  const char separator = core.ConversionSeparator();
  const char regional = RegionalDecimalSeparator();
  std::vector<const char*> keys;
  for (const TRuleRow& row : kRuleRows) keys.push_back(row.key);
  auto read = [separator](const std::vector<std::string>& table) {
    return ReadRules(table, separator).error;
  };
  const std::vector<std::string> errors = RowErrors(lines, keys, read);
  // A table short of its 14 rows would read an appended row as one of them.
  const bool writable = lines.size() >= static_cast<std::size_t>(kParameterRows);
  for (std::size_t i = 0; i < kRuleRows.size(); ++i) {
    const TRuleRow& row = kRuleRows[i];
    const std::string kept = KeptText(i).value_or(row.default_value);
    const TEnteredNumber entry = ReadEnteredNumber(kept);
    const bool is_auto = IsAutoEntry(row, kept);
    rules_->ShowText(i, is_auto ? Q(kRuleAuto)
                                : entry.value ? Q(EnteredNumberText(*entry.value, regional))
                                              : Q(kept));
    rules_->Edit(i)->setEnabled(writable);
    QString shown_error;
    if (!errors[i].empty()) {
      // The library's words name the row and what is wrong with it; a text
      // that is no number is told in the field's own words.
      shown_error = WithRuleNames(errors[i]);
      double value = 0;
      bool overflow = false;
      if (!is_auto && !entry.value)
        shown_error = Q(entry.error);
      else if (!is_auto && separator == '.' && !TryTextToReal(kept, separator, value, overflow))
        shown_error = Q(text::EntryNotReadByTable(kept));
    }
    rules_->ShowError(i, shown_error);
  }
}

void TRulesWindow::CommitTypedSetting() { rules_->CommitTyped(); }

void TRulesWindow::RuleEdited(std::size_t index, const QString& typed) {
  const TRuleRow& row = kRuleRows[index];
  const std::string text = typed.toStdString();
  // A number is written with the separator the next Calculate converts the
  // table with; "auto" and anything else as typed, so Calculate refuses the
  // latter with the row's name and the field shows why.
  std::string kept = text;
  if (IsAutoEntry(row, text)) {
    kept = kRuleAuto;
  } else if (const TEnteredNumber entry = ReadEnteredNumber(text); entry.value) {
    kept = EnteredNumberText(*entry.value, form_->Core().ConversionSeparator());
  }
  std::vector<std::string> lines = form_->ParameterLines();
  if (SetRuleText(lines, row, kept)) form_->ChangeParameterLines(std::move(lines), text::kUndoRule);
  Refresh();
}

}  // namespace kerunda
