// A parameter table held as its file's text: every line reads as Open's
// splitting gives it, by index and in order, and changes stay with the copy
// they were made in.

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string_view>
#include <string>
#include <vector>

#include "textio/codepage.h"
#include "textio/tablelines.h"
#include "textio/textlines.h"

#include "tests/rows.h"

namespace kerunda {
namespace {

// A file of `count` lines of every kind a parameter file meets: empty ones,
// rows, long ones, Windows-1250 letters, each ended by CR LF, LF or CR at
// random, the last one at random without a break. `lines` gets what Open
// must make of them.
std::string MixedFile(std::size_t count, unsigned seed, std::vector<std::string>& lines) {
  std::mt19937 random(seed);
  const char* const texts[] = {"", "sezeni=78", "poznamka=\x8A\xE8\x9E\xFD", "=", " a = b \t"};
  const char* const breaks[] = {"\r\n", "\n", "\r"};
  std::string bytes;
  std::string_view before;  // the break before this line
  lines.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t kind = random() % 6;
    const std::string text = kind == 5 ? std::string(300, 'x') + std::to_string(i) : texts[kind];
    bytes += text;
    lines.push_back(Cp1250ToUtf8(text));
    std::string_view end = breaks[random() % 3];
    // An empty line's LF after a CR would be one CR LF break, not two.
    if (text.empty() && before == "\r" && end == "\n") end = "\r";
    // An empty last line is there only by its break.
    if (i + 1 == count && !text.empty() && random() % 2 == 0) end = "";
    bytes += end;
    before = end;
  }
  return bytes;
}

// Around the marks every 32nd line: tables shorter than one, exactly one
// or two, and far longer.
struct LengthCase {
  const char* what;
  std::size_t count;
};

const LengthCase kLengthCases[] = {
    {"one line", 1},         {"one short of a mark", 31}, {"one mark", 32},     {"one past a mark", 33},
    {"two marks", 64},       {"past two marks", 65},      {"1000 lines", 1000},
};

class TableLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(TableLength, EveryLineReadsAsOpenSplitsIt) {
  const std::size_t count = GetParam().count;
  std::vector<std::string> expected;
  const TTableLines lines = SplitTextLines(MixedFile(count, static_cast<unsigned>(count), expected));
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(lines[i], expected[i]) << "line " << i;
  EXPECT_EQ(lines.Strings(), expected);
  // Walking on from any line meets the same lines.
  for (std::size_t from = 0; from <= count; from += 7) {
    std::size_t i = from;
    for (auto line = lines.At(from); line != lines.end(); ++line, ++i) {
      ASSERT_EQ(line.index(), i);
      ASSERT_EQ(*line, expected[i]) << "from " << from;
    }
    EXPECT_EQ(i, count);
  }
  const std::vector<std::string> head(expected.begin(), expected.begin() + std::min<std::size_t>(count, 14));
  EXPECT_EQ(lines.Head(14).Strings(), head);
  // The same lines given one by one are the same table.
  EXPECT_EQ(lines, TTableLines(expected));
}

INSTANTIATE_TEST_SUITE_P(TableLines, TableLength, ::testing::ValuesIn(kLengthCases), TRowByWhat());

TEST(TableLines, ChangesStayWithTheirCopy) {
  std::vector<std::string> expected;
  const TTableLines opened = SplitTextLines(MixedFile(100, 7, expected));
  TTableLines edited = opened;
  edited.Set(90, "sek_d=260");  // out of order: read back in line order
  edited.Set(10, "prim_d=230");
  edited.Set(10, "prim_d=231");  // a second change of a line replaces the first
  edited.push_back("koeficient=wahl");
  edited.push_back("mezera_f8=15");
  edited.Set(101, "mezera_f8=16");
  ASSERT_EQ(edited.size(), 102u);

  std::vector<std::string> after = expected;
  after[90] = "sek_d=260";
  after[10] = "prim_d=231";
  after.push_back("koeficient=wahl");
  after.push_back("mezera_f8=16");
  for (std::size_t i = 0; i < after.size(); ++i) ASSERT_EQ(edited[i], after[i]) << i;
  EXPECT_EQ(edited.Strings(), after);
  EXPECT_EQ(edited, TTableLines(after));
  EXPECT_EQ(edited.back(), "mezera_f8=16");
  EXPECT_EQ(edited.Head(12).Strings(), std::vector<std::string>(after.begin(), after.begin() + 12));

  // The table it was copied from keeps its lines.
  EXPECT_EQ(opened.Strings(), expected);
  EXPECT_NE(opened, edited);
  // Set back to what the file holds, the line is the file's again.
  TTableLines restored = edited.Head(100);
  EXPECT_NE(restored, opened);
  restored.Set(90, expected[90]);
  restored.Set(10, expected[10]);
  EXPECT_EQ(restored, opened);
  EXPECT_THROW(static_cast<void>(opened.at(100)), std::out_of_range);
}

TEST(TableLines, PiecesMakeTheBytesOfSave) {
  std::vector<std::string> expected;
  TTableLines lines = SplitTextLines(MixedFile(4000, 3, expected));  // some 230 KB
  lines.Set(5, "sezeni=80");
  lines.push_back("koeficient=uic");
  const std::string saved = JoinTextLines(lines);
  ASSERT_GT(saved.size(), std::size_t{3} * 64 * 1024);
  std::string pieces;
  std::size_t calls = 0;
  EXPECT_TRUE(WriteTextLines(lines, [&](std::string_view piece) {
    pieces += piece;
    ++calls;
    return true;
  }));
  EXPECT_EQ(pieces, saved);
  EXPECT_GT(calls, 2u);
  // A refused piece ends the writing.
  calls = 0;
  EXPECT_FALSE(WriteTextLines(lines, [&calls](std::string_view) { return ++calls > 1 && false; }));
  EXPECT_EQ(calls, 1u);
  EXPECT_TRUE(WriteTextLines(TTableLines(), [](std::string_view) { return false; }));
}

}  // namespace
}  // namespace kerunda
