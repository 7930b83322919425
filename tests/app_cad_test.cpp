// Soubor → Export do CAD… in the window: a folder asked for, the springs'
// STEP solids and DXF drawings written into it as one set, the same files
// the batch tool writes, and the errors in the standard box.

#include <QAction>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

#include "app/mainwindow.h"
#include "app/reportcommands.h"
#include "core/cad_module.h"
#include "messages/errors.h"
#include "tests/app_support.h"

namespace kerunda::testing {
namespace {

// Drives the export action of a real main window against a temporary folder, with scripted dialogs
// in place of the system ones. Both tests calculate first, queue the folder dialog's answer,
// trigger the action and then compare the disk and the collected boxes with what is expected. The
// clock stands at 5 March 2024, 09:07:03 (tm counts years from 1900 and months from zero), and the
// same moment goes into the direct module call, so the exported bytes can be compared exactly.
std::tm Moment() {
  std::tm t{};
  t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 9, t.tm_min = 7, t.tm_sec = 3;
  return t;
}

class WindowCadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<TMainWindow>();
    window->Form()->SetDialogs(&dialogs);
    window->Form()->SetClock(Moment);
    window->show();
  }
  std::string Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }

  QTemporaryDir dir;
  FakeDialogs dialogs;
  // Declared last, so it is destroyed first, while the dialogs it holds a pointer to still exist.
  std::unique_ptr<TMainWindow> window;
};

TEST_F(WindowCadTest, ExportWritesTheBatchToolsFilesIntoTheChosenFolder) {
  EXPECT_FALSE(window->ExportCadAction->isEnabled()) << "nothing to export before the first results";
  window->CalculateAction->trigger();
  ASSERT_TRUE(window->ExportCadAction->isEnabled());

  dialogs.Cancel();
  window->ExportCadAction->trigger();
  EXPECT_EQ(dialogs.shown.back().kind, TFileDialog::Folder);
  // Checked before "cad" is created below, because AllEntries would count that subfolder too.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

  QDir(dir.path()).mkdir(QStringLiteral("cad"));
  dialogs.Confirm(Path("cad"));
  window->ExportCadAction->trigger();
  EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front();
  std::vector<std::string> names = StepFileNames();
  const std::vector<std::string> dxf = DxfFileNames();
  names.insert(names.end(), dxf.begin(), dxf.end());
  QStringList expected;
  for (const std::string& name : names) expected << QString::fromStdString(name);
  // The DXF names were appended after the STEP names, while entryList sorts by name; the
  // comparison needs one order.
  expected.sort();
  EXPECT_EQ(QDir(QString::fromStdString(Path("cad"))).entryList(QDir::Files, QDir::Name), expected);

  // The same bytes as the module gives for the form's results and moment.
  const TCadFiles step = CadExport().step_files(window->Form()->Core(), Moment(), {});
  ASSERT_EQ(step.error, "");
  for (const auto& [name, bytes] : step.files) EXPECT_EQ(ReadBytes(Path("cad") + "/" + name), bytes) << name;
}

TEST_F(WindowCadTest, AFolderThatCannotTakeTheFilesIsAnErrorAndKeepsItsOldOnes) {
  window->CalculateAction->trigger();
  // A directory takes the name of one DXF file, so that file cannot be written.
  QDir(dir.path()).mkpath(QStringLiteral("cad/sek-vnejsi.dxf"));
  std::ofstream(Path("cad") + "/prim-hnizdo.step") << "old";
  dialogs.Confirm(Path("cad"));
  window->ExportCadAction->trigger();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(dialogs.boxes[0].error);
  EXPECT_NE(dialogs.boxes[0].text.indexOf(QStringLiteral("sek-vnejsi.dxf")), -1) << dialogs.boxes[0];
  EXPECT_EQ(ReadBytes(Path("cad") + "/prim-hnizdo.step"), "old");
  // QDir::Files leaves out the blocking directory, so this list shows that no other file of the
  // set stayed behind.
  EXPECT_EQ(QDir(QString::fromStdString(Path("cad"))).entryList(QDir::Files), QStringList{"prim-hnizdo.step"});
}

}  // namespace
}  // namespace kerunda::testing
