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
#include "app/settingfields.h"
#include "params/rules.h"
#include "checks/text.h"
#include "core/calculation.h"
#include "params/methods.h"
#include "params/table.h"
#include "tests/app_main_support.h"
#include "tests/rows.h"

namespace kerunda::testing {
namespace {

using CzechChecks = MainWindowTest;

void TypeInto(QLineEdit* field, const char* text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, QString::fromUtf8(text));
  QTest::keyClick(field, Qt::Key_Return);
}

// Before the first Calculate the table reads with the desktop's comma, so a
// setting typed then is written with it: both nest masses found from the
// springs weigh them with the density typed in the checks window.
TEST_F(CzechChecks, FractionalDensityTypedBeforeTheFirstCalculateWeighsTheAutoNests) {
  ASSERT_EQ(form->Core().ConversionSeparator(), ',') << "the test runs under LC_ALL=cs_CZ.UTF-8";
  TRulesWindow* rules = window->ShowRules();
  TypeInto(rules->RuleEdit(1), "auto");
  TypeInto(rules->RuleEdit(2), "auto");
  TChecksWindow* checks = window->ShowChecks();
  ASSERT_STREQ(kCheckSettings[1].key, "hustota");
  TypeInto(checks->SettingEdit(1), "7850,5");
  EXPECT_EQ(form->ParameterLines().back(), "hustota=7850,5");

  QTest::keyClick(window.get(), Qt::Key_F9);
  EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front().text.toStdString();
  ASSERT_TRUE(form->Core().ResultDesign() != nullptr);
  // The nests as the library weighs them with 7850.5 kg/m³.
  std::vector<std::string> lines = DefaultParameterLines();
  lines.insert(lines.end(), {"hmotnost_dvojice_sek=auto", "hmotnost_dvojice_prim=auto", "hustota=7850.5"});
  TSuspensionDesign state{};
  const TCalcRun run = CalculateTable(lines, kNoItem, '.', state);
  ASSERT_EQ(run.kind, TOutcomeKind::Ok) << run.error;
  EXPECT_EQ(form->Core().Rules(), run.rules);

  // From now on the table reads the point: the field says so, and the same
  // number typed again is written with the point.
  QLineEdit* density = checks->SettingEdit(1);
  EXPECT_EQ(density->text(), "7850,5");
  EXPECT_EQ(checks->Settings()->Error(1).toStdString(),
            "„7850,5“ tabulka nepřečte: po prvním výpočtu čte čísla s desetinnou tečkou.");
  EXPECT_FALSE(checks->Shown().has_value());
  TypeInto(density, "7850,5");
  EXPECT_EQ(form->ParameterLines().back(), "hustota=7850.5");
  EXPECT_TRUE(checks->Settings()->Error(1).isEmpty());
  ASSERT_TRUE(checks->Shown().has_value());
}

// After the first Calculate the fields and the figures show the desktop's
// comma.
TEST_F(CzechChecks, SettingFieldsShowTheCommaAfterTheFirstCalculate) {
  TChecksWindow* checks = window->ShowChecks();
  QLineEdit* seating_prim = checks->SettingEdit(4);
  ASSERT_STREQ(kCheckSettings[4].json_key, "seating_prim");
  EXPECT_EQ(seating_prim->text(), "0,5");
  QTest::keyClick(window.get(), Qt::Key_F9);
  ASSERT_TRUE(checks->Shown().has_value());
  EXPECT_EQ(seating_prim->text(), "0,5");
  // The figures too, as the report and the study show them here.
  EXPECT_EQ(checks->SpringTable()->item(checks->QuantityRow("mass"), 2)->text(), "33,77");
  EXPECT_EQ(checks->StageTable()->item(0, 2)->text(), "42,06");
  EXPECT_TRUE(dialogs.boxes.empty());
}

// ... and take the comma and the point alike, and the rows get the point.
struct TypedSettingCase {
  const char* what;
  const char* typed;
  const char* row;
  const char* shown;
  double value;
};

const TypedSettingCase kTypedSettingCases[] = {
    {"comma", "0,7", "ulozeni_prim=0.7", "0,7", 0.7},
    {"point", "0.65", "ulozeni_prim=0.65", "0,65", 0.65},
};

class TypedSettingTable : public CzechChecks, public ::testing::WithParamInterface<TypedSettingCase> {};

TEST_P(TypedSettingTable, SettingFieldsTakeTheCommaAndThePointAndWriteThePoint) {
  const TypedSettingCase& c = GetParam();
  TChecksWindow* checks = window->ShowChecks();
  QLineEdit* seating_prim = checks->SettingEdit(4);
  ASSERT_STREQ(kCheckSettings[4].json_key, "seating_prim");
  QTest::keyClick(window.get(), Qt::Key_F9);
  ASSERT_TRUE(checks->Shown().has_value());
  TypeInto(seating_prim, c.typed);
  EXPECT_EQ(form->ParameterLines().back(), c.row);
  EXPECT_EQ(seating_prim->text(), c.shown);
  EXPECT_TRUE(checks->Settings()->Error(4).isEmpty()) << checks->Settings()->Error(4).toStdString();
  ASSERT_TRUE(checks->Shown().has_value());
  TCheckSettings settings;
  settings.seating_prim = c.value;
  EXPECT_EQ(ChecksText(*checks->Shown()),
            ChecksText(CheckSprings(*form->Core().ResultDesign(), settings)));
  EXPECT_TRUE(dialogs.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(CzechChecks, TypedSettingTable, ::testing::ValuesIn(kTypedSettingCases), TRowByWhat());

// The rules' fields show the desktop's comma and take the comma and the
// point alike; a rule row is written with the separator the next Calculate
// reads the table with: before the first Calculate, the comma.
struct TypedRuleCase {
  const char* what;
  std::size_t field;
  const char* typed;
  const char* row;
  const char* shown;
};

const TypedRuleCase kTypedRuleCases[] = {
    {"gap with the comma", 8, "0,8", "mezera_f8=0,8", "0,8"},
    {"gap with the point", 8, "0.9", "mezera_f8=0,9", "0,9"},
    {"frequency with the comma", 3, "1,35", "cilova_frekvence=1,35", "1,35"},
};

class TypedRuleTable : public CzechChecks, public ::testing::WithParamInterface<TypedRuleCase> {};

TEST_P(TypedRuleTable, RuleFieldsTakeTheCommaAndThePoint) {
  const TypedRuleCase& c = GetParam();
  TRulesWindow* rules = window->ShowRules();
  EXPECT_EQ(rules->RuleEdit(3)->text(), "1,4");
  EXPECT_EQ(rules->RuleEdit(8)->text(), "0,5");
  QLineEdit* field = rules->RuleEdit(c.field);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, c.typed);
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(form->ParameterLines().back(), c.row);
  EXPECT_EQ(field->text(), c.shown);
  EXPECT_TRUE(rules->Rules()->Error(8).isEmpty()) << rules->Rules()->Error(8).toStdString();
}

INSTANTIATE_TEST_SUITE_P(CzechChecks, TypedRuleTable, ::testing::ValuesIn(kTypedRuleCases), TRowByWhat());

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
