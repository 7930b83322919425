// The spring checks through kerunda-calc, run as a subprocess the way
// scripts run it: "checks" in the JSON and the --checks table, held against
// the same checks made here through the libraries.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "checks/checks.h"
#include "checks/text.h"
#include "cli/batch.h"
#include "cli/json.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/rules.h"
#include "params/methods.h"
#include "params/table.h"
#include "tests/cli_support.h"
#include "tests/rows.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {

// Runs with a fixed protocol date.
class CliChecksTest : public ToolTest {
 protected:
  ToolRun Run(std::vector<std::string> args) {
    return ToolTest::Run(std::move(args), {{"SOURCE_DATE_EPOCH", "1700000000"}});
  }
  Json RunJson(std::vector<std::string> args, int expected_exit) {
    return ToolTest::RunJson(std::move(args), expected_exit, {{"SOURCE_DATE_EPOCH", "1700000000"}});
  }
  std::string ParamFile(const std::vector<std::string>& lines, const std::string& name = "vuz.txt") {
    return ToolTest::ParamFile(lines, name).string();
  }
};

// The checks of the file as the tool makes them: Open, pick, Calculate in a
// fresh core, then the table's settings.
TChecksRun ChecksHere(const std::string& path, int item) {
  TCommandCore core('.');
  std::tm generated{};
  const TBatchRun run = RunBatch(core, path, item, generated);
  EXPECT_TRUE(run.outcome.ok()) << run.outcome.error;
  return CheckSpringsOfTable(core.Design(), core.Lines(), core.ConversionSeparator());
}

std::vector<std::string> DefaultsWith(std::vector<std::string> extra) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

// An older file with the default settings, and one with settings rows:
// loosely seated secondary springs, a weaker steel; each with every method.
std::vector<std::string> SettingsRows() {
  return DefaultsWith({"ulozeni_sek=2", "mez_pevnosti=1200", "prumer_kola=840"});
}

struct CalculatedChecksCase {
  std::string name;
  std::vector<std::string> lines;
  TMethodInfo method;
};

std::vector<CalculatedChecksCase> CalculatedChecksCases() {
  std::vector<CalculatedChecksCase> cases;
  for (const TMethodInfo& method : kMethods) {
    cases.push_back({std::string("default settings ") + method.batch_name, DefaultParameterLines(), method});
    cases.push_back({std::string("settings rows ") + method.batch_name, SettingsRows(), method});
  }
  return cases;
}

class CalculatedChecksTable : public CliChecksTest, public ::testing::WithParamInterface<CalculatedChecksCase> {};

TEST_P(CalculatedChecksTable, JsonCarriesTheChecksOfTheCalculatedDesign) {
  const CalculatedChecksCase& c = GetParam();
  const std::string path = ParamFile(c.lines);
  const Json j = RunJson({"--coef", c.method.batch_name, path}, 0);
  EXPECT_EQ(j["format"], 2);
  const TChecksRun here = ChecksHere(path, c.method.method);
  ASSERT_TRUE(here.checks.has_value()) << here.error;
  EXPECT_EQ(j["checks"], ChecksJson(*here.checks));

  const Json& checks = j["checks"];
  std::vector<std::string> keys;
  for (const auto& item : checks.items()) keys.push_back(item.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"settings", "wheel_frequency", "springs", "stages", "f_lateral_empty",
                                      "f_lateral_loaded", "warnings", "input_range_rows"}));
  EXPECT_EQ(checks["warnings"], Json::array());
  ASSERT_EQ(checks["springs"].size(), kSprings.size());
  for (std::size_t i = 0; i < kSprings.size(); ++i) EXPECT_EQ(checks["springs"][i]["spring"], kSprings[i].key);
  // The primary outer spring's 2.75 active coils, with any settings.
  const Json& warnings = checks["springs"][2]["warnings"];
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "coils"), warnings.end()) << warnings;
  EXPECT_TRUE(checks["springs"][3]["buckling_deflection"].is_null());
  EXPECT_EQ(checks["stages"]["sek"]["assumed_nest_mass"], 100.0);
}

INSTANTIATE_TEST_SUITE_P(CliChecksTest, CalculatedChecksTable, ::testing::ValuesIn(CalculatedChecksCases()),
                         TRowByName());

// The rows reach the figures: Rm in MPa, the wheel in mm, the secondary
// seating alone.
TEST_F(CliChecksTest, SettingsRowsReachTheFiguresInSiUnits) {
  const Json j = RunJson({ParamFile(SettingsRows())}, 0);
  EXPECT_EQ(j["checks"]["settings"]["Rm"], 1.2e9);
  EXPECT_EQ(j["checks"]["settings"]["wheel_diameter"], 0.84);
  EXPECT_TRUE(j["checks"]["springs"][0]["buckling_deflection"].is_number());
  EXPECT_TRUE(j["checks"]["springs"][2]["buckling_deflection"].is_null());
}

// Inputs no car has still calculate as they always have, but the checks
// warn about the car, name the rows, and such a design never conforms.
struct CarInputCase {
  const char* what;
  int row;
  const char* value;
};

class CarInputTable : public CliChecksTest, public ::testing::WithParamInterface<CarInputCase> {};

TEST_P(CarInputTable, InputsNoCarHasCalculateAndGiveTheCarWarning) {
  const CarInputCase& c = GetParam();
  std::vector<std::string> lines = DefaultParameterLines();
  lines[static_cast<std::size_t>(c.row - 1)] = LineWithValue(lines[static_cast<std::size_t>(c.row - 1)], c.value);
  const std::string path = ParamFile(lines);
  const Json j = RunJson({"--json", path}, 0);
  EXPECT_EQ(j["checks"]["warnings"], Json::array({"input_range"}));
  EXPECT_EQ(j["checks"]["input_range_rows"], Json::array({c.row}));
  const ToolRun table = Run({"--checks", path});
  EXPECT_EQ(table.exit_code, 0) << table.err;
  EXPECT_NE(table.out.find(std::string(messages::kWarnInputRange) + " (řádek " + std::to_string(c.row) + ")."),
            std::string::npos)
      << table.out;
}

INSTANTIATE_TEST_SUITE_P(CliChecksTest, CarInputTable,
                         ::testing::Values(CarInputCase{"a negative wheelset mass", 5, "-1100"},
                                           CarInputCase{"a negative axle count", 13, "-2"},
                                           CarInputCase{"a negative speed", 6, "-160"}),
                         TRowByWhat());

TEST(CarInputRange, ADesignOfZerosHasEveryCountAndLengthOutOfRange) {
  // A design of zeros: every count, the speed, the lengths and the diameters.
  EXPECT_EQ(RowsOutOfRange(TSuspensionDesign{}), (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13}));
}

struct NoChecksCase {
  const char* name;
  std::vector<std::string> lines;
  int exit_code;
};

std::vector<NoChecksCase> NoChecksCases() {
  std::vector<std::string> no_pair = DefaultParameterLines();
  no_pair[11] = "sek_d=100";
  std::vector<std::string> bad_value = DefaultParameterLines();
  bad_value[0] = "sezeni=abc";
  return {
      {"no fitting pair", no_pair, 1},
      {"a parameter that is no number", bad_value, 2},
  };
}

class NoChecksTable : public CliChecksTest, public ::testing::WithParamInterface<NoChecksCase> {};

TEST_P(NoChecksTable, NoChecksWithoutACalculatedDesign) {
  const NoChecksCase& c = GetParam();
  const std::string path = ParamFile(c.lines);
  const Json j = RunJson({path}, c.exit_code);
  ASSERT_TRUE(j.contains("checks"));
  EXPECT_TRUE(j["checks"].is_null());

  // Nothing on standard output, as for the protocol.
  const ToolRun run = Run({"--checks", path});
  EXPECT_EQ(run.exit_code, c.exit_code);
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(CliChecksTest, NoChecksTable, ::testing::ValuesIn(NoChecksCases()), TRowByName());

TEST_F(CliChecksTest, ChecksTableInPlaceOfTheProtocol) {
  const std::string path = ParamFile(DefaultsWith({"ulozeni_prim=0.7"}));
  const TChecksRun here = ChecksHere(path, cmWahl);
  ASSERT_TRUE(here.checks.has_value()) << here.error;

  const ToolRun run = Run({"--coef", "wahl", "--checks", path});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, ChecksText(*here.checks));
  // The changed diameter still goes to standard error.
  EXPECT_NE(run.err.find("Nová hodnota"), std::string::npos) << run.err;

  // With -o the protocol goes to its file as it does without --checks.
  const ToolRun with_file =
      Run({"--coef", "wahl", "--checks", "-o", File("a.txt").string(), path});
  EXPECT_EQ(with_file.exit_code, 0) << with_file.err;
  EXPECT_EQ(with_file.out, run.out);
  const ToolRun protocol_only = Run({"--coef", "wahl", "-o", File("b.txt").string(), path});
  EXPECT_EQ(protocol_only.exit_code, 0) << protocol_only.err;
  EXPECT_FALSE(ReadBytes(File("a.txt")).empty());
  EXPECT_EQ(ReadBytes(File("a.txt")), ReadBytes(File("b.txt")));
}

// A settings row that is no number, or out of its range, leaves the
// calculation standing: the JSON says ok with the text in place of the
// checks, --checks prints the text in place of the table and fails, since
// its figures are missing.
struct BadSettingsRowCase {
  const char* what;
  const char* row;
  std::string error;
};

std::vector<BadSettingsRowCase> BadSettingsRowCases() {
  return {
      {"wheel diameter in words", "prumer_kola=devetset", messages::NotValidFloat("devetset")},
      {"strength beyond its range", "mez_pevnosti=1e308",
       messages::SettingOutOfRange("mez_pevnosti", "1e308", "větší než 0 a nejvýše 5000 MPa")},
      {"zero wheel diameter", "prumer_kola=0", messages::SettingOutOfRange("prumer_kola", "0", "od 300 do 1500 mm")},
      {"negative wheel diameter", "prumer_kola=-0.5",
       messages::SettingOutOfRange("prumer_kola", "-0.5", "od 300 do 1500 mm")},
      {"modulus in GPa", "modul_pruznosti=0.4",
       messages::SettingOutOfRange("modul_pruznosti", "0.4", "od 100000 do 300000 MPa")},
  };
}

class BadSettingsRowTable : public CliChecksTest, public ::testing::WithParamInterface<BadSettingsRowCase> {};

TEST_P(BadSettingsRowTable, BadSettingsRowGivesItsTextInPlaceOfTheChecks) {
  const BadSettingsRowCase& c = GetParam();
  const std::string path = ParamFile(DefaultsWith({"ulozeni_sek=0.5", c.row}));
  const Json j = RunJson({"-o", File("p.txt").string(), path}, 0);
  EXPECT_EQ(j["ok"], true);
  EXPECT_TRUE(j["error"].is_null());
  EXPECT_EQ(j["checks"], Json({{"error", c.error}}));
  EXPECT_TRUE(j["protocol"].is_array());
  EXPECT_FALSE(j["summary"].is_null());

  const ToolRun run = Run({"--checks", "-o", File("q.txt").string(), path});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, std::string(messages::kChecksTitle) + "\n\n" + c.error + "\n");
  EXPECT_NE(run.err.find(ErrorBoxText(c.error) + "\n"), std::string::npos) << run.err;
  EXPECT_EQ(ReadBytes(File("q.txt")), ReadBytes(File("p.txt")));
}

INSTANTIATE_TEST_SUITE_P(CliChecksTest, BadSettingsRowTable, ::testing::ValuesIn(BadSettingsRowCases()),
                         TRowByWhat());

TEST_F(CliChecksTest, JsonCarriesTheRulesUsedInSiUnits) {
  // The defaults, every one in SI units.
  const Json plain = RunJson({ParamFile(DefaultParameterLines())}, 0);
  EXPECT_EQ(plain["rules"],
            Json::parse(R"({"passenger_mass": 40.0, "sek_nest_mass": 100.0, "prim_nest_mass": 100.0,
                            "target_frequency": 1.4, "stiffness_ratio_target": 2.25,
                            "stiffness_ratio_min": 2.0, "stiffness_ratio_max": 2.5,
                            "target_stress": 7.2e8, "target_coil_gap": 0.0005,
                            "auto": {"sek_nest_mass": false, "prim_nest_mass": false}, "runs": 1})"));

  // Set rules in their units, an auto mass as used, and the runs it took.
  const Json j = RunJson({ParamFile(DefaultsWith({"napeti_f8=650", "mezera_f8=15", "hmotnost_osoby=75",
                                                  "hmotnost_dvojice_prim=auto"}))},
                         0);
  const Json& rules = j["rules"];
  EXPECT_EQ(rules["target_stress"], 6.5e8);
  EXPECT_EQ(rules["target_coil_gap"], 0.015);
  EXPECT_EQ(rules["passenger_mass"], 75.0);
  EXPECT_EQ(rules["sek_nest_mass"], 100.0);
  EXPECT_EQ(rules["auto"], Json({{"sek_nest_mass", false}, {"prim_nest_mass", true}}));
  EXPECT_GE(rules["runs"].get<int>(), 2);
  const double prim = rules["prim_nest_mass"];
  EXPECT_NEAR(prim, j["checks"]["stages"]["prim"]["nest_mass"].get<double>(), 0.01);
  EXPECT_EQ(j["checks"]["stages"]["prim"]["assumed_nest_mass"], prim);
  EXPECT_EQ(j["checks"]["stages"]["prim"]["nest_mass_differs"], false);
  EXPECT_EQ(j["checks"]["stages"]["sek"]["nest_mass_differs"], true);
  EXPECT_EQ(j["state"]["m_all_springs"].get<double>(), static_cast<double>(4 * static_cast<long double>(prim) + 400));

  // A rule that cannot be used: an error naming it, nothing calculated.
  const Json bad = RunJson({ParamFile(DefaultsWith({"pomer_tuhosti_max=2"}))}, 2);
  EXPECT_EQ(bad["error"], messages::RuleBandEmpty("pomer_tuhosti_min", "2", "pomer_tuhosti_max", "2"));
  EXPECT_TRUE(bad["rules"].is_null());
  EXPECT_TRUE(bad["checks"].is_null());
}

// "FILE" stands for a parameter file of the defaults.
struct ClashCase {
  const char* what;
  std::vector<std::string> args;
};

const ClashCase kClashCases[] = {
    {"checks then JSON", {"--checks", "--json", "FILE"}},
    {"JSON then checks", {"--json", "--checks", "FILE"}},
    {"checks and the protocol to standard output", {"--checks", "-o", "-", "FILE"}},
    {"checks and the protocol to standard output in one word", {"--checks", "-o-", "FILE"}},
};

class ClashTable : public CliChecksTest, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(ClashTable, OneOutputOnStandardOutput) {
  const std::string path = ParamFile(DefaultParameterLines());
  std::vector<std::string> args = GetParam().args;
  for (std::string& a : args)
    if (a == "FILE") a = path;
  const ToolRun run = Run(args);
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("--checks"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(CliChecksTest, ClashTable, ::testing::ValuesIn(kClashCases), TRowByWhat());

TEST_F(CliChecksTest, HelpNamesTheChecks) {
  const ToolRun help = Run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--checks"), std::string::npos);
}

}  // namespace
}  // namespace kerunda::testing
