// The checks window under a Czech desktop: before the first Calculate the
// settings read with the decimal comma, as the table does, and a number
// typed then still reads after it, when every conversion takes the full stop.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTableWidget>

#include "app/checkswindow.h"
#include "app/ruleswindow.h"
#include "app/settingstable.h"
#include "params/rules.h"
#include "checks/text.h"
#include "tests/app_main_support.h"

namespace kerunda::testing {
namespace {

using CzechChecks = MainWindowTest;

TEST_F(CzechChecks, SettingTypedWithTheCommaBeforeTheFirstCalculateStillCounts) {
  ASSERT_EQ(form->Core().ConversionSeparator(), ',') << "the test runs under LC_ALL=cs_CZ.UTF-8";
  window->ChecksAction->trigger();
  TChecksWindow* checks = window->ChecksWindow();
  QLineEdit* seating_sek = checks->SettingEdit(3);
  QLineEdit* seating_prim = checks->SettingEdit(4);
  ASSERT_STREQ(kCheckSettings[3].key, "seating_sek");
  EXPECT_EQ(seating_prim->text(), "0,5");

  seating_sek->setFocus();
  seating_sek->selectAll();
  QTest::keyClicks(seating_sek, "0,6");
  QTest::keyClick(seating_sek, Qt::Key_Return);
  EXPECT_EQ(form->ParameterLines().back(), "ulozeni_sek=0.6");

  QTest::keyClick(window.get(), Qt::Key_F9);
  ASSERT_TRUE(checks->Shown().has_value()) << checks->Settings()->Error(3).toStdString();
  TCheckSettings settings;
  settings.seating_sek = 0.6;
  EXPECT_EQ(ChecksText(*checks->Shown()),
            ChecksText(CheckSprings(*form->Core().ResultDesign(), settings)));
  // The fields keep the desktop's comma after the first Calculate too, and
  // take the comma and the point alike; the rows keep the point.
  EXPECT_EQ(seating_prim->text(), "0,5");
  const struct {
    const char* typed;
    const char* row;
    const char* shown;
  } entries[] = {{"0,7", "ulozeni_prim=0.7", "0,7"}, {"0.65", "ulozeni_prim=0.65", "0,65"}};
  for (const auto& entry : entries) {
    seating_prim->setFocus();
    seating_prim->selectAll();
    QTest::keyClicks(seating_prim, entry.typed);
    QTest::keyClick(seating_prim, Qt::Key_Return);
    EXPECT_EQ(form->ParameterLines().back(), entry.row);
    EXPECT_EQ(seating_prim->text(), entry.shown);
    EXPECT_TRUE(checks->Settings()->Error(4).isEmpty()) << checks->Settings()->Error(4).toStdString();
    ASSERT_TRUE(checks->Shown().has_value());
  }
  EXPECT_TRUE(dialogs.boxes.empty());
}

// The rules' fields show the desktop's comma and take the comma and the
// point alike; a rule row is written with the separator the next Calculate
// reads the table with.
TEST_F(CzechChecks, RuleFieldsTakeTheCommaAndThePoint) {
  TRulesWindow* rules = window->ShowRules();
  QLineEdit* gap = rules->RuleEdit(8);
  QLineEdit* frequency = rules->RuleEdit(3);
  EXPECT_EQ(frequency->text(), "1,4");
  EXPECT_EQ(gap->text(), "0,5");
  const struct {
    QLineEdit* field;
    const char* typed;
    const char* row;
    const char* shown;
  } cases[] = {
      {gap, "0,8", "mezera_f8=0,8", "0,8"},   // before the first Calculate: the comma
      {gap, "0.9", "mezera_f8=0,9", "0,9"},
      {frequency, "1,35", "cilova_frekvence=1,35", "1,35"},
  };
  for (const auto& c : cases) {
    c.field->setFocus();
    c.field->selectAll();
    QTest::keyClicks(c.field, c.typed);
    QTest::keyClick(c.field, Qt::Key_Return);
    EXPECT_EQ(form->ParameterLines().back(), c.row) << c.typed;
    EXPECT_EQ(c.field->text(), c.shown) << c.typed;
    EXPECT_TRUE(rules->Rules()->Error(8).isEmpty()) << rules->Rules()->Error(8).toStdString();
  }
}

// Ctrl+C gives a spreadsheet on the same desktop numbers it reads: the
// decimal comma, cells split by tabs.
TEST_F(CzechChecks, CopiedFiguresCarryTheDecimalComma) {
  QTest::keyClick(window.get(), Qt::Key_F9);
  QTableWidget* grid = form->ResultsGrid;
  grid->setFocus();
  grid->setRangeSelected(QTableWidgetSelectionRange(3, 1, 3, 2), true);  // D of the secondary springs
  QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "0,232\t0,123\n");

  form->CalculateButton->setFocus();
  QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
      QStringLiteral("maximalni vertikalni posun narazniku:\t0,077\tm\n")));

  TChecksWindow* checks = window->ShowChecks();
  QTableWidget* springs = checks->SpringTable();
  const int row = checks->QuantityRow("solid_length");
  springs->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, 2), true);
  // What the window's Ctrl+C runs.
  bool has_copy = false;
  for (QAction* action : checks->actions()) has_copy |= action->shortcut() == QKeySequence::Copy;
  EXPECT_TRUE(has_copy);
  ASSERT_TRUE(checks->CopySelection());
  const QStringList cells = QApplication::clipboard()->text().trimmed().split('\t');
  ASSERT_EQ(cells.size(), 3) << QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(cells[0], springs->item(row, 0)->text());
  EXPECT_TRUE(cells[2].contains(',')) << cells[2].toStdString();
  EXPECT_FALSE(cells[2].contains('.')) << cells[2].toStdString();
}

}  // namespace
}  // namespace kerunda::testing
