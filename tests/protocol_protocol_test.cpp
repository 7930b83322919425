// The calculation protocol: its 64 lines, its bytes and the date line.

#include <locale.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "messages/errors.h"
#include "calc/numbers.h"
#include "protocol/protocol.h"
#include "protocol/results.h"
#include "calc/suspension.h"
#include "params/table.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

// Runs the default design through input reading, calculation and result display, then gives the
// outcome to the protocol builder and checks its lines, encoded bytes and error text. The fixture
// refills its source before each test, so a test can alter one field and see what that alone
// changes. A separate group checks the timestamp under different locale variables, which a guard
// object clears and later restores. The last group goes the whole way again for each coefficient
// choice, without the fixture, because the choice must be known before the calculation starts.
class ProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TSuspensionDesign s;
    ReadInputs(DefaultParameterLines(), -1, '.', s);
    TCalcContext context;
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a half-filled
    // source.
    ASSERT_TRUE(CalculateSuspension(s, context));
    const TResultsView view = ShowResults(s, DefaultParameterLines());
    // The view's lines rather than the default table, because ShowResults has written the adjusted
    // diameter back into them.
    source.lines = view.lines;
    source.coefficient_method = s.coefficient_method;
    source.grid = view.grid;
    source.summary = view.summary;
    // A fixed text keeps the date line independent of the clock.
    source.generated = "5.3.2024 07:08:09";
  }

  // Returns the text of the program's own error, or a marker that matches no expected message, so
  // a missing exception fails the comparison. Other exception types pass through to GoogleTest.
  static std::string Error(const TProtocolSource& source) {
    try {
      BuildProtocolLines(source);
    } catch (const TKerundaError& e) {
      return e.what();
    }
    return "(no error)";
  }

  TProtocolSource source;
};

std::size_t Tabs(const std::vector<std::string>& lines) {
  std::size_t n = 0;
  for (const std::string& line : lines) n += static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
  return n;
}

TEST_F(ProtocolTest, LinesOfTheDefaultDesign) {
  const std::vector<std::string> lines = BuildProtocolLines(source);
  ASSERT_EQ(lines.size(), 64u);
  // One TAB in the heading of the parameter table, 14 in its rows, 26 grid rows of 5 make 130,
  // then 6 in the two stiffness lines and 11 in the last six: 1 + 14 + 130 + 6 + 11 = 162.
  EXPECT_EQ(Tabs(lines), 162u);
  // Takes line numbers counted from 1, as a reader of the protocol counts them; grid row r
  // therefore stands on line r + 29.
  auto line = [&lines](int number) { return lines[static_cast<std::size_t>(number - 1)]; };
  EXPECT_EQ(line(1), "PROTOKOL Z VÝPOČTU VYPRUŽENÍ");
  EXPECT_EQ(line(3), "vygenerován 5.3.2024 07:08:09");
  EXPECT_EQ(line(7), "Vstupní hodnoty [kg, km/h, mm]:");
  EXPECT_EQ(line(9), "Parametr\tHodnota");
  EXPECT_EQ(line(10), "sezeni\t78");
  EXPECT_EQ(line(12), "m_prazdna_skrin_bez_sek\t14000");
  EXPECT_EQ(line(21), "sek_d\t232");  // as written back
  EXPECT_EQ(line(23), "m_h2o\t400");
  EXPECT_EQ(line(24), "Žádný bezpečnostní koeficient.");
  EXPECT_EQ(line(27), "Výstupní hodnoty:");
  EXPECT_EQ(line(29), "\tSekundár\tSekundár\tPrimár\tPrimár\t");
  EXPECT_EQ(line(30), "\tVnější\tVnitřní\tVnější\tVnitřní\tjednotka");
  EXPECT_EQ(line(32), "D\t0.232\t0.123\t0.229\t0.157\tm");
  EXPECT_EQ(line(33), "vůle\t\t0.029\t\t0.007\tm");
  EXPECT_EQ(line(36), "C\t6.824\t6.833\t6.543\t6.542\t");
  EXPECT_EQ(line(54), "poměr k\t0.778\t0.222\t0.679\t0.321\t");
  EXPECT_EQ(line(56), "Tuhost jedné duplexní pružiny\t269863\t656187\tN/m");
  EXPECT_EQ(line(57), "Tuhost jednoho stupně vypružení\t1079453\t2624749\tN/m");
  EXPECT_EQ(line(59), "Maximální vertikální posun nárazníků\t0.077\tm");
  EXPECT_EQ(line(60), "Poměr tuhosti primárního a sekundárního vypružení\t2.432");
  // The two stages act in series: 1079453 * 2624749 / (1079453 + 2624749) gives about 764886.
  EXPECT_EQ(line(61), "Výsledná tuhost vypružení\t764886\tN/m");
  EXPECT_EQ(line(62), "Frekvence obsazeného vozu\t0.979\tHz");
  EXPECT_EQ(line(63), "Frekvence prázdného vozu\t1.168\tHz");
  EXPECT_EQ(line(64), "Frekvence podvozku\t4.468\tHz");
  for (int empty : {2, 4, 5, 6, 8, 25, 26, 28, 55, 58}) EXPECT_EQ(line(empty), "") << empty;
}

TEST_F(ProtocolTest, BytesAreWindows1250WithCrLfAfterEveryLine) {
  const std::string bytes = ProtocolBytes(BuildProtocolLines(source));
  EXPECT_EQ(bytes.substr(0, 30), "PROTOKOL Z V\xDDPO\xC8TU VYPRU\x8E" "EN\xCD\r\n");
  EXPECT_NE(bytes.find("\x56\xDD\x50\x4F\xC8\x54\x55"), std::string::npos);
  std::size_t crlf = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      // Guards the look back at i - 1, which would wrap around if the first byte were a line feed.
      ASSERT_GT(i, 0u);
      EXPECT_EQ(bytes[i - 1], '\r') << i;
      ++crlf;
    }
    if (bytes[i] == '\r') {
      // If the CR were the last byte, i + 1 would be the string's terminating null, so the check
      // fails without reading past the end.
      EXPECT_EQ(bytes[i + 1], '\n') << i;
    }
  }
  EXPECT_EQ(crlf, 64u);
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "\tHz\r\n");
}

struct CoefficientCase {
  const char* what;
  TCoefficientMethod method;
  const char* text;
};

const CoefficientCase kCoefficientCases[] = {
    {"none", cmNone, "Žádný bezpečnostní koeficient."},
    {"Wahl", cmWahl, "Bezpečnostní koeficient podle Wahla."},
    {"Sopwith", cmSopwith, "Bezpečnostní koeficient podle Sopwitha."},
    {"UIC", cmUIC, "Bezpečnostní koeficient podle UIC."},
};

class CoefficientLineTable : public ProtocolTest, public ::testing::WithParamInterface<CoefficientCase> {};

TEST_P(CoefficientLineTable, CoefficientLine) {
  source.coefficient_method = GetParam().method;
  EXPECT_EQ(BuildProtocolLines(source)[23], GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(ProtocolTest, CoefficientLineTable, ::testing::ValuesIn(kCoefficientCases), TRowByWhat());

TEST_F(ProtocolTest, ParameterRowsAsTheTableShowsThem) {
  // Empty table: one TAB per parameter row, and still 64 lines.
  source.lines.clear();
  std::vector<std::string> lines = BuildProtocolLines(source);
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(Tabs(lines), 162u);
  for (int i = 9; i < 23; ++i) EXPECT_EQ(lines[i], "\t") << i;

  // Rows from 15 on are not written.
  source.lines = DefaultParameterLines();
  const std::vector<std::string> fourteen = BuildProtocolLines(source);
  source.lines.push_back("extra=1");
  source.lines.push_back("more");
  EXPECT_EQ(BuildProtocolLines(source), fourteen);

  // A line without "=" is all value; spaces and further "=" stay.
  source.lines = DefaultParameterLines();
  source.lines[0] = "78";
  source.lines[1] = " stani = 6=2";
  lines = BuildProtocolLines(source);
  EXPECT_EQ(lines[9], "\t78");
  // The split is at the first "=": " stani " goes before the TAB and " 6=2" after it, blanks
  // included.
  EXPECT_EQ(lines[10], " stani \t 6=2");
}

// A short table has no row to read.
struct ShortTableCase {
  const char* what;
  std::size_t present;  // rows in the table
};

// One row and one row too few. An entirely empty table is no error, as the test above shows.
const ShortTableCase kShortTableCases[] = {{"one row", 1}, {"thirteen rows", 13}};

class ShortTable : public ProtocolTest, public ::testing::WithParamInterface<ShortTableCase> {};

TEST_P(ShortTable, HasNoRowToRead) {
  const std::size_t present = GetParam().present;
  source.lines = DefaultParameterLines();
  source.lines.resize(present);
  // The message names the first missing index, which equals the number of rows present: 13 rows
  // fill indexes 0 to 12, so reading fails at 13.
  EXPECT_EQ(Error(source), "List index out of bounds (" + std::to_string(present) + ")");
}

INSTANTIATE_TEST_SUITE_P(ProtocolTest, ShortTable, ::testing::ValuesIn(kShortTableCases), TRowByWhat());

// Sets LC_ALL, LC_TIME and LANG for one test and puts them back.
class LocaleEnvironment {
 public:
  // Copies each value into a string before unsetting it, since the pointer from getenv need not
  // outlive the change. An unset variable is stored as nullopt, distinct from one set to an empty
  // text.
  LocaleEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  // Relies on saved_ having the order of kNames. As a destructor it also runs when a test returns
  // early.
  ~LocaleEnvironment() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
      else ::unsetenv(kNames[i]);
    }
  }
  // Names outside kNames would not be restored afterwards.
  void Set(const char* name, const char* value) { ::setenv(name, value, 1); }

 private:
  // In order of precedence: LC_ALL overrides LC_TIME, which overrides LANG. All three are cleared
  // so that the caller's shell cannot decide a result.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_TIME", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

// Builds 5 March 2024 with the given time. Years count from 1900 and months from 0; the day of the
// year also counts from 0, so 31 + 29 + 4 = 64 in this leap year.
std::tm Time(int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_wday = 2;
  t.tm_yday = 64;
  return t;
}

TEST(ProtocolTimestamp, CLocaleAndMidnight) {
  LocaleEnvironment env;
  env.Set("LC_ALL", "C");
  EXPECT_EQ(ProtocolTimestamp(Time(7, 8, 9)), "03/05/24 07:08:09");
  EXPECT_EQ(ProtocolTimestamp(Time(0, 0, 0)), "03/05/24");
  // The time is left out only when hour, minute and second are all zero; one second or one minute
  // past midnight brings it back.
  EXPECT_EQ(ProtocolTimestamp(Time(0, 0, 1)), "03/05/24 00:00:01");
  EXPECT_EQ(ProtocolTimestamp(Time(0, 1, 0)), "03/05/24 00:01:00");
  EXPECT_EQ(ProtocolTimestamp(Time(23, 59, 59)), "03/05/24 23:59:59");
  // A locale the machine does not know falls back to C.
  env.Set("LC_ALL", "xx_YY.UTF-8");
  EXPECT_EQ(ProtocolTimestamp(Time(7, 8, 9)), "03/05/24 07:08:09");
}

TEST(ProtocolTimestamp, CzechRegionalSettings) {
  // Opened only to learn whether the locale is installed, and freed at once; without it the test
  // is skipped, not failed.
  locale_t czech = newlocale(LC_TIME_MASK, "cs_CZ.UTF-8", static_cast<locale_t>(nullptr));
  if (czech == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "locale cs_CZ.UTF-8 is not installed";
  freelocale(czech);
  LocaleEnvironment env;
  env.Set("LC_ALL", "cs_CZ.UTF-8");
  EXPECT_EQ(ProtocolTimestamp(Time(7, 8, 9)), "5.3.2024 07:08:09");
  EXPECT_EQ(ProtocolTimestamp(Time(0, 0, 0)), "5.3.2024");
  // The time category alone decides.
  ::unsetenv("LC_ALL");
  // LC_ALL had to go first, as it would override both variables set here. With LANG at C, a Czech
  // date can only come from LC_TIME.
  env.Set("LANG", "C");
  env.Set("LC_TIME", "cs_CZ.UTF-8");
  EXPECT_EQ(ProtocolTimestamp(Time(12, 0, 0)), "5.3.2024 12:00:00");
}

}  // namespace
}  // namespace kerunda

namespace kerunda {
namespace {

// The protocol of the default car, built from the calculation's own texts,
// is the golden file of each coefficient choice byte for byte.
struct GoldenCase {
  const char* name;  // the golden file's
  int item;          // the coefficient drop-down's
};

const GoldenCase kGoldenCases[] = {{"zadny", 0}, {"wahl", 1}, {"sopwith", 2}, {"uic", 3}};

class DefaultCarForEachChoice : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(DefaultCarForEachChoice, ProtocolIsTheGoldenFile) {
  const GoldenCase& c = GetParam();
  TSuspensionDesign s;
  // The drop-down item goes in before the calculation, so the figures as well as the coefficient
  // sentence belong to that choice.
  ReadInputs(DefaultParameterLines(), c.item, '.', s);
  TCalcContext context;
  ASSERT_TRUE(CalculateSuspension(s, context));
  const TResultsView view = ShowResults(s, DefaultParameterLines());
  TProtocolSource source{view.lines, s.coefficient_method, view.grid, view.summary,
                        "11/14/23 22:13:20", {}};
  // Binary mode keeps the CR LF pairs as stored. A file that cannot be opened reads as empty, and
  // the comparison then fails.
  std::ifstream in(std::string(KERUNDA_GOLDEN_DIR) + "/protokol-" + c.name + ".txt", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ProtocolBytes(BuildProtocolLines(source)), golden);
}

INSTANTIATE_TEST_SUITE_P(GoldenProtocol, DefaultCarForEachChoice, ::testing::ValuesIn(kGoldenCases), TRowByName());

}  // namespace
}  // namespace kerunda
