#include "app/propertiesdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/form1.h"
#include "messages/report.h"
#include "params/properties.h"
#include "params/rows.h"

namespace kerunda {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TPropertiesDialog::TPropertiesDialog(TForm1* form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("PropertiesDialog"));
  setWindowTitle(Q(text::kPropertiesTitle));
  auto* layout = new QVBoxLayout(this);
  auto* hint = new QLabel(Q(text::kPropertiesHint), this);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  auto* rows = new QFormLayout;
  const TDesignProperties properties = ReadDesignProperties(form_->ParameterLines());
  for (std::size_t i = 0; i < kPropertyRows.size(); ++i) {
    auto* field = new QLineEdit(QString::fromStdString(properties.*kPropertyRows[i].member), this);
    field->setObjectName(QString::fromLatin1(kPropertyRows[i].key));
    field->setMinimumWidth(320);
    rows->addRow(Q(kPropertyRows[i].name), field);
    fields_[i] = field;
  }
  layout->addLayout(rows);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Rows after the 14th need the 14 before them: a shorter table would read
  // an appended row as one of its parameters.
  if (form_->ParameterLines().size() < static_cast<std::size_t>(kParameterRows)) {
    auto* short_table = new QLabel(Q(text::kPropertiesNeedRows), this);
    short_table->setObjectName(QStringLiteral("PropertiesError"));
    short_table->setWordWrap(true);
    layout->addWidget(short_table);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
  }
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QLineEdit* TPropertiesDialog::Field(const char* key) const {
  for (std::size_t i = 0; i < kPropertyRows.size(); ++i)
    if (QString::fromLatin1(kPropertyRows[i].key) == QLatin1String(key)) return fields_[i];
  return nullptr;
}

void TPropertiesDialog::accept() {
  TDesignProperties properties;
  for (std::size_t i = 0; i < kPropertyRows.size(); ++i)
    properties.*kPropertyRows[i].member = fields_[i]->text().toStdString();
  std::vector<std::string> lines = form_->ParameterLines();
  if (WriteDesignProperties(lines, properties)) form_->ChangeParameterLines(std::move(lines), text::kUndoProperties);
  QDialog::accept();
}

TPropertiesDialog* ShowPropertiesDialog(TForm1* form, QWidget* parent) {
  auto* dialog = new TPropertiesDialog(form, parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  return dialog;
}

}  // namespace kerunda
