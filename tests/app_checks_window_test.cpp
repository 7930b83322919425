// The window "Kontroly pružin": the checks of the last successful Calculate
// as the library gives them, warnings red with their explanations, the hint
// before the first Calculate, and the settings as fields that write their
// rows into the parameter table.

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTableWidget>

#include "app/checkswindow.h"
#include "app/settingfields.h"
#include "checks/quantities.h"
#include "checks/text.h"
#include "messages/errors.h"
#include "messages/lateral.h"
#include "messages/messages.h"
#include "params/methods.h"
#include "params/table.h"
#include "pictures/qtext.h"
#include "tests/app_main_support.h"
#include "tests/rows.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {


bool IsRed(const QColor& colour) {
  return colour.red() >= 0x80 && colour.green() < 0x40 && colour.blue() < 0x40;
}

std::size_t SettingIndex(const char* key) {
  for (std::size_t i = 0; i < kCheckSettings.size(); ++i)
    if (std::string(kCheckSettings[i].json_key) == key) return i;
  ADD_FAILURE() << "no setting " << key;
  return 0;
}

class ChecksWindow : public MainWindowTest {
 protected:
  TChecksWindow* Open() {
    window->ChecksAction->trigger();
    TChecksWindow* checks = window->ChecksWindow();
    EXPECT_NE(checks, nullptr);
    return checks;
  }

  QLineEdit* Field(TChecksWindow* checks, const char* key) const {
    return checks->SettingEdit(SettingIndex(key));
  }

  // Types into a field as the engineer does and confirms with Enter.
  void Type(QLineEdit* field, const QString& text) {
    ASSERT_TRUE(field->isEnabled());
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }

  // The checks the library gives for the last Calculate with these settings.
  TChecks Expected(const TCheckSettings& settings = {}) const {
    const auto& design = form->Core().ResultDesign();
    EXPECT_NE(design, nullptr);
    return CheckSprings(*design, settings);
  }

  // What the window shows, as text: every cell of both tables.
  static std::vector<std::string> Cells(const QTableWidget* table) {
    std::vector<std::string> cells;
    for (int row = 0; row < table->rowCount(); ++row)
      for (int column = 0; column < table->columnCount(); ++column)
        cells.push_back(table->item(row, column)->text().toStdString());
    return cells;
  }
};

TEST_F(ChecksWindow, OneWindowBesideTheMainOneShowsAHintBeforeTheFirstCalculate) {
  TChecksWindow* checks = Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(checks));
  EXPECT_TRUE(checks->isWindow());
  EXPECT_EQ(checks->windowModality(), Qt::NonModal);
  EXPECT_EQ(checks->windowTitle(), Q(messages::kChecksWindowTitle));
  EXPECT_TRUE(checks->Hint()->isVisible());
  EXPECT_EQ(checks->Hint()->text(), Q(messages::kChecksHint));
  EXPECT_FALSE(checks->SpringTable()->isVisible());
  EXPECT_FALSE(checks->StageTable()->isVisible());
  for (std::size_t i = 0; i < kCheckSettings.size(); ++i)
    EXPECT_FALSE(checks->Settings()->ErrorLabel(i)->isVisible());
  EXPECT_FALSE(checks->Shown().has_value());

  // The settings are there from the start, with their defaults.
  // The lateral offsets have none until the engineer gives them.
  const char* const defaults[] = {"206000", "7850", "1600", "0.5", "0.5", "920", "", "", "0"};
  ASSERT_EQ(std::size(defaults), kCheckSettings.size());
  for (std::size_t i = 0; i < kCheckSettings.size(); ++i) {
    EXPECT_TRUE(checks->SettingEdit(i)->isVisible()) << kCheckSettings[i].key;
    EXPECT_EQ(checks->SettingEdit(i)->text().toStdString(), defaults[i]) << kCheckSettings[i].key;
  }

  // The main window stays usable; the first Calculate fills the window.
  QTest::keyClick(window.get(), Qt::Key_F9);
  EXPECT_FALSE(checks->Hint()->isVisible());
  EXPECT_TRUE(checks->SpringTable()->isVisible());
  EXPECT_TRUE(checks->StageTable()->isVisible());

  // Asked for again, the same window comes back, also once closed.
  checks->close();
  EXPECT_EQ(Open(), checks);
  EXPECT_TRUE(checks->isVisible());
  EXPECT_EQ(window->findChildren<TChecksWindow*>().size(), 1);
  EXPECT_TRUE(dialogs.boxes.empty());
}

// After each Calculate, whatever the coefficient, the window shows the
// library's figures of the design just calculated, in the library's units.
TEST_F(ChecksWindow, TablesShowTheLibrarysFiguresAfterEveryCalculate) {
  TChecksWindow* checks = Open();
  std::vector<std::vector<std::string>> seen;
  for (const TMethodInfo& method : kMethods) {
    SCOPED_TRACE(method.batch_name);
    form->CoefficientChoice->setCurrentIndex(method.method);
    Calculate();
    const TChecks expected = Expected();
    ASSERT_TRUE(checks->Shown().has_value());
    EXPECT_EQ(ChecksText(*checks->Shown()), ChecksText(expected));

    const QTableWidget* table = checks->SpringTable();
    ASSERT_EQ(table->columnCount(), 6);
    for (std::size_t i = 0; i < kSprings.size(); ++i)
      EXPECT_EQ(table->horizontalHeaderItem(2 + static_cast<int>(i))->text(),
                Q(kSprings[i].stage_heading) + '\n' + Q(kSprings[i].role_heading));
    for (const TQuantityInfo& q : kSpringQuantities) {
      const int row = checks->QuantityRow(q.key);
      ASSERT_GE(row, 0) << q.key;
      EXPECT_EQ(table->item(row, 0)->text(), Q(q.name));
      EXPECT_EQ(table->item(row, 1)->text(), Q(q.display.unit));
      for (std::size_t i = 0; i < kSprings.size(); ++i)
        EXPECT_EQ(table->item(row, 2 + static_cast<int>(i))->text().toStdString(),
                  QuantityText(expected.springs[i], q))
            << q.key << " " << kSprings[i].key;
    }
    // The wheel's frequency right below the springs' own, in every column.
    const int wheel = checks->QuantityRow(kWheelFrequency.key);
    EXPECT_EQ(wheel, checks->QuantityRow("surge_frequency") + 1);
    EXPECT_EQ(table->item(wheel, 0)->text(), Q(kWheelFrequency.name));
    for (int column = 2; column < 6; ++column)
      EXPECT_EQ(table->item(wheel, column)->text().toStdString(),
                FormatFigure(expected.wheel_frequency, kWheelFrequency.display));

    const QTableWidget* stages = checks->StageTable();
    for (std::size_t row = 0; row < kStageQuantities.size(); ++row) {
      const TStageQuantityInfo& q = kStageQuantities[row];
      const int r = static_cast<int>(row);
      EXPECT_EQ(stages->item(r, 0)->text(), Q(q.name));
      EXPECT_EQ(stages->item(r, 2)->text().toStdString(), FormatFigure(expected.sek.*q.value, q.display));
      EXPECT_EQ(stages->item(r, 3)->text().toStdString(), FormatFigure(expected.prim.*q.value, q.display));
    }
    seen.push_back(Cells(table));
  }
  // The methods size different springs: each Calculate showed its own.
  EXPECT_NE(seen.front(), seen.back());

  // A few figures of the default car's secondary outer spring without a
  // coefficient, worked out by hand.
  form->SetParameterLines(DefaultParameterLines());
  form->CoefficientChoice->setCurrentIndex(cmNone);
  Calculate();
  const QTableWidget* table = checks->SpringTable();
  EXPECT_EQ(table->item(checks->QuantityRow("mass"), 2)->text(), "33.77");
  EXPECT_EQ(table->item(checks->QuantityRow("solid_length"), 2)->text(), "210.8");
  EXPECT_EQ(table->item(checks->QuantityRow("tau_solid"), 2)->text(), "690.3");
  EXPECT_EQ(table->item(checks->QuantityRow("buckling_deflection"), 2)->text(),
            Q(messages::kCheckCannotBuckle));
  EXPECT_EQ(table->item(checks->QuantityRow(kWheelFrequency.key), 2)->text(), "15.38");
  EXPECT_EQ(checks->StageTable()->item(0, 2)->text(), "42.06");
}

TEST_F(ChecksWindow, WarningsAreRedWithTheirExplanations) {
  TChecksWindow* checks = Open();
  Calculate();
  const TChecks expected = Expected();
  const QTableWidget* table = checks->SpringTable();
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    SCOPED_TRACE(kSprings[i].key);
    const int column = 2 + static_cast<int>(i);
    for (const TQuantityInfo& q : kSpringQuantities) {
      const QTableWidgetItem* cell = table->item(checks->QuantityRow(q.key), column);
      const bool warned = QuantityWarned(expected.springs[i], q);
      EXPECT_EQ(IsRed(cell->foreground().color()), warned) << q.key;
      EXPECT_EQ(cell->toolTip().isEmpty(), !warned) << q.key;
    }
    // Every default spring sits too close to solid at F8.
    EXPECT_EQ(table->item(checks->QuantityRow("solid_reserve"), column)->toolTip(),
              Q(messages::kWarnSolidReserve));
  }
  // Too few active coils has no figure in the table: the spring's heading
  // shows it.
  for (int column = 2; column < 6; ++column) {
    const QTableWidgetItem* heading = table->horizontalHeaderItem(column);
    const bool primary_outer = column == 4;
    EXPECT_EQ(IsRed(heading->foreground().color()), primary_outer) << column;
    EXPECT_EQ(heading->toolTip(), primary_outer ? Q(messages::kWarnCoils) : QString()) << column;
  }
  EXPECT_EQ(checks->WarningText()->text(),
            QStringList({Q("Sekundár, vnější: ") + Q(messages::kWarnSolidReserve),
                         Q("Sekundár, vnitřní: ") + Q(messages::kWarnSolidReserve),
                         Q("Primár, vnější: ") + Q(messages::kWarnSolidReserve),
                         Q("Primár, vnější: ") + Q(messages::kWarnCoils),
                         Q("Primár, vnitřní: ") + Q(messages::kWarnSolidReserve)})
                .join('\n'));

  // Neither stage's nest weighs the 100 kg the load model counts.
  for (int column : {2, 3}) {
    const QTableWidgetItem* nest = checks->StageTable()->item(0, column);
    EXPECT_TRUE(IsRed(nest->foreground().color()));
    EXPECT_EQ(nest->toolTip(), Q(messages::kCheckNestMassDiffers));
    EXPECT_FALSE(IsRed(checks->StageTable()->item(2, column)->foreground().color()));
  }
  EXPECT_TRUE(checks->NestMassText()->isVisible());
  // The lines under the stage table leave the table whole.
  checks->layout()->activate();
  EXPECT_GE(checks->StageTable()->parentWidget()->width(), checks->StageTable()->width());
  // Each stage's nest mass, and that no lateral offset is given.
  EXPECT_EQ(checks->NestMassText()->text(),
            Q("Sekundár: ") + Q(messages::kCheckNestMassDiffers) + '\n' + Q("Sekundár: ") +
                Q(messages::kLateralOffsetNotGivenNote) + '\n' + Q("Primár: ") +
                Q(messages::kCheckNestMassDiffers) + '\n' + Q("Primár: ") + Q(messages::kLateralOffsetNotGivenNote));

  // A warning that a changed setting brings in goes again with it.
  Type(Field(checks, "Rm"), QStringLiteral("1000"));
  const int tau_solid = checks->QuantityRow("tau_solid");
  EXPECT_TRUE(IsRed(table->item(tau_solid, 2)->foreground().color()));
  EXPECT_EQ(table->item(tau_solid, 2)->toolTip(), Q(messages::kWarnTauSolid));
  Type(Field(checks, "Rm"), QStringLiteral("1600"));
  EXPECT_FALSE(IsRed(table->item(tau_solid, 2)->foreground().color()));
  EXPECT_TRUE(table->item(tau_solid, 2)->toolTip().isEmpty());
  EXPECT_FALSE(checks->WarningText()->text().contains(Q(messages::kWarnTauSolid)));

  // The flexicoil's offset: 40 mm keeps the secondary outer spring under
  // 896 MPa, 41 mm does not; a clearance of 7 mm fails the primary nest.
  const int tau_lateral = checks->QuantityRow("tau_lateral");
  ASSERT_GE(tau_lateral, 0);
  EXPECT_EQ(table->item(tau_lateral, 2)->text(), Q(messages::kLateralStressNotGivenCell));
  Type(Field(checks, "lateral_offset_sek"), QStringLiteral("40"));
  EXPECT_EQ(table->item(tau_lateral, 2)->text(), "893.9");
  EXPECT_FALSE(IsRed(table->item(tau_lateral, 2)->foreground().color()));
  Type(Field(checks, "lateral_offset_sek"), QStringLiteral("41"));
  EXPECT_TRUE(IsRed(table->item(tau_lateral, 2)->foreground().color()));
  EXPECT_EQ(table->item(tau_lateral, 2)->toolTip(), Q(messages::kWarnLateralStress));
  const int clearance = static_cast<int>(kStageQuantities.size() + 4);
  ASSERT_EQ(checks->StageTable()->item(clearance, 0)->text(), Q(messages::kCheckNestClearanceSolid));
  Type(Field(checks, "min_solid_clearance"), QStringLiteral("7"));
  EXPECT_FALSE(IsRed(checks->StageTable()->item(clearance, 2)->foreground().color()));
  EXPECT_TRUE(IsRed(checks->StageTable()->item(clearance, 3)->foreground().color()));
  EXPECT_TRUE(checks->NestMassText()->text().contains(Q(messages::kWarnNestClearance)));
}

// Inputs no car has: the car's warning stands first among the warnings,
// red, with the rows it concerns; it goes again with the inputs. The default
// car has none.
struct CarWarningCase {
  const char* what;
  std::vector<std::pair<int, const char*>> rows;  // row (1-based), value
  const char* rows_text;
};

const CarWarningCase kCarWarningCases[] = {
    {"a negative wheelset mass", {{5, "-1100"}}, " (řádek 5)."},
    {"a negative speed and axle count", {{6, "-160"}, {13, "-2"}}, " (řádky 6, 13)."},
};

class CarWarningTable : public ChecksWindow, public ::testing::WithParamInterface<CarWarningCase> {};

TEST_P(CarWarningTable, InputsNoCarHasGiveTheCarWarningWithItsRows) {
  const CarWarningCase& c = GetParam();
  TChecksWindow* checks = Open();
  Calculate();
  EXPECT_FALSE(checks->WarningText()->text().contains(Q(messages::kWarnInputRange)));
  std::vector<std::string> lines = DefaultParameterLines();
  for (const auto& [row, value] : c.rows)
    lines[static_cast<std::size_t>(row - 1)] = LineWithValue(lines[static_cast<std::size_t>(row - 1)], value);
  form->SetParameterLines(lines);
  Calculate();
  ASSERT_TRUE(checks->Shown().has_value());
  const QStringList shown = checks->WarningText()->text().split('\n');
  EXPECT_EQ(shown.front(), Q(messages::kWarnInputRange) + Q(c.rows_text));
  EXPECT_EQ(shown.count(shown.front()), 1);
  EXPECT_TRUE(IsRed(checks->WarningText()->palette().color(QPalette::WindowText)));

  form->SetParameterLines(DefaultParameterLines());
  Calculate();
  EXPECT_FALSE(checks->WarningText()->text().contains(Q(messages::kWarnInputRange)));
}

INSTANTIATE_TEST_SUITE_P(ChecksWindow, CarWarningTable, ::testing::ValuesIn(kCarWarningCases), TRowByWhat());

// A setting typed into its field: the row it travels with is written into
// the table (appended after the 14 rows when missing, replaced in place
// when there), the table counts as changed, and the checks follow at once.
struct SettingCase {
  const char* key;
  const char* typed;
  const char* row;  // the table's line afterwards
  double TCheckSettings::*member;
  double value;  // SI
};

const SettingCase kSettingCases[] = {
    {"Rm", "1500", "mez_pevnosti=1500", &TCheckSettings::Rm, 1.5e9},
    {"seating_sek", "2", "ulozeni_sek=2", &TCheckSettings::seating_sek, 2},
    {"seating_prim", " 0.70 ", "ulozeni_prim=0.7", &TCheckSettings::seating_prim, 0.7},
    {"wheel_diameter", "1000", "prumer_kola=1000", &TCheckSettings::wheel_diameter, 1.0},
};

TEST_F(ChecksWindow, EditedSettingWritesItsRowAndTheChecksFollow) {
  TChecksWindow* checks = Open();
  Calculate();
  SaveAs("vuz");
  ASSERT_EQ(Title(), "Kerunda – vuz.txt");
  TCheckSettings settings;
  TTableLines lines = form->ParameterLines();
  for (const SettingCase& c : kSettingCases) {
    SCOPED_TRACE(c.key);
    Type(Field(checks, c.key), QString::fromUtf8(c.typed));
    lines.push_back(c.row);
    settings.*c.member = c.value;
    EXPECT_EQ(form->ParameterLines(), lines);
    EXPECT_EQ(form->ParameterTable->model()->rowCount(), static_cast<int>(lines.size()));
    EXPECT_EQ(Title(), "Kerunda – vuz.txt*");
    ASSERT_TRUE(checks->Shown().has_value());
    EXPECT_EQ(ChecksText(*checks->Shown()), ChecksText(Expected(settings)));
    EXPECT_EQ(Field(checks, c.key)->text().toStdString(), LineValue(c.row));
  }

  // ν 2 lets both secondary springs buckle well before F8.
  const QTableWidget* table = checks->SpringTable();
  const int buckling = checks->QuantityRow("buckling_deflection");
  for (int column : {2, 3}) {
    EXPECT_NE(table->item(buckling, column)->text(), Q(messages::kCheckCannotBuckle));
    EXPECT_TRUE(IsRed(table->item(buckling, column)->foreground().color()));
    EXPECT_EQ(table->item(buckling, column)->toolTip(), Q(messages::kWarnBuckling));
  }
  EXPECT_EQ(table->item(buckling, 4)->text(), Q(messages::kCheckCannotBuckle));

  // A row that is there is rewritten in place; the saved file carries it.
  Type(Field(checks, "Rm"), QStringLiteral("1550"));
  lines.Set(14, "mez_pevnosti=1550");
  EXPECT_EQ(form->ParameterLines(), lines);
  SaveAs("vuz.txt");
  EXPECT_EQ(ReadBytes(Path("vuz.txt")), JoinTextLines(lines));
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");

  // Leaving a field as it was writes nothing.
  QLineEdit* rm = Field(checks, "Rm");
  rm->setFocus();
  QTest::keyClick(rm, Qt::Key_Return);
  Field(checks, "E")->setFocus();
  EXPECT_EQ(form->ParameterLines(), lines);
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ChecksWindow, F9BesideTheFiguresTakesTheSettingStillBeingTyped) {
  TChecksWindow* checks = Open();
  Calculate();
  QLineEdit* rm = Field(checks, "Rm");
  rm->setFocus();
  rm->selectAll();
  QTest::keyClicks(rm, "1500");
  QTest::keyClick(rm, Qt::Key_F9);
  EXPECT_EQ(form->ParameterLines().back(), "mez_pevnosti=1500");
  TCheckSettings settings;
  settings.Rm = 1.5e9;
  ASSERT_TRUE(checks->Shown().has_value());
  EXPECT_EQ(ChecksText(*checks->Shown()), ChecksText(Expected(settings)));
  EXPECT_EQ(rm->text(), "1500");
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ChecksWindow, SteelConstantsAreRowsOfTheTableAsEveryOtherSetting) {
  TChecksWindow* checks = Open();
  Calculate();
  TTableLines lines = form->ParameterLines();
  Type(Field(checks, "E"), QStringLiteral("210000"));
  Type(Field(checks, "density"), QStringLiteral("7800"));
  TCheckSettings settings;
  settings.E = 2.1e11;
  settings.density = 7800;
  EXPECT_EQ(ChecksText(*checks->Shown()), ChecksText(Expected(settings)));
  lines.push_back("modul_pruznosti=210000");
  lines.push_back("hustota=7800");
  EXPECT_EQ(form->ParameterLines(), lines);
  EXPECT_TRUE(window->Modified());

  // A table without the rows has the defaults again: nothing outlives it.
  form->SetParameterLines(DefaultParameterLines());
  Calculate();
  EXPECT_EQ(Field(checks, "E")->text(), "206000");
  EXPECT_EQ(ChecksText(*checks->Shown()), ChecksText(Expected(TCheckSettings{})));
}

TEST_F(ChecksWindow, RowsOfAnOpenedFileAreTheSettings) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.push_back("prumer_kola=840");
  lines.push_back("mez_pevnosti= 1400");
  WriteBytes(Path("vuz.txt"), JoinTextLines(lines));
  OpenFrom("vuz.txt");
  TChecksWindow* checks = Open();
  EXPECT_EQ(Field(checks, "wheel_diameter")->text(), "840");
  EXPECT_EQ(Field(checks, "Rm")->text(), "1400");  // the number the row holds
  EXPECT_EQ(Field(checks, "seating_sek")->text(), "0.5");
  Calculate();
  TCheckSettings settings;
  settings.wheel_diameter = 0.84;
  settings.Rm = 1.4e9;
  ASSERT_TRUE(checks->Shown().has_value());
  EXPECT_EQ(ChecksText(*checks->Shown()), ChecksText(Expected(settings)));
  // Calculate never reads past the 14th row: the rows stay as they were.
  const std::vector<std::string> now = form->ParameterLines().Strings();
  EXPECT_EQ(std::vector<std::string>(now.begin() + 14, now.end()),
            std::vector<std::string>(lines.begin() + 14, lines.end()));
}

// A setting that cannot be used shows its Czech error beside its field, in
// red in the field; the tables keep their place (the window does not shrink)
// with their figures empty, Calculate is not affected, and a usable value
// brings the figures back.
struct BadSettingCase {
  const char* what;
  const char* row;      // a row in the table; nullptr: typed into the field
  const char* key;      // the field
  const char* typed;
  const char* shown;    // in the field, numbers with the regional separator
  const char* message;  // beside the field
  const char* valid;    // a value within the setting's range
};

class BadSetting : public ChecksWindow, public ::testing::WithParamInterface<BadSettingCase> {};

TEST_P(BadSetting, ShowsItsErrorBesideTheFieldAndKeepsTheTables) {
  const BadSettingCase& c = GetParam();
  TChecksWindow* checks = Open();
  if (c.row != nullptr) {
    std::vector<std::string> lines = DefaultParameterLines();
    lines.push_back(c.row);
    form->SetParameterLines(lines);
  }
  Calculate();
  const QSize size = checks->size();
  if (c.row == nullptr) Type(Field(checks, c.key), QString::fromUtf8(c.typed));

  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_TRUE(form->ExportButton->isVisible());
  const std::size_t index = SettingIndex(c.key);
  QLabel* error = checks->Settings()->ErrorLabel(index);
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(error->text().toStdString(), c.message);
  for (std::size_t i = 0; i < kCheckSettings.size(); ++i)
    if (i != index) {
      EXPECT_FALSE(checks->Settings()->ErrorLabel(i)->isVisible()) << i;
    }
  EXPECT_EQ(error->text().indexOf(QLatin1String("is not")), -1);
  EXPECT_TRUE(checks->SpringTable()->isVisible());
  EXPECT_TRUE(checks->StageTable()->isVisible());
  EXPECT_TRUE(checks->SpringTable()->item(0, 2)->text().isEmpty());
  EXPECT_GE(checks->width(), size.width());
  EXPECT_FALSE(checks->Shown().has_value());
  QLineEdit* field = Field(checks, c.key);
  EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
  EXPECT_TRUE(IsRed(field->palette().color(QPalette::Text)));

  Type(field, QString::fromUtf8(c.valid));
  EXPECT_FALSE(error->isVisible());
  EXPECT_TRUE(checks->Shown().has_value());
  EXPECT_FALSE(checks->SpringTable()->item(0, 2)->text().isEmpty());
  EXPECT_FALSE(IsRed(field->palette().color(QPalette::Text)));
}

INSTANTIATE_TEST_SUITE_P(
    ChecksWindow, BadSetting,
    ::testing::Values(
        BadSettingCase{"row", "mez_pevnosti=devetset", "Rm", "devetset", "devetset",
                       "„devetset“ není číslo.", "1"},
        // Typed into the table itself, where the first Calculate set the
        // point: the field would take it, the table's reader does not.
        BadSettingCase{"comma_in_the_table", "prumer_kola=920,5", "wheel_diameter", "920,5", "920.5",
                       "„920,5“ tabulka nepřečte: po prvním výpočtu čte čísla s desetinnou "
                       "tečkou.",
                       "920,5"},
        BadSettingCase{"overflow", "ulozeni_prim=1e999", "seating_prim", "1e999", "1e999",
                       "„1e999“ je mimo rozsah čísel.", "1"},
        BadSettingCase{"typed", nullptr, "seating_sek", "pul", "pul", "„pul“ není číslo.", "1"},
        BadSettingCase{"typed_density", nullptr, "density", "x", "x", "„x“ není číslo.", "7800"},
        // 0,4 MPa for 206 000 MPa: a number, outside the range E makes sense in.
        BadSettingCase{"typed_out_of_range", nullptr, "E", "0,4", "0.4",
                       "Mimo platný rozsah od 100000 do 300000 MPa.",
                       "210000"}),
    [](const ::testing::TestParamInfo<BadSettingCase>& row) {
      return std::string(row.param.what);
    });

TEST_F(ChecksWindow, RowsCannotBeWrittenIntoATableShortOfItsRows) {
  // An appended row would be read as one of the 14.
  TChecksWindow* checks = Open();
  Calculate();
  std::vector<std::string> lines = DefaultParameterLines();
  lines.resize(10);
  form->SetParameterLines(lines);
  for (const TSettingRow& s : kCheckSettings) EXPECT_FALSE(Field(checks, s.json_key)->isEnabled()) << s.key;
  // The last Calculate's figures stay, with the defaults.
  ASSERT_TRUE(checks->Shown().has_value());
  EXPECT_EQ(ChecksText(*checks->Shown()), ChecksText(Expected()));
}

}  // namespace
}  // namespace kerunda::testing
