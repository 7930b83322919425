// The PDF report of the default car, read back with poppler's tools as its
// readers see it: the same file for the same design and moment, A4 pages
// with their fonts inside, and the text an engineer signs off.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands.h"
#include "params/rows.h"
#include "params/table.h"
#include "report/report.h"
#include "tests/gui_support.h"
#include "tests/pdf_support.h"

namespace kerunda {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;

[[maybe_unused]] const ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new testing::GuiEnvironment);

// 5 March 2024, 09:07:03; the test runs with TZ=UTC.
std::tm Moment() {
  std::tm t{};
  t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 9, t.tm_min = 7, t.tm_sec = 3;
  return t;
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::PopplerAvailable()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) not installed";
    char pattern[] = "/tmp/kerunda-report-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The report of a Calculate of `lines`, written to a file.
  fs::path Report(const std::vector<std::string>& lines, const std::string& name) {
    core_.SetLines(lines);
    EXPECT_TRUE(core_.Calculate().ok());
    const std::optional<TReportSource> source = ReportSourceOf(core_, Moment());
    EXPECT_TRUE(source.has_value());
    if (!source) return {};
    const QByteArray pdf = ReportPdf(*source);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary).write(pdf.constData(), pdf.size());
    return path;
  }

  TCommandCore core_{'.'};
  fs::path dir_;
};

TEST_F(ReportTest, SameDesignAndMomentGiveTheSameFile) {
  const fs::path first = Report(DefaultParameterLines(), "a.pdf");
  const fs::path second = Report(DefaultParameterLines(), "b.pdf");
  EXPECT_EQ(FileBytes(first), FileBytes(second));
  // Qt's own creation date, the moment of writing, gave way to the report's.
  EXPECT_EQ(testing::PdfInfoField(testing::PdfInfo(first), "CreationDate"), "Tue Mar  5 09:07:03 2024 UTC");
  EXPECT_EQ(testing::PdfInfoField(testing::PdfInfo(first), "Title"), "Zpráva z výpočtu vypružení");
}

TEST_F(ReportTest, PagesAreA4WithTheirFontsInside) {
  const fs::path pdf = Report(DefaultParameterLines(), "report.pdf");
  const std::string info = testing::PdfInfo(pdf);
  const int pages = std::stoi(testing::PdfInfoField(info, "Pages"));
  EXPECT_GE(pages, 2);
  const std::string sizes = testing::RunTool({"pdfinfo", "-f", "1", "-l", std::to_string(pages), pdf.string()}).out;
  for (int page = 1; page <= pages; ++page) {
    std::ostringstream field;
    field << "Page" << std::string(5 - std::to_string(page).size(), ' ') << page << " size";
    EXPECT_EQ(testing::PdfInfoField(sizes, field.str()), "595 x 842 pts (A4)") << "page " << page;
  }
  const std::vector<std::string> fonts = testing::PdfFonts(pdf);
  EXPECT_FALSE(fonts.empty());
  for (const std::string& font : fonts) {
    // name, type, encoding, then "emb sub uni object ID": embedded is the
    // fifth column from the end.
    std::istringstream columns(font);
    std::vector<std::string> c{std::istream_iterator<std::string>(columns), {}};
    ASSERT_GE(c.size(), 5u) << font;
    EXPECT_EQ(c[c.size() - 5], "yes") << font;
  }
  // A reader renders every page.
  EXPECT_EQ(testing::RenderPages(pdf, dir_ / "page", 20).size(), static_cast<std::size_t>(pages));
}

// A line of the text with the two texts on it, only blanks between them.
bool OnOneLine(const std::string& text, const std::string& first, const std::string& second) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t a = line.find(first);
    if (a == std::string::npos) continue;
    const std::size_t rest = a + first.size();
    const std::size_t b = line.find_first_not_of(' ', rest);
    if (b != std::string::npos && b > rest && line.compare(b, second.size(), second) == 0) return true;
  }
  return false;
}

TEST_F(ReportTest, TextHoldsTheInputsResultsAndChecks) {
  const fs::path pdf = Report(DefaultParameterLines(), "report.pdf");
  const std::string text = testing::PdfText(pdf);
  const std::vector<std::string> protocol = core_.ProtocolLines(Moment());

  // The inputs as the protocol has them, after the diameter written back.
  for (const std::string& line : core_.Lines()) {
    const std::string key = line.substr(0, line.find('='));
    if (ParameterRowOf(key.c_str()) == 0) continue;
    EXPECT_TRUE(OnOneLine(text, key, line.substr(line.find('=') + 1))) << line;
  }
  const std::string ratio = core_.Results()->Summary("k_ratio");
  EXPECT_EQ(ratio, "2.432");
  EXPECT_TRUE(OnOneLine(text, "Poměr tuhosti primárního a sekundárního vypružení", ratio));
  EXPECT_TRUE(OnOneLine(text, "tau8", "680025146"));
  // The values outside their limits: the buffer displacement and the loaded
  // car's frequency.
  EXPECT_TRUE(OnOneLine(text, "Maximální vertikální posun nárazníků", "0.077"));
  std::size_t marks = 0;
  for (std::size_t at = text.find("mimo meze"); at != std::string::npos; at = text.find("mimo meze", at + 1))
    ++marks;
  EXPECT_EQ(marks, 3u) << "two values and the note";

  for (const std::string& needle :
       {std::string("ZPRÁVA Z VÝPOČTU VYPRUŽENÍ"), protocol[2], std::string("Žádný bezpečnostní koeficient."),
        std::string("Sekundár"), std::string("Primár"), std::string("Kontroly pružin podle EN 13906-1"),
        std::string("Rezerva nad délkou na blok při F8"), std::string("(solid_reserve)"), std::string("(coils)"),
        std::string("Mez pevnosti v tahu Rm"), std::string("Průměr kola Dw"),
        std::string("Sekundár – charakteristika pružin"), std::string("Primár – dvojice pružin v měřítku"),
        std::string("Strana 1 z ")})
    EXPECT_NE(text.find(needle), std::string::npos) << needle;
  EXPECT_TRUE(OnOneLine(text, "Mez pevnosti v tahu Rm", "MPa"));
}

TEST_F(ReportTest, SettingsRowThatIsNoNumberLeavesTheChecksOutAndThePicturesIn) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.push_back("mez_pevnosti=abc");
  const std::string text = testing::PdfText(Report(lines, "report.pdf"));
  EXPECT_NE(text.find("Kontroly nelze provést: 'abc' is not a valid floating point value"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("(solid_reserve)"), std::string::npos);
  EXPECT_NE(text.find("Sekundár – charakteristika pružin"), std::string::npos);
  EXPECT_NE(text.find("Primár – dvojice pružin v měřítku"), std::string::npos);
}

TEST(ReportSource, NoneBeforeTheFirstSuccessfulCalculate) {
  TCommandCore core('.');
  EXPECT_FALSE(ReportSourceOf(core, Moment()).has_value());
  std::vector<std::string> lines = DefaultParameterLines();
  lines[11] = "sek_d=100";  // no fitting pair
  core.SetLines(lines);
  EXPECT_EQ(core.Calculate().kind, TOutcomeKind::NoCombination);
  EXPECT_FALSE(ReportSourceOf(core, Moment()).has_value());
}

}  // namespace
}  // namespace kerunda
