// The program's whole window: the menu items run the buttons' commands, the
// title names the file and marks unsaved changes, closing asks about them,
// and the recent files.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>

#include <filesystem>

#include "messages/messages.h"
#include "messages/results.h"
#include "report/report.h"
#include "messages/windows.h"
#include "params/table.h"
#include "tests/app_main_support.h"
#include "tests/rows.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {

namespace fs = std::filesystem;

using MenuBar = MainWindowTest;

// Each item in its menu, with its text and its shortcut.
struct MenuItemCase {
  const char* name;
  QMenu* (TMainWindow::*menu)() const;
  QAction* TMainWindow::*action;
  const char* text;
  const char* shortcut;  // empty: none
};

const MenuItemCase kMenuItemCases[] = {
    {"new", &TMainWindow::FileMenu, &TMainWindow::NewAction, messages::kMenuNew, "Ctrl+N"},
    {"open", &TMainWindow::FileMenu, &TMainWindow::OpenAction, messages::kMenuOpen, "Ctrl+O"},
    {"save", &TMainWindow::FileMenu, &TMainWindow::SaveAction, messages::kMenuSaveCurrent, "Ctrl+S"},
    {"save_as", &TMainWindow::FileMenu, &TMainWindow::SaveAsAction, messages::kMenuSaveAs, "Ctrl+Shift+S"},
    {"export", &TMainWindow::FileMenu, &TMainWindow::ExportAction, messages::kMenuExport, "Ctrl+E"},
    {"quit", &TMainWindow::FileMenu, &TMainWindow::QuitAction, messages::kMenuQuit, "Ctrl+Q"},
    {"calculate", &TMainWindow::DesignMenu, &TMainWindow::CalculateAction, messages::kMenuCalculate, "F9"},
    {"checks", &TMainWindow::DesignMenu, &TMainWindow::ChecksAction, messages::kMenuChecks, ""},
    {"rules", &TMainWindow::DesignMenu, &TMainWindow::RulesAction, messages::kMenuRules, ""},
    {"undo", &TMainWindow::EditMenu, &TMainWindow::UndoAction, messages::kMenuUndo, "Ctrl+Z"},
    {"redo", &TMainWindow::EditMenu, &TMainWindow::RedoAction, messages::kMenuRedo, "Ctrl+Shift+Z"},
    {"copy", &TMainWindow::EditMenu, &TMainWindow::CopyAction, messages::kMenuCopy, "Ctrl+C"},
    {"about", &TMainWindow::HelpMenu, &TMainWindow::AboutAction, messages::kMenuAbout, ""},
};

class MenuItemTable : public MenuBar, public ::testing::WithParamInterface<MenuItemCase> {};

TEST_P(MenuItemTable, MenusHoldTheirItemsWithTheirShortcuts) {
  const MenuItemCase& item = GetParam();
  QAction* action = (*window).*item.action;
  EXPECT_EQ(action->text(), QString::fromUtf8(item.text));
  EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut))) << item.text;
  EXPECT_TRUE(((*window).*item.menu)()->actions().contains(action)) << item.text;
}

INSTANTIATE_TEST_SUITE_P(MenuBar, MenuItemTable, ::testing::ValuesIn(kMenuItemCases), TRowByName());

// The menus in their order; Redo takes Ctrl+Y too.
TEST_F(MenuBar, MenusStandInTheirOrder) {
  const QList<QAction*> menus = window->menuBar()->actions();
  EXPECT_EQ(window->RedoAction->shortcuts().value(1), QKeySequence("Ctrl+Y"));
  ASSERT_EQ(menus.size(), 4);
  EXPECT_EQ(menus[0]->text(), QString::fromUtf8(messages::kMenuFile));
  EXPECT_EQ(menus[1]->text(), QString::fromUtf8(messages::kMenuEdit));
  EXPECT_EQ(menus[2]->text(), QString::fromUtf8(messages::kMenuDesign));
  EXPECT_EQ(menus[3]->text(), QString::fromUtf8(messages::kMenuHelp));
}

TEST_F(MenuBar, FormKeepsItsAreaBelowTheMenuBar) {
  EXPECT_EQ(form->size(), QSize(850, 689));
  EXPECT_EQ(form->pos(), QPoint(0, window->menuBar()->height()));
  EXPECT_EQ(window->centralWidget(), form);
  EXPECT_EQ(form->CalculateButton->geometry(), QRect(240, 328, 65, 25));
}

// Each shortcut does what its button does, and Export is there only once
// the Export button shows.
TEST_F(MenuBar, ShortcutsRunTheButtonsCommands) {
  EXPECT_FALSE(window->ExportAction->isEnabled());
  dialogs.Confirm(Path("sada"));
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadBytes(Path("sada.txt")), JoinTextLines(form->ParameterLines()));

  // Ctrl+E does nothing before results: no dialog is shown.
  QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(dialogs.shown.size() == 1u);

  QTest::keyClick(window.get(), Qt::Key_F9);
  EXPECT_TRUE(form->ExportButton->isVisible());
  EXPECT_TRUE(window->ExportAction->isEnabled());
  EXPECT_EQ(form->ParameterLines()[11], "sek_d=232");  // the defaults' write-back

  dialogs.Confirm(Path("protokol"));
  QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(ReadBytes(Path("protokol.txt")).substr(0, 8), "PROTOKOL");

  // The write-back is an unsaved change: Open asks first.
  dialogs.save_answers.push_back(TDialogs::DiscardChanges);
  dialogs.Confirm(Path("sada.txt"));
  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(form->ParameterLines()[11], "sek_d=250");  // as saved before Calculate
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Message(messages::kSaveChangesQuestion)});
  EXPECT_TRUE(dialogs.answers.empty());
}

TEST_F(MenuBar, MenuItemsTakeTheValueStillBeingTyped) {
  // As the click on a button closes the table's editor first, so does a
  // menu item or its shortcut: the command sees what the engineer typed.
  QLineEdit* editor = TypeIntoValueCell(form->ParameterTable, 5, "16x");
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_F9);
  EXPECT_EQ(form->ParameterLines()[5], "max_v=16x");
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error("'16x' is not a valid floating point value.")});
  EXPECT_EQ(Title(), "Kerunda*");
}

TEST_F(MenuBar, AboutNamesTheProgramItsVersionAndLicence) {
  window->AboutAction->trigger();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_FALSE(dialogs.boxes[0].error);
  EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("Kerunda")));
}

using WindowTitle = MainWindowTest;

TEST_F(WindowTitle, NamesTheFileAndMarksUnsavedChanges) {
  EXPECT_EQ(Title(), "Kerunda");
  EXPECT_FALSE(window->Modified());

  EditValue(6, QStringLiteral("150"));
  EXPECT_EQ(Title(), "Kerunda*");
  SaveAs("vuz");
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");
  EXPECT_FALSE(window->Modified());

  // The defaults' secondary diameter is written back: a change.
  EditValue(6, QStringLiteral("160"));
  SaveAs("vuz.txt");
  Calculate();
  ASSERT_EQ(form->ParameterLines()[11], "sek_d=232");
  EXPECT_EQ(Title(), "Kerunda – vuz.txt*");
  SaveAs("vuz.txt");
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");
  // A Calculate that writes nothing back changes nothing.
  Calculate();
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");

  EditValue(1, QStringLiteral("80"));
  EXPECT_EQ(Title(), "Kerunda – vuz.txt*");
  WriteBytes(Path("jiny.txt"), JoinTextLines(DefaultParameterLines()));
  dialogs.save_answers.push_back(TDialogs::DiscardChanges);
  OpenFrom("jiny.txt");
  EXPECT_EQ(Title(), "Kerunda – jiny.txt");
  EXPECT_FALSE(window->Modified());

  // A failed Open or a cancelled Save keeps the title.
  EditValue(1, QStringLiteral("81"));
  dialogs.save_answers.push_back(TDialogs::DiscardChanges);
  OpenFrom("chybi.txt");
  dialogs.Cancel();
  window->SaveAsAction->trigger();
  EXPECT_EQ(Title(), "Kerunda – jiny.txt*");
  EXPECT_TRUE(dialogs.answers.empty());
}

// Closing the window, by Konec or by the window's own close, with and
// without unsaved changes, and each answer to the question.
struct CloseCase {
  const char* what;
  bool changed;
  bool by_quit;  // Konec, otherwise the window's close
  std::optional<TDialogs::Answer> answer;  // nothing: no question expected
  enum Save { NoSave, Saved, Cancelled, Failed } save;
  bool closes;
};

class Closing : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, AsksAboutUnsavedChangesAndFollowsTheAnswer) {
  const CloseCase& c = GetParam();
  if (c.changed) EditValue(6, QStringLiteral("150"));
  if (c.answer) dialogs.save_answers.push_back(*c.answer);
  switch (c.save) {
    case CloseCase::NoSave: break;
    case CloseCase::Saved: dialogs.Confirm(Path("vuz")); break;
    case CloseCase::Cancelled: dialogs.Cancel(); break;
    case CloseCase::Failed: dialogs.Confirm(Path("neni/vuz")); break;
  }

  if (c.by_quit)
    window->QuitAction->trigger();
  else
    window->close();

  EXPECT_EQ(!window->isVisible(), c.closes);
  std::vector<Box> boxes;
  if (c.answer) boxes.push_back(Message(messages::kSaveChangesQuestion));
  if (c.save == CloseCase::Failed)
    boxes.push_back(Error("Cannot create file \"" + Path("neni/vuz.txt") +
                          "\". No such file or directory."));
  EXPECT_EQ(dialogs.boxes, boxes);
  EXPECT_EQ(fs::exists(Path("vuz.txt")), c.save == CloseCase::Saved);
  if (c.save == CloseCase::Saved) {
    EXPECT_EQ(ReadBytes(Path("vuz.txt")), JoinTextLines(form->ParameterLines()));
  }
  EXPECT_TRUE(dialogs.answers.empty());
  EXPECT_TRUE(dialogs.save_answers.empty());
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, Closing,
    ::testing::Values(
        CloseCase{"unchanged", false, false, std::nullopt, CloseCase::NoSave, true},
        CloseCase{"unchanged_by_quit", false, true, std::nullopt, CloseCase::NoSave, true},
        CloseCase{"discard", true, false, TDialogs::DiscardChanges, CloseCase::NoSave, true},
        CloseCase{"keep_editing", true, true, TDialogs::KeepEditing, CloseCase::NoSave, false},
        CloseCase{"save", true, true, TDialogs::SaveChanges, CloseCase::Saved, true},
        CloseCase{"save_cancelled", true, false, TDialogs::SaveChanges, CloseCase::Cancelled,
                  false},
        CloseCase{"save_failed", true, true, TDialogs::SaveChanges, CloseCase::Failed, false}),
    [](const ::testing::TestParamInfo<CloseCase>& row) { return std::string(row.param.what); });

// The protocol and the report describe one calculation: an edit and a
// Calculate that fails leave them with the inputs of the shown results, and
// the status line says the table differs from those inputs.
TEST_F(MainWindowTest, ProtocolAndReportKeepTheInputsOfTheShownResults) {
  const QString stale = QString::fromUtf8(messages::kResultsDifferFromTable);
  Calculate();
  EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
  EditValue(9, QStringLiteral("60"));  // prim_l1, from 180 mm
  EXPECT_EQ(window->statusBar()->currentMessage(), stale);
  EditValue(5, QStringLiteral("11OO"));  // no number: the Calculate fails
  Calculate();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  // The failing row first, then the stale results.
  EXPECT_EQ(window->statusBar()->currentMessage(),
            QStringLiteral("Řádek 5 (Hmotnost dvojkolí): „11OO“ není číslo.  ·  ") + stale);

  dialogs.Confirm(Path("protokol"));
  QTest::mouseClick(form->ExportButton, Qt::LeftButton);
  const TTableLines protocol = SplitTextLines(ReadBytes(Path("protokol.txt")));
  ASSERT_EQ(protocol.size(), 64u);
  EXPECT_EQ(protocol[13], "m_dvojkoli\t1100");
  EXPECT_EQ(protocol[17], "prim_l1\t180");
  EXPECT_EQ(protocol[20], "sek_d\t232");  // after the write-back
  const std::optional<TReportSource> report = ReportSourceOf(form->Core(), form->Clock()());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->protocol.inputs[8].value, "180");  // prim_l1

  // The inputs typed back as they were: the table and the results agree.
  EditValue(9, QStringLiteral("180"));
  EditValue(5, QStringLiteral("1100"));
  EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
}

TEST_F(MainWindowTest, AValueStillBeingTypedCountsAsAChangeOnClosing) {
  QLineEdit* editor = TypeIntoValueCell(form->ParameterTable, 5, "150");
  ASSERT_NE(editor, nullptr);
  dialogs.save_answers.push_back(TDialogs::KeepEditing);
  EXPECT_FALSE(window->close());
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Message(messages::kSaveChangesQuestion)});
  EXPECT_EQ(form->ParameterLines()[5], "max_v=150");
}

TEST_F(MainWindowTest, SavedChangesCloseWithoutAQuestion) {
  EditValue(6, QStringLiteral("150"));
  SaveAs("vuz");
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(dialogs.boxes.empty());
}

class RecentFiles : public MainWindowTest {
 protected:
  QMenu* RecentMenu() const {
    for (QAction* a : window->FileMenu()->actions())
      if (a->menu() != nullptr && a->text() == QString::fromUtf8(messages::kMenuRecent))
        return a->menu();
    ADD_FAILURE() << "no menu of recent files";
    return nullptr;
  }
  QStringList MenuTexts() const {
    QStringList texts;
    for (QAction* a : RecentMenu()->actions()) texts << a->text();
    return texts;
  }
  QString Full(const std::string& name) const {
    return QString::fromStdString(fs::absolute(Path(name)).string());
  }
};

TEST_F(RecentFiles, NewestFirstUpToEightKeptForTheNextStart) {
  EXPECT_TRUE(window->RecentFiles().isEmpty());
  EXPECT_FALSE(RecentMenu()->isEnabled());

  for (int i = 1; i <= 10; ++i) SaveAs("sada" + std::to_string(i));
  // Opening one again moves it to the top without a second entry.
  OpenFrom("sada5.txt");
  const QStringList expected = {Full("sada5.txt"), Full("sada10.txt"), Full("sada9.txt"),
                                Full("sada8.txt"), Full("sada7.txt"),  Full("sada6.txt"),
                                Full("sada4.txt"), Full("sada3.txt")};
  EXPECT_EQ(window->RecentFiles(), expected);
  EXPECT_TRUE(RecentMenu()->isEnabled());
  EXPECT_EQ(MenuTexts(), expected);

  NewWindow();
  EXPECT_EQ(window->RecentFiles(), expected);
  EXPECT_EQ(MenuTexts(), expected);
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(RecentFiles, AnEntryOpensItsFile) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines[5] = "max_v=140";
  WriteBytes(Path("vuz.txt"), JoinTextLines(lines));
  OpenFrom("vuz.txt");
  form->SetParameterLines(DefaultParameterLines());

  dialogs.save_answers.push_back(TDialogs::DiscardChanges);
  RecentMenu()->actions().at(0)->trigger();
  EXPECT_EQ(form->ParameterLines(), lines);
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");
  // Opening a recent file replaces the table as Open does, after the same
  // question about the changes.
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Message(messages::kSaveChangesQuestion)});
  EXPECT_TRUE(dialogs.shown.size() == 1u);  // only the first Open's dialog
}

TEST_F(RecentFiles, AFileThatIsGoneGivesTheOpenErrorAndLeavesTheList) {
  SaveAs("stary");
  SaveAs("novy");
  fs::remove(Path("stary.txt"));
  const TTableLines lines = form->ParameterLines();

  RecentMenu()->actions().at(1)->trigger();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error("Cannot open file \"" +
                                                  Full("stary.txt").toStdString() +
                                                  "\". No such file or directory.")});
  EXPECT_EQ(window->RecentFiles(), QStringList{Full("novy.txt")});
  EXPECT_EQ(MenuTexts(), QStringList{Full("novy.txt")});
  EXPECT_EQ(form->ParameterLines(), lines);
  EXPECT_EQ(Title(), "Kerunda – novy.txt");

  NewWindow();
  EXPECT_EQ(window->RecentFiles(), QStringList{Full("novy.txt")});
}

TEST_F(RecentFiles, AnAmpersandInTheNameShowsAsItIs) {
  SaveAs("a&b");
  ASSERT_EQ(window->RecentFiles(), QStringList{Full("a&b.txt")});
  // The entry reads the name, not a mnemonic; it still opens the file.
  EXPECT_EQ(RecentMenu()->actions().at(0)->text(), QString(Full("a&b.txt")).replace("&", "&&"));
  RecentMenu()->actions().at(0)->trigger();
  EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
}  // namespace kerunda::testing
