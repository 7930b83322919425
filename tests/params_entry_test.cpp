// The number entry of the settings, rules and study fields, the coefficient
// row and the method names an engineer reads.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "params/entry.h"
#include "params/methods.h"
#include "params/table.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

// One typed text with both outcomes expected of it: a row has either a value and an empty error,
// or no value and an error text.
struct EnteredNumberCase {
  const char* what;
  const char* typed;
  std::optional<double> value;  // nothing: no number
  // Compared whole, so a refused text has to come back in the message exactly as typed.
  const char* error;
};

// 1e999 is well formed but above the largest double, about 1.8e308, so it expects the range
// message, not the one for texts that are no number.
const EnteredNumberCase kEnteredNumberCases[] = {
    {"decimal comma", "0,4", 0.4, ""},
    {"full stop", "0.4", 0.4, ""},
    {"spaces, sign and exponent", " -1,5e3 ", -1500, ""},
    {"whole number", "206000", 206000, ""},
    {"comma first", ",5", 0.5, ""},
    // Neither can be told for a thousands separator.
    {"full stop and comma", "1.000,5", std::nullopt, "„1.000,5“ není číslo."},
    {"two commas", "1,000,5", std::nullopt, "„1,000,5“ není číslo."},
    {"letter after the number", "0,4x", std::nullopt, "„0,4x“ není číslo."},
    {"empty", "", std::nullopt, "„“ není číslo."},
    {"beyond the numbers", "1e999", std::nullopt, "„1e999“ je mimo rozsah čísel."},
};

class EnteredNumberTable : public ::testing::TestWithParam<EnteredNumberCase> {};

// Both fields are compared exactly, without a tolerance: 0,4 must give the same double as the
// literal 0.4.
TEST_P(EnteredNumberTable, TakesTheCommaAndThePointAlike) {
  const EnteredNumberCase& c = GetParam();
  const TEnteredNumber entry = ReadEnteredNumber(c.typed);
  EXPECT_EQ(entry.value, c.value) << c.typed;
  EXPECT_EQ(entry.error, c.error) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(ReadEnteredNumber, EnteredNumberTable, ::testing::ValuesIn(kEnteredNumberCases),
                         TRowByWhat());

TEST(ReadEnteredNumber, TheCommaGivesThePointsBits) {
  // Rounded straight from the text, not from a converted one.
  EXPECT_EQ(ReadEnteredNumber("0,1").value, ReadEnteredNumber("0.1").value);
}

// A binary sum of 0.1 and 0.2 is not exactly 0.3; at fifteen digits the difference rounds away.
// 206000 must show neither an exponent nor digit grouping.
TEST(EnteredNumberText, ShowsFifteenDigitsWithTheRegionalSeparator) {
  EXPECT_EQ(EnteredNumberText(0.4, ','), "0,4");
  EXPECT_EQ(EnteredNumberText(2.06e5, ','), "206000");
  EXPECT_EQ(EnteredNumberText(0.1L + 0.2L, '.'), "0.3");
}

// The separator is part of the row, so the expected text does not depend on the locale of the
// machine running the test.
struct RegionalCellCase {
  const char* what;
  const char* cell;
  char separator;
  const char* shown;
};

// A full stop alone does not make a cell a number: prim.d must keep its own even when the
// separator is a comma.
const RegionalCellCase kRegionalCellCases[] = {
    {"fraction, comma", "0.077", ',', "0,077"},
    {"exponent, comma", "-1.5E-5", ',', "-1,5E-5"},
    {"whole number", "269863", ',', "269863"},
    {"fraction, full stop", "0.077", '.', "0.077"},
    {"key with a full stop", "prim.d", ',', "prim.d"},
    {"unit", "N/m", ',', "N/m"},
    {"empty", "", ',', ""},
};

class RegionalCellTable : public ::testing::TestWithParam<RegionalCellCase> {};

TEST_P(RegionalCellTable, GivesNumbersTheRegionalSeparatorAndLeavesOtherTexts) {
  const RegionalCellCase& c = GetParam();
  EXPECT_EQ(RegionalCellText(c.cell, c.separator), c.shown) << c.cell;
}

INSTANTIATE_TEST_SUITE_P(RegionalCellText, RegionalCellTable, ::testing::ValuesIn(kRegionalCellCases),
                         TRowByWhat());

// The steps share one table: the first write appends the row, and the second must find and replace
// it.
TEST(CoefficientRow, ReadsAndWritesTheBatchNameAfterTheFourteenRows) {
  TTableLines lines = DefaultParameterLines();
  EXPECT_EQ(CoefficientRowItem(lines), std::nullopt);
  ASSERT_TRUE(WriteCoefficientRow(lines, cmSopwith));
  EXPECT_EQ(lines.back(), "koeficient=sopwith");
  EXPECT_EQ(CoefficientRowItem(lines), cmSopwith);
  // Rewritten in place, never twice.
  ASSERT_TRUE(WriteCoefficientRow(lines, cmUIC));
  // 14 parameter rows plus one; a second append would give 16.
  EXPECT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines.back(), "koeficient=uic");

  // Among the 14 rows read by position a key means nothing.
  std::vector<std::string> inside = DefaultParameterLines();
  // Index 13 is the fourteenth row, the last one read by position; the coefficient row can start
  // only at index 14.
  inside[13] = "koeficient=wahl";
  EXPECT_EQ(CoefficientRowItem(inside), std::nullopt);
  // A short table takes no row: it would be read as one of the 14.
  TTableLines short_table = {"a=1"};
  EXPECT_FALSE(WriteCoefficientRow(short_table, cmWahl));
  // A refused write must also leave the table as it was.
  EXPECT_EQ(short_table, std::vector<std::string>{"a=1"});
}

struct CoefficientLineCase {
  const char* what;
  const char* line;
  // Nothing means that no coefficient row was recognised, which differs from kNoItem, the item a
  // valid row names with none.
  std::optional<int> item;
};

const CoefficientLineCase kCoefficientLineCases[] = {
    {"wahl", "koeficient=wahl", cmWahl},
    {"zadny", "koeficient=zadny", cmNone},
    {"none", "koeficient=none", kNoItem},
    {"capital letter", "koeficient=Wahl", std::nullopt},  // names are exact, as on the command line
    {"no name", "koeficient=", std::nullopt},
    {"space after the key", "koeficient =wahl", std::nullopt},  // another key
};

class CoefficientLineTable : public ::testing::TestWithParam<CoefficientLineCase> {};

TEST_P(CoefficientLineTable, TheRowAfterTheFourteenPicksTheItemByItsBatchName) {
  const CoefficientLineCase& c = GetParam();
  // Pushing onto the 14 default rows puts the line at index 14, the first place where its key
  // counts.
  std::vector<std::string> with = DefaultParameterLines();
  with.push_back(c.line);
  EXPECT_EQ(CoefficientRowItem(with), c.item) << c.line;
}

INSTANTIATE_TEST_SUITE_P(CoefficientRow, CoefficientLineTable, ::testing::ValuesIn(kCoefficientLineCases),
                         TRowByWhat());

// 17 stands for a number outside the items, which must fall back to the same text as kNoItem.
TEST(MethodDisplayName, IsTheDropDownsTextOrTheBatchNameOfNoItem) {
  EXPECT_STREQ(MethodDisplayName(cmWahl), "podle Wahla");
  EXPECT_STREQ(MethodDisplayName(cmNone), "žádný");
  EXPECT_STREQ(MethodDisplayName(kNoItem), "none");
  EXPECT_STREQ(MethodDisplayName(17), "none");
}

}  // namespace
}  // namespace kerunda
