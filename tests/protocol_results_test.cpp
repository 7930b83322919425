// The results grid, the summary panel, the red marking and the diameter
// messages with their write-back.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "calc/numbers.h"
#include "protocol/results.h"
#include "calc/suspension.h"
#include "params/table.h"
#include "tests/default_car.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

// Checks how ShowResults turns a calculated design and its parameter lines into grid texts,
// summary texts, messages and updated lines. One test uses the fully calculated default car; most
// others start from a hand-made design that causes no message and no red frequency, then change a
// field or two, so that a difference in the output has a known cause. The marking tests compare
// the shown, rounded text with a decision made on the unrounded value. The diameter tests follow a
// changed diameter into both its message and its parameter row.
const std::string kPrimaryChanged =
    "Byl změněn zadaný průměr vnější pružiny v primárním vypružení, aby vyhověl poměr tuhostí "
    "jednotlivých stupňů vypružení! Původní hodnota: ";
// Like the text above, this ends in a blank, so the quoted cell text can be appended directly.
const std::string kSecondaryChanged =
    "Byl změněn zadaný průměr vnější pružiny v sekundárním vypružení, aby vyhověl poměr tuhostí "
    "jednotlivých stupňů vypružení! Původní hodnota: ";

// Whether the summary marks the figure of `key` red.
bool Red(const TSuspensionDesign& s, std::string_view key) {
  // The figure holds a pointer to the design member it shows, so the check below reads the
  // unrounded number from the design and not the summary text.
  const TSummaryFigure& figure = SummaryFigure(key);
  return Outside(figure, s.*figure.member);
}

// A design whose outer diameters are the typed ones, so that no message is due.
TSuspensionDesign Kept() {
  TSuspensionDesign s;
  // Typed diameters are in millimetres and spring diameters in metres, so 229 and 0.229 are the
  // same size.
  s.prim_d = 229;
  s.prim_outer.D = 0.229;
  s.sek_d = 250;
  s.sek_outer.D = 0.25;
  // Both frequencies lie between the limits 1.0 and 1.4, so neither is red until a case changes
  // it.
  s.f_empty = 1.2;
  s.f_loaded = 1.2;
  return s;
}

class ShowResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {}
};

TEST_F(ShowResultsTest, DefaultDesign) {
  const TSuspensionDesign s = DefaultCar(kNoItem);
  const TResultsView v = ShowResults(s, DefaultParameterLines());
  using Row = std::array<std::string, kGridColumns>;
  EXPECT_EQ(v.grid[0], (Row{"", "Sekundár", "Sekundár", "Primár", "Primár", ""}));
  EXPECT_EQ(v.grid[1], (Row{"", "Vnější", "Vnitřní", "Vnější", "Vnitřní", "jednotka"}));
  // The installed lengths as typed, whatever the equalisation did to the springs' l1.
  EXPECT_EQ(v.grid[2], (Row{"l1", "0.3", "0.3", "0.18", "0.18", "m"}));
  EXPECT_EQ(v.grid[3], (Row{"D", "0.232", "0.123", "0.229", "0.157", "m"}));
  EXPECT_EQ(v.grid[4], (Row{"vůle", "", "0.029", "", "0.007", "m"}));
  EXPECT_EQ(v.grid[6], (Row{"F8", "45.24", "12.68", "50.64", "23.81", "kN"}));
  EXPECT_EQ(v.grid[13], (Row{"nz", "1.5", "1.5", "1.5", "1.5", ""}));
  // Both arrays begin at grid row 2, below the two heading rows, hence the index row - 2 in the
  // loop.
  const char* names[] = {"l1", "D",   "vůle", "průměr drátu", "F8", "C",  "koeficient", "tau8",
                         "F1", "F7",  "nč",   "nz",           "ncelk", "k", "z1",       "z7",
                         "z8", "l9",  "l0",   "l7",           "l8", "t8", "a8",         "poměr k"};
  const char* units[] = {"m", "m", "m", "m", "kN", "", "", "Pa", "kN", "kN", "", "", "",
                         "N/m", "m", "m", "m", "m", "m", "m", "m", "m", "m", ""};
  for (int row = 2; row < kGridRows; ++row) {
    EXPECT_EQ(v.grid[row][0], names[row - 2]) << row;
    EXPECT_EQ(v.grid[row][5], units[row - 2]) << row;
    // Row 4, the clearance, is excepted because it has values in the inner springs' columns only.
    for (int c = 1; c <= 4; ++c)
      if (row != 4) {
        EXPECT_FALSE(v.grid[row][c].empty()) << row << "," << c;
      }
  }
  EXPECT_EQ(v.Summary("k_ratio"), "2.432");
  EXPECT_EQ(v.Summary("sek_k_duplex"), "269863");
  EXPECT_EQ(v.Summary("max_buffer_displacement"), "0.077");
  EXPECT_EQ(v.Summary("f_loaded"), "0.979");
  EXPECT_EQ(v.Summary("f_empty"), "1.168");
  // 0.077 lies beyond the buffer limit of 0.07 and 0.979 below the lower frequency limit of 1,
  // while 1.168 is inside.
  EXPECT_TRUE(Red(s, "max_buffer_displacement"));
  EXPECT_TRUE(Red(s, "f_loaded"));
  EXPECT_FALSE(Red(s, "f_empty"));

  // The secondary diameter came down from 250 mm: reported and written back.
  ASSERT_EQ(v.memo.size(), 1u);
  EXPECT_EQ(v.memo[0], kSecondaryChanged + "250 mm. Nová hodnota: 232 mm.");
  std::vector<std::string> expected = DefaultParameterLines();
  // Index 11 is the secondary diameter's row; the other rows must come back unchanged.
  expected[11] = "sek_d=232";
  EXPECT_EQ(v.lines, expected);

  // The next Calculate starts from the adjusted design and keeps it.
  const TResultsView again = ShowResults(CalculatedCar(v.lines, kNoItem), v.lines);
  // The typed diameter is now 232, equal to the calculated one, so nothing is reported or
  // rewritten a second time.
  EXPECT_TRUE(again.memo.empty());
  EXPECT_EQ(again.lines, v.lines);
  EXPECT_EQ(again.grid[3][1], "0.232");
}

struct RoundingCase {
  const char* what;
  // A lambda without captures converts to this plain function pointer, which lets each row carry
  // its own change to the design.
  void (*set)(TSuspensionDesign&);
  int row, column;  // row -1: summary index in column
  const char* text;
};

// Ties go to the even neighbour: 123456.5 becomes 123456 but 123457.5 becomes 123458, and likewise
// 0.0025 becomes 0.002 and 0.0035 becomes 0.004. Forces are divided by 1000 and shown to two
// decimals, so 27186.6 N reads 27.19. Wire diameter and active coils are not rounded. The l1 row
// sets the typed length and the spring's own length apart to show that the typed one is displayed.
const RoundingCase kRoundingCases[] = {
    {"k tie down", [](TSuspensionDesign& s) { s.sek_outer.k = 123456.5; }, 15, 1, "123456"},
    {"k tie up", [](TSuspensionDesign& s) { s.sek_outer.k = 123457.5; }, 15, 1, "123458"},
    {"duplex tie", [](TSuspensionDesign& s) { s.sek_k_duplex = 123456.5; }, -1, 1, "123456"},
    {"stage tie", [](TSuspensionDesign& s) { s.prim_k_stage = 123457.5; }, -1, 4, "123458"},
    {"D 3 decimals tie", [](TSuspensionDesign& s) { s.prim_outer.D = 0.0025; }, 3, 3, "0.002"},
    {"D 3 decimals tie up", [](TSuspensionDesign& s) { s.prim_outer.D = 0.0035; }, 3, 3, "0.004"},
    {"trailing zeros", [](TSuspensionDesign& s) { s.sek_inner.z1 = 0.2500001; }, 16, 2, "0.25"},
    {"kN", [](TSuspensionDesign& s) { s.prim_inner.F1 = 27186.6; }, 10, 4, "27.19"},
    {"kN whole", [](TSuspensionDesign& s) { s.prim_inner.F7 = 2000.0; }, 11, 4, "2"},
    {"tau8", [](TSuspensionDesign& s) { s.sek_inner.tau8 = 680025146.4; }, 9, 2, "680025146"},
    {"d unrounded", [](TSuspensionDesign& s) { s.sek_outer.d = 0.0345678; }, 5, 1, "0.0345678"},
    {"nc unrounded", [](TSuspensionDesign& s) { s.sek_inner.nc = 9.25; }, 12, 2, "9.25"},
    {"l1 typed", [](TSuspensionDesign& s) { s.prim_l1 = 185; s.prim_outer.l1 = 0.2; }, 2, 3, "0.185"},
    {"clearance", [](TSuspensionDesign& s) { s.prim_vule = 0.0074; }, 4, 4, "0.007"},
    {"ratio", [](TSuspensionDesign& s) { s.k_ratio = 2.4316; }, -1, 0, "2.432"},
    {"zero", [](TSuspensionDesign& s) { s.sek_outer.F8 = 0; }, 6, 1, "0"},
};

class RoundingTable : public ShowResultsTest, public ::testing::WithParamInterface<RoundingCase> {};

TEST_P(RoundingTable, Roundings) {
  const RoundingCase& c = GetParam();
  TSuspensionDesign s = Kept();
  c.set(s);
  const TResultsView v = ShowResults(s, DefaultParameterLines());
  // A negative row selects the summary, where column serves as the index. The cases that set a
  // tiny diameter also cause a message, which does not matter here because one text alone is
  // compared.
  EXPECT_EQ(c.row < 0 ? v.summary[c.column] : v.grid[c.row][c.column], c.text);
}

INSTANTIATE_TEST_SUITE_P(ShowResultsTest, RoundingTable, ::testing::ValuesIn(kRoundingCases), TRowByWhat());

struct MarkCase {
  const char* what;
  // The unrounded value put into the design; the text beside it is what the user sees.
  double value;
  const char* text;
  bool red;
};

// The limits 1.0 and 1.4 count as inside. 1.4004 is shown as 1.4 and still marked, because
// rounding must not hide that a limit is exceeded; 0.9996, shown as 1, is the same case at the
// lower end.
const MarkCase kFrequencyMarkCases[] = {
    {"on the upper limit", 1.4, "1.4", false},
    {"on the lower limit", 1.0, "1", false},
    {"beyond the upper limit, shown on it", 1.4004, "1.4", true},
    {"below the lower limit, shown on it", 0.9996, "1", true},
    {"between the limits", 1.2, "1.2", false},
    {"far below", 0.5, "0.5", true},
};

// Only an upper limit is tested here: 0.0704 reads 0.07 and is red, while 0.07 itself is not.
const MarkCase kBufferMarkCases[] = {
    {"beyond the limit, shown on it", 0.0704, "0.07", true},
    {"on the limit", 0.07, "0.07", false},
    {"below the limit", 0.069, "0.069", false},
    {"far beyond", 0.08, "0.08", true},
};

class FrequencyMarkTable : public ShowResultsTest, public ::testing::WithParamInterface<MarkCase> {};
class BufferMarkTable : public ShowResultsTest, public ::testing::WithParamInterface<MarkCase> {};

// Puts the same value into each frequency in turn, and checks that the other one, still at 1.2,
// stays unmarked.
TEST_P(FrequencyMarkTable, RedMarkingUsesTheUnroundedValuesWithTheLimitsInside) {
  const MarkCase& c = GetParam();
  TSuspensionDesign s = Kept();
  s.f_empty = c.value;
  TResultsView v = ShowResults(s, DefaultParameterLines());
  EXPECT_EQ(v.Summary("f_empty"), c.text);
  EXPECT_EQ(Red(s, "f_empty"), c.red);
  EXPECT_FALSE(Red(s, "f_loaded"));

  // Starting afresh puts the empty car's frequency back to 1.2; otherwise the last check of this
  // test would see the first half's value.
  s = Kept();
  s.f_loaded = c.value;
  v = ShowResults(s, DefaultParameterLines());
  EXPECT_EQ(v.Summary("f_loaded"), c.text);
  EXPECT_EQ(Red(s, "f_loaded"), c.red);
  EXPECT_FALSE(Red(s, "f_empty"));
}

TEST_P(BufferMarkTable, RedMarkingUsesTheUnroundedValuesWithTheLimitsInside) {
  const MarkCase& c = GetParam();
  TSuspensionDesign s = Kept();
  s.max_buffer_displacement = c.value;
  const TResultsView v = ShowResults(s, DefaultParameterLines());
  EXPECT_EQ(v.Summary("max_buffer_displacement"), c.text);
  EXPECT_EQ(Red(s, "max_buffer_displacement"), c.red);
}

INSTANTIATE_TEST_SUITE_P(ShowResultsTest, FrequencyMarkTable, ::testing::ValuesIn(kFrequencyMarkCases), TRowByWhat());
INSTANTIATE_TEST_SUITE_P(ShowResultsTest, BufferMarkTable, ::testing::ValuesIn(kBufferMarkCases), TRowByWhat());

// A red field says which limit its value lies beyond; the same comparison
// that makes it red, so a value on a limit is inside and says nothing.
struct ExplanationCase {
  const char* what;
  const char* key;
  double value;
  char separator;
  // Empty when the value breaks no limit.
  const char* explanation;
};

// The separator applies to the limit quoted in the sentence, as in 0,07 and 1,4; a whole limit
// such as 1 shows none. A figure without limits gives no explanation however large its value.
const ExplanationCase kExplanationCases[] = {
    {"buffers beyond the limit", "max_buffer_displacement", 0.0704, ',', "Překračuje mez 0,07 m."},
    {"buffers on the limit", "max_buffer_displacement", 0.07, ',', ""},
    {"empty car beyond the upper limit", "f_empty", 1.4004, ',', "Překračuje mez 1,4 Hz."},
    {"loaded car below the lower limit, decimal point", "f_loaded", 0.9996, '.', "Je pod mezí 1 Hz."},
    {"loaded car on the lower limit", "f_loaded", 1.0, ',', ""},
    {"empty car between the limits", "f_empty", 1.2, ',', ""},
    {"ratio without limits", "k_ratio", 9.0, ',', ""},
};

class LimitExplanationTable : public ::testing::TestWithParam<ExplanationCase> {};

TEST_P(LimitExplanationTable, NamesTheLimitBeyondWhichTheValueLies) {
  const ExplanationCase& c = GetParam();
  const TSummaryFigure& figure = SummaryFigure(c.key);
  EXPECT_EQ(LimitExplanation(figure, c.value, c.separator), c.explanation);
  // A first character other than the null means that an explanation is expected, so the sentence
  // and the red marking must agree in each case.
  EXPECT_EQ(Outside(figure, c.value), *c.explanation != '\0');
}

INSTANTIATE_TEST_SUITE_P(LimitExplanation, LimitExplanationTable, ::testing::ValuesIn(kExplanationCases), TRowByWhat());

TEST_F(ShowResultsTest, BothDiametersChangedPrimaryFirstWithTheCellQuotedAsItIs) {
  TSuspensionDesign s = Kept();
  s.prim_outer.D = 0.225;
  s.sek_outer.D = 0.232;
  std::vector<std::string> lines = DefaultParameterLines();
  // The blank after "=" is deliberate: the message has to quote the cell's text, not the parsed
  // number.
  lines[10] = "prim_d= 229";
  const TResultsView v = ShowResults(s, lines);
  ASSERT_EQ(v.memo.size(), 2u);
  // Two blanks meet here, one ending the fixed text and one from the cell. The value written back
  // below has lost the cell's blank.
  EXPECT_EQ(v.memo[0], kPrimaryChanged + " 229 mm. Nová hodnota: 225 mm.");
  EXPECT_EQ(v.memo[1], kSecondaryChanged + "250 mm. Nová hodnota: 232 mm.");
  std::vector<std::string> expected = DefaultParameterLines();
  expected[10] = "prim_d=225";
  expected[11] = "sek_d=232";
  EXPECT_EQ(v.lines, expected);
}

struct DiameterChangeCase {
  const char* what;
  double D;
  const char* new_value;  // nullptr: unchanged
};

// The double nearest to 0.2295 lies just above it, the one nearest to
// 0.2285 just above that one: half a millimetre is decided by the stored
// double, 229.50000000000001 mm against 228.50000000000001 mm.
const DiameterChangeCase kDiameterChangeCases[] = {
    {"229 as typed", 0.229, nullptr},
    {"228.5 stored a hair less than half a millimetre off", 0.2285, nullptr},
    {"229.5 stored a hair more than half a millimetre off", 0.2295, "230"},
    {"228.4", 0.2284, "228"},
    {"229.6", 0.2296, "230"},
    {"100", 0.1, "100"},
};

class DiameterChangeTable : public ShowResultsTest, public ::testing::WithParamInterface<DiameterChangeCase> {};

TEST_P(DiameterChangeTable, ChangedMeansMoreThanHalfAMillimetre) {
  const DiameterChangeCase& c = GetParam();
  TSuspensionDesign s = Kept();
  s.prim_outer.D = c.D;
  const TResultsView v = ShowResults(s, DefaultParameterLines());
  if (c.new_value == nullptr) {
    EXPECT_TRUE(v.memo.empty());
    EXPECT_EQ(v.lines, DefaultParameterLines());
  } else {
    ASSERT_EQ(v.memo.size(), 1u);
    EXPECT_EQ(v.memo[0], kPrimaryChanged + "229 mm. Nová hodnota: " + c.new_value + " mm.");
    EXPECT_EQ(v.lines[10], std::string("prim_d=") + c.new_value);
  }
}

INSTANTIATE_TEST_SUITE_P(ShowResultsTest, DiameterChangeTable, ::testing::ValuesIn(kDiameterChangeCases),
                         TRowByWhat());

TEST_F(ShowResultsTest, WriteBackGoesByRowWhateverItsKey) {
  TSuspensionDesign s = Kept();
  s.prim_outer.D = 0.225;
  std::vector<std::string> lines = DefaultParameterLines();
  // Index 10 is the primary diameter's place and index 11 the secondary's, whatever key stands
  // there.
  std::swap(lines[10], lines[11]);  // row 11 carries "sek_d=250"
  lines.push_back("extra=1");
  // The typed values are swapped to match the rows: the primary is now 250 against a calculated
  // 225 and is reported, while the secondary is 229 on both sides and is not.
  s.prim_d = 250;  // as ReadInputs took it from row 11
  s.sek_d = 229;
  s.sek_outer.D = 0.229;
  const TResultsView v = ShowResults(s, lines);
  ASSERT_EQ(v.memo.size(), 1u);
  EXPECT_EQ(v.memo[0], kPrimaryChanged + "250 mm. Nová hodnota: 225 mm.");
  // Only the part after "=" is replaced, so the row keeps its foreign key while taking the primary
  // diameter.
  EXPECT_EQ(v.lines[10], "sek_d=225");
  EXPECT_EQ(v.lines[11], "prim_d=229");
  // Rows beyond the known parameters pass through untouched.
  EXPECT_EQ(v.lines.back(), "extra=1");
}

}  // namespace
}  // namespace kerunda
