// The Calculate command through the window: results shown, diameters
// written back, conversion errors and failed calculations.

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>

#include "messages/messages.h"
#include "tests/app_support.h"
#include "calc/suspension.h"
#include "params/table.h"

namespace kerunda::testing {
namespace {

// Runs Calculate in the form with scripted dialogs and reads back the widgets, the parameter lines
// and the core's state. A success fills the grid, summary and memo and may write a corrected
// diameter into the table; a failure puts up boxes and leaves earlier results standing, which the
// tests prove by comparing a snapshot from before with one from after. ParameterLines() and the
// table model count rows from 0, while SetValue and DefaultsWith count from 1, so row 12 is the
// line at index 11.
const char* const kSecondaryChanged =
    "Byl změněn zadaný průměr vnější pružiny v sekundárním vypružení, aby vyhověl poměr tuhostí "
    "jednotlivých stupňů vypružení! Původní hodnota: 250 mm. Nová hodnota: 232 mm.";
const char* const kNoCombination = "Vstupním parametrům neodpovídá žádná kombinace pružin.";

// What the window shows of a result, to see that nothing moved.
struct Shown {
  std::vector<std::string> grid;
  std::vector<QString> summary;
  std::vector<QColor> colours;
  QString memo;
  bool export_visible;
  // The defaulted comparison covers every member, so a field added here is compared without
  // further code, provided WhatIsShown fills it.
  bool operator==(const Shown&) const = default;
};

class CalculateCommand : public FormTest {
 protected:
  Shown WhatIsShown() {
    Shown shown{GridTexts(), {}, {}, form->MessageStrip->toPlainText(), form->ExportButton->isVisible()};
    for (const char* name :
         {"StiffnessRatioEdit", "SekDuplexStiffnessEdit", "PrimDuplexStiffnessEdit", "SekStageStiffnessEdit", "PrimStageStiffnessEdit", "ResultingStiffnessEdit", "LoadedFrequencyEdit", "EmptyFrequencyEdit", "BogieFrequencyEdit", "BufferDisplacementEdit"}) {
      QLineEdit* edit = Edit(name);
      shown.summary.push_back(edit->text());
      // A hidden edit contributes an invalid colour, so an edit that merely appears or disappears
      // also makes two snapshots differ.
      shown.colours.push_back(edit->isVisible() ? BackgroundOf(edit) : QColor());
    }
    return shown;
  }
};

TEST_F(CalculateCommand, DefaultsShowTheGridSummaryAndMarks) {
  Calculate();
  EXPECT_TRUE(dialogs.boxes.empty());

  // The casts give the list one element type; pointers to different widget classes would not
  // deduce to a common one.
  for (QWidget* w : {static_cast<QWidget*>(form->ResultsGrid), static_cast<QWidget*>(form->BufferDisplacementEdit),
                     static_cast<QWidget*>(form->BufferDisplacementLabel), static_cast<QWidget*>(form->DuplexStiffnessLabel),
                     static_cast<QWidget*>(form->PrimStageStiffnessUnit), static_cast<QWidget*>(form->ExportButton)})
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();

  // Rows 0 and 1 are headings, column 0 holds the symbol, columns 1 to 4 the springs and column 5
  // the unit. The D of 0.232 m in column 1 is the 232 mm that the message about the changed
  // diameter quotes.
  EXPECT_EQ(Cell(0, 1), "Sekundár");
  EXPECT_EQ(Cell(1, 2), "Vnitřní");
  EXPECT_EQ(Cell(1, 5), "jednotka");
  EXPECT_EQ(Cell(3, 0), "D");
  EXPECT_EQ(Cell(3, 1), "0.232");
  EXPECT_EQ(Cell(3, 5), "m");
  EXPECT_EQ(Cell(2, 3), "0.18");
  EXPECT_EQ(Cell(4, 1), "");
  EXPECT_EQ(Cell(4, 2), "0.029");
  EXPECT_EQ(Cell(13, 4), "1.5");
  EXPECT_EQ(Cell(15, 1), "210020");
  EXPECT_EQ(Cell(25, 0), "poměr k");

  const std::pair<const char*, const char*> summary[] = {
      {"StiffnessRatioEdit", "2.432"},   {"SekDuplexStiffnessEdit", "269863"},   {"PrimDuplexStiffnessEdit", "656187"},
      {"SekStageStiffnessEdit", "1079453"}, {"PrimStageStiffnessEdit", "2624749"}, {"ResultingStiffnessEdit", "764886"},
      {"LoadedFrequencyEdit", "0.979"},   {"EmptyFrequencyEdit", "1.168"},   {"BogieFrequencyEdit", "4.468"},
      {"BufferDisplacementEdit", "0.077"}};
  for (const auto& [name, text] : summary) {
    EXPECT_EQ(Edit(name)->text(), text) << name;
    EXPECT_FALSE(Edit(name)->isEnabled()) << name;
  }

  // The buffer displacement and the loaded car frequency are out of their
  // limits; the disabled edits still show it.
  const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
  EXPECT_EQ(BackgroundOf(form->BufferDisplacementEdit), QColor(Qt::red));
  EXPECT_EQ(BackgroundOf(form->LoadedFrequencyEdit), QColor(Qt::red));
  // The edits are disabled, yet one within its limits must have the Base colour of the Active
  // group, not a greyed one.
  EXPECT_EQ(BackgroundOf(form->EmptyFrequencyEdit), window);
  EXPECT_EQ(BackgroundOf(form->StiffnessRatioEdit), window);
}

TEST_F(CalculateCommand, ChangedDiameterIsReportedAndWrittenBackThenKept) {
  Calculate();
  EXPECT_EQ(form->MessageStrip->toPlainText(), QString::fromUtf8(kSecondaryChanged));
  EXPECT_EQ(form->ParameterLines()[11], "sek_d=232");
  EXPECT_EQ(form->ParameterLines()[10], "prim_d=229");
  EXPECT_EQ(form->ParameterTable->model()->index(11, 1).data().toString(), "232");

  // The next Calculate starts from 232 mm, keeps it and clears the memo.
  const std::vector<std::string> grid = GridTexts();
  Calculate();
  EXPECT_TRUE(form->MessageStrip->toPlainText().isEmpty());
  EXPECT_EQ(form->ParameterLines()[11], "sek_d=232");
  EXPECT_EQ(GridTexts(), grid);
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(CalculateCommand, OldDiameterIsQuotedAsTheCellHoldsIt) {
  SetValue(12, " 250");
  Calculate();
  // Two spaces are expected: one belongs to the message and one to the cell's " 250". A number
  // converted and formatted again would lose the second.
  EXPECT_TRUE(form->MessageStrip->toPlainText().contains(QString::fromUtf8("Původní hodnota:  250 mm.")));
  EXPECT_EQ(form->ParameterLines()[11], "sek_d=232");
}

struct ErrorCase {
  const char* what;
  std::vector<std::string> lines;
  std::string box;
};

// GoogleTest finds this overload through the argument's namespace and prints the short name
// instead of the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

// WithParamInterface adds the parameter to a fixture that already has its own base, so the cases
// can use the same form and snapshot helpers.
class CalculateError : public CalculateCommand, public ::testing::WithParamInterface<ErrorCase> {};

// Replaces what follows the first '=' and keeps the key: row 6 with "16x" becomes "max_v=16x". The
// row must lie between 1 and the number of default lines, since the index is not checked.
std::vector<std::string> DefaultsWith(int row, const std::string& value) {
  std::vector<std::string> lines = DefaultParameterLines();
  std::string& line = lines[static_cast<std::size_t>(row - 1)];
  line = line.substr(0, line.find('=') + 1) + value;
  return lines;
}

TEST_P(CalculateError, EndsInTheErrorBoxAndChangesNothingShown) {
  // A successful calculation first, so that there is something to keep.
  Calculate();
  ASSERT_TRUE(dialogs.boxes.empty());
  // Taken after the first success, so it includes the memo about the changed diameter; the failed
  // run must not clear that either.
  const Shown before = WhatIsShown();

  form->SetParameterLines(GetParam().lines);
  Calculate();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error(GetParam().box)});
  EXPECT_EQ(WhatIsShown(), before);
  // The refused table stays exactly as entered, without a diameter written back.
  EXPECT_EQ(form->ParameterLines(), GetParam().lines);
}

// The cases fail at different stages. Text that is no number fails in conversion, and a fraction
// fails where an integer is read. Three lines fill indexes 0 to 2, so the first missing one is 3,
// whereas a wholly empty table reads as an empty value instead of an index error. A zero in row 8
// converts well and fails only in the arithmetic.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CalculateError,
    ::testing::Values(
        ErrorCase{"letter", DefaultsWith(6, "16x"), "'16x' is not a valid floating point value."},
        ErrorCase{"fraction", DefaultsWith(11, "229.5"), "'229.5' is not a valid integer value."},
        ErrorCase{"empty", DefaultsWith(1, ""), "'' is not a valid floating point value."},
        ErrorCase{"short", {"sezeni=78", "stani=62", "m=1"}, "List index out of bounds (3)"},
        ErrorCase{"empty table", {}, "'' is not a valid floating point value."},
        ErrorCase{"no springs", DefaultsWith(8, "0"), "Floating point division by zero."}),
    [](const auto& row) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "empty table"
      // becomes "empty_table". The names must also stay unique within the suite.
      std::string name = row.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST_F(CalculateCommand, LetterBeforeAnyResultKeepsTheResultsHidden) {
  SetValue(6, "16x");
  Calculate();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error("'16x' is not a valid floating point value.")});
  EXPECT_FALSE(form->ResultsGrid->isVisible());
  EXPECT_FALSE(form->ExportButton->isVisible());
  EXPECT_TRUE(form->MessageStrip->toPlainText().isEmpty());
}

TEST_F(CalculateCommand, ValueBeingTypedCountsWhenTheButtonIsClicked) {
  QLineEdit* editor = TypeIntoValueCell(form->ParameterTable, 5, "16x");
  // Typing into the cell must have opened an editor, otherwise the click below would have no
  // pending text to hand over.
  ASSERT_NE(editor, nullptr);
  // The editor is still open: the click on the button hands its text over.
  Calculate();
  EXPECT_EQ(form->ParameterLines()[5], "max_v=16x");
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error("'16x' is not a valid floating point value.")});
}

TEST_F(CalculateCommand, NoFittingPairShowsBothBoxesInOrderAndKeepsEarlierResults) {
  Calculate();
  const Shown before = WhatIsShown();
  const std::vector<std::string> lines = DefaultsWith(3, "1400000");
  form->SetParameterLines(lines);
  // The method's enum value serves as the item's index, so the order of the choices must match the
  // enum.
  form->CoefficientChoice->setCurrentIndex(cmUIC);
  Calculate();
  // Comparing whole vectors also fixes the order and the number of the boxes. The outer
  // parentheses keep the macro from splitting its argument at the comma inside the braces.
  EXPECT_EQ(dialogs.boxes,
            (std::vector<Box>{Message(messages::kNoFittingPair), Message(kNoCombination)}));
  EXPECT_EQ(WhatIsShown(), before);
  EXPECT_TRUE(form->ExportButton->isVisible());
  EXPECT_EQ(form->ParameterLines(), lines);
  // The choice was taken over all the same; the protocol's line reads it.
  EXPECT_EQ(form->Core().Design().coefficient_method, cmUIC);
}

TEST_F(CalculateCommand, CoefficientFollowsTheSelectedItemAndANewDesignForgetsIt) {
  form->CoefficientChoice->setCurrentIndex(cmWahl);
  Calculate();
  EXPECT_EQ(form->Core().Design().coefficient_method, cmWahl);
  EXPECT_NE(Cell(8, 1), "1");  // the Wahl coefficient is above one

  // A new design starts as a fresh window: no item, and no method carried
  // over from the design before.
  form->NewDesign();
  // With no item selected, the calculation below must store cmNone; the cmWahl left by the first
  // run would show that the old design had leaked through.
  ASSERT_EQ(form->SelectedCoefficientItem(), -1);
  Calculate();
  EXPECT_EQ(form->Core().Design().coefficient_method, cmNone);
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(CalculateCommand, SecondCalculateReadsWithTheFullStop) {
  // Whatever the regional separator, the first calculation switches to ".".
  Calculate();
  EXPECT_EQ(form->Core().ConversionSeparator(), '.');
  SetValue(6, "160.5");
  Calculate();
  // The boxes accumulate over the test, so the accepted "160.5" is checked before the refused
  // "160,5" adds its own.
  EXPECT_TRUE(dialogs.boxes.empty());
  SetValue(6, "160,5");
  Calculate();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error("'160,5' is not a valid floating point value.")});
}

}  // namespace
}  // namespace kerunda::testing
