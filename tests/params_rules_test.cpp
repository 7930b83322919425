// The design rules as optional rows after the 14th: read by key, checked,
// written back, and listed where they differ from their defaults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/rules.h"
#include "params/rules.h"
#include "params/table.h"

namespace kerunda {
namespace {

std::vector<std::string> WithRows(std::vector<std::string> extra) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

TRuleSet Rules(const std::vector<std::string>& lines, char separator = '.') {
  const TRulesRead read = ReadRules(lines, separator);
  EXPECT_TRUE(read.rules.has_value()) << read.error;
  return read.rules.value_or(TRuleSet{});
}

TEST(DesignRules, TheRowsAndTheirDefaultsAreTheRulesOfToday) {
  std::vector<std::string> defaults;
  for (const TSettingRow& row : kRuleRows) {
    defaults.push_back(std::string(row.key) + "=" + row.default_value);
    EXPECT_EQ(RuleRowOf(row.key), &row);
    EXPECT_EQ(RuleRowOfJsonKey(row.json_key), &row);
  }
  EXPECT_EQ(RuleRowOf("sezeni"), nullptr);
  // Each default text converts to the figure the sizing always used.
  EXPECT_EQ(Rules(WithRows(defaults)), TRuleSet{});
  EXPECT_EQ(Rules(DefaultParameterLines()), TRuleSet{});
  EXPECT_TRUE(DifferingRules(Rules(WithRows(defaults))).empty());
}

TEST(DesignRules, ReadByKeyAfterTheFourteenthRow) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    char separator;
    TRuleSet expected;
  };
  TRuleSet several;
  several.values.passenger_mass = 75;
  several.values.target_coil_gap = 15;
  several.values.target_stress = 650.5;
  TRuleSet first_counts;
  first_counts.values.target_frequency = 1.2;
  TRuleSet both_auto;
  both_auto.sek_nest_auto = both_auto.prim_nest_auto = true;
  TRuleSet sek_auto_prim_set;
  sek_auto_prim_set.sek_nest_auto = true;
  sek_auto_prim_set.values.prim_nest_mass = 37;
  TRuleSet comma;
  comma.values.stiffness_ratio_min = 1.8;
  std::vector<std::string> on_row_14 = DefaultParameterLines();
  on_row_14[13] = "mezera_f8=15";
  const Case cases[] = {
      {"any order, among other lines and the check settings",
       WithRows({"poznamka=vuz B", "napeti_f8=650.5", "mez_pevnosti=1800", "mezera_f8=15",
                 "hmotnost_osoby=75"}),
       '.', several},
      {"the first of two rows counts", WithRows({"cilova_frekvence=1.2", "cilova_frekvence=x"}),
       '.', first_counts},
      {"auto with blanks", WithRows({"hmotnost_dvojice_sek=auto", "hmotnost_dvojice_prim= auto "}),
       '.', both_auto},
      {"auto beside a set mass", WithRows({"hmotnost_dvojice_prim=37", "hmotnost_dvojice_sek=auto"}),
       '.', sek_auto_prim_set},
      {"the regional separator", WithRows({"pomer_tuhosti_min= 1,8 "}), ',', comma},
      {"a key among the 14 rows is a design row", on_row_14, '.', TRuleSet{}},
      {"a table shorter than 14 rows", {"sezeni=78", "mezera_f8=15"}, '.', TRuleSet{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rules(c.lines, c.separator), c.expected);
  }
  // An auto mass starts from the figure of today.
  EXPECT_EQ(both_auto.values.sek_nest_mass, kAutoStartNestMass);
}

TEST(DesignRules, EachBadRuleIsRefusedNamingItsRow) {
  struct Case {
    std::vector<std::string> rows;
    std::string error;
  };
  const Case cases[] = {
      {{"hmotnost_osoby=abc"}, text::RuleNotANumber("hmotnost_osoby", "abc", false)},
      {{"hmotnost_osoby=auto"}, text::RuleNotANumber("hmotnost_osoby", "auto", false)},
      {{"hmotnost_dvojice_sek=automat"}, text::RuleNotANumber("hmotnost_dvojice_sek", "automat", true)},
      {{"hmotnost_dvojice_prim="}, text::RuleNotANumber("hmotnost_dvojice_prim", "", true)},
      {{"mezera_f8=0,5"}, text::RuleNotANumber("mezera_f8", "0,5", false)},
      {{"hmotnost_osoby=0"}, text::RuleNotPositive("hmotnost_osoby", "0")},
      {{"hmotnost_dvojice_sek=-45"}, text::RuleNotPositive("hmotnost_dvojice_sek", "-45")},
      {{"cilova_frekvence=-0"}, text::RuleNotPositive("cilova_frekvence", "-0")},
      {{"napeti_f8=0"}, text::RuleNotPositive("napeti_f8", "0")},
      {{"napeti_f8=1e999"}, text::RuleNotPositive("napeti_f8", "1e999")},
      {{"mezera_f8=-15"}, text::RuleNotPositive("mezera_f8", "-15")},
      {{"pomer_tuhosti=0"}, text::RuleNotPositive("pomer_tuhosti", "0")},
      {{"pomer_tuhosti_min=2.5"},
       text::RuleBandEmpty("pomer_tuhosti_min", "2.5", "pomer_tuhosti_max", "2.5")},
      {{"pomer_tuhosti_max=1.9", "pomer_tuhosti=1.9"},
       text::RuleBandEmpty("pomer_tuhosti_min", "2", "pomer_tuhosti_max", "1.9")},
      {{"pomer_tuhosti=2.6"}, text::RuleTargetOutsideBand("pomer_tuhosti", "2.6", "2", "2.5")},
      {{"pomer_tuhosti_min=2.3"}, text::RuleTargetOutsideBand("pomer_tuhosti", "2.25", "2.3", "2.5")},
      // The first bad row in table order is the one named.
      {{"mezera_f8=x", "hmotnost_osoby=-1"}, text::RuleNotPositive("hmotnost_osoby", "-1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.front());
    const TRulesRead read = ReadRules(WithRows(c.rows), '.');
    EXPECT_FALSE(read.rules.has_value());
    EXPECT_EQ(read.error, c.error);
  }
  // The texts name the row and the value.
  EXPECT_NE(text::RuleNotPositive("mezera_f8", "-15").find("mezera_f8"), std::string::npos);
  EXPECT_NE(text::RuleNotPositive("mezera_f8", "-15").find("-15"), std::string::npos);
}

TEST(DesignRules, WrittenBackIntoTheirRows) {
  const TSettingRow& gap = *RuleRowOf("mezera_f8");
  const TSettingRow& sek = *RuleRowOf("hmotnost_dvojice_sek");
  const TSettingRow& min = *RuleRowOf("pomer_tuhosti_min");
  std::vector<std::string> lines = WithRows({"poznamka=x", "mezera_f8=0.5"});
  ASSERT_TRUE(WriteSetting(lines, gap, 15));
  ASSERT_TRUE(SetSettingText(lines, sek, kRuleAuto));
  ASSERT_TRUE(WriteSetting(lines, min, 1.75, ','));
  EXPECT_EQ(lines, WithRows({"poznamka=x", "mezera_f8=15", "hmotnost_dvojice_sek=auto",
                             "pomer_tuhosti_min=1,75"}));
  ASSERT_TRUE(WriteSetting(lines, min, 1.75));
  TRuleSet expected;
  expected.values.target_coil_gap = 15;
  expected.values.stiffness_ratio_min = 1.75;
  expected.sek_nest_auto = true;
  EXPECT_EQ(Rules(lines), expected);

  std::vector<std::string> short_table = {"sezeni=78"};
  EXPECT_FALSE(WriteSetting(short_table, gap, 15));
  EXPECT_EQ(short_table, std::vector<std::string>{"sezeni=78"});
}

TEST(DesignRules, TheRulesThatDifferAsTheyAreListed) {
  TRuleSet rules;
  rules.values.target_coil_gap = 15;
  rules.values.target_stress = 650.5;
  rules.sek_nest_auto = true;
  rules.values.sek_nest_mass = 42.0630386390309;
  const std::vector<TRuleText> expected = {
      {text::kRuleSekNestMass, "auto (42.0630386390309)", "kg"},
      {text::kRuleTargetStress, "650.5", "MPa"},
      {text::kRuleTargetCoilGap, "15", "mm"},
  };
  EXPECT_EQ(DifferingRules(rules), expected);
  // An auto mass that lands on 100 kg is still told.
  TRuleSet hundred;
  hundred.prim_nest_auto = true;
  ASSERT_EQ(DifferingRules(hundred).size(), 1u);
  EXPECT_EQ(DifferingRules(hundred)[0].value, "auto (100)");
  // A rule beyond the table's 15 digits is listed in as many as tell it
  // from the default it would otherwise read as.
  const std::vector<TRuleText> beyond = DifferingRules(Rules(WithRows({"napeti_f8=720.0000000000001"})));
  ASSERT_EQ(beyond.size(), 1u);
  EXPECT_EQ(beyond[0].value, "720.0000000000001");
}

TEST(DesignRules, ReadInputsTakesTheTargetsFromTheRules) {
  TDesignRules rules;
  rules.target_frequency = 1.25;
  rules.stiffness_ratio_target = 2.1;
  TSuspensionDesign s;
  ReadInputs(DefaultParameterLines(), -1, '.', s, rules);
  EXPECT_EQ(s.target_frequency, 1.25);
  EXPECT_EQ(s.stiffness_ratio_target, 2.1);
  ReadInputs(DefaultParameterLines(), -1, '.', s);
  EXPECT_EQ(s.target_frequency, 1.4);
  EXPECT_EQ(s.stiffness_ratio_target, 2.25);
}

}  // namespace
}  // namespace kerunda
