// The design's properties as rows after the 14th: read by key from there
// only, written in place or appended, never into a table that lacks its 14
// rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/properties.h"
#include "params/table.h"

namespace kerunda {
namespace {

std::vector<std::string> With(std::initializer_list<const char*> rows) {
  std::vector<std::string> lines = DefaultParameterLines();
  for (const char* row : rows) lines.push_back(row);
  return lines;
}

TEST(DesignProperties, ReadFromTheFirstRowAfterTheFourteenthThatHasTheKey) {
  std::vector<std::string> lines = With({"revize=A", "projekt=Vůz = Bmz", "revize=B", "material="});
  // A key among the 14 is a parameter's line, whatever it says.
  lines[0] = "projekt=jiný";
  const TDesignProperties p = ReadDesignProperties(lines);
  EXPECT_EQ(p.project, "Vůz = Bmz");  // the value is all after the first "="
  EXPECT_EQ(p.revision, "A");
  EXPECT_EQ(p.author, "");
  EXPECT_EQ(p.material, "");
  EXPECT_EQ(ReadDesignProperties({}), TDesignProperties{});
}

TEST(DesignProperties, TheMakersRowsAndPartNumbersGoThroughTheirRows) {
  TDesignProperties p;
  p.tolerance = "±3 %";
  p.sorting = "2 třídy, modrá a žlutá";
  p.part_number = {"P-101", "", "P-201", "P-202"};
  p.approver = "Ing. Novák";
  TTableLines lines = DefaultParameterLines();
  ASSERT_TRUE(WriteDesignProperties(lines, p));
  const std::vector<std::string> written = lines.Strings();
  EXPECT_EQ(std::vector<std::string>(written.begin() + 14, written.end()),
            (std::vector<std::string>{"schvalil=Ing. Novák", "tolerance=±3 %", "trideni=2 třídy, modrá a žlutá",
                                      "cislo_dilu_sek_vnejsi=P-101", "cislo_dilu_prim_vnejsi=P-201",
                                      "cislo_dilu_prim_vnitrni=P-202"}));
  EXPECT_EQ(ReadDesignProperties(lines), p);
  EXPECT_TRUE(IsPropertyKey("zkouska_trhlin"));
  EXPECT_FALSE(IsPropertyKey("sek_l1"));
}

TEST(DesignProperties, WrittenInPlaceOrAppendedOnlyWithAValue) {
  TTableLines lines = With({"ulozeni_sek=0.5", "revize=A"});
  TDesignProperties p;
  p.revision = "";               // an existing row is emptied, not removed
  p.author = "Ing. Dvořáková";   // a missing row with a value is appended
  p.checker = "";                // a missing row without one is not
  p.project = "Vůz\r\nBmz";      // a row is one line
  ASSERT_TRUE(WriteDesignProperties(lines, p));
  EXPECT_EQ(lines, With({"ulozeni_sek=0.5", "revize=", "projekt=Vůz  Bmz", "vypracoval=Ing. Dvořáková"}));
  EXPECT_EQ(ReadDesignProperties(lines).project, "Vůz  Bmz");

  // Thirteen rows: an appended row would be read as the fourteenth parameter.
  TTableLines short_table = TTableLines(DefaultParameterLines()).Head(13);
  const TTableLines before = short_table;
  EXPECT_FALSE(WriteDesignProperties(short_table, p));
  EXPECT_EQ(short_table, before);
}

}  // namespace
}  // namespace kerunda
