#include "app/settingfields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/form1.h"
#include "params/rows.h"
#include "pictures/qtext.h"
#include "ui_settingfields.h"

namespace kerunda {

namespace {

const QColor kErrorColour(0xc0, 0x00, 0x00);  // red that stays readable as text

// The longest problem fits in two lines of this many average characters
// beside its field.
constexpr int kErrorColumnCharacters = 52;
constexpr int kErrorLines = 2;

}  // namespace

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

TSettingFields::TSettingFields(QWidget* parent)
    : QGroupBox(parent), ui_(std::make_unique<Ui::SettingFields>()) {
  ui_->setupUi(this);
}

TSettingFields::~TSettingFields() = default;

void TSettingFields::Follow(TForm1* form, std::span<const TSettingRow> rows, const QString& heading,
                            const char* undo_text) {
  form_ = form;
  rows_ = rows;
  undo_text_ = undo_text;
  setTitle(heading);
  shown_.assign(rows.size(), QString());
  QGridLayout* grid = ui_->grid;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TSettingRow& row = rows[i];
    const int line = static_cast<int>(i);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(row.key));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 10);
    edit->setAlignment(Qt::AlignRight);
    auto* name = new QLabel(Q(row.name), this);
    name->setBuddy(edit);
    auto* error = new QLabel(this);
    error->setObjectName(QLatin1String(row.key) + QStringLiteral("_error"));
    SetTextColour(error, kErrorColour);
    // A problem wraps beside its field in a place kept for it, so the
    // window keeps its size when one appears.
    error->setWordWrap(true);
    error->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    error->setFixedSize(
        error->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kErrorColumnCharacters,
        error->fontMetrics().lineSpacing() * kErrorLines + 2);
    QSizePolicy policy = error->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    error->setSizePolicy(policy);
    error->hide();
    grid->addWidget(name, line, 0);
    grid->addWidget(edit, line, 1);
    grid->addWidget(new QLabel(Q(row.unit), this), line, 2);
    grid->addWidget(error, line, 3);
    connect(edit, &QLineEdit::editingFinished, this, [this, i] { Left(i); });
    edits_.push_back(edit);
    errors_.push_back(error);
  }
  grid->setColumnStretch(4, 1);
}

void TSettingFields::Refresh() {
  const TCommandCore& core = form_->Core();
  const TTableLines& lines = core.Lines();
  const char regional = RegionalDecimalSeparator();
  read_ = ReadSettings(lines, core.ConversionSeparator(), regional);
  // A table short of its 14 rows would read an appended row as one of them.
  const bool writable = lines.size() >= static_cast<std::size_t>(kParameterRows);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const TSettingRow& row = rows_[i];
    ShowText(i, Q(SettingFieldText(row, read_.Cell(row), regional)));
    edits_[i]->setEnabled(writable);
    const TSettingProblem* problem = read_.ProblemOf(row);
    ShowError(i, problem != nullptr ? Q(problem->czech) : QString());
  }
}

bool TSettingFields::Usable() const {
  for (const TSettingRow& row : rows_)
    if (read_.ProblemOf(row) != nullptr) return false;
  return true;
}

void TSettingFields::ShowText(std::size_t index, const QString& text) {
  QLineEdit* edit = edits_.at(index);
  shown_[index] = text;
  // The engineer's half-typed text stays until the field is left.
  if (edit->hasFocus() && edit->isModified()) return;
  if (edit->text() != text) edit->setText(text);
  edit->setModified(false);
}

void TSettingFields::ShowError(std::size_t index, const QString& error) {
  QLabel* label = errors_.at(index);
  label->setText(error);
  label->setToolTip(error);
  label->setVisible(!error.isEmpty());
  SetTextColour(edits_[index], error.isEmpty() ? palette().color(QPalette::Text) : kErrorColour);
}

QString TSettingFields::Error(std::size_t index) const { return errors_.at(index)->text(); }

void TSettingFields::CommitTyped() {
  // The window's own focus field, whether or not the window is the active
  // one: a field left unchanged writes nothing.
  for (std::size_t i = 0; i < edits_.size(); ++i)
    if (window()->focusWidget() == edits_[i]) Left(i);
}

void TSettingFields::Left(std::size_t index) {
  QLineEdit* edit = edits_[index];
  // A text typed again counts even when it reads the same: the row may hold
  // it with a separator the table no longer reads.
  const bool typed = edit->isModified();
  edit->setModified(false);
  if (!typed && edit->text() == shown_[index]) return;
  shown_[index] = edit->text();
  const TSettingRow& row = rows_[index];
  TTableLines lines = form_->ParameterLines();
  const bool written = SetSettingText(
      lines, row,
      SettingRowText(row, edit->text().toStdString(), form_->Core().ConversionSeparator()));
  // The table's change shows the windows again; a row that stays as it was
  // only shows the field as the row holds it.
  if (written && lines != form_->ParameterLines())
    form_->ChangeParameterLines(std::move(lines), undo_text_);
  else
    Refresh();
}

}  // namespace kerunda
