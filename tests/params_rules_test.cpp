// The optional rows after the 14th: the design rules read by key, checked,
// written back and listed where they differ from their defaults, and every
// setting row read as one list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/rules.h"
#include "messages/windows.h"
#include "params/entry.h"
#include "params/rules.h"
#include "params/settingrows.h"
#include "params/table.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

// Puts the extra rows behind the 14 default lines, so the first of them lands at index 14, the
// first place where an optional row is looked for. Order and duplicates are kept as given; the
// cases on mixed order and repeated keys depend on that.
std::vector<std::string> WithRows(std::vector<std::string> extra) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

// A refused table fails the test here with the reader's own message. EXPECT is used because ASSERT
// needs a function that returns void; value_or then hands back the defaults, so the caller still
// gets a set to compare and the failure stays on record even if that set matches.
TRuleSet Rules(const TTableLines& lines, char separator = '.') {
  const TRulesRead read = ReadRules(lines, separator);
  EXPECT_TRUE(read.rules.has_value()) << read.error;
  return read.rules.value_or(TRuleSet{});
}

// Two tables must read the same: one that spells out each rule with its default text and one
// without a rule row. Both are compared with a default-constructed TRuleSet, so a default changed
// in kRuleRows but not in the struct, or the other way round, fails here.
TEST(DesignRules, TheRowsAndTheirDefaultsAreTheRulesOfToday) {
  std::vector<std::string> defaults;
  for (const TSettingRow& row : kRuleRows) {
    defaults.push_back(std::string(row.key) + "=" + row.default_value);
    // Addresses are compared, so a lookup has to return the entry of kRuleRows itself. Two entries
    // sharing a key would fail too, as one lookup cannot return both.
    EXPECT_EQ(RuleRowOf(row.key), &row);
    EXPECT_EQ(RuleRowOfJsonKey(row.json_key), &row);
  }
  // The key of the first of the 14 rows is no rule key, and a null pointer is how the lookup says
  // so.
  EXPECT_EQ(RuleRowOf("sezeni"), nullptr);
  // Each default text converts to the figure the sizing always used.
  EXPECT_EQ(Rules(WithRows(defaults)), TRuleSet{});
  EXPECT_EQ(Rules(DefaultParameterLines()), TRuleSet{});
  // Rows that are present but hold their defaults are not listed: the list goes by value, not by
  // whether the row is there.
  EXPECT_TRUE(DifferingRules(Rules(WithRows(defaults))).empty());
}

// One table and the complete rule set it must give. As whole sets are compared, a case also checks
// that the rules it does not mention keep their defaults.
struct RulesReadCase {
  const char* name;
  std::vector<std::string> lines;
  char separator;
  TRuleSet expected;
};

// Each expected set starts from the defaults and changes only the fields its rows set.
std::vector<RulesReadCase> RulesReadCases() {
  TRuleSet several;
  several.values.passenger_mass = 75;
  several.values.target_coil_gap = 15;
  several.values.target_stress = 650.5;
  TRuleSet first_counts;
  first_counts.values.target_frequency = 1.2;
  TRuleSet both_auto;
  // Only the flags change. The masses stay at their default, which is also the figure an auto mass
  // starts from.
  both_auto.sek_nest_auto = both_auto.prim_nest_auto = true;
  TRuleSet sek_auto_prim_set;
  sek_auto_prim_set.sek_nest_auto = true;
  sek_auto_prim_set.values.prim_nest_mass = 37;
  TRuleSet comma;
  comma.values.stiffness_ratio_min = 1.8;
  std::vector<std::string> on_row_14 = DefaultParameterLines();
  // Index 13 is row 14, which is read by position. The rule key there must have no effect, so the
  // gap stays at its default 0.5 and does not become 15.
  on_row_14[13] = "mezera_f8=15";
  // In the case of the repeated key the second row holds "x", which would be refused if it were
  // converted; the read still succeeds with 1.2, so a later duplicate is not even checked. In the
  // comma case 1,8 lowers the band's minimum to 1.8, and the default target 2.25 still lies
  // between it and 2.5.
  return {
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
}

class RulesReadTable : public ::testing::TestWithParam<RulesReadCase> {};

TEST_P(RulesReadTable, ReadByKeyAfterTheFourteenthRow) {
  const RulesReadCase& c = GetParam();
  EXPECT_EQ(Rules(c.lines, c.separator), c.expected);
}

// ValuesIn copies the cases, so the vector that RulesReadCases returns need not outlive this line.
INSTANTIATE_TEST_SUITE_P(DesignRules, RulesReadTable, ::testing::ValuesIn(RulesReadCases()), TRowByName());

// Setting the flag does not touch the mass, so the default mass doubles as the first guess of the
// iteration and has to equal the constant for it.
TEST(DesignRules, AnAutoMassStartsFromTheFigureOfToday) {
  TRuleSet both_auto;
  both_auto.sek_nest_auto = both_auto.prim_nest_auto = true;
  EXPECT_EQ(both_auto.values.sek_nest_mass, kAutoStartNestMass);
}

// The rows go behind the 14 defaults, and the error is the complete text expected. It is built by
// the same message functions, so a case pins down which refusal is given and with which row and
// values, not its wording.
struct BadRuleCase {
  const char* what;
  std::vector<std::string> rows;
  std::string error;
};

// The last argument of RuleNotANumber is true for the two nest masses, the rows that may also say
// auto; "auto" in the passenger mass is refused like any other word. A number too large for a
// double, 1e999, is refused with the words for a value that is not positive.
std::vector<BadRuleCase> BadRuleCases() {
  // The band cases mix given rows with defaults (minimum 2, target 2.25, maximum 2.5). A minimum
  // of 2.5 meets the maximum and is refused, so the minimum must be strictly smaller. With a
  // maximum of 1.9 the target 1.9 lies below the minimum as well, but the empty band is what gets
  // named. A minimum of 2.3 leaves the band valid and puts the default target outside it.
  return {
      {"passenger mass in words", {"hmotnost_osoby=abc"}, messages::RuleNotANumber("hmotnost_osoby", "abc", false)},
      {"passenger mass auto", {"hmotnost_osoby=auto"}, messages::RuleNotANumber("hmotnost_osoby", "auto", false)},
      {"nest mass almost auto", {"hmotnost_dvojice_sek=automat"},
       messages::RuleNotANumber("hmotnost_dvojice_sek", "automat", true)},
      {"nest mass empty", {"hmotnost_dvojice_prim="}, messages::RuleNotANumber("hmotnost_dvojice_prim", "", true)},
      {"coil gap with a comma", {"mezera_f8=0,5"}, messages::RuleNotANumber("mezera_f8", "0,5", false)},
      {"passenger mass zero", {"hmotnost_osoby=0"}, messages::RuleNotPositive("hmotnost_osoby", "0")},
      {"nest mass negative", {"hmotnost_dvojice_sek=-45"}, messages::RuleNotPositive("hmotnost_dvojice_sek", "-45")},
      {"frequency minus zero", {"cilova_frekvence=-0"}, messages::RuleNotPositive("cilova_frekvence", "-0")},
      {"stress zero", {"napeti_f8=0"}, messages::RuleNotPositive("napeti_f8", "0")},
      {"stress beyond the numbers", {"napeti_f8=1e999"}, messages::RuleNotPositive("napeti_f8", "1e999")},
      {"coil gap negative", {"mezera_f8=-15"}, messages::RuleNotPositive("mezera_f8", "-15")},
      {"ratio zero", {"pomer_tuhosti=0"}, messages::RuleNotPositive("pomer_tuhosti", "0")},
      {"band minimum at its maximum", {"pomer_tuhosti_min=2.5"},
       messages::RuleBandEmpty("pomer_tuhosti_min", "2.5", "pomer_tuhosti_max", "2.5")},
      {"band maximum below its minimum", {"pomer_tuhosti_max=1.9", "pomer_tuhosti=1.9"},
       messages::RuleBandEmpty("pomer_tuhosti_min", "2", "pomer_tuhosti_max", "1.9")},
      {"ratio above the band", {"pomer_tuhosti=2.6"},
       messages::RuleTargetOutsideBand("pomer_tuhosti", "2.6", "2", "2.5")},
      {"band above the ratio", {"pomer_tuhosti_min=2.3"},
       messages::RuleTargetOutsideBand("pomer_tuhosti", "2.25", "2.3", "2.5")},
      // The first bad row in table order is the one named.
      {"first bad row in table order", {"mezera_f8=x", "hmotnost_osoby=-1"},
       messages::RuleNotPositive("hmotnost_osoby", "-1")},
  };
}

class BadRuleTable : public ::testing::TestWithParam<BadRuleCase> {};

// A refusal must give no rules at all, not the part that was read before the bad row, together
// with the message.
TEST_P(BadRuleTable, EachBadRuleIsRefusedNamingItsRow) {
  const BadRuleCase& c = GetParam();
  const TRulesRead read = ReadRules(WithRows(c.rows), '.');
  EXPECT_FALSE(read.rules.has_value());
  EXPECT_EQ(read.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(DesignRules, BadRuleTable, ::testing::ValuesIn(BadRuleCases()), TRowByWhat());

// The table above builds its expected texts with the same functions, so it would pass even if they
// dropped their arguments. Here the key and the value are looked for in the text itself.
TEST(DesignRules, TheRefusalNamesTheRowAndTheValue) {
  EXPECT_NE(messages::RuleNotPositive("mezera_f8", "-15").find("mezera_f8"), std::string::npos);
  EXPECT_NE(messages::RuleNotPositive("mezera_f8", "-15").find("-15"), std::string::npos);
}

// Covers both ways a setting reaches the table: a row that exists is changed where it stands, and
// a missing one is appended behind the others in the order of the calls.
TEST(DesignRules, WrittenBackIntoTheirRows) {
  const TSettingRow& gap = *RuleRowOf("mezera_f8");
  const TSettingRow& sek = *RuleRowOf("hmotnost_dvojice_sek");
  const TSettingRow& min = *RuleRowOf("pomer_tuhosti_min");
  TTableLines lines = WithRows({"poznamka=x", "mezera_f8=0.5"});
  ASSERT_TRUE(WriteSetting(lines, gap, 15));
  // WriteSetting takes a number, so the word auto goes in as text through SetSettingText.
  ASSERT_TRUE(SetSettingText(lines, sek, kRuleAuto));
  ASSERT_TRUE(WriteSetting(lines, min, 1.75, ','));
  EXPECT_EQ(lines, WithRows({"poznamka=x", "mezera_f8=15", "hmotnost_dvojice_sek=auto",
                             "pomer_tuhosti_min=1,75"}));
  // Rules reads with the full stop, and "1,75" would be refused as no number. Writing the row
  // again without a separator argument turns it into a text that read accepts.
  ASSERT_TRUE(WriteSetting(lines, min, 1.75));
  TRuleSet expected;
  expected.values.target_coil_gap = 15;
  expected.values.stiffness_ratio_min = 1.75;
  expected.sek_nest_auto = true;
  EXPECT_EQ(Rules(lines), expected);

  // In a one-row table an appended row would become row 2 and be read by position as a design
  // input. The write therefore returns false and leaves the table as it was.
  TTableLines short_table = {"sezeni=78"};
  EXPECT_FALSE(WriteSetting(short_table, gap, 15));
  EXPECT_EQ(short_table, std::vector<std::string>{"sezeni=78"});
}

TEST(DesignRules, TheRulesThatDifferAsTheyAreListed) {
  TRuleSet rules;
  rules.values.target_coil_gap = 15;
  rules.values.target_stress = 650.5;
  rules.sek_nest_auto = true;
  // The long fraction shows the rounding: an auto mass is listed as 42.06, whereas the fixed
  // stress 650.5 is listed as it is. This mass is set last and still expected first, so the list
  // does not follow the order of assignment.
  rules.values.sek_nest_mass = 42.0630386390309;
  const std::vector<TRuleText> expected = {
      // An iterated mass to 0.01 kg, the iteration's tolerance.
      {messages::kRuleSekNestMass, "auto (42.06)", "kg"},
      {messages::kRuleTargetStress, "650.5", "MPa"},
      {messages::kRuleTargetCoilGap, "15", "mm"},
  };
  EXPECT_EQ(DifferingRules(rules), expected);
  // An auto mass that lands on 100 kg is still told.
  TRuleSet hundred;
  // The mass itself equals its default here, so a comparison of values alone would list nothing;
  // the flag has to count as a difference.
  hundred.prim_nest_auto = true;
  ASSERT_EQ(DifferingRules(hundred).size(), 1u);
  EXPECT_EQ(DifferingRules(hundred)[0].value, "auto (100)");
  // A rule beyond the table's 15 digits is listed in as many as tell it
  // from the default it would otherwise read as.
  const std::vector<TRuleText> beyond = DifferingRules(Rules(WithRows({"napeti_f8=720.0000000000001"})));
  // Near 720 neighbouring doubles are about 1.1e-13 apart, so this text names the double just
  // above the default. Cut to 15 digits it would read 720 and look like no difference at all. The
  // size is asserted first because the next line indexes the list.
  ASSERT_EQ(beyond.size(), 1u);
  EXPECT_EQ(beyond[0].value, "720.0000000000001");
}

// The targets come from the rules argument and not from one of the 14 rows; -1 stands for no item
// selected in the list of methods.
TEST(DesignRules, ReadInputsTakesTheTargetsFromTheRules) {
  TDesignRules rules;
  rules.target_frequency = 1.25;
  rules.stiffness_ratio_target = 2.1;
  TSuspensionDesign s;
  ReadInputs(DefaultParameterLines(), -1, '.', s, rules);
  EXPECT_EQ(s.target_frequency, 1.25);
  EXPECT_EQ(s.stiffness_ratio_target, 2.1);
  // The same design is read again without rules. The targets must return to 1.4 and 2.25, so
  // values from an earlier read do not linger.
  ReadInputs(DefaultParameterLines(), -1, '.', s);
  EXPECT_EQ(s.target_frequency, 1.4);
  EXPECT_EQ(s.stiffness_ratio_target, 2.25);
}

// The optional rows read as one list: each row's value, or its own problem
// with the words the batch tool prints and the words beside its field.
TEST(SettingRows, EachDefaultTextIsWhatATableWithoutTheRowHas) {
  // Collects a key=default line for each setting, to compare a table that spells out every default
  // with one that has none of the rows.
  std::vector<std::string> rows;
  for (const TSettingRow& row : kSettingRows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(ReadEnteredNumber(row.default_value).value, SettingDefault(row));
    EXPECT_EQ(SettingRowOf(row.key), &row);
    EXPECT_EQ(SettingRowOfJsonKey(row.json_key), &row);
    // SettingIndex has to give the row's own position in kSettingRows, so indexing with it leads
    // back to the same entry.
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
  // An absent row has no cell, which keeps it apart from a row that is there and holds the default
  // text.
  for (const TSettingRow& row : kSettingRows) EXPECT_FALSE(without.Cell(row).has_value()) << row.key;
  // The two kinds split the one list.
  EXPECT_EQ(kRuleRows.size() + kCheckSettings.size(), kSettingRows.size());
  EXPECT_EQ(RuleRowOf("hustota"), nullptr);
  EXPECT_EQ(CheckSettingOfRow("mezera_f8"), nullptr);
}

// Every bad row of one table has its own problem, in row order, then the
// band's; the first of each kind is what Calculate and the checks refuse.
TEST(SettingRows, EveryBadRowHasItsOwnProblem) {
  // The full stop is the separator the table is read with, the comma the one used for numbers in
  // the Czech texts. The rows are given out of order on purpose: hmotnost_dvojice_sek comes sixth
  // here and its problem second.
  const TSettingsRead read = ReadSettings(
      WithRows({"hmotnost_osoby=x", "napeti_f8=-720", "hustota=7850,5", "prumer_kola=2000",
                "mez_pevnosti=1e999", "hmotnost_dvojice_sek=automat", "pomer_tuhosti_min=2.6"}),
      '.', ',');
  // The message is the text the batch tool prints; czech is the one shown beside the field.
  struct Expected {
    const char* key;
    TSettingProblemKind kind;
    std::string message;
    std::string czech;
  };
  // Seven rows give eight problems. The minimum 2.6 is above the default maximum 2.5, and the
  // crossed band is charged to both ends although the table has no row for the maximum. The target
  // 2.25 gets no problem of its own while the band is empty. 1e999 is BeyondNumbers in a check
  // setting, where a rule would be called not positive.
  const Expected expected[] = {
      {"hmotnost_osoby", TSettingProblemKind::NotANumber,
       messages::RuleNotANumber("hmotnost_osoby", "x", false), "„x“ není číslo."},
      {"hmotnost_dvojice_sek", TSettingProblemKind::NotANumber,
       messages::RuleNotANumber("hmotnost_dvojice_sek", "automat", true), "„automat“ není číslo ani auto."},
      {"napeti_f8", TSettingProblemKind::OutOfRange, messages::RuleNotPositive("napeti_f8", "-720"),
       "Návrhové pravidlo „Cílové smykové napětí při F8“ musí být kladné konečné číslo, ne „-720“."},
      {"hustota", TSettingProblemKind::NotANumber, "'7850,5' is not a valid floating point value",
       messages::EntryNotReadByTable("7850,5")},
      {"mez_pevnosti", TSettingProblemKind::BeyondNumbers, "Floating point overflow",
       "„1e999“ je mimo rozsah čísel."},
      {"prumer_kola", TSettingProblemKind::OutOfRange,
       messages::SettingOutOfRange("prumer_kola", "2000", "od 300 do 1500 mm"),
       "Mimo platný rozsah od 300 do 1500 mm."},
      // A crossed band at both its ends, numbers as the fields show them.
      {"pomer_tuhosti_min", TSettingProblemKind::BandEmpty,
       messages::RuleBandEmpty("pomer_tuhosti_min", "2.6", "pomer_tuhosti_max", "2.5"),
       "Návrhové pravidlo „Nejmenší poměr tuhosti“ (2,6) musí být menší než „Největší poměr tuhosti“ (2,5)."},
      {"pomer_tuhosti_max", TSettingProblemKind::BandEmpty,
       messages::RuleBandEmpty("pomer_tuhosti_min", "2.6", "pomer_tuhosti_max", "2.5"),
       "Návrhové pravidlo „Nejmenší poměr tuhosti“ (2,6) musí být menší než „Největší poměr tuhosti“ (2,5)."},
  };
  // Stops the test on a wrong count, as the loop below uses one index for both lists.
  ASSERT_EQ(read.problems.size(), std::size(expected));
  for (std::size_t i = 0; i < read.problems.size(); ++i) {
    // Must stay a reference: ProblemOf is compared by address with the element inside
    // read.problems, and a copy would never match.
    const TSettingProblem& problem = read.problems[i];
    SCOPED_TRACE(expected[i].key);
    EXPECT_STREQ(problem.row->key, expected[i].key);
    EXPECT_EQ(problem.kind, expected[i].kind);
    EXPECT_EQ(problem.message, expected[i].message);
    EXPECT_EQ(problem.czech, expected[i].czech);
    EXPECT_EQ(read.ProblemOf(*problem.row), &problem);
  }
  // The rule rows come before the check settings, so the first rule problem is at index 0 and the
  // first check problem, that of hustota, at index 3.
  EXPECT_EQ(read.FirstRuleProblem(), &read.problems[0]);
  EXPECT_EQ(read.FirstCheckProblem(), &read.problems[3]);
  // The rows that read are taken; the others keep their defaults.
  TCheckSettings none;
  // Each of the three check settings in this table is bad, so the checks stay wholly at their
  // defaults.
  EXPECT_EQ(read.checks, none);
  // The text 2.6 converts, so it is taken even though the band it makes is refused; "x" does not
  // convert, and the passenger mass keeps its default.
  EXPECT_EQ(read.rules.values.stiffness_ratio_min, 2.6);
  EXPECT_EQ(read.rules.values.passenger_mass, TDesignRules{}.passenger_mass);
  // The cell keeps the text as held, whether it converts or not, so that a field can show what is
  // to be corrected.
  EXPECT_EQ(*read.Cell(*SettingRowOf("hustota")), "7850,5");
}

// The rows that put the target outside the band, and the complete Czech text expected for it.
struct TargetBandCase {
  const char* name;
  std::vector<std::string> rows;
  std::string czech;
};

// The first case has no row for the target at all: the default 2.25 falls below a minimum raised
// to 2.3. In the second, 2.75 lies above the default maximum 2.5.
const TargetBandCase kTargetBandCases[] = {
    {"a default target, a raised minimum", {"pomer_tuhosti_min=2.3"},
     "Návrhové pravidlo „Cílový poměr tuhosti primáru a sekundáru“ (2,25) musí ležet v pásmu od "
     "2,3 do 2,5."},
    {"a target above the band", {"pomer_tuhosti=2.75"},
     "Návrhové pravidlo „Cílový poměr tuhosti primáru a sekundáru“ (2,75) musí ležet v pásmu od "
     "2 do 2,5."},
};

class TargetBandTable : public ::testing::TestWithParam<TargetBandCase> {};

// Just one problem may appear, and it belongs to the target's key even when the row that caused it
// is the minimum's.
TEST_P(TargetBandTable, ATargetOutsideTheBandIsTheTargetsProblem) {
  const TargetBandCase& c = GetParam();
  const TSettingsRead read = ReadSettings(WithRows(c.rows), '.', ',');
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_STREQ(read.problems[0].row->key, "pomer_tuhosti");
  EXPECT_EQ(read.problems[0].kind, TSettingProblemKind::TargetOutsideBand);
  EXPECT_EQ(read.problems[0].czech, c.czech);
}

INSTANTIATE_TEST_SUITE_P(SettingRows, TargetBandTable, ::testing::ValuesIn(kTargetBandCases), TRowByName());

// The target 3 would lie above the default maximum 2.5, yet the only problem is the unreadable
// maximum itself. Otherwise one typing mistake would be reported twice.
TEST(SettingRows, TheBandIsNotJudgedWhileAnEndIsNoNumber) {
  // The band is not judged while one of its ends is no number.
  EXPECT_EQ(ReadSettings(WithRows({"pomer_tuhosti_max=x", "pomer_tuhosti=3"}), '.').problems.size(), 1u);
}

// A field shows what the row holds with the desktop's separator; what is
// typed is kept with the separator the table is read with.
TEST(SettingRows, FieldTextAndRowText) {
  // The three rows behave differently: a plain rule, a rule that may say auto, and a check
  // setting.
  const TSettingRow& gap = *SettingRowOf("mezera_f8");
  const TSettingRow& sek = *SettingRowOf("hmotnost_dvojice_sek");
  const TSettingRow& density = *SettingRowOf("hustota");
  EXPECT_EQ(SettingFieldText(gap, std::nullopt, ','), "0,5");
  // A readable number is shown in its plain form: blanks and the closing zero go, and the full
  // stop becomes the desktop's comma.
  EXPECT_EQ(SettingFieldText(gap, " 0.80 ", ','), "0,8");
  EXPECT_EQ(SettingFieldText(sek, " auto", ','), "auto");
  EXPECT_EQ(SettingFieldText(gap, "auto", ','), "auto");  // as held: the row refuses it
  EXPECT_EQ(SettingFieldText(density, "x", ','), "x");
  EXPECT_EQ(SettingRowText(density, "7850,5", ','), "7850,5");
  // The opposite direction: a comma typed in the field is stored as the full stop the table is
  // read with. The next line shows a typed full stop stored as a comma, so typing accepts either
  // separator.
  EXPECT_EQ(SettingRowText(density, "7850,5", '.'), "7850.5");
  EXPECT_EQ(SettingRowText(density, " 7850.50 ", ','), "7850,5");
  EXPECT_EQ(SettingRowText(sek, "auto ", '.'), "auto");
  EXPECT_EQ(SettingRowText(gap, "auto", '.'), "auto");
  // A word that is no number is stored as typed, so that the next read of the table can report it.
  EXPECT_EQ(SettingRowText(gap, "pul", '.'), "pul");
  // Before the first Calculate the table reads the comma: a point is told so.
  EXPECT_EQ(ReadSettings(WithRows({"mezera_f8=0.8"}), ',', ',').problems.at(0).czech,
            messages::EntryNotReadByTableComma("0.8"));
}

// The comparisons are exact, without a tolerance, so the way a value is scaled matters and not
// just its size: multiplying by a rounded 0.001 can end one double away from the expected figure.
TEST(SettingRows, SiValues) {
  // A check setting by one exact power of ten, so 920 mm is the double
  // nearest 0.92 m; a rule as the calculation converts it.
  EXPECT_EQ(SettingSiValue(*SettingRowOf("prumer_kola"), 920), 0.92);
  // The way back must give exactly 920 again, so a value taken to SI units and returned to its row
  // does not drift.
  EXPECT_EQ(SettingRowUnitValue(*SettingRowOf("prumer_kola"), 0.92), 920);
  EXPECT_EQ(SettingSiValue(*SettingRowOf("modul_pruznosti"), 206000), 2.06e11);
  EXPECT_EQ(SettingRowUnitValue(*SettingRowOf("mez_pevnosti"), 1.6e9), 1600);
  EXPECT_EQ(SettingSiValue(*SettingRowOf("napeti_f8"), 720), 7.2e8);
  // The expected figure is multiplied as long double and rounded to double once at the end. Where
  // long double is the wider type, a product worked out in double could differ in its last bit.
  EXPECT_EQ(SettingSiValue(*SettingRowOf("mezera_f8"), 0.5), static_cast<double>(0.5L * 0.001L));
  EXPECT_EQ(SettingSiValue(*SettingRowOf("mezera_f8"), 15), static_cast<double>(15 * 0.001L));
  EXPECT_EQ(SettingSiValue(*SettingRowOf("cilova_frekvence"), 1.4), 1.4);
}

}  // namespace
}  // namespace kerunda
