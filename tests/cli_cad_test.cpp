// kerunda-calc --step and --dxf run as scripts run them: the files they
// write as a set, the same bytes from run to run, nothing written after a
// failed calculation or into a folder that cannot take them, and a plain
// run that never loads the CAD module.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "params/table.h"
#include "tests/cli_support.h"
#include "tests/rows.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {

// Handed to each run as SOURCE_DATE_EPOCH. The STEP header check spells out the same instant as
// 2023-11-14T22:13:20, so the two change together.
constexpr const char* kEpoch = "1700000000";  // 2023-11-14 22:13:20 UTC
// Compared whole with a folder's listing, so an extra file fails a test just as a missing one
// does.
const std::set<std::string> kStepFiles = {"sek-vnejsi.step", "sek-vnitrni.step", "prim-vnejsi.step",
                                          "prim-vnitrni.step", "sek-hnizdo.step",  "prim-hnizdo.step"};
const std::set<std::string> kDxfFiles = {"sek-vnejsi.dxf", "sek-vnitrni.dxf", "prim-vnejsi.dxf", "prim-vnitrni.dxf"};

class CliCadTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    defaults_ = ParamFile(DefaultParameterLines(), "vuz.txt");
  }
  // Pins the clock and the locale for each run, since either could otherwise change the bytes
  // written or the messages.
  ToolRun Run(std::vector<std::string> args, const std::string& program = KERUNDA_CALC_PATH,
              const std::string& locale = "C") {
    return RunIn(std::move(args), {{"SOURCE_DATE_EPOCH", kEpoch}, {"LC_ALL", locale}}, {"/dev/null", "", "", program});
  }
  // Lists one level only and counts subfolders as names too. A folder that does not exist makes
  // directory_iterator throw, which fails the test.
  static std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  fs::path defaults_;
};

// The exact stderr of a run on the default parameters, final newline included. The 250 and 232 mm
// follow from those defaults, so changing them can change this text.
constexpr const char* kDiameterMessage =
    "Byl změněn zadaný průměr vnější pružiny v sekundárním vypružení, aby vyhověl poměr tuhostí "
    "jednotlivých stupňů vypružení! Původní hodnota: 250 mm. Nová hodnota: 232 mm.\n";

// The second run under a Czech locale, whose decimal comma must not reach
// the files' numbers.
TEST_F(CliCadTest, StepAndDxfFilesAreTheSameBytesFromRunToRun) {
  // Each run gets its own folder, so the second set cannot overwrite the first before they are
  // compared. Neither level, such as first/step, exists beforehand; the tool has to create both.
  for (const char* run_name : {"first", "second"}) {
    SCOPED_TRACE(run_name);
    const ToolRun run = Run({"--step", (dir_ / run_name / "step").string(), "--dxf",
                             (dir_ / run_name / "dxf").string(), defaults_.string()},
                            KERUNDA_CALC_PATH, std::string(run_name) == "first" ? "C" : "cs_CZ.UTF-8");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "") << "the files are the run's output; the kernel says nothing";
    EXPECT_EQ(run.err, kDiameterMessage);
    EXPECT_EQ(Names(dir_ / run_name / "step"), kStepFiles);
    EXPECT_EQ(Names(dir_ / run_name / "dxf"), kDxfFiles);
  }
  for (const auto& [kind, names] : {std::pair{"step", kStepFiles}, std::pair{"dxf", kDxfFiles}})
    for (const std::string& name : names)
      EXPECT_EQ(ReadBytes(dir_ / "first" / kind / name), ReadBytes(dir_ / "second" / kind / name)) << name;
  // Equal bytes alone would not show where the time came from, as two quick runs can share a
  // second. This ties the header to SOURCE_DATE_EPOCH, written in UTC.
  const std::string step = ReadBytes(dir_ / "first" / "step" / "sek-vnejsi.step");
  EXPECT_NE(step.find("FILE_NAME('sek-vnejsi.step','2023-11-14T22:13:20',"), std::string::npos);
}

TEST_F(CliCadTest, OneFolderTakesBothKindsAsOneSet) {
  const fs::path folder = dir_ / "cad";
  // The trailing slash spells the same folder differently, so comparing the two arguments as plain
  // text would take them for two folders.
  const ToolRun run = Run({"--step", folder.string(), "--dxf", folder.string() + "/", "--json", defaults_.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Json::parse(run.out)["ok"].get<bool>());
  std::set<std::string> both = kStepFiles;
  both.insert(kDxfFiles.begin(), kDxfFiles.end());
  EXPECT_EQ(Names(folder), both);
}

struct WritesNothingCase {
  const char* what;
  std::vector<std::string> args;  // "{dir}": the test's folder; the parameter file follows
  bool fitting;                   // the default car, else one without a fitting pair
  int exit_code;
  std::string error;  // "{dir}" as in args; empty: not checked
};

// In the second row the DXF folder could be written, yet it must not appear because the solids
// fail. In the third, one blocked name out of ten must hold back the other nine.
const WritesNothingCase kWritesNothingCases[] = {
    {"no fitting pair", {"--step", "{dir}/s", "--dxf", "{dir}/d"}, false, 1, ""},
    {"solids into a file", {"--step", "{dir}/a-file", "--dxf", "{dir}/d"}, true, 2,
     "Cannot create file \"{dir}/a-file\". Not a directory."},
    {"a folder where a file goes", {"--step", "{dir}/old", "--dxf", "{dir}/old"}, true, 2,
     "Cannot create file \"{dir}/old/prim-hnizdo.step\". Is a directory."},
};

// CliCadTest already brings in the gtest base class, so the parameter comes through
// WithParamInterface rather than TestWithParam.
class WritesNothingTable : public CliCadTest, public ::testing::WithParamInterface<WritesNothingCase> {
 protected:
  std::string InDir(std::string text) const {
    // Searches from the start again after each replacement until no marker is left, so dir_ itself
    // must not contain "{dir}". With dir_ as /tmp/x, "{dir}/s" becomes /tmp/x/s.
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir_.string());
    return text;
  }
};

TEST_P(WritesNothingTable, FailedCalculationOrAnUnwritableFolderWritesNothing) {
  const WritesNothingCase& c = GetParam();
  std::vector<std::string> no_pair = DefaultParameterLines();
  // Relies on the twelfth default line being the sek_d one; if the defaults are reordered, this
  // index must follow.
  no_pair[11] = "sek_d=100";
  const fs::path no_pair_file = ParamFile(no_pair, "p.txt");
  // The temporary stream closes at the end of the statement, so the byte is in the file before the
  // tool starts.
  std::ofstream(dir_ / "a-file") << "x";
  // An old set stays whole when the new one cannot be written.
  fs::create_directories(dir_ / "old");
  std::ofstream(dir_ / "old" / "sek-vnejsi.dxf") << "old";
  // A folder bearing the name of an output file, which no file can then replace.
  fs::create_directories(dir_ / "old" / "prim-hnizdo.step");

  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(InDir(arg));
  args.push_back((c.fitting ? defaults_ : no_pair_file).string());
  const ToolRun run = Run(args);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  EXPECT_EQ(run.out, "");
  if (!c.error.empty()) {
    // The diameter message comes first because the calculation succeeds in these rows and only the
    // writing fails.
    EXPECT_EQ(run.err, std::string(kDiameterMessage) + InDir(c.error) + "\n");
  }
  EXPECT_FALSE(fs::exists(dir_ / "s"));
  EXPECT_FALSE(fs::exists(dir_ / "d"));
  EXPECT_EQ(ReadBytes(dir_ / "a-file"), "x");
  // The exact listing also catches temporary files left behind by an abandoned write.
  EXPECT_EQ(Names(dir_ / "old"), (std::set<std::string>{"sek-vnejsi.dxf", "prim-hnizdo.step"}));
  EXPECT_EQ(ReadBytes(dir_ / "old" / "sek-vnejsi.dxf"), "old");
}

INSTANTIATE_TEST_SUITE_P(CliCadTest, WritesNothingTable, ::testing::ValuesIn(kWritesNothingCases), TRowByWhat());

TEST_F(CliCadTest, WithoutTheModuleOnlyTheCadRunFails) {
  const fs::path lonely = dir_ / "bin" / "kerunda-calc";
  fs::create_directories(lonely.parent_path());
  // copy_file does not create the parent folder, hence the step before. The copy stands alone in
  // bin, where the CAD run is expected not to find its module.
  fs::copy_file(KERUNDA_CALC_PATH, lonely);
  const ToolRun plain = Run({defaults_.string()}, lonely.string());
  EXPECT_EQ(plain.exit_code, 0) << "a run without CAD files needs no CAD module";
  const ToolRun run = Run({"--dxf", (dir_ / "d").string(), defaults_.string()}, lonely.string());
  EXPECT_EQ(run.exit_code, 2);
  // Only the start of the message is checked, as the rest gives the reason for the failed load.
  EXPECT_NE(run.err.find("cannot load the CAD module: "), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir_ / "d"));
}

class EmptyFolderTable : public CliCadTest, public ::testing::WithParamInterface<const char*> {};

// 64 is EX_USAGE of sysexits.h, kept apart from 1 for a failed calculation and 2 for files that
// cannot be written.
TEST_P(EmptyFolderTable, EmptyFolderNamesAreWrongUsage) {
  const ToolRun run = Run({GetParam(), defaults_.string()});
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_EQ(run.out, "");
}

// gtest allows only letters, digits and underscores in test names, so "--step=" cannot serve as
// one unchanged.
INSTANTIATE_TEST_SUITE_P(CliCadTest, EmptyFolderTable, ::testing::Values("--step=", "--dxf="),
                         [](const ::testing::TestParamInfo<const char*>& row) { return RowName(row.param); });

}  // namespace
}  // namespace kerunda::testing
