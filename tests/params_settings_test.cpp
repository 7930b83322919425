// The optional rows read as one list: each row's value, or its own problem
// with the words the batch tool prints and the words beside its field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/rules.h"
#include "messages/windows.h"
#include "params/entry.h"
#include "params/settingrows.h"
#include "params/table.h"

namespace kerunda {
namespace {

std::vector<std::string> WithRows(std::vector<std::string> extra) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

TEST(SettingRows, EachDefaultTextIsWhatATableWithoutTheRowHas) {
  std::vector<std::string> rows;
  for (const TSettingRow& row : kSettingRows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(ReadEnteredNumber(row.default_value).value, SettingDefault(row));
    EXPECT_EQ(SettingRowOf(row.key), &row);
    EXPECT_EQ(SettingRowOfJsonKey(row.json_key), &row);
    EXPECT_EQ(&kSettingRows[SettingIndex(row)], &row);
    rows.push_back(std::string(row.key) + "=" + row.default_value);
  }
  const TSettingsRead with = ReadSettings(WithRows(rows), '.');
  const TSettingsRead without = ReadSettings(DefaultParameterLines(), '.');
  EXPECT_TRUE(with.problems.empty());
  EXPECT_EQ(with.rules, TRuleSet{});
  EXPECT_EQ(with.checks, TCheckSettings{});
  EXPECT_EQ(without.rules, TRuleSet{});
  EXPECT_EQ(without.checks, TCheckSettings{});
  for (const TSettingRow& row : kSettingRows) EXPECT_FALSE(without.Cell(row).has_value()) << row.key;
  // The two kinds split the one list.
  EXPECT_EQ(kRuleRows.size() + kCheckSettings.size(), kSettingRows.size());
  EXPECT_EQ(RuleRowOf("hustota"), nullptr);
  EXPECT_EQ(CheckSettingOfRow("mezera_f8"), nullptr);
}

// Every bad row of one table has its own problem, in row order, then the
// band's; the first of each kind is what Calculate and the checks refuse.
TEST(SettingRows, EveryBadRowHasItsOwnProblem) {
  const TSettingsRead read = ReadSettings(
      WithRows({"hmotnost_osoby=x", "napeti_f8=-720", "hustota=7850,5", "prumer_kola=2000",
                "mez_pevnosti=1e999", "hmotnost_dvojice_sek=automat", "pomer_tuhosti_min=2.6"}),
      '.', ',');
  struct Expected {
    const char* key;
    TSettingProblemKind kind;
    std::string message;
    std::string czech;
  };
  const Expected expected[] = {
      {"hmotnost_osoby", TSettingProblemKind::NotANumber,
       text::RuleNotANumber("hmotnost_osoby", "x", false), "„x“ není číslo."},
      {"hmotnost_dvojice_sek", TSettingProblemKind::NotANumber,
       text::RuleNotANumber("hmotnost_dvojice_sek", "automat", true), "„automat“ není číslo ani auto."},
      {"napeti_f8", TSettingProblemKind::OutOfRange, text::RuleNotPositive("napeti_f8", "-720"),
       "Návrhové pravidlo „Cílové smykové napětí při F8“ musí být kladné konečné číslo, ne „-720“."},
      {"hustota", TSettingProblemKind::NotANumber, "'7850,5' is not a valid floating point value",
       text::EntryNotReadByTable("7850,5")},
      {"mez_pevnosti", TSettingProblemKind::BeyondNumbers, "Floating point overflow",
       "„1e999“ je mimo rozsah čísel."},
      {"prumer_kola", TSettingProblemKind::OutOfRange,
       text::SettingOutOfRange("prumer_kola", "2000", "od 300 do 1500 mm"),
       "Mimo platný rozsah od 300 do 1500 mm."},
      // A crossed band at both its ends, numbers as the fields show them.
      {"pomer_tuhosti_min", TSettingProblemKind::BandEmpty,
       text::RuleBandEmpty("pomer_tuhosti_min", "2.6", "pomer_tuhosti_max", "2.5"),
       "Návrhové pravidlo „Nejmenší poměr tuhosti“ (2,6) musí být menší než „Největší poměr tuhosti“ (2,5)."},
      {"pomer_tuhosti_max", TSettingProblemKind::BandEmpty,
       text::RuleBandEmpty("pomer_tuhosti_min", "2.6", "pomer_tuhosti_max", "2.5"),
       "Návrhové pravidlo „Nejmenší poměr tuhosti“ (2,6) musí být menší než „Největší poměr tuhosti“ (2,5)."},
  };
  ASSERT_EQ(read.problems.size(), std::size(expected));
  for (std::size_t i = 0; i < read.problems.size(); ++i) {
    const TSettingProblem& problem = read.problems[i];
    SCOPED_TRACE(expected[i].key);
    EXPECT_STREQ(problem.row->key, expected[i].key);
    EXPECT_EQ(problem.kind, expected[i].kind);
    EXPECT_EQ(problem.message, expected[i].message);
    EXPECT_EQ(problem.czech, expected[i].czech);
    EXPECT_EQ(read.ProblemOf(*problem.row), &problem);
  }
  EXPECT_EQ(read.FirstRuleProblem(), &read.problems[0]);
  EXPECT_EQ(read.FirstCheckProblem(), &read.problems[3]);
  // The rows that read are taken; the others keep their defaults.
  TCheckSettings none;
  EXPECT_EQ(read.checks, none);
  EXPECT_EQ(read.rules.values.stiffness_ratio_min, 2.6);
  EXPECT_EQ(read.rules.values.passenger_mass, TDesignRules{}.passenger_mass);
  EXPECT_EQ(*read.Cell(*SettingRowOf("hustota")), "7850,5");
}

TEST(SettingRows, ATargetOutsideTheBandIsTheTargetsProblem) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::string czech;
  };
  const Case cases[] = {
      {"a default target, a raised minimum", {"pomer_tuhosti_min=2.3"},
       "Návrhové pravidlo „Cílový poměr tuhosti primáru a sekundáru“ (2,25) musí ležet v pásmu od "
       "2,3 do 2,5."},
      {"a target above the band", {"pomer_tuhosti=2.75"},
       "Návrhové pravidlo „Cílový poměr tuhosti primáru a sekundáru“ (2,75) musí ležet v pásmu od "
       "2 do 2,5."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TSettingsRead read = ReadSettings(WithRows(c.rows), '.', ',');
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_STREQ(read.problems[0].row->key, "pomer_tuhosti");
    EXPECT_EQ(read.problems[0].kind, TSettingProblemKind::TargetOutsideBand);
    EXPECT_EQ(read.problems[0].czech, c.czech);
  }
  // The band is not judged while one of its ends is no number.
  EXPECT_EQ(ReadSettings(WithRows({"pomer_tuhosti_max=x", "pomer_tuhosti=3"}), '.').problems.size(), 1u);
}

// A field shows what the row holds with the desktop's separator; what is
// typed is kept with the separator the table is read with.
TEST(SettingRows, FieldTextAndRowText) {
  const TSettingRow& gap = *SettingRowOf("mezera_f8");
  const TSettingRow& sek = *SettingRowOf("hmotnost_dvojice_sek");
  const TSettingRow& density = *SettingRowOf("hustota");
  EXPECT_EQ(SettingFieldText(gap, std::nullopt, ','), "0,5");
  EXPECT_EQ(SettingFieldText(gap, " 0.80 ", ','), "0,8");
  EXPECT_EQ(SettingFieldText(sek, " auto", ','), "auto");
  EXPECT_EQ(SettingFieldText(gap, "auto", ','), "auto");  // as held: the row refuses it
  EXPECT_EQ(SettingFieldText(density, "x", ','), "x");
  EXPECT_EQ(SettingRowText(density, "7850,5", ','), "7850,5");
  EXPECT_EQ(SettingRowText(density, "7850,5", '.'), "7850.5");
  EXPECT_EQ(SettingRowText(density, " 7850.50 ", ','), "7850,5");
  EXPECT_EQ(SettingRowText(sek, "auto ", '.'), "auto");
  EXPECT_EQ(SettingRowText(gap, "auto", '.'), "auto");
  EXPECT_EQ(SettingRowText(gap, "pul", '.'), "pul");
  // Before the first Calculate the table reads the comma: a point is told so.
  EXPECT_EQ(ReadSettings(WithRows({"mezera_f8=0.8"}), ',', ',').problems.at(0).czech,
            text::EntryNotReadByTableComma("0.8"));
}

TEST(SettingRows, SiValues) {
  // A check setting by one exact power of ten, so 920 mm is the double
  // nearest 0.92 m; a rule as the calculation converts it.
  EXPECT_EQ(SettingSiValue(*SettingRowOf("prumer_kola"), 920), 0.92);
  EXPECT_EQ(SettingRowUnitValue(*SettingRowOf("prumer_kola"), 0.92), 920);
  EXPECT_EQ(SettingSiValue(*SettingRowOf("modul_pruznosti"), 206000), 2.06e11);
  EXPECT_EQ(SettingRowUnitValue(*SettingRowOf("mez_pevnosti"), 1.6e9), 1600);
  EXPECT_EQ(SettingSiValue(*SettingRowOf("napeti_f8"), 720), 7.2e8);
  EXPECT_EQ(SettingSiValue(*SettingRowOf("mezera_f8"), 0.5), static_cast<double>(0.5L * 0.001L));
  EXPECT_EQ(SettingSiValue(*SettingRowOf("mezera_f8"), 15), static_cast<double>(15 * 0.001L));
  EXPECT_EQ(SettingSiValue(*SettingRowOf("cilova_frekvence"), 1.4), 1.4);
}

}  // namespace
}  // namespace kerunda
