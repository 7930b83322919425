/*
 * Fills one form field per entry of kPropertyRows from the parameter table and, on OK, hands the
 * edited rows back to the form as one change. The constructor, Field() and accept() share the
 * index into kPropertyRows, so fields_[i] belongs to row i whichever page shows it. Nothing
 * reaches the table before accept(), which works on its own copy of the lines.
 */
#include "app/propertiesdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/form1.h"
#include "messages/report.h"
#include "params/rows.h"
#include "pictures/qtext.h"
#include "ui_propertiesdialog.h"

#include <tuple>

namespace kerunda {

TPropertiesDialog::TPropertiesDialog(TForm1* form, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PropertiesDialog>()), form_(form) {
  ui_->setupUi(this);
  setWindowTitle(Q(messages::kPropertiesTitle));
  const TDesignProperties properties = ReadDesignProperties(form_->ParameterLines());
  // Stands in as a valid widget for the tab order below should no row make a field.
  QWidget* last_field = ui_->PropertiesPages;
  // accept() reads every fields_[i], so a row whose page has no tuple here would leave a null
  // pointer for it to follow.
  for (const auto& [page, sheet, title, hint, hint_text, rows] :
       {std::tuple{TPropertyPage::Document, ui_->DocumentPage, messages::kPropertiesPageDocument, ui_->DocumentHint,
                   messages::kPropertiesHint, ui_->DocumentRows},
        std::tuple{TPropertyPage::Production, ui_->ProductionPage, messages::kPropertiesPageProduction,
                   ui_->ProductionHint, messages::kPropertiesProductionHint, ui_->ProductionRows}}) {
    ui_->PropertiesPages->setTabText(ui_->PropertiesPages->indexOf(sheet), Q(title));
    hint->setText(Q(hint_text));
    for (std::size_t i = 0; i < kPropertyRows.size(); ++i) {
      if (kPropertyRows[i].page != page) continue;
      auto* field = new QLineEdit(QString::fromStdString(kPropertyRows[i].Of(properties)), sheet);
      field->setObjectName(QString::fromLatin1(kPropertyRows[i].key));
      field->setMinimumWidth(320);
      rows->addRow(Q(kPropertyRows[i].name), field);
      fields_[i] = field;
      last_field = field;
    }
  }
  // The fields are made after the buttons: Tab reaches OK and Cancel last.
  QWidget::setTabOrder(last_field, ui_->Buttons->button(QDialogButtonBox::Ok));
  QWidget::setTabOrder(ui_->Buttons->button(QDialogButtonBox::Ok), ui_->Buttons->button(QDialogButtonBox::Cancel));

  // Rows after the 14th need the 14 before them: a shorter table would read
  // an appended row as one of its parameters.
  const bool short_table = form_->ParameterLines().size() < static_cast<std::size_t>(kParameterRows);
  ui_->PropertiesError->setText(Q(messages::kPropertiesNeedRows));
  ui_->PropertiesError->setVisible(short_table);
  ui_->Buttons->button(QDialogButtonBox::Ok)->setEnabled(!short_table);
}

// Defined here because the header only declares Ui::PropertiesDialog, and unique_ptr needs the
// whole type to delete it.
TPropertiesDialog::~TPropertiesDialog() = default;

QDialogButtonBox* TPropertiesDialog::Buttons() const { return ui_->Buttons; }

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
  // When WriteDesignProperties gives false the copy is dropped and no undo step is made; the
  // dialog closes either way.
  if (WriteDesignProperties(lines, properties)) form_->ChangeParameterLines(std::move(lines), messages::kUndoProperties);
  QDialog::accept();
}

TPropertiesDialog* ShowPropertiesDialog(TForm1* form, QWidget* parent) {
  auto* dialog = new TPropertiesDialog(form, parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  // The pointer dangles once the dialog is closed and deletes itself, so a caller must not keep it
  // beyond that.
  return dialog;
}

}  // namespace kerunda
