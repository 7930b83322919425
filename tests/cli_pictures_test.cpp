// kerunda-calc --pdf and --svg run as subprocesses, the way scripts use
// them: the files they write, the same bytes from run to run, no display
// needed, nothing written after a failed calculation.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "params/table.h"
#include "tests/pdf_support.h"
#include "tests/cli_support.h"
#include "tests/rows.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {

// Runs the calculator as a child process with its drawing options and checks the exit status, both
// output streams and the files left in the test's folder. The fixture writes the default car's
// file before each test, and its run helper fixes the clock so that output can be compared byte
// for byte. Tables of cases feed the parameterised tests. Rows that need paths hold marks, which
// the test body expands because the folder is known only once a test runs.
constexpr const char* kEpoch = "1700000000";  // 2023-11-14 22:13:20 UTC
// These names are checked one by one, and the first test also expects exactly 4 entries in the
// folder, so a new picture needs both changed.
constexpr const char* kPictureFiles[] = {"sek-charakteristika.svg", "prim-charakteristika.svg",
                                         "sek-pruziny.svg", "prim-pruziny.svg"};

class CliPicturesTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    defaults_ = ParamFile(DefaultParameterLines(), "vuz.txt");
  }

  // A run without a desktop session's display, locale or clock: LC_ALL=C,
  // TZ=UTC, the fixed epoch and `env`.
  ToolRun Run(std::vector<std::string> args, const Env& env = {}, const std::string& program = KERUNDA_CALC_PATH) {
    Env all = {{"SOURCE_DATE_EPOCH", kEpoch}};
    // The caller's entries follow the default epoch, so a case that sets SOURCE_DATE_EPOCH has the
    // name in the list twice and needs the later entry to win. CreationDateTable relies on this:
    // with "0" it expects 1970, not 2023.
    all.insert(all.end(), env.begin(), env.end());
    // Standard input is /dev/null, so a run never waits for typing. The program comes last and can
    // be replaced, which the test of the missing drawing module uses to start a copy.
    return RunIn(std::move(args), all, {"/dev/null", "", "", program});
  }

  // A row's text with the test's folder for "{dir}" and the default car's
  // file for "{file}".
  std::string Expand(std::string text) const {
    // The pairs own their strings, so the references stay good for the whole loop. Each search
    // starts again from the front, so a value must not contain its own mark. With the folder
    // /tmp/t, "{dir}/none/r.pdf" becomes "/tmp/t/none/r.pdf".
    for (const auto& [mark, value] : {std::pair{std::string("{dir}"), dir_.string()},
                                      std::pair{std::string("{file}"), defaults_.string()}})
      for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
    return text;
  }

  fs::path defaults_;
};

// The default car's one message: the secondary diameter came down.
constexpr const char* kDiameterMessage =
    "Byl změněn zadaný průměr vnější pružiny v sekundárním vypružení, aby vyhověl poměr tuhostí "
    "jednotlivých stupňů vypružení! Původní hodnota: 250 mm. Nová hodnota: 232 mm.\n";

// Reads the document to its end, since a fault may come after a good start. Empty input gives
// false: the reader reports a premature end and no root was seen.
bool WellFormedSvg(const std::string& bytes) {
  QXmlStreamReader xml(QByteArray::fromStdString(bytes));
  bool svg_root = false;
  bool first = true;
  // atEnd() also turns true after a parse error, so broken input ends the loop and hasError()
  // below tells the two apart.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && first) {
      svg_root = xml.name() == QLatin1String("svg");
      // Only the root decides: an svg element nested in another root does not count.
      first = false;
    }
  }
  return !xml.hasError() && svg_root;
}

TEST_F(CliPicturesTest, ReportAndPicturesAreTheSameBytesFromRunToRun) {
  for (const char* run_name : {"first", "second"}) {
    SCOPED_TRACE(run_name);
    const ToolRun run = Run({"--pdf", (dir_ / (std::string(run_name) + ".pdf")).string(), "--svg",
                             (dir_ / run_name).string(), defaults_.string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The files are the run's output: no protocol on standard output.
    EXPECT_EQ(run.out, "");
    // The corrected diameter is a message, not a failure: the status stays 0 and the text goes to
    // standard error. Comparing the whole stream also rules out stray warnings.
    EXPECT_EQ(run.err, kDiameterMessage);
  }
  const std::string pdf = FileBytes(dir_ / "first.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF-"));
  // Equal bytes are possible only because both runs get the same epoch; the report prints the
  // moment it was made.
  EXPECT_EQ(pdf, FileBytes(dir_ / "second.pdf"));
  for (const char* name : kPictureFiles) {
    SCOPED_TRACE(name);
    const std::string svg = FileBytes(dir_ / "first" / name);
    EXPECT_TRUE(WellFormedSvg(svg));
    EXPECT_EQ(svg, FileBytes(dir_ / "second" / name));
  }
  // The loop above finds missing pictures, this count finds extra ones, such as a temporary file
  // left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "first"), fs::directory_iterator()), 4);

  KERUNDA_REQUIRE_POPPLER();
  // Dated by SOURCE_DATE_EPOCH as the protocol's line 3.
  EXPECT_NE(PdfText(dir_ / "first.pdf").find("Zpráva vygenerována 14. 11. 2023 22:13"), std::string::npos);
  // The report's text gives the moment to the minute, the PDF's own date to the second, hence
  // 22:13 above and 22:13:20 here.
  EXPECT_EQ(PdfInfoField(PdfInfo(dir_ / "first.pdf"), "CreationDate"),
            "Tue Nov 14 22:13:20 2023 UTC");
}

// The values and the file's name hold Czech letters while the run has LC_ALL=C, so this also shows
// that the report's text does not depend on the locale.
TEST_F(CliPicturesTest, ReportTakesTheTitleBlockAndMaterialFromTheFile) {
  std::vector<std::string> lines = DefaultParameterLines();
  for (const char* row : {"projekt=Vůz Bmz", "cislo_vykresu=K-17", "vypracoval=Dvořáková", "kontroloval=Šťastný",
                          "revize=C", "material=54SiCr6"})
    lines.push_back(row);
  const fs::path file = ParamFile(lines, "návrh.txt");
  const ToolRun run = Run({"--pdf", (dir_ / "r.pdf").string(), file.string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  KERUNDA_REQUIRE_POPPLER();
  const std::string text = PdfText(dir_ / "r.pdf");
  for (const char* field : {"Vůz Bmz", "K-17", "Dvořáková", "Šťastný", "návrh.txt", "54SiCr6"})
    EXPECT_NE(text.find(field), std::string::npos) << field;
}

// The PDF's creation date is the report's moment up to the last second the
// protocol can be dated with, in whatever time zone.
struct CreationDateCase {
  const char* what;
  const char* epoch;
  // In a POSIX TZ value the sign is reversed: CET-1 is one hour ahead of UTC.
  const char* tz;
  // Only the start of the PDF date, with no zone suffix or closing bracket, so the form of the
  // suffix is not tested.
  const char* creation;  // in UTC
};

// The Prague moment is 3600 seconds before the last one: 253402300799 - 3600 = 253402297199. That
// is 22:59:59 in UTC and 23:59:59 on the local clock, so the local year is still 9999.
const CreationDateCase kCreationDateCases[] = {
    {"start of the epoch", "0", "UTC", "/CreationDate (D:19700101000000"},
    {"last second of 9999", "253402300799", "UTC", "/CreationDate (D:99991231235959"},
    {"last second of 9999 in Prague", "253402297199", "CET-1", "/CreationDate (D:99991231225959"},
};

class CreationDateTable : public CliPicturesTest, public ::testing::WithParamInterface<CreationDateCase> {};

TEST_P(CreationDateTable, CreationDateFollowsTheReportsMomentToTheYearLimit) {
  const CreationDateCase& c = GetParam();
  const ToolRun run = Run({"--pdf", "-", defaults_.string()}, {{"SOURCE_DATE_EPOCH", c.epoch}, {"TZ", c.tz}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The search runs over the raw bytes, so it finds the date only while the PDF stores it as
  // plain, uncompressed text.
  EXPECT_NE(run.out.find(c.creation), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CliPicturesTest, CreationDateTable, ::testing::ValuesIn(kCreationDateCases), TRowByWhat());

// With xcb taken from the session, Qt would try to reach display :97 and fail. The run passes only
// if the tool does not follow these variables.
TEST_F(CliPicturesTest, NeedsNoDisplayWhateverTheSessionSays) {
  // A session that names a display server which is not there.
  const ToolRun run = Run({"--svg", (dir_ / "pics").string(), "--pdf", (dir_ / "r.pdf").string(),
                           defaults_.string()},
                          {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", "wayland-97"}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, kDiameterMessage);
  EXPECT_TRUE(fs::exists(dir_ / "r.pdf"));
  for (const char* name : kPictureFiles) EXPECT_TRUE(fs::exists(dir_ / "pics" / name)) << name;
}

// Qt asks for a runtime folder; the session's is used when it is usable,
// else a private one in TMPDIR that goes with the run. None is made where
// XDG_RUNTIME_DIR points to nothing, nor as /tmp/runtime-USER.
struct RuntimeFolderCase {
  const char* what;
  const char* runtime;  // in the test's folder; empty: XDG_RUNTIME_DIR empty
};

const RuntimeFolderCase kRuntimeFolderCases[] = {
    {"none named", ""},
    {"named but missing", "missing-runtime"},
};

class RuntimeFolderTable : public CliPicturesTest, public ::testing::WithParamInterface<RuntimeFolderCase> {};

TEST_P(RuntimeFolderTable, NeedsNoRuntimeFolderOfTheSession) {
  const RuntimeFolderCase& c = GetParam();
  // TMPDIR points to a folder of the test's own, so whatever the run leaves there can be counted
  // afterwards.
  fs::create_directory(dir_ / "tmp");
  // An empty text sets XDG_RUNTIME_DIR to nothing; otherwise it names a path that is deliberately
  // not created.
  const std::string named = *c.runtime == '\0' ? std::string() : (dir_ / c.runtime).string();
  const ToolRun drawn = Run({"--svg", (dir_ / "pics2").string(), defaults_.string()},
                            {{"XDG_RUNTIME_DIR", named}, {"TMPDIR", (dir_ / "tmp").string()}});
  EXPECT_EQ(drawn.exit_code, 0) << drawn.err;
  // Zero entries means that a private runtime folder, if one was made, was removed before the tool
  // ended.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "tmp"), fs::directory_iterator()), 0);
  EXPECT_FALSE(fs::exists(dir_ / "missing-runtime"));
}

INSTANTIATE_TEST_SUITE_P(CliPicturesTest, RuntimeFolderTable, ::testing::ValuesIn(kRuntimeFolderCases), TRowByWhat());

TEST_F(CliPicturesTest, ProtocolFileAndReportInOneRun) {
  const ToolRun run = Run({"-o", (dir_ / "protokol").string(), "--pdf", (dir_ / "r.pdf").string(),
                           defaults_.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // The name was given without an extension, and the tool adds ".txt".
  EXPECT_TRUE(fs::exists(dir_ / "protokol.txt"));
  EXPECT_TRUE(FileBytes(dir_ / "r.pdf").starts_with("%PDF-"));
}

TEST_F(CliPicturesTest, ReportToStandardOutput) {
  const ToolRun run = Run({"--pdf", "-", defaults_.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("%PDF-"));
  EXPECT_NE(run.out.rfind("%%EOF"), std::string::npos);
  // The message must stay on standard error; on standard output it would end up among the PDF's
  // bytes.
  EXPECT_EQ(run.err, kDiameterMessage);
  // The same bytes as into a file.
  Run({"--pdf", (dir_ / "r.pdf").string(), defaults_.string()});
  EXPECT_EQ(run.out, FileBytes(dir_ / "r.pdf"));
}

struct FailedDrawingCase {
  const char* what;
  std::vector<std::string> lines;
  int exit_code;
};

// Each case starts from the full default table and spoils one row, so the failure comes from that
// row alone.
std::vector<FailedDrawingCase> FailedDrawingCases() {
  std::vector<std::string> no_pair = DefaultParameterLines();
  // Rows are replaced by position: index 11 is the twelfth line. If the default table's order
  // changes, this overwrites another parameter.
  no_pair[11] = "sek_d=100";
  std::vector<std::string> bad_value = DefaultParameterLines();
  bad_value[0] = "sezeni=7x8";
  // Status 1 stands for a calculation that finds no design, 2 for a value that cannot be read as a
  // number.
  return {{"no fitting pair", no_pair, 1}, {"letter in a value", bad_value, 2}};
}

class FailedDrawingTable : public CliPicturesTest, public ::testing::WithParamInterface<FailedDrawingCase> {};

TEST_P(FailedDrawingTable, FailedCalculationWritesNothing) {
  const FailedDrawingCase& c = GetParam();
  const fs::path params = ParamFile(c.lines, "p.txt");
  const ToolRun run = Run({"--pdf", (dir_ / "r.pdf").string(), "--svg", (dir_ / "pics").string(), params.string()});
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(dir_ / "r.pdf"));
  // Not even the folder may exist, so the tool must finish calculating before it creates any
  // output.
  EXPECT_FALSE(fs::exists(dir_ / "pics"));
}

INSTANTIATE_TEST_SUITE_P(CliPicturesTest, FailedDrawingTable, ::testing::ValuesIn(FailedDrawingCases()), TRowByWhat());

struct UnwritableCase {
  const char* what;
  std::vector<std::string> args;  // "{dir}": the test's folder
  std::string error;
};

const UnwritableCase kUnwritableCases[] = {
    {"report into a missing folder", {"--pdf", "{dir}/none/r.pdf"},
     "Cannot create file \"{dir}/none/r.pdf\". The folder \"{dir}/none\" does not exist."},
    {"pictures into a file", {"--svg", "{dir}/a-file"}, "Cannot create file \"{dir}/a-file\". Not a directory."},
};

class UnwritableTable : public CliPicturesTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableTable, FilesThatCannotBeWrittenAreErrors) {
  const UnwritableCase& c = GetParam();
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the tool starts. Only the row with pictures needs it.
  std::ofstream(dir_ / "a-file") << "x";
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(Expand(arg));
  args.push_back(defaults_.string());
  const ToolRun run = Run(args);
  EXPECT_EQ(run.exit_code, 2);
  // The diameter message comes first because the calculation succeeds and only the writing fails.
  EXPECT_EQ(run.err, std::string(kDiameterMessage) + Expand(c.error) + "\n");
}

INSTANTIATE_TEST_SUITE_P(CliPicturesTest, UnwritableTable, ::testing::ValuesIn(kUnwritableCases), TRowByWhat());

struct ConflictCase {
  const char* what;
  // A row holds the whole command line, file included, because position matters: in the last row
  // "--svg" stands at the end with no value after it.
  std::vector<std::string> args;  // "{file}": the default car's file
};

const ConflictCase kConflictCases[] = {
    {"report and JSON to standard output", {"--pdf", "-", "--json", "{file}"}},
    {"report and checks to standard output", {"--pdf", "-", "--checks", "{file}"}},
    {"report and protocol to standard output", {"--pdf", "-", "-o", "-", "{file}"}},
    {"empty report name", {"--pdf=", "{file}"}},
    {"empty pictures folder", {"--svg=", "{file}"}},
    {"pictures folder not given", {"{file}", "--svg"}},
};

class ConflictTable : public CliPicturesTest, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(ConflictTable, ConflictingOutputsAreWrongUsage) {
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) args.push_back(Expand(arg));
  const ToolRun run = Run(args);
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_EQ(run.out, "");
  // One line only: the diameter message would add a second, so this also shows that the usage
  // error comes before any calculation is reported.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(CliPicturesTest, ConflictTable, ::testing::ValuesIn(kConflictCases), TRowByWhat());

TEST_F(CliPicturesTest, MissingDrawingModuleIsAnError) {
  // kerunda-calc alone, without the module that draws.
  const fs::path lonely = dir_ / "bin" / "kerunda-calc";
  // copy_file does not create parent folders, so "bin" must exist first.
  fs::create_directories(lonely.parent_path());
  fs::copy_file(KERUNDA_CALC_PATH, lonely);
  const ToolRun plain = Run({defaults_.string()}, {}, lonely.string());
  // The drawing module is loaded only when pictures are asked for, so the lone program still
  // calculates.
  EXPECT_EQ(plain.exit_code, 0) << "a run without pictures needs no Qt";
  const ToolRun run = Run({"--svg", (dir_ / "pics").string(), defaults_.string()}, {}, lonely.string());
  EXPECT_EQ(run.exit_code, 2);
  // What follows the colon is left unchecked; only the tool's own words are compared.
  EXPECT_NE(run.err.find("cannot load the drawing module: "), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir_ / "pics"));
}

}  // namespace
}  // namespace kerunda::testing
