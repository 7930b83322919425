#pragma once
// Soubor → Vlastnosti návrhu: the title block's fields and the springs'
// material on one page, what the spring maker must be told on the page
// "Výroba", edited as the rows after the 14th that hold them. OK writes the
// rows as one step the engineer can undo; Cancel leaves the table alone.

#include <QDialog>

#include <array>
#include <memory>

#include "params/properties.h"

class QDialogButtonBox;
class QLineEdit;

namespace Ui {
class PropertiesDialog;
}

namespace kerunda {

class TForm1;

class TPropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  TPropertiesDialog(TForm1* form, QWidget* parent);
  ~TPropertiesDialog() override;

  // The field of a property row, by its key ("projekt"); null for none.
  QLineEdit* Field(const char* key) const;
  QDialogButtonBox* Buttons() const;

  void accept() override;

 private:
  std::unique_ptr<Ui::PropertiesDialog> ui_;
  TForm1* form_;
  std::array<QLineEdit*, kPropertyRows.size()> fields_{};
};

// Opens the dialog over `parent`, window-modal and without blocking, and
// gives it; it deletes itself when closed.
TPropertiesDialog* ShowPropertiesDialog(TForm1* form, QWidget* parent);

}  // namespace kerunda
