// The number entry of the settings, rules and study fields, the coefficient
// row and the method names an engineer reads.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "params/entry.h"
#include "params/methods.h"
#include "params/table.h"

namespace kerunda {
namespace {

TEST(ReadEnteredNumber, TakesTheCommaAndThePointAlike) {
  struct Case {
    const char* typed;
    std::optional<double> value;  // nothing: no number
    const char* error;
  };
  const Case cases[] = {
      {"0,4", 0.4, ""},
      {"0.4", 0.4, ""},
      {" -1,5e3 ", -1500, ""},
      {"206000", 206000, ""},
      {",5", 0.5, ""},
      // Neither can be told for a thousands separator.
      {"1.000,5", std::nullopt, "„1.000,5“ není číslo."},
      {"1,000,5", std::nullopt, "„1,000,5“ není číslo."},
      {"0,4x", std::nullopt, "„0,4x“ není číslo."},
      {"", std::nullopt, "„“ není číslo."},
      {"1e999", std::nullopt, "„1e999“ je mimo rozsah čísel."},
  };
  for (const Case& c : cases) {
    const TEnteredNumber entry = ReadEnteredNumber(c.typed);
    EXPECT_EQ(entry.value, c.value) << c.typed;
    EXPECT_EQ(entry.error, c.error) << c.typed;
  }
  // Rounded straight from the text: the comma gives the point's bits.
  EXPECT_EQ(ReadEnteredNumber("0,1").value, ReadEnteredNumber("0.1").value);
}

TEST(EnteredNumberText, ShowsFifteenDigitsWithTheRegionalSeparator) {
  EXPECT_EQ(EnteredNumberText(0.4, ','), "0,4");
  EXPECT_EQ(EnteredNumberText(2.06e5, ','), "206000");
  EXPECT_EQ(EnteredNumberText(0.1L + 0.2L, '.'), "0.3");
}

TEST(RegionalCellText, GivesNumbersTheRegionalSeparatorAndLeavesOtherTexts) {
  const struct {
    const char* cell;
    char separator;
    const char* shown;
  } cases[] = {
      {"0.077", ',', "0,077"}, {"-1.5E-5", ',', "-1,5E-5"}, {"269863", ',', "269863"},
      {"0.077", '.', "0.077"}, {"prim.d", ',', "prim.d"},   {"N/m", ',', "N/m"},
      {"", ',', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RegionalCellText(c.cell, c.separator), c.shown) << c.cell;
}

TEST(CoefficientRow, ReadsAndWritesTheBatchNameAfterTheFourteenRows) {
  TTableLines lines = DefaultParameterLines();
  EXPECT_EQ(CoefficientRowItem(lines), std::nullopt);
  ASSERT_TRUE(WriteCoefficientRow(lines, cmSopwith));
  EXPECT_EQ(lines.back(), "koeficient=sopwith");
  EXPECT_EQ(CoefficientRowItem(lines), cmSopwith);
  // Rewritten in place, never twice.
  ASSERT_TRUE(WriteCoefficientRow(lines, cmUIC));
  EXPECT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines.back(), "koeficient=uic");

  struct Case {
    const char* line;
    std::optional<int> item;
  };
  const Case cases[] = {
      {"koeficient=wahl", cmWahl},
      {"koeficient=zadny", cmNone},
      {"koeficient=none", kNoItem},
      {"koeficient=Wahl", std::nullopt},  // names are exact, as on the command line
      {"koeficient=", std::nullopt},
      {"koeficient =wahl", std::nullopt},  // another key
  };
  for (const Case& c : cases) {
    std::vector<std::string> with = DefaultParameterLines();
    with.push_back(c.line);
    EXPECT_EQ(CoefficientRowItem(with), c.item) << c.line;
  }
  // Among the 14 rows read by position a key means nothing.
  std::vector<std::string> inside = DefaultParameterLines();
  inside[13] = "koeficient=wahl";
  EXPECT_EQ(CoefficientRowItem(inside), std::nullopt);
  // A short table takes no row: it would be read as one of the 14.
  TTableLines short_table = {"a=1"};
  EXPECT_FALSE(WriteCoefficientRow(short_table, cmWahl));
  EXPECT_EQ(short_table, std::vector<std::string>{"a=1"});
}

TEST(MethodDisplayName, IsTheDropDownsTextOrTheBatchNameOfNoItem) {
  EXPECT_STREQ(MethodDisplayName(cmWahl), "podle Wahla");
  EXPECT_STREQ(MethodDisplayName(cmNone), "žádný");
  EXPECT_STREQ(MethodDisplayName(kNoItem), "none");
  EXPECT_STREQ(MethodDisplayName(17), "none");
}

}  // namespace
}  // namespace kerunda
