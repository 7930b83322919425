// Open, Save and Export through the window, with real files in a temporary
// folder and the dialogs answered by the test.

#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "tests/app_support.h"
#include "tests/rows.h"
#include "messages/messages.h"
#include "protocol/protocol.h"
#include "params/table.h"
#include "textio/files.h"
#include "textio/ioerrors.h"
#include "textio/textlines.h"
#include "textio/codepage.h"

namespace kerunda::testing {
namespace {

namespace fs = std::filesystem;

// The default table as Save writes it. Tests compare it byte for byte, so the order of the lines
// and the CR LF after the last one both matter. It holds sek_d as it stands before Calculate
// writes 232 back.
const char* const kDefaultFile =
    "sezeni=78\r\nstani=62\r\nm_prazdna_skrin_bez_sek=14000\r\nm_cel_podvozek=6500\r\n"
    "m_dvojkoli=1100\r\nmax_v=160\r\nprim_n_pruzin=4\r\nsek_n_pruzin=4\r\nprim_l1=180\r\n"
    "sek_l1=300\r\nprim_d=229\r\nsek_d=250\r\nnaprav=2\r\nm_h2o=400\r\n";

// GoogleTest builds a new fixture object for each test, so dir starts empty and is removed with
// its files when the fixture is destroyed.
class Files : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  std::string Path(const std::string& name) const {
    return dir.filePath(QString::fromStdString(name)).toStdString();
  }
  static QString Documents() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }
  // Cuts at CR LF alone, so a lone CR or LF stays inside its line. Text after the last break is
  // left out and fails the check: "a\r\nb" gives {"a"} with start at 3 and size 4. Empty input
  // gives no lines and passes.
  std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "the last line ends with CR LF";
    return lines;
  }

  QTemporaryDir dir;
};

TEST_F(Files, DefaultsSaveAsFourteenLinesAndOpenBackAlike) {
  // The answer has to be queued before the click, because the dialog asks for it while the click
  // is being handled.
  dialogs.Confirm(Path("sada"));
  Click(form->SaveButton);
  const std::string bytes = ReadBytes(Path("sada.txt"));
  EXPECT_EQ(bytes, kDefaultFile);
  EXPECT_EQ(bytes.size(), 203u);
  // The name was confirmed without an extension; ".txt" is part of the one file written, not a
  // second copy beside it.
  EXPECT_FALSE(fs::exists(Path("sada")));

  // A different table proves that Open really loads the file. It also counts as an unsaved change,
  // hence the answer queued for the question.
  form->SetParameterLines({"x=1"});
  dialogs.save_answers.push_back(TDialogs::DiscardChanges);
  dialogs.Confirm(Path("sada.txt"));
  Click(form->OpenButton);
  EXPECT_EQ(form->ParameterLines(), DefaultParameterLines());
  dialogs.Confirm(Path("sada.txt"));
  Click(form->SaveButton);
  EXPECT_EQ(ReadBytes(Path("sada.txt")), kDefaultFile);
  // One box in the whole test: the second Save replaces the existing sada.txt without adding
  // another.
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Message(messages::kSaveChangesQuestion)});
}

TEST_F(Files, OpenTakesAnyExtensionAndAnyLineBreaksSaveForcesTxtAndCrLf) {
  // The breaks are LF, CR, CR LF and CR LF, and the last line has none. The two CR LF in a row
  // make the empty fourth line, so five lines come out.
  WriteBytes(Path("jina.dat"), "a=1\nb= 2 \rc\r\n\r\nm_h2o=4");
  dialogs.Confirm(Path("jina.dat"), 1);
  Click(form->OpenButton);
  const std::vector<std::string> lines = {"a=1", "b= 2 ", "c", "", "m_h2o=4"};
  EXPECT_EQ(form->ParameterLines(), lines);
  EXPECT_EQ(form->ParameterTable->model()->rowCount(), 5);
  // Row 1 is "b= 2 ": the value keeps the blanks on both sides.
  EXPECT_EQ(form->ParameterTable->model()->index(1, 1).data().toString(), " 2 ");

  // Even with the second file type chosen, ".dat" is replaced by ".txt", so the opened file must
  // keep its old bytes.
  dialogs.Confirm(Path("jina.dat"), 1);
  Click(form->SaveButton);
  EXPECT_EQ(ReadBytes(Path("jina.txt")), "a=1\r\nb= 2 \r\nc\r\n\r\nm_h2o=4\r\n");
  EXPECT_EQ(ReadBytes(Path("jina.dat")), "a=1\nb= 2 \rc\r\n\r\nm_h2o=4");
}

TEST_F(Files, CzechLettersGoThroughTheCodePage) {
  // The letter d is written as \x64 because a plain d after \xE1 would be read as one more hex
  // digit of that escape.
  WriteBytes(Path("cz.txt"), "pozn\xE1mka=\x9E\xE1\x64n\xFD\r\n");  // "poznámka=žádný"
  dialogs.Confirm(Path("cz.txt"));
  Click(form->OpenButton);
  EXPECT_EQ(form->ParameterTable->model()->index(0, 0).data().toString(),
            QString::fromUtf8("poznámka"));
  EXPECT_EQ(form->ParameterTable->model()->index(0, 1).data().toString(),
            QString::fromUtf8("žádný"));
  dialogs.Confirm(Path("cz2"));
  Click(form->SaveButton);
  EXPECT_EQ(ReadBytes(Path("cz2.txt")), "pozn\xE1mka=\x9E\xE1\x64n\xFD\r\n");
}

TEST_F(Files, EveryByteValueOpensAndSavesBackThroughTheTable) {
  // All bytes but the line breaks and NUL, the code page's five undefined
  // positions among them, in lines of 32.
  std::string bytes;
  int in_line = 0;
  // The values 1 to 255 less CR and LF are 253 bytes: seven lines of 32 make 224, and the other 29
  // form the eighth line.
  for (int b = 1; b < 256; ++b) {
    if (b == '\r' || b == '\n') continue;
    bytes += static_cast<char>(b);
    if (++in_line == 32) {
      bytes += "\r\n";
      in_line = 0;
    }
  }
  // Ends the 29-byte last line, since Save puts CR LF after the last line too and the bytes could
  // not match without it.
  bytes += "\r\n";
  WriteBytes(Path("bajty.txt"), bytes);
  dialogs.Confirm(Path("bajty.txt"));
  Click(form->OpenButton);
  EXPECT_EQ(form->ParameterLines().size(), 8u);
  // Saving under a second name makes sure the bytes compared are those Save wrote, not the input
  // left in place.
  dialogs.Confirm(Path("zpet.txt"));
  Click(form->SaveButton);
  EXPECT_EQ(ReadBytes(Path("zpet.txt")), bytes);
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Files, LongFileScrollsItsTableAndSavesBackWhole) {
  std::string bytes = kDefaultFile;
  // Numbers 15 to 40 add 26 lines to the 14 defaults, 40 in all.
  for (int i = 15; i <= 40; ++i) bytes += "navic_" + std::to_string(i) + "=x\r\n";
  WriteBytes(Path("dlouhy.txt"), bytes);
  dialogs.Confirm(Path("dlouhy.txt"));
  Click(form->OpenButton);
  ASSERT_EQ(form->ParameterLines().size(), 40u);
  QTableView* table = form->ParameterTable;
  // The view lays itself out from the event loop.
  EXPECT_TRUE(QTest::qWaitFor([table] { return table->verticalScrollBar()->isVisible(); }));
  // The value column gives way to the scroll bar and stays in view.
  EXPECT_EQ(table->columnWidth(0) + table->columnWidth(1), table->viewport()->width());
  // The sum of the widths would also hold with the value column squeezed to nothing, so its own
  // width is checked as well.
  EXPECT_GT(table->columnWidth(1), 20);

  // Rows from 15 on are not inputs: Calculate runs as on the defaults.
  Calculate();
  EXPECT_TRUE(dialogs.boxes.empty());
  // The 0.232 m shown here is the same diameter that is written back to the table as sek_d=232.
  EXPECT_EQ(Cell(3, 1), "0.232");
  EXPECT_EQ(form->ParameterLines()[39], "navic_40=x");
  dialogs.Confirm(Path("dlouhy.txt"));
  Click(form->SaveButton);
  std::string expected = bytes;
  // Calculate's write-back is the one expected difference. Old and new text are both 9 characters
  // long, so the rest of the file stays aligned.
  expected.replace(expected.find("sek_d=250"), 9, "sek_d=232");
  EXPECT_EQ(ReadBytes(Path("dlouhy.txt")), expected);
}

TEST_F(Files, EmptyFileGivesAnEmptyTableThatSavesEmpty) {
  WriteBytes(Path("prazdny.txt"), "");
  dialogs.Confirm(Path("prazdny.txt"));
  Click(form->OpenButton);
  EXPECT_TRUE(form->ParameterLines().empty());
  EXPECT_EQ(form->ParameterTable->model()->rowCount(), 0);
  dialogs.Confirm(Path("prazdny2.txt"));
  Click(form->SaveButton);
  // Checked on its own because file_size throws when the file is missing.
  EXPECT_TRUE(fs::exists(Path("prazdny2.txt")));
  EXPECT_EQ(fs::file_size(Path("prazdny2.txt")), 0u);
}

TEST_F(Files, CancelledDialogsChangeNothing) {
  // Setting the lines leaves an unsaved change, so Open first asks about it. DiscardChanges lets
  // it go on to its dialog, and cancelling there must still leave a=1 in the table.
  form->SetParameterLines({"a=1"});
  dialogs.save_answers.push_back(TDialogs::DiscardChanges);
  dialogs.Cancel();
  Click(form->OpenButton);
  dialogs.Cancel();
  Click(form->SaveButton);
  Click(form->CalculateButton);  // the short table fails; Export stays hidden
  // No calculation has succeeded, so the button is shown by hand to make it clickable.
  form->ExportButton->show();
  dialogs.Cancel();
  Click(form->ExportButton);
  EXPECT_EQ(form->ParameterLines(), std::vector<std::string>{"a=1"});
  // Nothing used yet: the dialogs start in the documents folder.
  EXPECT_EQ(form->OpenDialog.initial_dir, Documents());
  EXPECT_EQ(form->StartFolder(), Documents());
  EXPECT_TRUE(form->SaveDialog.file_name.isEmpty());
  EXPECT_TRUE(form->ExportDialog.file_name.isEmpty());
  EXPECT_TRUE(fs::is_empty(dir.path().toStdString()));
  // The question comes from Open and the error from Calculate: a table of one line has index 0
  // alone, so reading index 1 fails.
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{Message(messages::kSaveChangesQuestion),
                                             Error("List index out of bounds (1)")}));
}

// Each dialog keeps its own name and file type; every dialog starts in the
// folder of the file used last, the documents folder before any, never the
// program's own folder.
TEST_F(Files, EachDialogKeepsItsNameAndTypeAndStartsInTheFolderUsedLast) {
  dialogs.Confirm(Path("a.txt"), 1);
  Click(form->SaveButton);
  dialogs.Confirm(Path("a.txt"), 0);
  Click(form->OpenButton);
  dialogs.Confirm(Path("b"), 0);
  Click(form->SaveButton);
  ASSERT_EQ(dialogs.shown.size(), 3u);

  // An entry of shown holds the dialog as it was before the answer: filter_index is 0 here
  // although the test then confirmed with 1. The references stay valid because no further dialog
  // is shown in this test.
  const TFileDialog& first_save = dialogs.shown[0];
  EXPECT_EQ(first_save.kind, TFileDialog::Save);
  EXPECT_EQ(first_save.filters,
            (QStringList{"Textové soubory (*.txt)", "Všechny soubory (*.*)"}));
  EXPECT_EQ(first_save.filter_index, 0);
  EXPECT_EQ(first_save.initial_dir, Documents());
  EXPECT_TRUE(first_save.file_name.isEmpty());

  // Open is a dialog of its own: its first showing knows no name of Save's,
  // but starts where Save wrote.
  EXPECT_EQ(dialogs.shown[1].kind, TFileDialog::Open);
  EXPECT_EQ(dialogs.shown[1].initial_dir, dir.path());
  EXPECT_TRUE(dialogs.shown[1].file_name.isEmpty());

  const TFileDialog& second_save = dialogs.shown[2];
  EXPECT_EQ(second_save.file_name.toStdString(), Path("a.txt"));
  // Open was confirmed with 0 in between, so the 1 can only come from the first Save.
  EXPECT_EQ(second_save.filter_index, 1);
  EXPECT_EQ(second_save.initial_dir, dir.path());
  EXPECT_NE(second_save.initial_dir, QCoreApplication::applicationDirPath());
  // The name kept is the confirmed one, before ".txt" was forced.
  EXPECT_EQ(form->SaveDialog.file_name.toStdString(), Path("b"));
  EXPECT_TRUE(fs::exists(Path("b.txt")));
}

TEST_F(Files, FailuresShowTheirTextAndLeaveTheTable) {
  // A copy taken before the failures. The table has no unsaved change, so Open asks nothing and
  // the three boxes are the three errors.
  const TTableLines lines = form->ParameterLines();
  dialogs.Confirm(Path("chybi.txt"));
  Click(form->OpenButton);
  dialogs.Confirm(Path("neni/sada"));
  Click(form->SaveButton);
  // A folder with a file's name: the path exists, yet it cannot be opened as a parameter file.
  fs::create_directory(Path("slozka.txt"));
  dialogs.Confirm(Path("slozka.txt"));
  Click(form->OpenButton);
  EXPECT_EQ(form->ParameterLines(), lines);
  ASSERT_EQ(dialogs.boxes.size(), 3u);
  EXPECT_EQ(dialogs.boxes[0],
            Error("Cannot open file \"" + Path("chybi.txt") + "\". No such file or directory."));
  EXPECT_EQ(dialogs.boxes[1], Error("Cannot create file \"" + Path("neni/sada.txt") +
                                    "\". No such file or directory."));
  EXPECT_TRUE(dialogs.boxes[2].error);
  // The reason after the file name is left to NoFileTable, which checks it for a folder too.
  EXPECT_TRUE(dialogs.boxes[2].text.startsWith(
      QString::fromStdString("Cannot open file \"" + Path("slozka.txt") + "\". ")));
  // Save must not create the missing folder on its way to failing.
  EXPECT_FALSE(fs::exists(Path("neni")));
}

// Adds a fixed clock and one successful calculation of the defaults, so its tests start with
// results to export and with no boxes recorded.
class Export : public Files {
 protected:
  void SetUp() override {
    Files::SetUp();
    form->SetClock([] {
      std::tm t{};
      // tm counts years from 1900 and months from 0, so this is 5 March 2024, 14:07:09; -1 leaves
      // daylight saving time undetermined.
      t.tm_year = 2024 - 1900;
      t.tm_mon = 2;
      t.tm_mday = 5;
      t.tm_hour = 14;
      t.tm_min = 7;
      t.tm_sec = 9;
      t.tm_isdst = -1;
      return t;
    });
    Calculate();
    ASSERT_TRUE(dialogs.boxes.empty());
  }
  // Takes a name without extension, since ".txt" is added for reading back: "p1" is read from
  // p1.txt. The bytes are decoded to UTF-8 so they compare with the literals in this source.
  std::vector<std::string> ExportLines(const std::string& name) {
    dialogs.Confirm(Path(name));
    Click(form->ExportButton);
    return SplitLines(Cp1250ToUtf8(ReadBytes(Path(name + ".txt"))));
  }
};

TEST_F(Export, WritesTheShownTextsWithTheClocksTime) {
  const std::vector<std::string> lines = ExportLines("protokol");
  // An assertion, because the indexes below go up to 63.
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_TRUE(dialogs.boxes.empty());
  // Read from the raw bytes: the file begins with the title itself, with no byte order mark before
  // it.
  EXPECT_EQ(ReadBytes(Path("protokol.txt")).substr(0, 7), "PROTOKO");
  EXPECT_EQ(lines[0], "PROTOKOL Z VÝPOČTU VYPRUŽENÍ");
  std::tm t{};
  t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 14, t.tm_min = 7, t.tm_sec = 9;
  // The date's format depends on the locale, so the expected text comes from ProtocolTimestamp;
  // the next check pins the time of day separately.
  EXPECT_EQ(lines[2], "vygenerován " + ProtocolTimestamp(t));
  EXPECT_NE(lines[2].find("14:07:09"), std::string::npos);
  EXPECT_EQ(lines[9], "sezeni\t78");
  EXPECT_EQ(lines[20], "sek_d\t232");  // as written back
  EXPECT_EQ(lines[23], "Žádný bezpečnostní koeficient.");
  EXPECT_EQ(lines[28], "\tSekundár\tSekundár\tPrimár\tPrimár\t");
  EXPECT_EQ(lines[31], "D\t0.232\t0.123\t0.229\t0.157\tm");
  EXPECT_EQ(lines[55], "Tuhost jedné duplexní pružiny\t269863\t656187\tN/m");
  EXPECT_EQ(lines[58], "Maximální vertikální posun nárazníků\t0.077\tm");
  EXPECT_EQ(lines[63], "Frekvence podvozku\t4.468\tHz");
  std::size_t tabs = 0;
  for (const std::string& line : lines) tabs += std::count(line.begin(), line.end(), '\t');
  // The total also notices a lost or extra empty cell in lines that are not compared one by one.
  EXPECT_EQ(tabs, 162u);
  EXPECT_EQ(form->StartFolder(), dir.path());
}

// The protocol pairs the results with the inputs and the coefficient they
// were calculated from, whatever was edited, chosen or failed since.
TEST_F(Export, TakesTheInputsAndCoefficientOfTheLastSuccessfulCalculate) {
  // Row 1 is sezeni. The edit is not calculated, so p1 and p2 still show 78, and 80 appears first
  // in p3.
  SetValue(1, "80");
  form->CoefficientChoice->setCurrentIndex(cmSopwith);  // chosen, not calculated
  std::vector<std::string> lines = ExportLines("p1");
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines[9], "sezeni\t78");
  EXPECT_EQ(lines[23], "Žádný bezpečnostní koeficient.");
  EXPECT_EQ(lines[31], "D\t0.232\t0.123\t0.229\t0.157\tm");

  SetValue(3, "1400000");  // no pair fits: the shown results stay
  Calculate();
  lines = ExportLines("p2");
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines[23], "Žádný bezpečnostní koeficient.");
  EXPECT_EQ(lines[11], "m_prazdna_skrin_bez_sek\t14000");

  // The next successful Calculate brings the new inputs and coefficient.
  SetValue(3, "14000");
  Calculate();
  lines = ExportLines("p3");
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines[9], "sezeni\t80");
  EXPECT_EQ(lines[23], "Bezpečnostní koeficient podle Sopwitha.");
}

TEST_F(Export, AtMidnightLineThreeHasTheDateAlone) {
  // Value initialization leaves hour, minute and second at 0, which is what makes this midnight of
  // 31 December 2024.
  std::tm midnight{};
  midnight.tm_year = 124, midnight.tm_mon = 11, midnight.tm_mday = 31;
  form->SetClock([midnight] { return midnight; });
  const std::vector<std::string> lines = ExportLines("pulnoc");
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines[2], "vygenerován " + ProtocolTimestamp(midnight));
  EXPECT_EQ(lines[2].find(':'), std::string::npos);
}

// A table cut short after the calculation is no longer the protocol's: its
// inputs are those of the results, so the export still holds all 14.
TEST_F(Export, ShortTableAfterTheCalculationStillExportsTheResultsInputs) {
  // Old contents in the target show that the export replaces the file instead of adding to it.
  WriteBytes(Path("stary.txt"), "stary obsah\r\n");
  form->SetParameterLines({"a=1", "b=2", "c=3"});
  dialogs.Confirm(Path("stary.txt"));
  Click(form->ExportButton);
  EXPECT_TRUE(dialogs.boxes.empty());
  const std::vector<std::string> lines = SplitLines(Cp1250ToUtf8(ReadBytes(Path("stary.txt"))));
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines[9], "sezeni\t78");
  EXPECT_EQ(lines[22], "m_h2o\t400");
}

TEST_F(Export, FileErrorsUseTheProtocolsIoTexts) {
  const std::string target = Path("neni/protokol.txt");
  std::string expected;
  // The expected text comes from making the same write fail directly, so the test does not fix
  // which error the system reports. The check against io_texts then limits it to two known texts.
  try {
    ReplaceFileContents(target, "x");
    // Leaves the test at once; otherwise expected would stay empty and the later comparison would
    // mislead.
    FAIL() << "a path through a missing folder cannot be written";
  } catch (const TFileWriteError& error) {
    expected = ErrorBoxText(ProtocolErrorText(error));
  }
  dialogs.Confirm(Path("neni/protokol"));
  Click(form->ExportButton);
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error(expected)});
  const std::vector<std::string> io_texts = {"File not found.", "Invalid filename."};
  EXPECT_NE(std::find(io_texts.begin(), io_texts.end(), expected), io_texts.end()) << expected;
  // The window stays usable: the next export goes through.
  dialogs.boxes.clear();
  EXPECT_EQ(ExportLines("protokol").size(), 64u);
  EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
}  // namespace kerunda::testing

namespace kerunda::testing {
namespace {

// Open of something that is no parameter file: the error box at once and
// the table as it was, whatever the source would do to a plain read.
struct NoFileCase {
  enum Source { Device, Pipe, Folder };
  const char* what;
  Source source;
  // The reason that ends the error text, without the full stop, which the comparison adds.
  const char* description;
};

const NoFileCase kNoFileCases[] = {
    {"an endless device", NoFileCase::Device, "Is a device"},
    {"a pipe without a writer", NoFileCase::Pipe, "Is a pipe"},
    {"a folder", NoFileCase::Folder, "Is a directory"},
};

class NoFileTable : public Files, public ::testing::WithParamInterface<NoFileCase> {};

TEST_P(NoFileTable, OpenOfADeviceAPipeOrAFolderFailsAtOnceAndKeepsTheTable) {
  const NoFileCase& c = GetParam();
  std::string path;
  switch (c.source) {
    case NoFileCase::Device:
      // This device has no end, so reading it until end of file would not finish.
      path = "/dev/zero";
      break;
    case NoFileCase::Pipe:
      path = Path("roura");
      // Opening a pipe for reading normally blocks until a writer opens it, and here none does.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case NoFileCase::Folder:
      path = dir.path().toStdString();
      break;
  }
  form->SetParameterLines({"a=1"});
  dialogs.save_answers.push_back(TDialogs::DiscardChanges);
  dialogs.Confirm(path);
  Click(form->OpenButton);
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_EQ(dialogs.boxes[0], Message(messages::kSaveChangesQuestion));
  EXPECT_TRUE(dialogs.boxes[1].error);
  EXPECT_TRUE(dialogs.boxes[1].text.startsWith(QStringLiteral("Cannot open file \"")));
  EXPECT_TRUE(dialogs.boxes[1].text.endsWith(QString::fromUtf8(c.description) + ".")) << dialogs.boxes[1];
  EXPECT_EQ(form->ParameterLines(), std::vector<std::string>{"a=1"});
}

INSTANTIATE_TEST_SUITE_P(Files, NoFileTable, ::testing::ValuesIn(kNoFileCases), TRowByWhat());

TEST_F(Files, ExportWithAClockThatHasNoLocalDateGivesTheErrorBoxAndNoFile) {
  // Export needs results, so the calculation comes before the clock is replaced by one that
  // throws.
  Calculate();
  form->SetClock([]() -> std::tm { throw TKerundaError("Cannot convert the time to a local date"); });
  dialogs.Confirm(Path("protokol"));
  Click(form->ExportButton);
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error("Cannot convert the time to a local date.")});
  EXPECT_FALSE(fs::exists(Path("protokol.txt")));
}

// The window writes the same bytes as kerunda-calc and the core: the golden
// protocol of each coefficient choice.
struct GoldenCase {
  // Names both the exported file and the golden one: "wahl" is compared with protokol-wahl.txt.
  const char* name;  // the choice, as the golden protocol is named
  int item;          // of the drop-down
};

const GoldenCase kGoldenCases[] = {{"zadny", 0}, {"wahl", 1}, {"sopwith", 2}, {"uic", 3}};

class GoldenTable : public Files, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenTable, ExportOfTheDefaultCarIsTheGoldenProtocolOfEachChoice) {
  const GoldenCase& c = GetParam();
  // A fixed moment broken down as UTC, 14 November 2023 22:13:20, keeps the bytes independent of
  // the machine's clock and time zone.
  form->SetClock([] {
    const std::time_t when = 1700000000;
    std::tm tm{};
    gmtime_r(&when, &tm);
    return tm;
  });
  form->SetParameterLines(DefaultParameterLines());
  // Chosen before Calculate, because the protocol takes the coefficient of the calculation, not
  // the current choice.
  form->CoefficientChoice->setCurrentIndex(c.item);
  Calculate();
  dialogs.Confirm(Path(c.name));
  Click(form->ExportButton);
  EXPECT_EQ(ReadBytes(Path(std::string(c.name) + ".txt")),
            ReadBytes(std::string(KERUNDA_GOLDEN_DIR) + "/protokol-" + c.name + ".txt"));
  EXPECT_TRUE(dialogs.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenTable, ::testing::ValuesIn(kGoldenCases), TRowByName());

}  // namespace
}  // namespace kerunda::testing
