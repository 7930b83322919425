// The command core: Calculate, Open, Save and Export as the window and the
// batch tool drive them, and the decimal separator rule of a run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/commands.h"
#include "messages/messages.h"
#include "params/table.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// 2023-11-14 22:13:20, the date of the golden protocols.
std::tm GoldenTime() {
  const std::time_t when = 1700000000;
  std::tm tm{};
  gmtime_r(&when, &tm);
  return tm;
}

std::vector<std::string> DefaultsWith(int row, const std::string& value) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines[static_cast<std::size_t>(row - 1)] = LineWithValue(lines[static_cast<std::size_t>(row - 1)], value);
  return lines;
}

class CommandCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kerunda-core-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// The coefficient choices by their batch names, with the golden protocol of each.
struct ChoiceCase {
  const char* name;
  int item;
};

const ChoiceCase kChoices[] = {{"none", -1}, {"zadny", 0}, {"wahl", 1}, {"sopwith", 2}, {"uic", 3}};

class ExportOfChoiceTable : public CommandCoreTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ExportOfChoiceTable, ExportOfTheDefaultCarIsTheGoldenProtocolOfEachChoice) {
  const auto& [name, item] = GetParam();
  TCommandCore core('.');
  core.SetCoefficientItem(item);
  ASSERT_TRUE(core.Calculate().ok());
  const fs::path file = dir_ / (std::string(name) + ".dat");
  ASSERT_TRUE(core.Export(file.string(), GoldenTime()).ok());
  // The extension is forced to .txt, as the window's Export does.
  EXPECT_EQ(ReadBytes(dir_ / (std::string(name) + ".txt")),
            ReadBytes(fs::path(KERUNDA_GOLDEN_DIR) / ("protokol-" + std::string(name) + ".txt")));
}

INSTANTIATE_TEST_SUITE_P(CommandCore, ExportOfChoiceTable, ::testing::ValuesIn(kChoices), TRowByName());

TEST(CommandCore, FirstCalculationConvertsWithTheRegionalSeparatorEveryLaterOneWithFullStop) {
  struct Step {
    const char* max_v;
    TOutcomeKind kind;
    char separator_after;
  };
  // A Czech desktop: the decimal comma until a calculation has run once. An
  // error in the inputs runs no calculation and changes nothing.
  const Step steps[] = {
      {"16x", TOutcomeKind::Error, ','},
      {"160,5", TOutcomeKind::Ok, '.'},
      {"160,5", TOutcomeKind::Error, '.'},
      {"160.5", TOutcomeKind::Ok, '.'},
  };
  TCommandCore core(',');
  EXPECT_EQ(core.ConversionSeparator(), ',');
  for (const Step& step : steps) {
    SCOPED_TRACE(step.max_v);
    core.SetLines(DefaultsWith(6, step.max_v));
    const TOutcome outcome = core.Calculate();
    EXPECT_EQ(outcome.kind, step.kind) << outcome.error;
    EXPECT_EQ(core.ConversionSeparator(), step.separator_after);
  }
  // Results are written with the full stop whatever the regional setting.
  EXPECT_EQ(core.Results()->view.Summary("k_ratio").find(','), std::string::npos);
}


// The checks of a Calculate, and each setting row's problem, read the
// settings rows as the calculation read its rule rows: on a Czech desktop's first Calculate with the comma, later
// with the full stop, so the same table never passes one and fails the other.
TEST(CommandCore, ResultsCheckTheSettingsRowsWithTheSeparatorOfTheirCalculation) {
  TCommandCore core(',');
  std::vector<std::string> lines = DefaultParameterLines();
  lines.push_back("mezera_f8=0,5");
  lines.push_back("hustota=7850,5");
  core.SetLines(lines);
  ASSERT_TRUE(core.Calculate().ok());
  ASSERT_TRUE(core.Results()->checks.checks.has_value()) << core.Results()->checks.error;
  EXPECT_EQ(core.Results()->checks.checks->settings.density, 7850.5);

  // The next Calculate converts with the full stop: the comma is no number.
  ASSERT_FALSE(core.Calculate().ok());
  lines[lines.size() - 2] = "mezera_f8=0.5";
  core.SetLines(lines);
  ASSERT_TRUE(core.Calculate().ok());
  EXPECT_FALSE(core.Results()->checks.checks.has_value());
  EXPECT_NE(core.Results()->checks.error.find("7850,5"), std::string::npos);
  // The results name the row itself, for the field beside it.
  const std::vector<TSettingProblem>& problems = core.Results()->setting_problems;
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_STREQ(problems[0].row->key, "hustota");
  EXPECT_EQ(problems[0].kind, TSettingProblemKind::NotANumber);
}
TEST(CommandCore, NoCombinationGivesBothBoxesInOrderAndKeepsTheEarlierResults) {
  TCommandCore core('.');
  ASSERT_TRUE(core.Calculate().ok());
  const TResultsView before = core.Results()->view;
  // The calculation itself changed the design state, but the protocol
  // stays with the last results: their coefficient and their inputs.
  core.SetLines(DefaultsWith(12, "100"));
  core.SetCoefficientItem(cmUIC);
  const TOutcome outcome = core.Calculate();
  EXPECT_EQ(outcome.kind, TOutcomeKind::NoCombination);
  EXPECT_EQ(outcome.messages, (std::vector<TMessage>{{false, messages::kNoFittingPair},
                                                     {false, messages::kNoCombination}}));
  EXPECT_EQ(core.Results()->view.grid, before.grid);
  EXPECT_EQ(core.Results()->view.summary, before.summary);
  const std::vector<std::string> protocol = core.ProtocolLines(GoldenTime());
  EXPECT_EQ(protocol[23], "Žádný bezpečnostní koeficient.");
  EXPECT_EQ(protocol[20], "sek_d\t232");  // the last results' written-back diameter, not 100
  EXPECT_TRUE(core.TableDiffersFromResults());
  EXPECT_EQ(protocol[28], before.grid[0][0] + "\t" + before.grid[0][1] + "\t" + before.grid[0][2] +
                              "\t" + before.grid[0][3] + "\t" + before.grid[0][4] + "\t" +
                              before.grid[0][5]);
}

struct CalculateErrorCase {
  const char* what;
  std::vector<std::string> lines;
  std::string error;
};

const CalculateErrorCase kCalculateErrorCases[] = {
    {"letters in a mass", DefaultsWith(5, "11OO"), messages::NotValidFloat("11OO")},
    {"a short table", {"sezeni=78"}, messages::ListIndexOutOfBounds(1)},
    {"no secondary springs", DefaultsWith(8, "0"), messages::kDivisionByZero},
};

class CalculateErrorTable : public ::testing::TestWithParam<CalculateErrorCase> {};

TEST_P(CalculateErrorTable, ErrorsEndTheCommandWithOneErrorBox) {
  const CalculateErrorCase& c = GetParam();
  TCommandCore core('.');
  core.SetLines(c.lines);
  const TOutcome outcome = core.Calculate();
  EXPECT_EQ(outcome.kind, TOutcomeKind::Error);
  EXPECT_EQ(outcome.error, c.error);
  EXPECT_EQ(outcome.messages, (std::vector<TMessage>{{true, c.error}}));
  EXPECT_FALSE(core.Results().has_value());
  EXPECT_EQ(core.Lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(CommandCore, CalculateErrorTable, ::testing::ValuesIn(kCalculateErrorCases),
                         TRowByWhat());

TEST_F(CommandCoreTest, CalculateWritesChangedDiametersBackAndSaveOpenRoundTrips) {
  TCommandCore core('.');
  ASSERT_TRUE(core.Calculate().ok());
  EXPECT_EQ(core.Lines()[11], "sek_d=232");
  EXPECT_EQ(core.Results()->view.memo.size(), 1u);

  const fs::path file = dir_ / "vuz";
  ASSERT_TRUE(core.Save(file.string()).ok());
  TCommandCore other('.');
  ASSERT_TRUE(other.Open((dir_ / "vuz.txt").string()).ok());
  EXPECT_EQ(other.Lines(), core.Lines());

  // A file that cannot be opened leaves the table as it was.
  const TOutcome missing = other.Open((dir_ / "nowhere.txt").string());
  EXPECT_EQ(missing.kind, TOutcomeKind::Error);
  EXPECT_TRUE(missing.error.starts_with("Cannot open file \"")) << missing.error;
  EXPECT_EQ(other.Lines(), core.Lines());

  // Save and Export into a folder that does not exist: each with its text.
  EXPECT_TRUE(core.Save((dir_ / "chybi" / "a").string()).error.starts_with("Cannot create file"));
  EXPECT_EQ(core.Export((dir_ / "chybi" / "a").string(), GoldenTime()).error, "Invalid filename");
}

TEST_F(CommandCoreTest, TheResultsShareTheTableUntilAnEditAndSaveWritesEveryLineBack) {
  // A file with the engineer's own lines after the 14 rows, one of them in
  // Windows-1250: Calculate rewrites row 12 only.
  std::string head;
  std::string head_after;
  for (const std::string& line : DefaultParameterLines()) {
    head += line + "\r\n";
    head_after += (line == "sek_d=250" ? "sek_d=232" : line) + "\r\n";
  }
  const std::string tail = "\r\npozn\xe1mka=v\xf9z 7\r\n  \r\nmez_pevnosti=1600\r\n";
  const fs::path file = dir_ / "vuz.txt";
  std::ofstream(file, std::ios::binary) << head << tail;

  TCommandCore core('.');
  ASSERT_TRUE(core.Open(file.string()).ok());
  ASSERT_TRUE(core.Calculate().ok());
  ASSERT_EQ(core.Lines().size(), 18u);
  EXPECT_EQ(core.Lines()[11], "sek_d=232");
  // One copy of the lines, however many the file holds.
  EXPECT_EQ(&core.ResultLines(), &core.Lines());
  EXPECT_FALSE(core.TableDiffersFromResults());

  // An edit gives the table its own lines; the results keep theirs.
  core.SetValue(15, "vůz 8");
  EXPECT_EQ(core.Lines()[15], "poznámka=vůz 8");
  EXPECT_EQ(core.ResultLines()[15], "poznámka=vůz 7");
  EXPECT_TRUE(core.TableDiffersFromResults());
  core.SetValue(15, "vůz 7");
  EXPECT_FALSE(core.TableDiffersFromResults());

  ASSERT_TRUE(core.Save((dir_ / "znovu.txt").string()).ok());
  EXPECT_EQ(ReadBytes(dir_ / "znovu.txt"), head_after + tail);
  // The protocol quotes the rows of the results, not the lines after them.
  const std::vector<std::string> protocol = core.ProtocolLines(GoldenTime());
  EXPECT_EQ(protocol[20], "sek_d\t232");
}

}  // namespace
}  // namespace kerunda
