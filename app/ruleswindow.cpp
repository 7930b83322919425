/*
 * Shows the kRuleRows settings in a window of their own, leaving the reading, showing and writing
 * of rows to TSettingFields. The form's signals drive it: a changed table or a finished
 * calculation refreshes title and fields.
 */
#include "app/ruleswindow.h"

#include <QLabel>
#include <QUndoStack>

#include "app/appsetup.h"
#include "app/form1.h"
#include "app/settingfields.h"
#include "messages/windows.h"
#include "params/settingrows.h"
#include "pictures/qtext.h"
#include "ui_ruleswindow.h"

namespace kerunda {

TRulesWindow::TRulesWindow(TForm1* form, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::RulesWindow>()), form_(form) {
  // Without this flag a widget with a parent would be drawn inside it.
  setWindowFlag(Qt::Window);
  setFont(WindowFont());
  ui_->setupUi(this);
  // Makes the fields and sets the form they read, so it must come before the first Refresh().
  ui_->Rules->Follow(form_, kRuleRows, Q(messages::kRulesHeading), messages::kUndoRule);
  ui_->Note->setText(Q(messages::kRulesNote));

  connect(form_, &TForm1::ParametersChanged, this, &TRulesWindow::Refresh);
  connect(form_, &TForm1::Calculated, this, &TRulesWindow::Refresh);
  // Saving can change the clean state without changing a row, so the title alone is renewed.
  connect(form_->UndoStack(), &QUndoStack::cleanChanged, this, &TRulesWindow::UpdateTitle);
  Refresh();
}

TRulesWindow::~TRulesWindow() = default;

TSettingFields* TRulesWindow::Rules() const { return ui_->Rules; }

QLineEdit* TRulesWindow::RuleEdit(std::size_t index) const { return ui_->Rules->Edit(index); }

void TRulesWindow::UpdateTitle() {
  // Marked as the main window is: the rules are part of the design's file.
  setWindowTitle(Q(messages::kRulesWindowTitle) + (form_->Modified() ? QStringLiteral("*") : QString()));
}

void TRulesWindow::Refresh() {
  UpdateTitle();
  ui_->Rules->Refresh();
}

void TRulesWindow::CommitTypedSetting() { ui_->Rules->CommitTyped(); }

}  // namespace kerunda
