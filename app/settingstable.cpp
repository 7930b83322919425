#include "app/settingstable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "params/rules.h"

namespace kerunda {

namespace {

const QColor kErrorColour(0xc0, 0x00, 0x00);  // red that stays readable as text

}  // namespace

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

std::vector<std::string> RowErrors(
    const std::vector<std::string>& lines, const std::vector<const char*>& keys,
    const std::function<std::string(const std::vector<std::string>&)>& read) {
  std::vector<std::string> errors(keys.size());
  std::vector<std::string> table = lines;
  // Each round sets at least one row aside, so there are at most as many
  // rounds as rows.
  for (std::size_t round = 0; round <= keys.size(); ++round) {
    const std::string error = read(table);
    if (error.empty()) break;
    std::vector<std::size_t> behind;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::optional<std::size_t> line = SettingRowLine(table, keys[i]);
      if (!line || !errors[i].empty()) continue;
      std::vector<std::string> without = table;
      without.erase(without.begin() + static_cast<std::ptrdiff_t>(*line));
      if (read(without) != error) behind.push_back(i);
    }
    if (behind.empty()) break;
    for (std::size_t i : behind) errors[i] = error;
    for (std::size_t i : behind) {
      const std::optional<std::size_t> line = SettingRowLine(table, keys[i]);
      if (line) table.erase(table.begin() + static_cast<std::ptrdiff_t>(*line));
    }
  }
  return errors;
}

TSettingsTable::TSettingsTable(const QString& title, const std::vector<TSettingField>& fields,
                               QWidget* parent)
    : QGroupBox(title, parent), shown_(fields.size()) {
  auto* grid = new QGridLayout(this);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TSettingField& field = fields[i];
    const int row = static_cast<int>(i);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(field.key);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 10);
    edit->setAlignment(Qt::AlignRight);
    auto* name = new QLabel(field.name, this);
    name->setBuddy(edit);
    auto* error = new QLabel(this);
    error->setObjectName(field.key + QStringLiteral("_error"));
    SetTextColour(error, kErrorColour);
    // A long reason wraps beside its field instead of widening the window.
    error->setWordWrap(true);
    error->setMinimumWidth(error->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
    error->setMaximumWidth(error->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
    error->hide();
    grid->addWidget(name, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(field.unit, this), row, 2);
    grid->addWidget(error, row, 3);
    connect(edit, &QLineEdit::editingFinished, this, [this, i] { Left(i); });
    edits_.push_back(edit);
    errors_.push_back(error);
  }
  grid->setColumnStretch(4, 1);
}

void TSettingsTable::ShowText(std::size_t index, const QString& text) {
  QLineEdit* edit = edits_.at(index);
  shown_[index] = text;
  // The engineer's half-typed text stays until the field is left.
  if (edit->hasFocus() && edit->isModified()) return;
  if (edit->text() != text) edit->setText(text);
  edit->setModified(false);
}

void TSettingsTable::ShowError(std::size_t index, const QString& error) {
  QLabel* label = errors_.at(index);
  label->setText(error);
  label->setVisible(!error.isEmpty());
  SetTextColour(edits_[index], error.isEmpty() ? palette().color(QPalette::Text) : kErrorColour);
}

QString TSettingsTable::Error(std::size_t index) const { return errors_.at(index)->text(); }

void TSettingsTable::CommitTyped() {
  // The window's own focus field, whether or not the window is the active
  // one: a field left unchanged writes nothing.
  for (std::size_t i = 0; i < edits_.size(); ++i)
    if (window()->focusWidget() == edits_[i]) Left(i);
}

void TSettingsTable::Left(std::size_t index) {
  QLineEdit* edit = edits_[index];
  // A text typed again counts even when it reads the same: the row may hold
  // it with a separator the table no longer reads.
  const bool typed = edit->isModified();
  edit->setModified(false);
  if (!typed && edit->text() == shown_[index]) return;
  shown_[index] = edit->text();
  emit Edited(index, edit->text());
}

}  // namespace kerunda
