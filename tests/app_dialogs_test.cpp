// The real boxes and file dialogs behind the window's seam, answered by a
// timer while they run modally.

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "tests/app_support.h"

namespace kerunda::testing {
namespace {

// Runs `answer` on the modal window once it shows. An answer that stops
// early (a failed assertion) leaves the window open; it is rejected then, so
// the test fails at once instead of waiting for its time limit.
void WhenModal(std::function<void(QWidget*)> answer) {
  QTimer::singleShot(0, [answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      WhenModal(answer);
      return;
    }
    const QPointer<QWidget> shown = modal;
    answer(modal);
    if (shown && shown->isVisible() && QApplication::activeModalWidget() == shown) {
      if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
        dialog->reject();
      else
        shown->close();
    }
  });
}

// The file dialog's list of file types, found by what it shows (an entry
// for each name filter, each with its pattern) rather than by Qt's internal
// name; the other list of the dialog holds folders.
QComboBox* FileTypeList(QFileDialog* box) {
  for (QComboBox* combo : box->findChildren<QComboBox*>()) {
    bool patterns = combo->count() == box->nameFilters().size();
    for (int i = 0; patterns && i < combo->count(); ++i) patterns = combo->itemText(i).contains(QLatin1String("*."));
    if (patterns) return combo;
  }
  return nullptr;
}

TEST(QtDialogs, BoxesShowTheirTextWithTheirIcon) {
  QWidget parent;
  TQtDialogs dialogs(&parent);
  struct Seen {
    QMessageBox::Icon icon;
    QString text;
    bool has_ok;
  };
  std::vector<Seen> seen;
  auto answer = [&seen](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    seen.push_back({box->icon(), box->text(), box->button(QMessageBox::Ok) != nullptr});
    box->button(QMessageBox::Ok)->click();
  };
  WhenModal(answer);
  dialogs.ShowMessage(QString::fromUtf8("Vstupním parametrům neodpovídá žádná kombinace pružin."));
  WhenModal(answer);
  dialogs.ShowError(QStringLiteral("'16x' is not a valid floating point value."));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen[0].text, QString::fromUtf8("Vstupním parametrům neodpovídá žádná kombinace pružin."));
  EXPECT_EQ(seen[1].icon, QMessageBox::Critical);
  EXPECT_EQ(seen[1].text, "'16x' is not a valid floating point value.");
  EXPECT_TRUE(seen[0].has_ok && seen[1].has_ok);
}

TEST(QtDialogs, FileDialogShowsTheTypesByNameAndStartsWhereItWasLeft) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QWidget parent;
  TQtDialogs dialogs(&parent);
  TFileDialog state;
  state.kind = TFileDialog::Save;
  state.filters = {QStringLiteral("Textové soubory (*.txt)"), QStringLiteral("Všechny soubory (*.*)")};
  state.file_name = dir.filePath(QStringLiteral("stary.txt"));
  state.filter_index = 1;

  QStringList types;
  int shown_type = -1;
  QString shown_folder;
  QFileDialog::AcceptMode mode{};
  WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(box, nullptr);
    QComboBox* combo = FileTypeList(box);
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < combo->count(); ++i) types << combo->itemText(i);
    shown_type = combo->currentIndex();
    shown_folder = box->directory().absolutePath();
    mode = box->acceptMode();
    combo->setCurrentIndex(0);
    box->selectFile(QStringLiteral("novy"));
    static_cast<QDialog*>(box)->accept();
  });
  const std::optional<TFileChoice> choice = dialogs.Execute(state);

  EXPECT_EQ(types, (QStringList{QStringLiteral("Textové soubory *.txt"),
                                QStringLiteral("Všechny soubory *.*")}));
  EXPECT_EQ(shown_type, 1);
  EXPECT_EQ(shown_folder, QDir(dir.path()).absolutePath());
  EXPECT_EQ(mode, QFileDialog::AcceptSave);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->file_name, dir.filePath(QStringLiteral("novy")));
  EXPECT_EQ(choice->filter_index, 0);
}

TEST(QtDialogs, OpenDialogAcceptsANameThatDoesNotExistAndCancelGivesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QWidget parent;
  TQtDialogs dialogs(&parent);
  TFileDialog state;
  state.kind = TFileDialog::Open;
  state.filters = {QStringLiteral("Textové soubory (*.txt)"), QStringLiteral("Všechny soubory (*.*)")};
  state.initial_dir = dir.path();

  WhenModal([](QWidget* modal) {
    auto* box = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptOpen);
    box->selectFile(QStringLiteral("chybi.txt"));
    static_cast<QDialog*>(box)->accept();
  });
  std::optional<TFileChoice> choice = dialogs.Execute(state);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->file_name, dir.filePath(QStringLiteral("chybi.txt")));

  WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  choice = dialogs.Execute(state);
  EXPECT_FALSE(choice.has_value());
}

}  // namespace
}  // namespace kerunda::testing
