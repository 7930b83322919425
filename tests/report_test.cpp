// The PDF report of the default car, read back with poppler's tools as its
// readers see it: the same file for the same design and moment, A4 pages
// with their fonts inside, the title block, the tables in readable units,
// the checks in words and the spring maker's order sections.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "checks/quantities.h"
#include "core/commands.h"
#include "kerunda_version.h"
#include "params/rows.h"
#include "params/rules.h"
#include "params/table.h"
#include "pictures/paint.h"
#include "report/fit.h"
#include "report/report.h"
#include "tests/gui_support.h"
#include "tests/pdf_support.h"
#include "tests/rows.h"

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
    KERUNDA_REQUIRE_POPPLER();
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

// A line of the text with the texts on it in this order, only blanks
// between them.
bool OnOneLine(const std::string& text, const std::vector<std::string>& parts) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::size_t at = line.find(parts[0]);
    if (at == std::string::npos) continue;
    bool all = true;
    for (std::size_t i = 1; i < parts.size() && all; ++i) {
      const std::size_t rest = at + parts[i - 1].size();
      const std::size_t b = line.find_first_not_of(' ', rest);
      all = b != std::string::npos && b > rest && line.compare(b, parts[i].size(), parts[i]) == 0;
      at = b;
    }
    if (all) return true;
  }
  return false;
}

// The text in the order it was painted, each line break a blank: a cell's
// text broken over lines reads whole again, before the next cell's.
std::string RawText(const fs::path& pdf, int first = 1, int last = 0) {
  std::vector<std::string> args = {"pdftotext", "-raw", "-enc", "UTF-8", "-f", std::to_string(first)};
  if (last > 0) args.insert(args.end(), {"-l", std::to_string(last)});
  args.insert(args.end(), {pdf.string(), "-"});
  std::string text = testing::RunTool(args).out;
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// A word as poppler places it on its page, in points from the page's top
// left corner.
struct TWord {
  int page = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::string text;
};

std::vector<TWord> PdfWords(const fs::path& pdf) {
  std::istringstream lines(testing::RunTool({"pdftotext", "-bbox", "-enc", "UTF-8", pdf.string(), "-"}).out);
  std::vector<TWord> words;
  int page = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) ++page;
    const std::size_t at = line.find("<word ");
    if (at == std::string::npos) continue;
    TWord w;
    w.page = page;
    if (std::sscanf(line.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &w.x0, &w.y0,
                    &w.x1, &w.y1) != 4)
      continue;
    const std::size_t start = line.find('>', at) + 1;
    std::string text = line.substr(start, line.find("</word>", start) - start);
    for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
      for (std::size_t e; (e = text.find(entity)) != std::string::npos;) text.replace(e, std::strlen(entity), c);
    w.text = text;
    words.push_back(w);
  }
  return words;
}

constexpr double kPointsPerMm = 72 / 25.4;

// Every word inside the page's margins (A4, 18 mm left and right, 15 mm at
// the top, 12 mm at the foot), none painted over another: no text spills
// out of its cell onto the paper's edge or into its neighbour's text.
void ExpectWordsClearOfEachOtherOnThePaper(const std::vector<TWord>& words) {
  const double tolerance = 0.5;
  for (const TWord& w : words) {
    EXPECT_GE(w.x0, 18 * kPointsPerMm - tolerance) << "page " << w.page << ": " << w.text;
    EXPECT_LE(w.x1, 595 - 18 * kPointsPerMm + tolerance) << "page " << w.page << ": " << w.text;
    EXPECT_GE(w.y0, 15 * kPointsPerMm - tolerance) << "page " << w.page << ": " << w.text;
    EXPECT_LE(w.y1, 842 - 12 * kPointsPerMm + tolerance) << "page " << w.page << ": " << w.text;
  }
  // The pictures' own labels may sit close; the report's text does not.
  std::vector<const TWord*> text;
  for (const TWord& w : words)
    if (w.y1 - w.y0 > 0 && w.x1 - w.x0 > 0) text.push_back(&w);
  for (std::size_t i = 0; i < text.size(); ++i)
    for (std::size_t j = i + 1; j < text.size(); ++j) {
      const TWord& a = *text[i];
      const TWord& b = *text[j];
      if (a.page != b.page) continue;
      const double dx = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
      const double dy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
      EXPECT_FALSE(dx > 1 && dy > 1.5) << "page " << a.page << ": " << a.text << " over " << b.text;
    }
}

// On an order sheet's page the data table's names and values stand in two
// columns with a clear lane between them, and no text of the table reaches
// the side view's box beside it.
void ExpectOrderTableInItsColumns(const std::vector<TWord>& words, int page) {
  SCOPED_TRACE("page " + std::to_string(page));
  const TWord* name = nullptr;
  const TWord* value = nullptr;
  for (const TWord& w : words)
    if (w.page == page && w.text == "Údaj") name = &w;
    else if (w.page == page && w.text == "Hodnota") value = &w;
  ASSERT_TRUE(name && value);
  const double table_right = value->x1 + 1.5 * kPointsPerMm;
  std::vector<std::pair<double, double>> spans;
  for (const TWord& w : words) {
    if (w.page != page || w.y0 < name->y0 - 0.5 || w.y1 > 842 - 40 * kPointsPerMm) continue;
    EXPECT_FALSE(w.x0 < table_right && w.x1 > table_right) << w.text << " reaches the side view";
    if (w.x1 <= table_right) spans.push_back({w.x0, w.x1});
  }
  std::sort(spans.begin(), spans.end());
  // The widest lane no word crosses, between the names and the values.
  double reach = spans.empty() ? 0 : spans[0].second, lane = 0;
  for (const auto& [x0, x1] : spans) {
    lane = std::max(lane, x0 - reach);
    reach = std::max(reach, x1);
  }
  EXPECT_GE(lane, 2.5 * kPointsPerMm);
}

std::size_t Count(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// The report of one design file as an engineer sends it: the title rows and
// the material filled in, saved and opened again (so through Windows-1250),
// calculated with the defaults. Its text is read once for all the tests.
class ReportOfADesignFile : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    if (IsSkipped()) return;
    std::vector<std::string> lines = DefaultParameterLines();
    for (const char* row : {"projekt=Vůz Bmz 2. třídy", "cislo_vykresu=K-2024-017", "vypracoval=Ing. Jana Dvořáková",
                            "kontroloval=Ing. Petr Šťastný", "revize=B", "material=51CrV4 podle EN 10089",
                            "schvalil=Ing. Marie Nováková", "tolerance=EN 15800 stupeň 2", "kulickovani=S 170, 0,3 mmA",
                            "trideni=2 třídy: modrá, žlutá", "cislo_dilu_sek_vnejsi=K-1001-01",
                            "cislo_dilu_prim_vnitrni=K-1002-02"})
      lines.push_back(row);
    TCommandCore writer('.');
    writer.SetLines(lines);
    ASSERT_TRUE(writer.Save((dir_ / "návrh-vozu.txt").string()).ok());
    ASSERT_TRUE(core_.Open((dir_ / "návrh-vozu.txt").string()).ok());
    ASSERT_TRUE(core_.Calculate().ok());
    const std::optional<TReportSource> source = ReportSourceOf(core_, Moment());
    ASSERT_TRUE(source.has_value());
    const QByteArray pdf = ReportPdf(*source);
    pdf_ = dir_ / "zprava.pdf";
    std::ofstream(pdf_, std::ios::binary).write(pdf.constData(), pdf.size());
    text_ = testing::PdfText(pdf_);
    pages_ = std::stoi(testing::PdfInfoField(testing::PdfInfo(pdf_), "Pages"));
  }

  std::string PageText(int page) const {
    return testing::RunTool({"pdftotext", "-layout", "-enc", "UTF-8", "-f", std::to_string(page), "-l",
                             std::to_string(page), pdf_.string(), "-"})
        .out;
  }

  // The text of one order section: from its heading to the next heading.
  std::string OrderSection(const std::string& spring) const {
    const std::string heading = "Údaje pro výrobu pružiny – " + spring;
    const std::size_t at = text_.find(heading);
    if (at == std::string::npos) return {};
    const std::size_t end = text_.find("Údaje pro výrobu pružiny – ", at + heading.size());
    return text_.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }

  // The same, in the order it was painted, line breaks as blanks.
  std::string RawOrderSection(const std::string& spring) const {
    const std::string raw = RawText(pdf_);
    const std::string heading = "Údaje pro výrobu pružiny – " + spring;
    const std::size_t at = raw.find(heading);
    if (at == std::string::npos) return {};
    const std::size_t end = raw.find("Údaje pro výrobu pružiny – ", at + heading.size());
    return raw.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }

  fs::path pdf_;
  std::string text_;
  int pages_ = 0;
};

TEST_F(ReportOfADesignFile, EveryPageHasTheTitleBlockFromTheFile) {
  ASSERT_GE(pages_, 4);
  for (int page = 1; page <= pages_; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::string text = PageText(page);
    for (const char* field : {"Vůz Bmz 2. třídy", "K-2024-017", "Ing. Jana Dvořáková", "Ing. Petr Šťastný",
                              "Ing. Marie Nováková", "návrh-vozu.txt", "Kerunda " KERUNDA_VERSION, "5. 3. 2024 09:07"})
      EXPECT_NE(text.find(field), std::string::npos) << field;
    EXPECT_TRUE(OnOneLine(text, {"Revize", "Datum"}));
    EXPECT_NE(text.find("Strana " + std::to_string(page) + " z " + std::to_string(pages_)), std::string::npos);
  }
  // Czech whatever the shell's locale (the test runs in C); the protocol keeps its line.
  EXPECT_NE(text_.find("Zpráva vygenerována 5. 3. 2024 09:07"), std::string::npos);
}

TEST_F(ReportOfADesignFile, AnEmptyTitleFieldIsLeftBlank) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.push_back("projekt=Vůz Bmz");
  core_ = TCommandCore('.');  // a table typed in, from no file
  const std::string text = testing::PdfText(Report(lines, "blank.pdf"));
  // The captions stand, their values are empty; no file was opened.
  EXPECT_TRUE(OnOneLine(text, {"Vypracoval", "Kontroloval", "Schválil", "Soubor parametrů", "Program"}));
  EXPECT_TRUE(OnOneLine(text, {"Kerunda " KERUNDA_VERSION ", Strana 1 z"}));
  EXPECT_EQ(text.find("návrh-vozu.txt"), std::string::npos);
  // No material given: every order section says so.
  std::size_t materials = 0;
  std::istringstream lines_of(text);
  for (std::string line; std::getline(lines_of, line);)
    if (OnOneLine(line, {"Materiál", "neuvedeno"})) ++materials;
  EXPECT_EQ(materials, 4u);
}

// A title-block value longer than its cell shrinks and breaks between words;
// no word is cut or left out.
TEST_F(ReportOfADesignFile, ALongTitleValueShrinksAndIsNeverCutMidWord) {
  std::vector<std::string> lines = DefaultParameterLines();
  const std::string project =
      "Modernizace osobního vozu Bmz řady 245 pro rychlost 160 km/h s novým podvozkem a vzduchotěsnými přechody";
  lines.push_back("projekt=" + project);
  const std::string text = testing::PdfText(Report(lines, "long.pdf"));
  EXPECT_EQ(text.find("…"), std::string::npos);
  std::istringstream words(project);
  for (std::string word; words >> word;) EXPECT_NE(text.find(word), std::string::npos) << word;
}

TEST_F(ReportOfADesignFile, InputsByTheirCzechNamesWithUnits) {
  const std::vector<std::vector<std::string>> rows = {
      {"Počet míst k sezení", "78"},
      {"Hmotnost prázdné skříně bez sekundáru", "14000", "kg"},
      {"Největší rychlost", "160", "km/h"},
      {"Zástavbová délka l1, sekundár", "300", "mm"},
      // The diameter the calculation wrote back, with the memo's note.
      {"Průměr D vnější pružiny, sekundár", "232", "mm"},
      {"Hmotnost vody", "400", "kg"},
  };
  for (const auto& row : rows) EXPECT_TRUE(OnOneLine(text_, row)) << row[0];
  EXPECT_EQ(text_.find("m_prazdna_skrin_bez_sek"), std::string::npos);
  EXPECT_NE(text_.find("Původní hodnota: 250 mm. Nová hodnota: 232 mm."), std::string::npos);
  EXPECT_NE(text_.find("Žádný bezpečnostní koeficient."), std::string::npos);
  // The rules the design was sized with, each with its value and unit.
  EXPECT_TRUE(OnOneLine(text_, {RuleRowOf("napeti_f8")->name, "720", "MPa"}));
  EXPECT_TRUE(OnOneLine(text_, {RuleRowOf("mezera_f8")->name, "0,5", "mm"}));
}

// A wider coil gap under F8 than the usual rule: the inner springs keep
// their reserve above the solid length and pass.
TEST_F(ReportTest, ARuleThatDiffersShowsItsDefaultAndSpringsThatPassSaySo) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.push_back("mezera_f8=5");
  const std::string text = testing::PdfText(Report(lines, "rules.pdf"));
  EXPECT_TRUE(OnOneLine(text, {RuleRowOf("mezera_f8")->name, "5", "mm", "0,5"})) << text;
  for (const char* verdict : {"Sekundár, vnější pružina: nevyhovuje: rezerva nad délkou na blok\n",
                              "Sekundár, vnitřní pružina: vyhovuje\n",
                              "Primár, vnější pružina: nevyhovuje: rezerva nad délkou na blok, počet činných závitů\n",
                              "Primár, vnitřní pružina: vyhovuje\n"})
    EXPECT_NE(text.find(verdict), std::string::npos) << verdict;
  // Two springs fail: the design is not for ordering, and only the passing
  // springs' sheets say they pass.
  EXPECT_NE(text.find("nejsou určeny k objednávce"), std::string::npos);
  EXPECT_EQ(Count(text, "vyhovuje EN 13906-1 (kontroly Kerundy)"), 2u);
  EXPECT_EQ(Count(text, "NEVYHOVUJE: rezerva nad délkou na blok"), 2u);
}

TEST_F(ReportOfADesignFile, FiguresInMillimetresKilonewtonsAndMegapascalsWithTheDecimalComma) {
  const std::vector<std::vector<std::string>> rows = {
      {"Napětí ve smyku τ8 při F8", "680", "681", "689", "689", "MPa"},
      {"Průměr drátu d", "34,0", "18,0", "35,0", "24,0", "mm"},
      {"Radiální vůle s", "28,5", "6,5", "mm"},
      {"Síla F8 (největší dynamická)", "45,24", "12,68", "50,64", "23,81", "kN"},
      {"Tuhost k", "210,0", "59,8", "445,9", "210,3", "N/mm"},
      {"Počet činných závitů nč", "5", "9,25", "2,75", "4"},
      {"Poměr tuhosti primárního a sekundárního vypružení", "2,432"},
      {"Frekvence prázdného vozu", "1,17", "Hz"},
      // Outside its limits: marked, as in the window.
      {"Maximální vertikální posun nárazníků", "76,9", "mm", "mimo meze"},
      {"Frekvence obsazeného vozu", "0,98", "Hz", "mimo meze"},
      {"Mez pevnosti v tahu Rm", "1600", "MPa"},
  };
  for (const auto& row : rows) EXPECT_TRUE(OnOneLine(text_, row)) << row[0];
  EXPECT_EQ(Count(text_, "mimo meze"), 3u) << "two values and the note";
  // No decimal point anywhere but in the program's version.
  std::string text = text_;
  for (std::size_t at; (at = text.find(KERUNDA_VERSION)) != std::string::npos;) text.erase(at, std::strlen(KERUNDA_VERSION));
  for (std::size_t i = 1; i + 1 < text.size(); ++i)
    EXPECT_FALSE(text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
                 std::isdigit(static_cast<unsigned char>(text[i + 1])))
        << text.substr(i - std::min<std::size_t>(i, 30), 60);
}

TEST_F(ReportOfADesignFile, ChecksInWordsWithAVerdictPerSpring) {
  for (const TWarningInfo& w : kCheckWarnings) {
    EXPECT_EQ(text_.find(std::string("(") + w.code + ")"), std::string::npos) << w.code;
    if (std::string_view(w.code).find('_') != std::string_view::npos) {
      EXPECT_EQ(text_.find(w.code), std::string::npos) << w.code;
    }
  }
  EXPECT_EQ(Count(text_, std::string(WarningInfo(TCheckWarning::SolidReserve).explanation).substr(0, 40)), 4u);
  // The default car's springs all sit too near their solid length under F8,
  // and the primary outer one has too few active coils.
  for (const char* verdict : {"Sekundár, vnější pružina: nevyhovuje: rezerva nad délkou na blok\n",
                              "Sekundár, vnitřní pružina: nevyhovuje: rezerva nad délkou na blok\n",
                              "Primár, vnější pružina: nevyhovuje: rezerva nad délkou na blok, počet činných závitů\n",
                              "Primár, vnitřní pružina: nevyhovuje: rezerva nad délkou na blok\n"})
    EXPECT_NE(text_.find(verdict), std::string::npos) << verdict;
  // Each stage's nest in the bogie, with its offset not given.
  for (const char* line : {"Příčná tuhost a vůle hnízda\n", "Sekundár, dvojice pružin v podvozku: vyhovuje\n",
                           "Primár, dvojice pružin v podvozku: vyhovuje\n",
                           "Sekundár: příčný posuv nezadán, napětí při příčném posuvu se neposuzuje.\n"})
    EXPECT_NE(text_.find(line), std::string::npos) << line;
  // Beside the checks, why their stresses are not the grid's τ8.
  EXPECT_NE(text_.find("Napětí τ8 ve výsledcích obsahuje součinitel korekce"), std::string::npos);
  EXPECT_NE(text_.find("Bergsträssera"), std::string::npos);
}

struct TOrder {
  const char* name;
  const char* spring;
  const char* De;
  const char* Di;
  const char* L0;
  const char* Lc;
  const char* hand;
  const char* De_solid;  // D + d grown at solid length
  const char* lateral;   // N/mm at F7 and l7; the secondary inner spring's negative
  const char* F8;        // the F8 / L8 row, where it is checked
};

// De = D + d, Di = D - d; Lc of closed and ground ends, (ncelk - 0.3) d.
const TOrder kOrders[] = {
    {"sek outer", "Sekundár, vnější pružina", "266,0", "198,0", "429,5", "210,8", "pravý", "267,6", "166,7",
     "45,24 kN / 214,1 mm"},
    {"sek inner", "Sekundár, vnitřní pružina", "141,0", "105,0", "426,0", "188,1", "levý", "142,0", "-11,7", nullptr},
    {"prim outer", "Primár, vnější pružina", "264,0", "194,0", "250,7", "138,2", "pravý", "265,5", "720,9", nullptr},
    {"prim inner", "Primár, vnitřní pružina", "181,0", "133,0", "250,5", "124,8", "levý", "182,2", "215,0", nullptr},
};

class OrderSectionTable : public ReportOfADesignFile, public ::testing::WithParamInterface<TOrder> {};

TEST_P(OrderSectionTable, AnOrderSectionForEachSpring) {
  const TOrder& o = GetParam();
  const std::string section = OrderSection(o.spring);
  ASSERT_FALSE(section.empty());
  const std::string raw = RawOrderSection(o.spring);
  EXPECT_TRUE(OnOneLine(section, {"Vnější průměr De = D + d", std::string(o.De) + " mm"}));
  EXPECT_TRUE(OnOneLine(section, {"Vnitřní průměr Di = D − d", std::string(o.Di) + " mm"}));
  EXPECT_TRUE(OnOneLine(section, {"Volná délka L0 (informativně)", std::string(o.L0) + " mm"}));
  EXPECT_TRUE(OnOneLine(section, {"Délka na blok Lc max", std::string(o.Lc) + " mm"}));
  EXPECT_TRUE(OnOneLine(section, {"Vnější průměr při dosednutí", std::string(o.De_solid) + " mm"}));
  // A name too long for its column goes on over two lines, its value beside it.
  EXPECT_NE(raw.find(std::string("Příčná tuhost při F7 a l7 (konce vedeny rovnoběžně) ") + o.lateral + " N/mm"),
            std::string::npos);
  EXPECT_TRUE(OnOneLine(section, {"Smysl vinutí", std::string(o.hand) + " (dvojice vinuta opačně)"}));
  EXPECT_TRUE(OnOneLine(section, {"Konce pružiny", "broušeno, nosná plocha ≥ 270°"}));
  EXPECT_TRUE(OnOneLine(section, {"Přiložené závity na každém konci", "0,75"}));
  EXPECT_TRUE(OnOneLine(section, {"Počet kusů na vůz", "4 ks"}));
  EXPECT_TRUE(OnOneLine(section, {"Materiál", "51CrV4 podle EN 10089"}));
  EXPECT_TRUE(OnOneLine(section, {"Mez pevnosti v tahu Rm", "1600 MPa"}));
  EXPECT_NE(section.find("F8 / L8"), std::string::npos);
  EXPECT_NE(section.find("1 : "), std::string::npos) << "the side view's scale";
  if (o.F8 != nullptr) {
    EXPECT_TRUE(OnOneLine(section, {"F8 / L8 (největší dynamická síla)", o.F8}));
  }
}

INSTANTIATE_TEST_SUITE_P(ReportOfADesignFile, OrderSectionTable, ::testing::ValuesIn(kOrders), TRowByName());

// A force and a length as an order sheet shows them: "27,19 kN / 300,0 mm".
struct TShownPoint {
  double kn = 0, mm = 0;
  bool found = false;
};

TShownPoint PointOnLine(const std::string& section, const std::string& name) {
  std::istringstream lines(section);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(name);
    if (at == std::string::npos) continue;
    std::string rest = line.substr(at + name.size());
    std::replace(rest.begin(), rest.end(), ',', '.');
    TShownPoint p;
    if (std::sscanf(rest.c_str(), " %lf kN / %lf mm", &p.kn, &p.mm) == 2) p.found = true;
    return p;
  }
  return {};
}

// The sheets' test points are where the nest's plates stand, the same
// length for both springs of a pair, and each force is the spring's own
// k (l0 - L) at the length shown.
TEST_F(ReportOfADesignFile, TestPointsAtThePlatesWithEachSpringsOwnForce) {
  const TSuspensionDesign& s = *core_.ResultDesign();
  const char* const names[] = {"Sekundár, vnější pružina", "Sekundár, vnitřní pružina", "Primár, vnější pružina",
                               "Primár, vnitřní pružina"};
  const char* const points[] = {"F1 / L1 (prázdný vůz)", "Zkušební bod F7 / L7", "F8 / L8 (největší dynamická síla)"};
  std::array<std::array<TShownPoint, 3>, 4> shown;
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t p = 0; p < 3; ++p) {
      shown[i][p] = PointOnLine(OrderSection(names[i]), points[p]);
      ASSERT_TRUE(shown[i][p].found) << names[i] << " " << points[p];
      const TSpring& spring = s.Spring(static_cast<int>(i));
      // The force to its 0.01 kN from the length to its 0.1 mm.
      const double force = spring.k * (spring.l0 - shown[i][p].mm / 1000) / 1000;
      EXPECT_NEAR(shown[i][p].kn, force, 0.005 + spring.k * 0.00005 / 1000 + 1e-9) << names[i] << " " << points[p];
    }
  for (std::size_t pair : {0u, 2u})
    for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(shown[pair][p].mm, shown[pair + 1][p].mm) << names[pair] << p;
  EXPECT_EQ(shown[0][0].mm, 300.0);  // the stage's installed lengths
  EXPECT_EQ(shown[2][0].mm, 180.0);
  // The inner spring, shortened by the pair's equalisation, carries less
  // at the installed length than its share in the grid.
  EXPECT_LT(shown[1][0].kn, s.sek_inner.F1 / 1000 - 0.005);
}

// The maker's rows as the file gives them, "neuvedeno" where it does not,
// and the verdict of the default car's failing springs on every sheet.
struct TMakersRows {
  const char* name;
  const char* spring;
  const char* clearance;  // at solid length, over two lines of the names
  std::vector<std::vector<std::string>> rows;
};

const TMakersRows kMakersRows[] = {
    {"sek outer", "Sekundár, vnější pružina", "28,8 mm",
     {{"Číslo dílu", "K-1001-01"}, {"Tolerance zkušební síly", "EN 15800 stupeň 2"},
      {"Kuličkování", "S 170, 0,3 mmA"}, {"Třídění a barevné značení", "2 třídy: modrá, žlutá"},
      {"Tvrdost", "neuvedeno"}, {"Předlisování", "neuvedeno"}, {"Zkouška na trhliny", "neuvedeno"},
      {"Povrchová ochrana", "neuvedeno"},
      {"NEVYHOVUJE: rezerva nad délkou na blok"}}},
    {"sek inner", "Sekundár, vnitřní pružina", "28,8 mm",
     {{"Číslo dílu", "neuvedeno"}, {"NEVYHOVUJE: rezerva nad délkou na blok"}}},
    {"prim outer", "Primár, vnější pružina", "6,6 mm",
     {{"Číslo dílu", "neuvedeno"}, {"NEVYHOVUJE: rezerva nad délkou na blok, počet činných závitů"}}},
    {"prim inner", "Primár, vnitřní pružina", "6,6 mm",
     {{"Číslo dílu", "K-1002-02"}, {"NEVYHOVUJE: rezerva nad délkou na blok"}}},
};

class MakersRowsTable : public ReportOfADesignFile, public ::testing::WithParamInterface<TMakersRows> {};

TEST_P(MakersRowsTable, MakersRowsAndTheVerdictOnEverySheet) {
  const TMakersRows& e = GetParam();
  const std::string section = OrderSection(e.spring);
  for (const auto& row : e.rows) EXPECT_TRUE(OnOneLine(section, row)) << row[0];
  EXPECT_NE(RawOrderSection(e.spring).find(std::string("Vůle k druhé pružině dvojice při dosednutí ") + e.clearance),
            std::string::npos);
  EXPECT_EQ(section.find("vyhovuje EN 13906-1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(ReportOfADesignFile, MakersRowsTable, ::testing::ValuesIn(kMakersRows), TRowByName());

// With springs that fail, the first page says the design is not for ordering.
TEST_F(ReportOfADesignFile, FailingSpringsAreNotForOrdering) {
  EXPECT_NE(PageText(1).find("nejsou určeny k objednávce"), std::string::npos);
}

// The texts of the order sheets and the tables too long for their cells:
// the ones of every sheet (the spring's ends, the blank, the names of the
// test points), the maker's long free texts, and a part number that is one
// word wider than the value column. Each breaks between its words or, the
// one word, in smaller type: every word whole on the paper, none over
// another nor out of its column.
struct TLongTextsCase {
  const char* what;
  bool long_texts;  // the maker's long texts in the file, else the default car's
};

const TLongTextsCase kLongTextsCases[] = {{"default car", false}, {"long texts", true}};

class LongTextsTable : public ReportTest, public ::testing::WithParamInterface<TLongTextsCase> {};

TEST_P(LongTextsTable, LongTextsBreakBetweenWordsAndStayInTheirCells) {
  const TLongTextsCase& c = GetParam();
  const std::vector<std::string> texts = {
      "broušeno, nosná plocha ≥ 270°",
      "tyč válcovaná za tepla, EN 10060",
      "Příčná tuhost při F7 a l7 (konce vedeny rovnoběžně)",
      "Vůle k druhé pružině dvojice při dosednutí",
      "pružinová ocel 51CrV4 podle EN 10089, zkušební osvědčení 3.1 podle EN 10204 ke každé tavbě",
      "EN 15800 stupeň 2, zkouška každého kusu při F7 a kontrola souososti na každé desáté pružině",
      "K-2024-017-SEKUNDÁRNÍ-VNĚJŠÍ-PRUŽINA-REVIZE-B-VARIANTA-3",
  };
  std::vector<std::string> lines = DefaultParameterLines();
  if (c.long_texts) {
    lines.push_back("material=" + texts[4]);
    lines.push_back("tolerance=" + texts[5]);
    lines.push_back("cislo_dilu_sek_vnejsi=" + texts[6]);
  }
  const fs::path pdf = Report(lines, "report.pdf");
  const int pages = std::stoi(testing::PdfInfoField(testing::PdfInfo(pdf), "Pages"));
  const std::vector<TWord> words = PdfWords(pdf);
  ExpectWordsClearOfEachOtherOnThePaper(words);
  // The four order sheets are the last pages.
  for (int page = pages - 3; page <= pages; ++page) ExpectOrderTableInItsColumns(words, page);
  const std::string raw = RawText(pdf, pages - 3);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!c.long_texts && i >= 4) continue;
    EXPECT_NE(raw.find(texts[i]), std::string::npos) << texts[i];
    std::istringstream each(texts[i]);
    for (std::string word; each >> word;)
      EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const TWord& w) { return w.text == word; })) << word;
  }
}

INSTANTIATE_TEST_SUITE_P(ReportTest, LongTextsTable, ::testing::ValuesIn(kLongTextsCases), TRowByWhat());

TEST_F(ReportTest, SettingsRowThatIsNoNumberLeavesTheChecksOutAndThePicturesIn) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.push_back("mez_pevnosti=abc");
  const std::string text = testing::PdfText(Report(lines, "report.pdf"));
  EXPECT_NE(text.find("Kontroly nelze provést: 'abc' is not a valid floating point value"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("Posouzení pružin"), std::string::npos);
  EXPECT_NE(text.find("Sekundár – charakteristika pružin"), std::string::npos);
  EXPECT_NE(text.find("Primár – dvojice pružin v měřítku"), std::string::npos);
  // The order sheets still give what needs no setting.
  EXPECT_TRUE(OnOneLine(text, {"Délka na blok Lc max", "210,8 mm"}));
  // No checks, no verdict: no sheet is passed for ordering.
  EXPECT_EQ(Count(text, "NEVYHOVUJE: kontroly pružin nelze provést"), 4u);
  EXPECT_NE(text.find("nejsou určeny k objednávce"), std::string::npos);
}

// The fitting of a cell's text measured on a 300 dpi image: its lines
// within the width (and the height, where one is set), the words in their
// order with none lost, broken between characters only when a word does
// not fit even in a quarter of the type.
struct TFitCase {
  const char* name;
  QString text;
  double width, height;  // mm; height 0 grows
  int lines;             // expected line count, -1 for any
  bool smaller;          // set smaller than 8 pt
  bool words_whole;
};

const TFitCase kFitCases[] = {
    {"fits on its line", QStringLiteral("210,0 N/mm"), 40, 0, 1, false, true},
    {"breaks between words", QStringLiteral("tyč válcovaná za tepla, EN 10060"), 25, 0, -1, false, true},
    {"one word too wide is set smaller", QStringLiteral("K-2024-017-SEKUNDÁRNÍ-VNĚJŠÍ-PRUŽINA"), 30, 0, 1, true, true},
    {"fixed height: smaller and over lines",
     QStringLiteral("Modernizace osobního vozu Bmz řady 245 pro rychlost 160 km/h s novým podvozkem"), 50, 3.7, -1,
     true, true},
    {"even a quarter too wide: broken, nothing lost", QString(200, QLatin1Char('W')), 10, 0, -1, true, false},
    {"empty", QString(), 20, 0, 1, false, true},
};

class CellText : public ::testing::TestWithParam<TFitCase> {};

TEST_P(CellText, LinesWithinTheCellWithEveryWordWhole) {
  const TFitCase& c = GetParam();
  QImage paper(100, 100, QImage::Format_RGB32);
  paper.setDotsPerMeterX(11811), paper.setDotsPerMeterY(11811);
  QFont font = OutputFont();
  font.setPointSizeF(8);
  const double mm = 300 / 25.4;
  const TFittedText fitted = FitText(c.text, font, &paper, c.width * mm, c.height * mm);
  const QFontMetricsF m(fitted.font, &paper);
  for (const QString& line : fitted.lines) EXPECT_LE(m.horizontalAdvance(line), c.width * mm) << line.toStdString();
  if (c.height > 0) {
    EXPECT_LE(fitted.Height(), c.height * mm);
  }
  if (c.lines >= 0) {
    EXPECT_EQ(fitted.lines.size(), c.lines);
  }
  EXPECT_EQ(fitted.font.pointSizeF() < 8, c.smaller);
  const QStringList words = c.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (c.words_whole) {
    EXPECT_EQ(fitted.lines.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts), words);
  } else {
    EXPECT_EQ(fitted.lines.join(QString()), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(FitText, CellText, ::testing::ValuesIn(kFitCases), TRowByName());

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
