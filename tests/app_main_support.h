#pragma once
// A fixture with the program's whole window: the menu bar above the form,
// shown and active, its boxes and dialogs answered by the test, and the
// settings (recent files) of a fresh installation.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "app/mainwindow.h"
#include "tests/app_support.h"

namespace kerunda::testing {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QStandardPaths::isTestModeEnabled());
    // A settings file of this process alone: test programs run side by
    // side share the test folder.
    organization_ = QCoreApplication::organizationName();
    QCoreApplication::setOrganizationName(
        QStringLiteral("%1-test-%2").arg(organization_).arg(QCoreApplication::applicationPid()));
    QSettings().clear();
    ASSERT_TRUE(dir.isValid());
    NewWindow();
  }
  void TearDown() override {
    window.reset();
    const QFileInfo file(QSettings().fileName());
    QFile::remove(file.filePath());
    QDir().rmdir(file.path());
    QCoreApplication::setOrganizationName(organization_);
  }

  // A window as the next start of the program opens it.
  void NewWindow() {
    window.reset();
    window = std::make_unique<TMainWindow>();
    form = window->Form();
    form->SetDialogs(&dialogs);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  std::string Path(const std::string& name) const {
    return dir.filePath(QString::fromStdString(name)).toStdString();
  }
  std::string Title() const { return window->windowTitle().toStdString(); }

  void Calculate() { QTest::mouseClick(form->CalculateButton, Qt::LeftButton); }
  void SaveAs(const std::string& name) {
    dialogs.Confirm(Path(name));
    QTest::mouseClick(form->SaveButton, Qt::LeftButton);
  }
  void OpenFrom(const std::string& name) {
    dialogs.Confirm(Path(name));
    QTest::mouseClick(form->OpenButton, Qt::LeftButton);
  }
  // A value typed into the parameter table, as the engineer edits it.
  void EditValue(int row, const QString& value) {
    QAbstractItemModel* model = form->ParameterTable->model();
    ASSERT_TRUE(model->setData(model->index(row - 1, 1), value));
  }

  QString organization_;
  QTemporaryDir dir;
  FakeDialogs dialogs;
  std::unique_ptr<TMainWindow> window;
  TForm1* form = nullptr;
};

}  // namespace kerunda::testing
