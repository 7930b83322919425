#include "app/dialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include "messages/messages.h"
#include "messages/windows.h"

namespace kerunda {

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  // No title of the program's own: the platform shows the program's name.
  QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                  parent);
  box.exec();
}

// "Textové soubory (*.txt)" reads "Textové soubory *.txt" in the list.
QString VisibleFilterName(const QString& filter) {
  QString name = filter;
  const qsizetype open = name.lastIndexOf(QLatin1Char('('));
  if (open > 0 && name.endsWith(QLatin1Char(')'))) {
    name = name.left(open) + name.mid(open + 1, name.size() - open - 2);
  }
  return name;
}

}  // namespace

void TQtDialogs::ShowMessage(const QString& text) {
  ShowBox(parent_, QMessageBox::NoIcon, text);
}

void TQtDialogs::ShowError(const QString& text) {
  ShowBox(parent_, QMessageBox::Critical, text);
}

void TQtDialogs::ShowAbout(const QString& text, const QPixmap& icon) {
  QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, parent_);
  box.setIconPixmap(icon);
  box.exec();
}

TDialogs::Answer TQtDialogs::AskSaveChanges(const QString& question) {
  QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), question,
                  QMessageBox::NoButton, parent_);
  QPushButton* save = box.addButton(QString::fromUtf8(messages::kAnswerSave), QMessageBox::AcceptRole);
  QPushButton* discard =
      box.addButton(QString::fromUtf8(messages::kAnswerDiscard), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QString::fromUtf8(messages::kAnswerCancel), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return SaveChanges;
  if (box.clickedButton() == discard) return DiscardChanges;
  return KeepEditing;
}

bool TQtDialogs::AskReplace(const QString& question) {
  QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), question,
                  QMessageBox::NoButton, parent_);
  QPushButton* replace =
      box.addButton(QString::fromUtf8(messages::kAnswerReplace), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QString::fromUtf8(messages::kAnswerCancel), QMessageBox::RejectRole);
  // Keeping the file is the safe answer to a key pressed in haste.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == replace;
}

bool TQtDialogs::AskProceed(const QString& question, const QString& proceed) {
  QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), question,
                  QMessageBox::NoButton, parent_);
  QPushButton* yes = box.addButton(proceed, QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QString::fromUtf8(messages::kAnswerCancel), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == yes;
}

std::optional<TFileChoice> TQtDialogs::Execute(const TFileDialog& dialog) {
  QFileDialog box(parent_);
  // The widget-based dialog is the one whose file type list can show the
  // entries' names exactly.
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setAcceptMode(dialog.kind == TFileDialog::Save ? QFileDialog::AcceptSave
                                                     : QFileDialog::AcceptOpen);
  // Open takes a name that does not exist (opening it then fails); Save
  // replaces an existing file without asking.
  box.setFileMode(dialog.kind == TFileDialog::Folder ? QFileDialog::Directory : QFileDialog::AnyFile);
  if (dialog.kind == TFileDialog::Folder) box.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.kind == TFileDialog::Save) box.setOption(QFileDialog::DontConfirmOverwrite);
  box.setNameFilters(dialog.filters);
  if (!dialog.initial_dir.isEmpty()) box.setDirectory(dialog.initial_dir);
  if (!dialog.file_name.isEmpty()) box.selectFile(dialog.file_name);
  if (dialog.filter_index >= 0 && dialog.filter_index < dialog.filters.size())
    box.selectNameFilter(dialog.filters.at(dialog.filter_index));

  // The dialog filters by the entries themselves and looks the chosen one up
  // by its position, so renaming the visible items is safe.
  QComboBox* types = box.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  if (types != nullptr) {
    for (int i = 0; i < types->count() && i < dialog.filters.size(); ++i)
      types->setItemText(i, VisibleFilterName(dialog.filters.at(i)));
  }

  if (box.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = box.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  TFileChoice choice;
  choice.file_name = files.first();
  choice.filter_index = types != nullptr ? types->currentIndex()
                                         : static_cast<int>(dialog.filters.indexOf(
                                               box.selectedNameFilter()));
  if (choice.filter_index < 0) choice.filter_index = 0;
  return choice;
}

}  // namespace kerunda
