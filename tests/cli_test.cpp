// kerunda-calc run as a subprocess, the way scripts use it, and compared with
// the window's steps (Open, Calculate, ShowResults, Export) done here through
// the same libraries.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/batch.h"
#include "messages/messages.h"
#include "messages/errors.h"
#include "calc/numbers.h"
#include "protocol/protocol.h"
#include "protocol/results.h"
#include "cli/json.h"
#include "calc/suspension.h"
#include "params/settingrows.h"
#include "params/table.h"
#include "textio/files.h"
#include "textio/ioerrors.h"
#include "tests/cli_support.h"
#include "tests/rows.h"
#include "textio/textlines.h"
#include "textio/codepage.h"

namespace kerunda::testing {
namespace {

// Kept as text because it goes into the child's environment as it stands; EpochTime parses the
// same characters for the side calculated here.
constexpr const char* kEpoch = "1700000000";  // 2023-11-14 22:13:20 UTC

// Adds nothing to ToolTest. The table classes below derive from it, so each of their cases gets a
// temporary folder of its own.
class CliTest : public ToolTest {};

// Converts in the time zone of the test process. The child gets TZ=UTC from ChildEnvironment
// unless a test overrides it, so stamps made here match the tool's only where this process runs in
// UTC too.
std::tm LocalTm(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  return tm;
}

std::tm EpochTime() { return LocalTm(std::atoll(kEpoch)); }

// What a fresh window does after Open `path`, picking `item` and Calculate,
// driven through the command core under the C locale, with the protocol
// that Export would write at the fixed epoch.
struct CoreSteps {
  // The full stop is the decimal separator of the C locale, which ChildEnvironment gives the tool
  // by default.
  TCommandCore core{'.'};
  TBatchRun run;
  std::vector<std::string> messages;  // texts of the message boxes, in order

  const TSuspensionDesign& s() const { return core.Design(); }
  // Dereferences Results() without a check, so it is for runs that ended with results. Tests of
  // failed runs read s() instead, which is there after a failure too.
  const TResultsView& view() const { return core.Results()->view; }
};

// An item of -1 stands for no choice made, as when the tool is run without --coef. The date is
// always that of kEpoch, so a run compared with this protocol needs SOURCE_DATE_EPOCH set to it,
// or its dated line replaced.
std::unique_ptr<CoreSteps> DoCoreSteps(const fs::path& path, int item) {
  auto steps = std::make_unique<CoreSteps>();
  steps->run = RunBatch(steps->core, path.string(), item, EpochTime());
  // The error text is left out here because the JSON output keeps it apart, under "error", while
  // "messages" holds the other texts.
  for (const TMessage& m : steps->run.outcome.messages)
    if (!m.error) steps->messages.push_back(m.text);
  return steps;
}

// Worked out anew at each call, not stored: the regional test changes LC_ALL around a call and
// needs the stamp in that format.
std::string EpochStamp() { return ProtocolTimestamp(EpochTime()); }

// Ends every line with a newline, the last one too, and gives an empty text for no lines. It can
// therefore be compared whole with standard output or standard error, even where nothing is
// expected.
std::string Utf8Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Rows count from 1 as in the parameter table, so row 12 replaces lines[11], the sek_d row. The
// row must exist; nothing checks it.
std::vector<std::string> DefaultsWith(int row, const std::string& line) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines[row - 1] = line;
  return lines;
}

// The coefficient names of the command line and the drop-down items they pick.
struct CoefficientCase {
  // Used three times over: as the value of --coef, as the ending of the golden file's name and as
  // the name of the test case.
  const char* name;
  int item;
};

const CoefficientCase kCoefficients[] = {{"none", -1}, {"zadny", 0}, {"wahl", 1}, {"sopwith", 2}, {"uic", 3}};

class CoefficientTable : public CliTest, public ::testing::WithParamInterface<CoefficientCase> {};

// The golden file first pins what the libraries produce here; then the same result is expected
// from the tool by its three ways out: a named file, "-o -" and no -o at all.
TEST_P(CoefficientTable, DefaultsGiveTheProtocolOfTheWindowsExport) {
  const auto& [name, item] = GetParam();
  const fs::path params = ParamFile(DefaultParameterLines());
  const auto window = DoCoreSteps(params, item);
  ASSERT_TRUE(window->run.outcome.ok());
  ASSERT_EQ(window->run.protocol.size(), 64u);
  // The form a protocol file has. Both runs with -o must give exactly these bytes, even to
  // standard output, while the run without -o prints the same lines as Utf8Text.
  const std::string bytes = ProtocolBytes(window->run.protocol);
  // The same bytes as the golden protocol of this choice.
  EXPECT_EQ(bytes, ReadBytes(fs::path(KERUNDA_GOLDEN_DIR) / (std::string("protokol-") + name + ".txt")));
  const Env env = {{"SOURCE_DATE_EPOCH", kEpoch}};

  const ToolRun file_run = Run({"--coef", name, "-o", File("p.txt").string(), params.string()}, env);
  EXPECT_EQ(file_run.exit_code, 0) << file_run.err;
  // With the protocol sent to a file, standard output must stay empty so that scripts can rely on
  // it.
  EXPECT_EQ(file_run.out, "");
  EXPECT_EQ(ReadBytes(File("p.txt")), bytes);

  const ToolRun dash_run = Run({"--coef", name, "-o", "-", params.string()}, env);
  EXPECT_EQ(dash_run.exit_code, 0) << dash_run.err;
  EXPECT_EQ(dash_run.out, bytes);

  const ToolRun text_run = Run({"--coef", name, params.string()}, env);
  EXPECT_EQ(text_run.exit_code, 0) << text_run.err;
  EXPECT_EQ(text_run.out, Utf8Text(window->run.protocol));

  // The changed secondary diameter, as the message strip shows it, and
  // nothing else.
  EXPECT_EQ(text_run.err, Utf8Text(window->view().memo));
  // Without this the comparison above would also pass if both sides were empty.
  EXPECT_FALSE(window->view().memo.empty());
}

// Every field to the last bit, and all the texts the window would show.
TEST_P(CoefficientTable, JsonStateReproducesTheWindowsCalculation) {
  const auto& [name, item] = GetParam();
  const fs::path params = ParamFile(DefaultParameterLines());
  const Env env = {{"SOURCE_DATE_EPOCH", kEpoch}};
  const auto window = DoCoreSteps(params, item);
  const Json j = RunJson({"--coef", name, params.string()}, 0, env);
  EXPECT_EQ(j["format"], 2);
  const Json expected = StateJson(window->s());
  // Goes through the expected keys, so a missing or different one is caught but an extra one is
  // not; JsonStateReproducesTheEngine counts the keys.
  for (const auto& [key, value] : expected.items()) EXPECT_EQ(j["state"][key], value) << key;
  EXPECT_EQ(j["passes"], window->core.Counters().passes);
  const TResultsView& view = window->view();
  EXPECT_EQ(j["grid"], Json(view.grid));
  // The loop below looks figures up by key and would not notice one too many, hence the count
  // first.
  ASSERT_EQ(j["summary"].size(), kSummaryFigures.size());
  for (std::size_t i = 0; i < kSummaryFigures.size(); ++i)
    EXPECT_EQ(j["summary"][std::string(kSummaryFigures[i].key)], view.summary[i]);
  const TSuspensionDesign& s = window->s();
  // The limits themselves are within the range: 1.0 and 1.4 are not red, 0.99 and 1.41 are.
  auto off_ride = [](double f) { return f < 1.0 || f > 1.4; };
  // Compared as text, so the order of the three keys counts as well as their values.
  EXPECT_EQ(j["red"].dump(), Json({{"max_buffer_displacement", s.max_buffer_displacement > 0.07},
                                   {"f_empty", off_ride(s.f_empty)},
                                   {"f_loaded", off_ride(s.f_loaded)}})
                                 .dump());
  EXPECT_EQ(j["memo"], Json(view.memo));
  // The table as the calculation left it, not as it was read: the row sek_d comes back with the
  // diameter found.
  EXPECT_EQ(j["params"], Json(window->core.Lines()));
  EXPECT_EQ(j["protocol"], Json(window->run.protocol));
}

INSTANTIATE_TEST_SUITE_P(CliTest, CoefficientTable, ::testing::ValuesIn(kCoefficients), TRowByName());

// A file saved by the window carries its coefficient in the row
// "koeficient": the tool takes it as the window's Open does, and --coef
// wins over it.
struct CoefficientRowCase {
  const char* what;
  const char* row;   // null: a file without the row
  const char* coef;  // null: no --coef
  const char* golden;
};

// "none" given on the command line is a choice like the others and overrides the row. An unknown
// name in the row counts as no choice and the run succeeds, whereas an unknown name after --coef
// is wrong usage.
const CoefficientRowCase kCoefficientRowCases[] = {
    {"wahl row", "koeficient=wahl", nullptr, "wahl"},
    {"uic row", "koeficient=uic", nullptr, "uic"},
    {"wahl row, coef uic", "koeficient=wahl", "uic", "uic"},
    {"wahl row, coef none", "koeficient=wahl", "none", "none"},
    {"no row", nullptr, nullptr, "none"},
    {"unknown name in the row", "koeficient=nic", nullptr, "none"},
};

class CoefficientRowTable : public CliTest, public ::testing::WithParamInterface<CoefficientRowCase> {};

TEST_P(CoefficientRowTable, TheFilesCoefficientRowPicksTheMethodUnlessCoefGivesOne) {
  const CoefficientRowCase& c = GetParam();
  const Env env = {{"SOURCE_DATE_EPOCH", kEpoch}};
  std::vector<std::string> lines = DefaultParameterLines();
  // The default table has no such row, so it is added after the last one; the case with a null row
  // leaves the defaults as they are.
  if (c.row != nullptr) lines.push_back(c.row);
  const fs::path params = ParamFile(lines);
  std::vector<std::string> args;
  if (c.coef != nullptr) args = {"--coef", c.coef};
  // "-o -" gives the file's bytes on standard output, ready to be compared with the golden file.
  args.insert(args.end(), {"-o", "-", params.string()});
  const ToolRun run = Run(args, env);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, ReadBytes(fs::path(KERUNDA_GOLDEN_DIR) / (std::string("protokol-") + c.golden + ".txt")));
}

INSTANTIATE_TEST_SUITE_P(CliTest, CoefficientRowTable, ::testing::ValuesIn(kCoefficientRowCases), TRowByWhat());

// No SOURCE_DATE_EPOCH is passed, and ChildEnvironment drops an inherited one, so the tool has to
// take the date from the clock.
TEST_F(CliTest, ProtocolDateComesFromTheLocalClock) {
  const fs::path params = ParamFile(DefaultParameterLines());
  // Stamps are taken on both sides of the run because the clock may move on meanwhile. If it turns
  // between the two, the protocol may carry either.
  const std::string before = ProtocolTimestamp(LocalTm(std::time(nullptr)));
  const ToolRun run = Run({"-o", File("p.txt").string(), params.string()});
  const std::string after = ProtocolTimestamp(LocalTm(std::time(nullptr)));
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const TTableLines lines = SplitTextLines(ReadBytes(File("p.txt")));
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_TRUE(lines[2] == "vygenerován " + before || lines[2] == "vygenerován " + after) << lines[2];

  // Apart from line 3 the bytes are those of the window's Export.
  const auto window = DoCoreSteps(params, -1);
  // A copy whose third line is replaced by the tool's own, since the steps here are dated by
  // kEpoch and the run by the clock.
  std::vector<std::string> protocol = window->run.protocol;
  protocol[2] = lines[2];
  EXPECT_EQ(ReadBytes(File("p.txt")), ProtocolBytes(protocol));
}

TEST_F(CliTest, SourceDateEpochMakesProtocolsReproducible) {
  const fs::path params = ParamFile(DefaultParameterLines());
  const Env env = {{"SOURCE_DATE_EPOCH", kEpoch}};
  ASSERT_EQ(Run({"-o", File("a.txt").string(), params.string()}, env).exit_code, 0);
  ASSERT_EQ(Run({"-o", File("b.txt").string(), params.string()}, env).exit_code, 0);
  EXPECT_EQ(ReadBytes(File("a.txt")), ReadBytes(File("b.txt")));
  // Dated by the epoch, not by the clock of either run.
  EXPECT_EQ(SplitTextLines(ReadBytes(File("a.txt")))[2], "vygenerován " + EpochStamp());

  // At local midnight an hour east the line ends with the date alone.
  const Json midnight = RunJson({params.string()}, 0, {{"TZ", "CET-1"}, {"SOURCE_DATE_EPOCH", "82800"}});
  // A time of day would bring a colon with it. 82800 is 23:00 UTC, which is 00:00 one hour to the
  // east.
  EXPECT_EQ(midnight["protocol"][2].get<std::string>().find(':'), std::string::npos) << midnight["protocol"][2];

  // A value that is no number must end the run; falling back on the clock would quietly give a
  // protocol that cannot be reproduced.
  const ToolRun bad = Run({params.string()}, {{"SOURCE_DATE_EPOCH", "yesterday"}});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("SOURCE_DATE_EPOCH"), std::string::npos);
}

// The epoch is shown in local time: in UTC, one hour east of it, and at
// local midnight there.
struct LocalEpochCase {
  const char* what;
  // In POSIX notation the offset is what is added to local time to get UTC, so "CET-1" lies one
  // hour east of it. It needs no time zone database.
  const char* tz;
  const char* epoch;
  long long local_seconds;  // the epoch shifted into the time zone
};

const LocalEpochCase kLocalEpochCases[] = {
    {"UTC", "UTC", "1700000000", 1700000000},
    {"an hour east", "CET-1", "1700000000", 1700000000 + 3600},
    {"local midnight an hour east", "CET-1", "82800", 86400},  // 1970-01-01 23:00 UTC is 01-02 00:00 here
};

class LocalEpochTable : public CliTest, public ::testing::WithParamInterface<LocalEpochCase> {};

// The expected time is shifted by hand and split by gmtime_r, which ignores the time zone of the
// test process. For the second case 1700000000 + 3600 gives 23:13:20 on the same day.
TEST_P(LocalEpochTable, TheEpochIsDatedInLocalTime) {
  const LocalEpochCase& c = GetParam();
  const fs::path params = ParamFile(DefaultParameterLines());
  const std::time_t shifted = static_cast<std::time_t>(c.local_seconds);
  std::tm tm{};
  gmtime_r(&shifted, &tm);
  const Json j = RunJson({params.string()}, 0, {{"TZ", c.tz}, {"SOURCE_DATE_EPOCH", c.epoch}});
  EXPECT_EQ(j["protocol"][2], "vygenerován " + ProtocolTimestamp(tm));
}

INSTANTIATE_TEST_SUITE_P(CliTest, LocalEpochTable, ::testing::ValuesIn(kLocalEpochCases), TRowByWhat());

// Checks against fixed figures, so a change in the libraries that moves the tool and the steps
// done here alike still shows.
TEST_F(CliTest, JsonStateReproducesTheEngine) {
  const fs::path params = ParamFile(DefaultParameterLines());
  const Env env = {{"SOURCE_DATE_EPOCH", kEpoch}};

  const Json none = RunJson({params.string()}, 0, env);
  EXPECT_EQ(none["ok"], true);
  EXPECT_TRUE(none["error"].is_null());
  EXPECT_EQ(none["messages"], Json::array());
  EXPECT_EQ(none["passes"], 19);
  // The exact double, a step below the literal 0.232. It reads back equal only if the JSON carries
  // enough digits.
  EXPECT_EQ(none["state"]["sek_outer"]["D"].get<double>(), 0.23199999999999998);
  EXPECT_EQ(none["state"]["prim_outer"]["D"].get<double>(), 0.229);
  EXPECT_NEAR(none["state"]["k_ratio"].get<double>(), 2.4316, 5e-5);
  EXPECT_EQ(none["state"]["coefficient_method"], 0);

  const Json uic = RunJson({"--coef", "uic", params.string()}, 0, env);
  // Eleven passes more than without a coefficient, and an outer secondary diameter eleven
  // millimetres smaller: 0.221 against 0.232.
  EXPECT_EQ(uic["passes"], 30);
  EXPECT_NEAR(uic["state"]["sek_outer"]["D"].get<double>(), 0.221, 1e-15);
  EXPECT_EQ(uic["state"]["coefficient_method"], 3);

  // No field of the records is left out: one key per field.
  const std::size_t spring_fields = sizeof(TSpring) / sizeof(double);
  for (const char* spring : {"sek_outer", "sek_inner", "prim_outer", "prim_inner"})
    EXPECT_EQ(none["state"][spring].size(), spring_fields) << spring;
  // Counts from sezeni to the end of the record, so everything from there on must be a double. A
  // member of another type put there, or padding, would spoil the division.
  const std::size_t real_fields =
      (sizeof(TSuspensionDesign) - offsetof(TSuspensionDesign, sezeni)) / sizeof(double);
  // Counted by hand: a new integer field needs this number raised along with its key in the JSON.
  // The 4 added below are the springs.
  const std::size_t integer_fields = 5;  // coefficient_method and the four in mm
  EXPECT_EQ(none["state"].size(), 4 + integer_fields + real_fields);
}

TEST_F(CliTest, JsonTableLinesAreWrittenAsTheLibraryWritesTheirStrings) {
  // The lines after the rows go out one by one; each must read back as it
  // was and be written byte for byte as the JSON library writes a string.
  std::vector<std::string> lines = DefaultParameterLines();
  // An empty line, quotes, backslashes, a tab and control characters, which JSON must escape,
  // beside accented letters, which the library writes as plain UTF-8.
  for (const char* line : {"", "poznámka=\"vůz\" 7", "cesta=C:\\vuz\\", "\tx=1", "\x01\x1f", "~ !"})
    lines.push_back(line);
  const fs::path params = ParamFile(lines);
  const ToolRun run = Run({"--json", params.string()}, {{"SOURCE_DATE_EPOCH", "1700000000"}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> shown = lines;
  // Index 11 is row 12: the calculation writes the secondary diameter it found back into the
  // table, here 0.232 m as 232. The added lines must come back untouched.
  shown[11] = "sek_d=232";
  const Json j = Json::parse(run.out);
  EXPECT_EQ(j["params"], Json(shown));
  // Json is the ordered kind and keeps the keys in the order read, so writing it again can match
  // the tool's output byte for byte. With sorted keys the order alone would break this.
  EXPECT_EQ(run.out, j.dump() + "\n");
}

struct JsonFailureCase {
  const char* what;
  std::vector<std::string> lines;
  int exit_code;
};

// The first case is calculated to its end without finding a pair, which gives exit code 1 and
// messages only. The other two stop on an error, which gives 2.
const JsonFailureCase kJsonFailureCases[] = {
    {"no fitting pair", DefaultsWith(12, "sek_d=100"), 1},
    {"zero spring count", DefaultsWith(8, "sek_n_pruzin=0"), 2},
    {"letters in row 5", DefaultsWith(5, "m_dvojkoli=11OO"), 2},
};

class JsonFailureTable : public CliTest, public ::testing::WithParamInterface<JsonFailureCase> {};

TEST_P(JsonFailureTable, JsonAfterAFailureHoldsTheStateAsLeft) {
  const JsonFailureCase& c = GetParam();
  const fs::path params = ParamFile(c.lines);
  // Item 3 is "uic", the same choice as the --coef below. No epoch is passed to the tool, as a
  // failed run has no protocol to date.
  const auto window = DoCoreSteps(params, 3);
  const Json j = RunJson({"--coef", "uic", params.string()}, c.exit_code);
  EXPECT_EQ(j["ok"], false);
  for (const char* key : {"grid", "summary", "red", "memo", "protocol"}) EXPECT_TRUE(j[key].is_null()) << key;
  // After a failure the table is still the one read; the diameters tried along the way are not
  // written back.
  EXPECT_EQ(j["params"], Json(c.lines));
  EXPECT_EQ(j["passes"], window->core.Counters().passes);
  EXPECT_EQ(j["messages"], Json(window->messages));
  // A run that finds no pair has messages but no error, and the JSON then holds null rather than
  // an empty text.
  if (window->run.outcome.error.empty())
    EXPECT_TRUE(j["error"].is_null());
  else
    EXPECT_EQ(j["error"], window->run.outcome.error);
  // The state includes whatever was worked out before the failure, so the tool must have stopped
  // at the same point as the steps here.
  const Json expected = StateJson(window->s());
  for (const auto& [key, value] : expected.items()) EXPECT_EQ(j["state"][key], value) << key;
}

INSTANTIATE_TEST_SUITE_P(CliTest, JsonFailureTable, ::testing::ValuesIn(kJsonFailureCases), TRowByWhat());

struct ExitCodeCase {
  const char* what;
  // A missing file is not the same as an empty one: the empty list makes a file of no lines, which
  // opens but has no values.
  std::optional<std::vector<std::string>> lines;  // none: the file is missing
  int exit_code;
  std::string error;  // the command's error, as JSON gives it (of a missing file, its start)
  std::vector<std::string> messages;
};

// The default table has 14 rows. With the last one gone the highest index is 12, so reading index
// 13 gives the error expected below.
std::vector<std::string> ShortTable() {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.pop_back();
  return lines;
}

// Exit code 1 is kept for a calculation that finds no fitting pair; input that cannot be read or
// calculated gives 2. The error texts quote the offending value as written in the file.
std::vector<ExitCodeCase> ExitCodeCases() {
  return {
      {"defaults", DefaultParameterLines(), 0, "", {}},
      {"no fitting pair", DefaultsWith(12, "sek_d=100"), 1, "", {messages::kNoFittingPair, messages::kNoCombination}},
      {"letter in a value", DefaultsWith(1, "sezeni=7x8"), 2, "'7x8' is not a valid floating point value", {}},
      {"fraction in an integer row", DefaultsWith(11, "prim_d=229.5"), 2, "'229.5' is not a valid integer value",
       {}},
      {"short table", ShortTable(), 2, "List index out of bounds (13)", {}},
      {"empty file", std::vector<std::string>{}, 2, "'' is not a valid floating point value", {}},
      {"zero spring count", DefaultsWith(7, "prim_n_pruzin=0"), 2, "Floating point division by zero", {}},
      {"missing file", std::nullopt, 2, "Cannot open file \"", {}},
  };
}

class ExitCodeTable : public CliTest, public ::testing::WithParamInterface<ExitCodeCase> {};

TEST_P(ExitCodeTable, EachExitCodeFromARealInput) {
  const ExitCodeCase& c = GetParam();
  const std::string missing = File("nowhere.txt").string();
  const std::string path = c.lines ? ParamFile(*c.lines).string() : missing;

  const ToolRun text = Run({path});
  EXPECT_EQ(text.exit_code, c.exit_code) << text.err;
  // Standard output holds a result or nothing: a failed run must not leave part of one there.
  EXPECT_EQ(text.out.empty(), c.exit_code != 0);

  const Json j = RunJson({path}, c.exit_code);
  EXPECT_EQ(j["ok"], c.exit_code == 0);
  EXPECT_EQ(j["messages"], Json(c.messages));
  // What standard error must hold if there is no error: the memo after a success, otherwise the
  // messages. The memo is taken from the JSON run of the same file.
  std::string expected_err = c.exit_code == 0 ? Utf8Text(j["memo"].get<std::vector<std::string>>()) : Utf8Text(c.messages);
  if (c.error.empty()) {
    EXPECT_TRUE(j["error"].is_null());
  } else if (!c.lines) {
    // The system's description follows the path.
    EXPECT_TRUE(j["error"].get<std::string>().starts_with(c.error + missing + "\". ")) << j["error"];
    // Replaces the messages set above, which loses nothing, because the cases with an error expect
    // no messages.
    expected_err = ErrorBoxText(j["error"].get<std::string>()) + "\n";
  } else {
    EXPECT_EQ(j["error"], c.error);
    expected_err = ErrorBoxText(c.error) + "\n";
  }
  EXPECT_EQ(text.err, expected_err);
}

INSTANTIATE_TEST_SUITE_P(CliTest, ExitCodeTable, ::testing::ValuesIn(ExitCodeCases()), TRowByWhat());

// "FILE" stands for a parameter file of the defaults.
struct WrongUsageCase {
  const char* what;
  std::vector<std::string> args;
};

const WrongUsageCase kWrongUsageCases[] = {
    {"unknown option", {"--frobnicate", "FILE"}},
    {"no arguments", {}},
    {"two files", {"FILE", "FILE"}},
    {"unknown coefficient", {"--coef", "bogus", "FILE"}},
    {"coefficient missing", {"--coef"}},
    {"output name missing", {"FILE", "-o"}},
    {"JSON and protocol to standard output", {"--json", "-o", "-", "FILE"}},
};

class WrongUsageTable : public CliTest, public ::testing::WithParamInterface<WrongUsageCase> {};

TEST_P(WrongUsageTable, WrongUsageGetsAOneLineHint) {
  const std::string params = ParamFile(DefaultParameterLines()).string();
  std::vector<std::string> args = GetParam().args;
  // The path is known only once the test has its folder, so the placeholder is replaced in a copy
  // of the case's arguments.
  for (std::string& a : args)
    if (a == "FILE") a = params;
  const ToolRun run = Run(args);
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_EQ(run.out, "");
  // Exactly one newline: the hint is a single line and it is ended.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(CliTest, WrongUsageTable, ::testing::ValuesIn(kWrongUsageCases), TRowByWhat());

TEST_F(CliTest, HelpAndVersionOnStandardOutput) {
  const ToolRun help = Run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: kerunda-calc ")) << help.out;
  EXPECT_EQ(help.err, "");
  // Every optional row, each on a line of its own with its default.
  for (const TSettingRow& row : kSettingRows)
    EXPECT_NE(help.out.find(std::string("\n  ") + row.key + " "), std::string::npos) << row.key;

  const ToolRun version = Run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "kerunda-calc " KERUNDA_PROJECT_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

TEST_F(CliTest, ProtocolNameGetsTxtAndFailuresAreReported) {
  const fs::path params = ParamFile(DefaultParameterLines());
  const Env env = {{"SOURCE_DATE_EPOCH", kEpoch}};
  // The steps live only until the end of this statement; the bytes are kept as a string of their
  // own.
  const std::string bytes = ProtocolBytes(DoCoreSteps(params, -1)->run.protocol);

  // Export forces ".txt", as Save does.
  ASSERT_EQ(Run({"-o", File("vysledek.dat").string(), params.string()}, env).exit_code, 0);
  // The extension given is replaced, not followed by another, while the name without one below
  // simply gets ".txt".
  EXPECT_FALSE(fs::exists(File("vysledek.dat")));
  EXPECT_EQ(ReadBytes(File("vysledek.txt")), bytes);
  ASSERT_EQ(Run({"--output=" + File("bez_pripony").string(), params.string()}, env).exit_code, 0);
  EXPECT_EQ(ReadBytes(File("bez_pripony.txt")), bytes);

  // A folder that does not exist: the calculation stands, the protocol does
  // not, and the exit code says so.
  // The text itself is Export's, by the system's error code.
  const Json j = RunJson({"-o", File("chybi/p.txt").string(), params.string()}, 2, env);
  // "ok" speaks of the calculation alone. The failed write shows in "error" and in the exit code,
  // so a script has to look at those as well.
  EXPECT_EQ(j["ok"], true);
  ASSERT_TRUE(j["error"].is_string());
  EXPECT_FALSE(j["error"].get<std::string>().empty());
  const ToolRun text = Run({"-o", File("chybi/p.txt").string(), params.string()}, env);
  EXPECT_EQ(text.exit_code, 2);
  EXPECT_NE(text.err.find(ErrorBoxText(j["error"].get<std::string>()) + "\n"), std::string::npos) << text.err;
  EXPECT_FALSE(j["protocol"].is_null());
  // The tool must not create the missing folder on its own.
  EXPECT_FALSE(fs::exists(File("chybi")));

  // Standard output on a full disk.
  if (fs::exists("/dev/full")) {
    // The empty path makes RunIn read from /dev/null. Writing to /dev/full fails for want of
    // space, and the tool has to notice that before it exits, or the lost output would pass for a
    // success.
    const ToolRun full = Run({params.string()}, env, "", "/dev/full");
    EXPECT_EQ(full.exit_code, 2);
    EXPECT_NE(full.err.find("standard output"), std::string::npos) << full.err;
  }
}

TEST_F(CliTest, ParameterFileFromStandardInput) {
  const fs::path params = ParamFile(DefaultParameterLines());
  const Env env = {{"SOURCE_DATE_EPOCH", kEpoch}};
  const ToolRun from_file = Run({params.string()}, env);
  // The third argument becomes the child's standard input. The fixed epoch dates both runs alike,
  // so their output can be compared whole.
  const ToolRun from_stdin = Run({"-"}, env, params.string());
  EXPECT_EQ(from_stdin.exit_code, 0) << from_stdin.err;
  EXPECT_EQ(from_stdin.out, from_file.out);
}

struct RegionalSeparatorCase {
  const char* what;
  const char* locale;
  const char* max_v;
  int exit_code;
};

// Each locale accepts its own separator and refuses the other's, so a wrong one is reported
// instead of being read as a different number.
const RegionalSeparatorCase kRegionalSeparatorCases[] = {
    {"Czech comma", "cs_CZ.UTF-8", "160,5", 0},
    {"Czech full stop", "cs_CZ.UTF-8", "160.5", 2},
    {"C full stop", "C", "160.5", 0},
    {"C comma", "C", "160,5", 2},
};

class RegionalSeparatorTable : public CliTest, public ::testing::WithParamInterface<RegionalSeparatorCase> {};

TEST_P(RegionalSeparatorTable, FirstCalculateUsesTheRegionalDecimalSeparator) {
  // Only asks whether the locale is installed; the handle is freed at once. Without it all the
  // cases are skipped, those of the C locale too.
  locale_t czech = newlocale(LC_NUMERIC_MASK, "cs_CZ.UTF-8", static_cast<locale_t>(nullptr));
  if (czech == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "no cs_CZ.UTF-8 locale";
  freelocale(czech);

  const RegionalSeparatorCase& c = GetParam();
  const fs::path params = ParamFile(DefaultsWith(6, std::string("max_v=") + c.max_v));
  // LC_ALL given here replaces the C that ChildEnvironment sets, because later entries remove
  // earlier ones of the same name.
  const Json j = RunJson({params.string()}, c.exit_code, {{"LC_ALL", c.locale}, {"SOURCE_DATE_EPOCH", kEpoch}});
  if (c.exit_code == 0) {
    // 160.5 is exact in binary, so equality is a fair test.
    EXPECT_EQ(j["state"]["max_v"].get<double>(), 160.5);
    // The results use the full stop whatever the regional setting.
    EXPECT_EQ(j["summary"]["k_ratio"].get<std::string>().find(','), std::string::npos);
    // The date in the regional format too.
    setenv("LC_ALL", c.locale, 1);
    // Made while this process has the child's LC_ALL, so that the date takes the same format on
    // both sides.
    const std::string stamp = EpochStamp();
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(j["protocol"][2], "vygenerován " + stamp);
  } else {
    // The value is quoted with the separator it was written with, not as converted.
    EXPECT_EQ(j["error"], std::string("'") + c.max_v + "' is not a valid floating point value");
  }
}

INSTANTIATE_TEST_SUITE_P(CliTest, RegionalSeparatorTable, ::testing::ValuesIn(kRegionalSeparatorCases),
                         TRowByWhat());

}  // namespace
}  // namespace kerunda::testing
