// The parameter table read by position into the design inputs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/errors.h"
#include "calc/numbers.h"
#include "params/inputs.h"
#include "params/methods.h"
#include "params/table.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

// Holds the helpers for the ReadInputs tests. The two parameterized suites on single cells and on
// short tables inherit it as well, so they build their tables and catch errors in the same way.
class ReadInputsTest : public ::testing::Test {
 protected:

  // The table with one row's value replaced (row is 1-based).
  static std::vector<std::string> WithValue(int row, const std::string& value) {
    // The row must be from 1 to 14, as it is used as an index without a check: row 6 changes
    // lines[5]. LineWithValue keeps the key, so only the value cell differs from the defaults.
    std::vector<std::string> lines = DefaultParameterLines();
    lines[row - 1] = LineWithValue(lines[row - 1], value);
    return lines;
  }

  // A design whose every input holds a value no table row gives, so that a
  // field left alone shows.
  static TSuspensionDesign Untouched() {
    TSuspensionDesign s;
    // Counts, masses and speed are doubles, while lengths and diameters are 32 bit integers, hence
    // two loops over pointers of different types. A new input has to be added to the loop of its
    // type, or a test could not see whether it was written.
    for (double* f : {&s.sezeni, &s.stani, &s.m_prazdna_skrin_bez_sek, &s.m_cel_podvozek,
                      &s.m_dvojkoli, &s.max_v, &s.prim_n_pruzin, &s.sek_n_pruzin, &s.naprav,
                      &s.m_h2o})
      *f = -7;
    for (std::int32_t* f : {&s.prim_l1, &s.sek_l1, &s.prim_d, &s.sek_d}) *f = -7;
    s.coefficient_method = cmSopwith;
    return s;
  }

  // Turns the outcome into a text, so that success and failure can be compared the same way. The
  // design is passed by reference because callers also look at what was written before the error.
  // Only TKerundaError is caught; any other exception goes on and fails the test.
  static std::string ErrorOf(const std::vector<std::string>& lines, TSuspensionDesign& s,
                             int item = -1, char separator = '.') {
    try {
      ReadInputs(lines, item, separator, s);
    } catch (const TKerundaError& e) {
      return e.what();
    }
    return "(no error)";
  }
};

// The order of the lines is part of what is checked: ReadInputs takes them by position, so a row
// moved here would change the input it feeds.
TEST(ParameterTable, DefaultLinesAndCells) {
  const std::vector<std::string> expected = {
      "sezeni=78",       "stani=62",        "m_prazdna_skrin_bez_sek=14000",
      "m_cel_podvozek=6500", "m_dvojkoli=1100", "max_v=160",
      "prim_n_pruzin=4", "sek_n_pruzin=4",  "prim_l1=180",
      "sek_l1=300",      "prim_d=229",      "sek_d=250",
      "naprav=2",        "m_h2o=400"};
  EXPECT_EQ(DefaultParameterLines(), expected);
  // The items have to stay in this order, because ReadInputs receives the position of the selected
  // one: 1 is Wahl, 2 Sopwith, 3 UIC.
  std::vector<std::string> items;
  for (const TMethodInfo& m : kMethods) items.push_back(m.item);
  EXPECT_EQ(items, (std::vector<std::string>{"žádný", "podle Wahla", "podle Sopwitha", "podle UIC"}));
}

// A line, the two cells it splits into, and the line after its value has been replaced by 225.
struct LineCellsCase {
  std::string what, line, key, value, rewritten;
};

// A line without an equals sign is all value and has no key. Rewriting it therefore drops the old
// text and gives "=225", not the text followed by the new value. With "a=b=c" the value is "b=c",
// and all of that is replaced.
const LineCellsCase kLineCellsCases[] = {
    {"key and value", "prim_d=229", "prim_d", "229", "prim_d=225"},
    {"second equals sign", "a=b=c", "a", "b=c", "a=225"},
    {"no equals sign", "no equals sign", "", "no equals sign", "=225"},
    {"no key", "=5", "", "5", "=225"},
    {"no value", "key=", "key", "", "key=225"},
    {"spaces kept", " a = b ", " a ", " b ", " a =225"},
    {"empty line", "", "", "", "=225"},
};

class LineCellsTable : public ::testing::TestWithParam<LineCellsCase> {};

TEST_P(LineCellsTable, KeyAndValueCellsSplitAtTheFirstEqualsSign) {
  const LineCellsCase& c = GetParam();
  EXPECT_EQ(LineKey(c.line), c.key) << c.line;
  EXPECT_EQ(LineValue(c.line), c.value) << c.line;
  EXPECT_EQ(LineWithValue(c.line, "225"), c.rewritten) << c.line;
}

INSTANTIATE_TEST_SUITE_P(ParameterTable, LineCellsTable, ::testing::ValuesIn(kLineCellsCases), TRowByWhat());

// Reads into a new design with no method selected. The last three checks cover what the rows do
// not supply: the method stays at none, and the two targets take their default figures.
TEST_F(ReadInputsTest, DefaultsGiveTheDesignInputsAndConstants) {
  TSuspensionDesign s;
  ReadInputs(DefaultParameterLines(), -1, '.', s);
  EXPECT_EQ(s.sezeni, 78);
  EXPECT_EQ(s.stani, 62);
  EXPECT_EQ(s.m_prazdna_skrin_bez_sek, 14000);
  EXPECT_EQ(s.m_cel_podvozek, 6500);
  EXPECT_EQ(s.m_dvojkoli, 1100);
  EXPECT_EQ(s.max_v, 160);
  EXPECT_EQ(s.prim_n_pruzin, 4);
  EXPECT_EQ(s.sek_n_pruzin, 4);
  EXPECT_EQ(s.prim_l1, 180);
  EXPECT_EQ(s.sek_l1, 300);
  EXPECT_EQ(s.prim_d, 229);
  EXPECT_EQ(s.sek_d, 250);
  EXPECT_EQ(s.naprav, 2);
  EXPECT_EQ(s.m_h2o, 400);
  EXPECT_EQ(s.coefficient_method, cmNone);
  EXPECT_EQ(s.stiffness_ratio_target, 2.25);
  EXPECT_EQ(s.target_frequency, 1.4);
}

// The row is 1-based. The error is the complete text of the exception, which quotes the cell as it
// was typed.
struct CellConversionCase {
  const char* what;
  int row;
  std::string value;
  char separator;
  std::string error;  // empty: accepted
};

// Rows 9 to 12 convert as integers and the others as reals, which is why an empty cell gives
// different words in rows 1 and 9. 2147483648 is one above the largest 32 bit integer and is
// refused as no integer, while a real beyond the range has an overflow text of its own. Only the
// given separator counts: the full stop is refused once the comma is set.
const CellConversionCase kCellConversionCases[] = {
    {"fraction in an integer row", 11, "229.5", '.', "'229.5' is not a valid integer value"},
    {"full stop with the full stop", 6, "160.5", '.', ""},
    {"comma with the full stop", 6, "160,5", '.', "'160,5' is not a valid floating point value"},
    {"comma with the comma", 6, "160,5", ',', ""},
    {"full stop with the comma", 6, "160.5", ',', "'160.5' is not a valid floating point value"},
    {"empty real", 1, "", '.', "'' is not a valid floating point value"},
    {"empty integer", 9, "", '.', "'' is not a valid integer value"},
    {"digits grouped by a space", 3, "14 000", '.', "'14 000' is not a valid floating point value"},
    {"beyond the numbers", 3, "1e999", '.', "Floating point overflow"},
    {"integer beyond 32 bits", 12, "2147483648", '.', "'2147483648' is not a valid integer value"},
    {"lowest 32 bit integer", 12, "-2147483648", '.', ""},
    {"spaces around", 1, "  78  ", '.', ""},
    {"letter", 4, "x", '.', "'x' is not a valid floating point value"},
};

// WithParamInterface is used in place of TestWithParam because the latter derives from Test too,
// and the class would then have two Test bases.
class CellConversionTable : public ReadInputsTest, public ::testing::WithParamInterface<CellConversionCase> {};

TEST_P(CellConversionTable, ConversionOfSingleCells) {
  const CellConversionCase& c = GetParam();
  TSuspensionDesign s;
  // An empty error in the case stands for success, which ErrorOf reports as "(no error)".
  EXPECT_EQ(ErrorOf(WithValue(c.row, c.value), s, -1, c.separator), c.error.empty() ? "(no error)" : c.error)
      << "row " << c.row << " value '" << c.value << "' separator " << c.separator;
}

INSTANTIATE_TEST_SUITE_P(ReadInputsTest, CellConversionTable, ::testing::ValuesIn(kCellConversionCases),
                         TRowByWhat());

// The cases above show only that these texts are accepted; here the value they give is checked, to
// be sure the fraction is not cut off.
TEST_F(ReadInputsTest, AFractionReadsWithEitherSeparatorAsItsOwn) {
  TSuspensionDesign s;
  ReadInputs(WithValue(6, "160.5"), -1, '.', s);
  EXPECT_EQ(s.max_v, 160.5);
  ReadInputs(WithValue(6, "160,5"), -1, ',', s);
  EXPECT_EQ(s.max_v, 160.5);
}

// After the swap the line with the key sek_d stands in row 11 and must fill prim_d. The first line
// has no equals sign, so all of it counts as the value and still reads as 78.
TEST_F(ReadInputsTest, RowsAreTakenByPositionNotByKey) {
  std::vector<std::string> lines = DefaultParameterLines();
  std::swap(lines[10], lines[11]);  // "sek_d=250" now in row 11
  lines[0] = "78";                   // no key at all
  TSuspensionDesign s;
  ReadInputs(lines, -1, '.', s);
  EXPECT_EQ(s.prim_d, 250);
  EXPECT_EQ(s.sek_d, 229);
  EXPECT_EQ(s.sezeni, 78);
}

// ReadInputs does not undo anything: after an error the design holds a mixture of new and old
// inputs. The targets are set before the first row, then the rows follow in order, and the method
// comes at the end, so a bad row 5 leaves rows 1 to 4 written.
TEST_F(ReadInputsTest, FailingRowLeavesEarlierRowsWrittenAndLaterOnesAlone) {
  TSuspensionDesign s = Untouched();
  EXPECT_EQ(ErrorOf(WithValue(5, "11oo"), s, cmUIC), "'11oo' is not a valid floating point value");
  EXPECT_EQ(s.stiffness_ratio_target, 2.25);
  EXPECT_EQ(s.target_frequency, 1.4);
  EXPECT_EQ(s.sezeni, 78);
  EXPECT_EQ(s.stani, 62);
  EXPECT_EQ(s.m_prazdna_skrin_bez_sek, 14000);
  EXPECT_EQ(s.m_cel_podvozek, 6500);
  // The failing row keeps its old value as well, because the conversion throws before anything is
  // assigned.
  EXPECT_EQ(s.m_dvojkoli, -7);
  EXPECT_EQ(s.max_v, -7);
  EXPECT_EQ(s.prim_n_pruzin, -7);
  EXPECT_EQ(s.sek_n_pruzin, -7);
  EXPECT_EQ(s.prim_l1, -7);
  EXPECT_EQ(s.sek_l1, -7);
  EXPECT_EQ(s.prim_d, -7);
  EXPECT_EQ(s.sek_d, -7);
  EXPECT_EQ(s.naprav, -7);
  EXPECT_EQ(s.m_h2o, -7);
  EXPECT_EQ(s.coefficient_method, cmSopwith);  // the choice comes last
}

// The number of rows kept is also the zero-based index of the first missing one, the number that
// the error has to name.
struct ShortTableCase {
  const char* what;
  int present;  // rows the table has
};

class ShortTableTable : public ReadInputsTest, public ::testing::WithParamInterface<ShortTableCase> {};

TEST_P(ShortTableTable, ShortTableFailsAtTheFirstMissingRow) {
  const int present = GetParam().present;
  std::vector<std::string> lines = DefaultParameterLines();
  lines.resize(static_cast<std::size_t>(present));
  TSuspensionDesign s = Untouched();
  // With nine rows the indexes 0 to 8 exist, so the read of row 10 fails with index 9. The item
  // cmWahl is passed to show that it is not applied once a row has failed.
  EXPECT_EQ(ErrorOf(lines, s, cmWahl), "List index out of bounds (" + std::to_string(present) + ")");
  EXPECT_EQ(s.sezeni, 78) << present;  // row 1 was there
  EXPECT_EQ(s.m_h2o, -7) << present;
  EXPECT_EQ(s.coefficient_method, cmSopwith) << present;
}

INSTANTIATE_TEST_SUITE_P(ReadInputsTest, ShortTableTable,
                         ::testing::Values(ShortTableCase{"one row", 1}, ShortTableCase{"nine rows", 9},
                                           ShortTableCase{"thirteen rows", 13}),
                         TRowByWhat());

// An empty table behaves differently from a short one: its first row reads as an empty cell and
// fails in the conversion, not with an index out of bounds. The targets have been set by then, the
// first input has not.
TEST_F(ReadInputsTest, EmptyTableReadsEmptyCells) {
  TSuspensionDesign s = Untouched();
  EXPECT_EQ(ErrorOf({}, s), "'' is not a valid floating point value");
  EXPECT_EQ(s.stiffness_ratio_target, 2.25);
  EXPECT_EQ(s.sezeni, -7);
}

// The second extra line repeats the key of row 14 with a text that would not convert. The read
// succeeds and keeps 400, so neither the key nor the text of a later line matters here.
TEST_F(ReadInputsTest, LinesBeyondTheFourteenthAreNotRead) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.push_back("garbage");
  lines.push_back("m_h2o=abc");
  TSuspensionDesign s;
  ReadInputs(lines, -1, '.', s);
  EXPECT_EQ(s.m_h2o, 400);
}

// One design goes through the whole sequence, so each check depends on the choice before it. An
// item outside 0 to 3 leaves the earlier method in place; keep the order of the calls.
TEST_F(ReadInputsTest, CoefficientFollowsTheSelectedItemOnly) {
  TSuspensionDesign s;
  ReadInputs(DefaultParameterLines(), -1, '.', s);
  EXPECT_EQ(s.coefficient_method, cmNone);
  ReadInputs(DefaultParameterLines(), 3, '.', s);
  EXPECT_EQ(s.coefficient_method, cmUIC);
  ReadInputs(DefaultParameterLines(), 3, '.', s);
  EXPECT_EQ(s.coefficient_method, cmUIC);
  // Free text typed into the drop-down selects no item.
  ReadInputs(DefaultParameterLines(), -1, '.', s);
  EXPECT_EQ(s.coefficient_method, cmUIC);
  // Item 4 is one past the last method and is passed over like -1, so UIC is still set.
  ReadInputs(DefaultParameterLines(), 4, '.', s);
  EXPECT_EQ(s.coefficient_method, cmUIC);
  ReadInputs(DefaultParameterLines(), 1, '.', s);
  EXPECT_EQ(s.coefficient_method, cmWahl);
  ReadInputs(DefaultParameterLines(), 2, '.', s);
  EXPECT_EQ(s.coefficient_method, cmSopwith);
  // Item 0 is a real choice and clears the method, whereas -1 would have kept Sopwith.
  ReadInputs(DefaultParameterLines(), 0, '.', s);
  EXPECT_EQ(s.coefficient_method, cmNone);
}

}  // namespace
}  // namespace kerunda

namespace kerunda {
namespace {

// The rows the window marks: a text that does not convert, with the
// separator of the next Calculate, and a value no car has. The defaults,
// and the limits themselves, are fine.
struct InputProblemCase {
  const char* what;
  // Counted from 1, as in the text of the problem.
  int row;
  const char* value;
  char separator;
  const char* text;  // null: no problem
};

const InputProblemCase kInputProblemCases[] = {
    {"a letter in a mass", 5, "16x", '.', "Řádek 5 (Hmotnost dvojkolí): „16x“ není číslo."},
    {"the comma once the point reads", 14, "400,5", '.', "Řádek 14 (Hmotnost vody): „400,5“ není číslo."},
    {"the comma before the first Calculate", 14, "400,5", ',', nullptr},
    {"a fraction in a length", 9, "180.5", '.', "Řádek 9 (Zástavbová délka l1, primár): „180.5“ není celé číslo."},
    {"beyond the doubles", 3, "1e999", '.', "Řádek 3 (Hmotnost prázdné skříně bez sekundáru): „1e999“ je mimo rozsah čísel."},
    {"a negative wheelset mass", 5, "-1100", '.', "Řádek 5 (Hmotnost dvojkolí): hodnota nesmí být záporná."},
    {"no mass at all", 5, "0", '.', nullptr},
    {"negative seats", 1, "-1", '.', "Řádek 1 (Počet míst k sezení): hodnota nesmí být záporná."},
    {"no standing places", 2, "0", '.', nullptr},
    {"a negative axle count", 13, "-2", '.', "Řádek 13 (Počet náprav): hodnota musí být celé číslo nejméně 1."},
    {"half a spring", 7, "3.5", '.', "Řádek 7 (Počet pružin primáru): hodnota musí být celé číslo nejméně 1."},
    {"no springs", 8, "0", '.', "Řádek 8 (Počet pružin sekundáru): hodnota musí být celé číslo nejméně 1."},
    {"one spring", 8, "1", '.', nullptr},
    {"standing still", 6, "0", '.', "Řádek 6 (Největší rychlost): hodnota musí být větší než 0."},
    {"a zero length", 10, "0", '.', "Řádek 10 (Zástavbová délka l1, sekundár): hodnota musí být větší než 0."},
    {"a negative diameter", 12, "-250", '.', "Řádek 12 (Průměr D vnější pružiny, sekundár): hodnota musí být větší než 0."},
};

class InputProblemTable : public ::testing::TestWithParam<InputProblemCase> {};

TEST_P(InputProblemTable, MarkTheRowsThatDoNotConvertOrMakeNoSenseForACar) {
  const InputProblemCase& c = GetParam();
  std::vector<std::string> lines = DefaultParameterLines();
  lines[static_cast<std::size_t>(c.row - 1)] = LineWithValue(lines[static_cast<std::size_t>(c.row - 1)], c.value);
  const std::vector<TRowProblem> problems = InputProblems(lines, c.separator);
  // Without an expected text the list must be empty, and the test ends here, before it looks at a
  // first problem that does not exist.
  if (c.text == nullptr) {
    EXPECT_TRUE(problems.empty());
    return;
  }
  // Exactly one problem is expected: a bad value must not cause a second one in its own row or
  // mark a neighbour.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].row, c.row);
  EXPECT_EQ(problems[0].text, c.text);
}

INSTANTIATE_TEST_SUITE_P(InputProblems, InputProblemTable, ::testing::ValuesIn(kInputProblemCases), TRowByWhat());

// The one-row table gives only the problem of its own negative value. The 13 missing rows are not
// reported, whereas ReadInputs stops with an error at the first missing row.
TEST(InputProblems, TheDefaultsHaveNoneAndATableIsReadToRow14) {
  EXPECT_TRUE(InputProblems(DefaultParameterLines(), '.').empty());
  // A short table has only the rows it holds; a long one is read to row 14.
  EXPECT_TRUE(InputProblems({"sezeni=-1"}, '.').size() == 1u);
  std::vector<std::string> lines = DefaultParameterLines();
  lines.push_back("m_dvojkoli=-5");
  EXPECT_TRUE(InputProblems(lines, '.').empty());
}

// Each line's tooltip: one of the 14 rows by position, a later row by key.
std::vector<std::string> DescribedLines() {
  // The five added lines take indexes 14 to 18, which the cases below rely on; a line inserted
  // among them would shift the expected descriptions.
  std::vector<std::string> lines = DefaultParameterLines();
  lines.insert(lines.end(), {"mezera_f8=0.5", "prumer_kola=920", "projekt=Bmz", "koeficient=wahl", "poznamka=x"});
  return lines;
}

// The index counts from 0, unlike the row numbers in the cases above. An empty text means that the
// line has no description.
struct RowDescriptionCase {
  const char* what;
  std::size_t index;
  const char* text;
};

// Index 18 is a line with an unknown key and index 19 is one past the end. Both give an empty
// text, so a caller need not check the index first.
const RowDescriptionCase kRowDescriptionCases[] = {
    {"seats, no unit", 0, "Počet míst k sezení"},
    {"wheelset mass", 4, "Hmotnost dvojkolí [kg]"},
    {"speed", 5, "Největší rychlost [km/h]"},
    {"primary diameter", 10, "Průměr D vnější pružiny, primár [mm]"},
    {"wheel diameter by key", 15, "Průměr kola Dw [mm]"},
    {"coefficient by key", 17, "Součinitel korekce napětí (volba v seznamu pod tabulkou)"},
    {"unknown key", 18, ""},
    {"no such line", 19, ""},
};

class RowDescriptionTable : public ::testing::TestWithParam<RowDescriptionCase> {};

TEST_P(RowDescriptionTable, NamesEachRowWithItsUnit) {
  const RowDescriptionCase& c = GetParam();
  EXPECT_EQ(RowDescription(DescribedLines(), c.index), c.text) << c.index;
}

INSTANTIATE_TEST_SUITE_P(RowDescription, RowDescriptionTable, ::testing::ValuesIn(kRowDescriptionCases),
                         TRowByWhat());

// Index 14 is the coil gap rule and index 16 the project property. Only the unit, or that there is
// a text at all, is checked, so their wording can change without touching this test.
TEST(RowDescription, ARuleRowAndAPropertyRowHaveOne) {
  const std::vector<std::string> lines = DescribedLines();
  EXPECT_NE(RowDescription(lines, 14).find("[mm]"), std::string::npos);
  EXPECT_FALSE(RowDescription(lines, 16).empty());
}

}  // namespace
}  // namespace kerunda
