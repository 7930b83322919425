#include "app/propertiesdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/form1.h"
#include "messages/report.h"
#include "params/rows.h"
#include "pictures/qtext.h"

#include <tuple>

namespace kerunda {

namespace {


}  // namespace

TPropertiesDialog::TPropertiesDialog(TForm1* form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("PropertiesDialog"));
  setWindowTitle(Q(messages::kPropertiesTitle));
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PropertiesPages"));
  const TDesignProperties properties = ReadDesignProperties(form_->ParameterLines());
  for (const auto& [page, title, hint_text] :
       {std::tuple{TPropertyPage::Document, messages::kPropertiesPageDocument, messages::kPropertiesHint},
        std::tuple{TPropertyPage::Production, messages::kPropertiesPageProduction, messages::kPropertiesProductionHint}}) {
    auto* sheet = new QWidget(pages);
    auto* sheet_layout = new QVBoxLayout(sheet);
    auto* hint = new QLabel(Q(hint_text), sheet);
    hint->setWordWrap(true);
    sheet_layout->addWidget(hint);
    auto* rows = new QFormLayout;
    for (std::size_t i = 0; i < kPropertyRows.size(); ++i) {
      if (kPropertyRows[i].page != page) continue;
      auto* field = new QLineEdit(QString::fromStdString(kPropertyRows[i].Of(properties)), sheet);
      field->setObjectName(QString::fromLatin1(kPropertyRows[i].key));
      field->setMinimumWidth(320);
      rows->addRow(Q(kPropertyRows[i].name), field);
      fields_[i] = field;
    }
    sheet_layout->addLayout(rows);
    sheet_layout->addStretch();
    pages->addTab(sheet, Q(title));
  }
  layout->addWidget(pages);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Rows after the 14th need the 14 before them: a shorter table would read
  // an appended row as one of its parameters.
  if (form_->ParameterLines().size() < static_cast<std::size_t>(kParameterRows)) {
    auto* short_table = new QLabel(Q(messages::kPropertiesNeedRows), this);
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
    kPropertyRows[i].member(properties) = fields_[i]->text().toStdString();
  TTableLines lines = form_->ParameterLines();
  if (WriteDesignProperties(lines, properties)) form_->ChangeParameterLines(std::move(lines), messages::kUndoProperties);
  QDialog::accept();
}

TPropertiesDialog* ShowPropertiesDialog(TForm1* form, QWidget* parent) {
  auto* dialog = new TPropertiesDialog(form, parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  return dialog;
}

}  // namespace kerunda
