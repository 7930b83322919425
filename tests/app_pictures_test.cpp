// The window's pictures and paper: the menu items, the diagrams window that
// follows every Calculate without blocking the main window, saving its
// pictures, the PDF report and printing it.

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QByteArray>
#include <QDir>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

#include "app/diagramswindow.h"
#include "app/mainwindow.h"
#include "app/propertiesdialog.h"
#include "app/reportcommands.h"
#include "messages/cad.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/report.h"
#include "messages/windows.h"
#include "params/table.h"
#include "pictures/qtext.h"
#include "report/report.h"
#include "tests/app_support.h"
#include "tests/rows.h"
#include "tests/pdf_support.h"
#include "tests/picture_faults.h"

namespace kerunda::testing {
namespace {


std::tm Moment() {
  std::tm t{};
  t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 9, t.tm_min = 7, t.tm_sec = 3;
  return t;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<TMainWindow>();
    Form()->SetDialogs(&dialogs);
    Form()->SetClock(Moment);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  TForm1* Form() const { return window->Form(); }
  TReportCommands* Commands() const { return window->ReportCommands(); }
  void Calculate() { window->CalculateAction->trigger(); }
  void SetValue(int row, const std::string& value) {
    TTableLines lines = Form()->ParameterLines();
    const auto index = static_cast<std::size_t>(row - 1);
    const std::string_view line = lines.at(index);
    lines.Set(index, std::string(line.substr(0, line.find('=') + 1)) + value);
    Form()->SetParameterLines(lines);
  }
  TDiagramsWindow* OpenDiagrams() {
    window->DiagramsAction->trigger();
    return Commands()->Diagrams();
  }
  std::string Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }

  QTemporaryDir dir;
  FakeDialogs dialogs;
  std::unique_ptr<TMainWindow> window;
};

QStringList ActionTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

TEST_F(MainWindowTest, MenusCarryTheReportPrintAndDiagrams) {
  const QStringList file = ActionTexts(window->FileMenu());
  EXPECT_EQ(file.mid(0, 10),
            (QStringList{Q(messages::kMenuNew), Q(messages::kMenuOpen), Q(messages::kMenuSaveCurrent),
                         Q(messages::kMenuSaveAs), Q(messages::kMenuProperties), Q(messages::kMenuExport),
                         Q(messages::kMenuReportPdf), Q(messages::kMenuExportCad), Q(messages::kMenuPrint), QStringLiteral("-")}));
  EXPECT_EQ(window->PrintAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(ActionTexts(window->DesignMenu()),
            (QStringList{Q(messages::kMenuCalculate), Q(messages::kMenuChecks), Q(messages::kMenuRules),
                         Q(messages::kMenuDiagrams), Q(messages::kMenuStudy)}));

  // Nothing to report or print before the first results; the diagrams
  // window opens any time and says why it is empty.
  EXPECT_FALSE(window->ReportPdfAction->isEnabled());
  EXPECT_FALSE(window->PrintAction->isEnabled());
  EXPECT_TRUE(window->DiagramsAction->isEnabled());
  Calculate();
  EXPECT_TRUE(window->ReportPdfAction->isEnabled());
  EXPECT_TRUE(window->PrintAction->isEnabled());
}

TEST_F(MainWindowTest, DiagramsWindowIsNotModalAndFollowsEveryCalculate) {
  TDiagramsWindow* diagrams = OpenDiagrams();
  ASSERT_NE(diagrams, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(diagrams));
  EXPECT_EQ(diagrams->windowTitle(), Q(messages::kDiagramsTitle));
  EXPECT_FALSE(diagrams->isModal());
  EXPECT_EQ(diagrams->windowModality(), Qt::NonModal);
  QStringList tabs;
  for (int i = 0; i < diagrams->Tabs()->count(); ++i) tabs << diagrams->Tabs()->tabText(i);
  EXPECT_EQ(tabs, (QStringList{Q(messages::kTabSekCharacteristic), Q(messages::kTabPrimCharacteristic),
                               Q(messages::kTabSekNests), Q(messages::kTabPrimNests)}));
  EXPECT_FALSE(diagrams->Pictures().has_value());
  EXPECT_FALSE(diagrams->View(TPictureKind::SekNests)->HasPictures());
  EXPECT_FALSE(diagrams->SaveImageButton()->isEnabled());

  // The main window goes on working beside it.
  Calculate();
  ASSERT_TRUE(diagrams->Pictures().has_value());
  EXPECT_TRUE(diagrams->View(TPictureKind::SekNests)->HasPictures());
  EXPECT_TRUE(diagrams->SaveImageButton()->isEnabled());
  const TSuspensionDesign first = *Form()->Core().ResultDesign();
  EXPECT_DOUBLE_EQ(diagrams->Pictures()->sek_nests.free.outer.length, first.sek_outer.l0 * 1000);

  // The next Calculate redraws; the default car's secondary diameter came
  // down to 232 mm, a smaller typed one gives another spring.
  SetValue(12, "220");
  Calculate();
  const TSuspensionDesign& second = *Form()->Core().ResultDesign();
  ASSERT_NE(second.sek_outer.D, first.sek_outer.D);
  EXPECT_DOUBLE_EQ(diagrams->Pictures()->sek_nests.free.outer.mean_diameter, second.sek_outer.D * 1000);
  EXPECT_DOUBLE_EQ(diagrams->Pictures()->sek_characteristic.Point(TCurve::Nest, TLoadCase::Dynamic).at.force,
                   (second.sek_outer.F8 + second.sek_inner.F8) / 1000);

  // A Calculate that finds no pair keeps the last pictures, as the results.
  const double shown = diagrams->Pictures()->sek_nests.free.outer.mean_diameter;
  SetValue(12, "100");
  Calculate();
  EXPECT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_DOUBLE_EQ(diagrams->Pictures()->sek_nests.free.outer.mean_diameter, shown);

  // Resizable, and the pictures grow with it.
  const QSize before = diagrams->View(TPictureKind::SekCharacteristic)->size();
  diagrams->resize(diagrams->width() + 300, diagrams->height() + 200);
  QApplication::processEvents();
  EXPECT_GT(diagrams->View(TPictureKind::SekCharacteristic)->width(), before.width());
  EXPECT_GT(diagrams->View(TPictureKind::SekCharacteristic)->height(), before.height());

  // At its smallest, where they crowd most, the labels and the dimension
  // texts of every tab stand clear, at the canvas the tab really has.
  diagrams->resize(diagrams->minimumSize());
  QApplication::processEvents();
  const TPictures& pictures = *diagrams->Pictures();
  for (const TPictureInfo& info : kPictures) {
    SCOPED_TRACE(info.file_stem);
    diagrams->Tabs()->setCurrentWidget(diagrams->View(info.kind));
    QApplication::processEvents();
    const QRectF canvas(QPointF(0, 0), QSizeF(diagrams->View(info.kind)->size()));
    EXPECT_LE(canvas.width(), 520);
    std::vector<std::string> faults;
    switch (info.kind) {
      case TPictureKind::SekCharacteristic:
      case TPictureKind::PrimCharacteristic: {
        const TCharacteristic& chart = info.kind == TPictureKind::SekCharacteristic ? pictures.sek_characteristic
                                                                                    : pictures.prim_characteristic;
        faults = LabelFaults(chart, LayOutCharacteristic(chart, canvas));
        break;
      }
      case TPictureKind::SekNests:
      case TPictureKind::PrimNests: {
        const TNestPicture& nests = info.kind == TPictureKind::SekNests ? pictures.sek_nests : pictures.prim_nests;
        faults = DimensionFaults(nests, LayOutNests(nests, canvas, SharedNestScale(pictures, canvas)));
        break;
      }
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  }

  // Asked for again, the same window comes forward.
  EXPECT_EQ(OpenDiagrams(), diagrams);
}

QString SvgTitle(const QByteArray& svg) {
  QXmlStreamReader xml(svg);
  QString title;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("title")) title = xml.readElementText();
  }
  return xml.hasError() ? QStringLiteral("(not well-formed)") : title;
}

// The tab's picture saved as the dialog says: the filter, or the name's own
// suffix, picks SVG or PNG.
struct SaveImageCase {
  const char* what;
  const char* answer;  // nullptr: cancelled
  int filter;          // 0 SVG, 1 PNG
  const char* written;
  bool png;
};

const SaveImageCase kSaveImageCases[] = {
    {"svg filter", "obrazek", 0, "obrazek.svg", false},
    {"png filter", "obrazek", 1, "obrazek.png", true},
    {"png suffix under the svg filter", "hnizdo.png", 0, "hnizdo.png", true},  // the name's own suffix decides
    {"svg suffix under the png filter", "hnizdo.SVG", 1, "hnizdo.SVG", false},
    {"cancel", nullptr, 0, nullptr, false},
};

class SaveImageTable : public MainWindowTest, public ::testing::WithParamInterface<SaveImageCase> {};

TEST_P(SaveImageTable, SaveImageWritesTheTabsPictureAsSvgOrPng) {
  const SaveImageCase& c = GetParam();
  Calculate();
  TDiagramsWindow* diagrams = OpenDiagrams();
  diagrams->Tabs()->setCurrentIndex(2);  // the secondary nests
  const int files_before = static_cast<int>(QDir(dir.path()).entryList(QDir::Files).size());
  if (c.answer != nullptr) dialogs.Confirm(Path(c.answer), c.filter);
  else dialogs.Cancel();
  diagrams->SaveImageButton()->click();
  ASSERT_FALSE(dialogs.shown.empty());
  const TFileDialog& shown = dialogs.shown.back();
  EXPECT_EQ(shown.kind, TFileDialog::Save);
  EXPECT_EQ(shown.filters, (QStringList{Q(messages::kFilterSvg), Q(messages::kFilterPng)}));
  EXPECT_TRUE(shown.file_name.contains(QStringLiteral("sek-pruziny."))) << shown.file_name.toStdString();
  EXPECT_TRUE(dialogs.boxes.empty());
  if (c.written == nullptr) {
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), files_before);
    return;
  }
  const QByteArray bytes = QByteArray::fromStdString(ReadBytes(Path(c.written)));
  if (c.png) EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
  else EXPECT_EQ(SvgTitle(bytes), QString::fromUtf8("Sekundár – dvojice pružin v měřítku"));
}

INSTANTIATE_TEST_SUITE_P(MainWindowTest, SaveImageTable, ::testing::ValuesIn(kSaveImageCases), TRowByWhat());

TEST_F(MainWindowTest, SaveImageIntoAFolderThatIsNotThereIsAnError) {
  Calculate();
  TDiagramsWindow* diagrams = OpenDiagrams();
  diagrams->Tabs()->setCurrentIndex(2);
  dialogs.Confirm(Path("none/obrazek.svg"));
  diagrams->SaveImageButton()->click();
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{Error("Cannot create file \"" + Path("none/obrazek.svg") +
                                                   "\". No such file or directory.")}));
}

TEST_F(MainWindowTest, ReportPdfIsTheBatchToolsReportDatedByTheFormsClock) {
  Calculate();
  dialogs.Cancel();
  window->ReportPdfAction->trigger();
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(dialogs.boxes.empty());

  dialogs.Confirm(Path("zprava"));
  window->ReportPdfAction->trigger();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(dialogs.shown.back().filters, QStringList{Q(messages::kFilterPdf)});
  const std::string pdf = ReadBytes(Path("zprava.pdf"));
  const QByteArray expected = ReportPdf(*ReportSourceOf(Form()->Core(), Moment()));
  EXPECT_EQ(pdf, expected.toStdString());
  if (PopplerAvailable() || InContinuousIntegration()) {
    EXPECT_NE(PdfText(Path("zprava.pdf")).find(messages::CzechMoment(Moment())), std::string::npos);
  }

  // A clock without a local date: no report dated from nothing.
  Form()->SetClock([]() -> std::tm { throw TKerundaError("Cannot convert the time 1 to a local date. x"); });
  dialogs.Confirm(Path("bez-data.pdf"));
  window->ReportPdfAction->trigger();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error("Cannot convert the time 1 to a local date. x.")});
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("bez-data.pdf"))));
}

// The report and the pictures take their file as Save does: the extension
// forced, and a question before the forced name replaces a file that was
// not named; a name given whole replaces its file without one.
struct ForcedNameCase {
  const char* what;
  bool picture;
  const char* answer;      // the name typed
  const char* forced;      // the file it is written as
  std::optional<bool> replace;  // the answer to the question; none asked
};

const ForcedNameCase kForcedNameCases[] = {
    {"report, no", false, "zprava", "zprava.pdf", false},
    {"report, yes", false, "zprava", "zprava.pdf", true},
    {"report of another extension", false, "zprava.txt", "zprava.pdf", false},
    {"report named whole", false, "zprava.pdf", "zprava.pdf", std::nullopt},
    {"picture, no", true, "obrazek", "obrazek.svg", false},
    {"picture, yes", true, "obrazek", "obrazek.svg", true},
    {"picture named whole", true, "obrazek.svg", "obrazek.svg", std::nullopt},
};

class ForcedNameTable : public MainWindowTest, public ::testing::WithParamInterface<ForcedNameCase> {};

TEST_P(ForcedNameTable, ReportAndPicturesAskBeforeTheForcedNameReplacesAFile) {
  const ForcedNameCase& c = GetParam();
  Calculate();
  TDiagramsWindow* diagrams = OpenDiagrams();
  const std::string old_bytes = "old";
  WriteBytes(Path(c.forced), old_bytes);
  dialogs.boxes.clear();
  dialogs.Confirm(Path(c.answer));
  if (c.replace) dialogs.replace_answers.push_back(*c.replace);
  if (c.picture) diagrams->SaveImageButton()->click();
  else window->ReportPdfAction->trigger();
  std::vector<Box> expected;
  if (c.replace) expected.push_back({false, QString::fromStdString(messages::ReplaceForcedExtension(Path(c.forced)))});
  EXPECT_EQ(dialogs.boxes, expected);
  EXPECT_TRUE(dialogs.replace_answers.empty());
  EXPECT_EQ(ReadBytes(Path(c.forced)) == old_bytes, c.replace == false);
  // Never a suffix appended to another ("zprava.txt.pdf").
  if (Path(c.answer) + ".pdf" != Path(c.forced)) {
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path(c.answer) + ".pdf")));
  }
}

INSTANTIATE_TEST_SUITE_P(MainWindowTest, ForcedNameTable, ::testing::ValuesIn(kForcedNameCases), TRowByWhat());

TEST_F(MainWindowTest, PropertiesDialogWritesTheTitleRowsAsOneStepToUndo) {
  auto open = [this] {
    for (QAction* a : window->FileMenu()->actions())
      if (a->text() == Q(messages::kMenuProperties)) a->trigger();
    return window->findChild<TPropertiesDialog*>();
  };
  // Filled in after the Calculate, as the title of a finished design is.
  Calculate();
  const TTableLines calculated = Form()->ParameterLines();
  TPropertiesDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  dialog->Field("projekt")->setText(QStringLiteral("Vůz Bmz 2. třídy"));
  dialog->Field("revize")->setText(QStringLiteral("C"));
  dialog->Field("material")->setText(QStringLiteral("51CrV4"));
  // The maker's rows on their own page.
  auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("PropertiesPages"));
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->tabText(1), QStringLiteral("Výroba"));
  EXPECT_TRUE(pages->widget(1)->isAncestorOf(dialog->Field("tolerance")));
  EXPECT_TRUE(pages->widget(0)->isAncestorOf(dialog->Field("schvalil")));
  dialog->Field("tolerance")->setText(QStringLiteral("±3 %"));
  dialog->Buttons()->button(QDialogButtonBox::Ok)->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  TTableLines expected = calculated;
  // Only the rows that have a value are added, in the rows' order.
  for (const char* row : {"projekt=Vůz Bmz 2. třídy", "revize=C", "material=51CrV4", "tolerance=±3 %"})
    expected.push_back(row);
  EXPECT_EQ(Form()->ParameterLines(), expected);

  // Opened again it shows them; Cancel keeps the table as it is.
  dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Field("projekt")->text(), QStringLiteral("Vůz Bmz 2. třídy"));
  EXPECT_EQ(dialog->Field("vypracoval")->text(), QString());
  dialog->Field("revize")->setText(QStringLiteral("D"));
  dialog->Buttons()->button(QDialogButtonBox::Cancel)->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Form()->ParameterLines(), expected);

  // The report of the window carries them without a new Calculate.
  const std::optional<TReportSource> source = ReportSourceOf(Form()->Core(), Moment());
  ASSERT_TRUE(source.has_value());
  EXPECT_EQ(source->properties.project, "Vůz Bmz 2. třídy");
  EXPECT_EQ(source->properties.material, "51CrV4");

  // One step back takes them all away.
  window->UndoAction->trigger();
  EXPECT_EQ(Form()->ParameterLines(), calculated);

  // A table without its 14 rows cannot take rows after them.
  Form()->SetParameterLines({"sezeni=78", "stani=62"});
  dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->Buttons()->button(QDialogButtonBox::Ok)->isEnabled());
  dialog->reject();
}

// Tab walks the fields page by page in their rows' order, then OK and
// Cancel: the keys a title block is typed with.
TEST_F(MainWindowTest, PropertiesDialogTabsThroughItsFieldsThenItsButtons) {
  TPropertiesDialog* dialog = ShowPropertiesDialog(Form(), window.get());
  std::vector<QWidget*> expected;
  for (const TPropertyPage page : {TPropertyPage::Document, TPropertyPage::Production})
    for (const TPropertyRow& row : kPropertyRows)
      if (row.page == page) expected.push_back(dialog->Field(row.key));
  expected.push_back(dialog->Buttons()->button(QDialogButtonBox::Ok));
  expected.push_back(dialog->Buttons()->button(QDialogButtonBox::Cancel));

  std::vector<QWidget*> chain;
  for (QWidget* w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain())
    if (std::find(expected.begin(), expected.end(), w) != expected.end()) chain.push_back(w);
  EXPECT_EQ(chain, expected);
  dialog->reject();
}

TEST_F(MainWindowTest, TitleBlockNamesTheFileOpenedAndNoneAfterNew) {
  TCommandCore writer('.');
  writer.SetLines(DefaultParameterLines());
  ASSERT_TRUE(writer.Save(Path("vuz.txt")).ok());
  ASSERT_TRUE(Form()->OpenFile(QString::fromStdString(Path("vuz.txt"))));
  Calculate();
  EXPECT_EQ(ReportSourceOf(Form()->Core(), Moment())->file_name, "vuz.txt");
  Form()->NewDesign();
  Calculate();
  EXPECT_EQ(ReportSourceOf(Form()->Core(), Moment())->file_name, "");
}

TEST_F(MainWindowTest, PrintPutsTheReportOnThePrinter) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(Path("tisk.pdf")));
  printer.setPageSize(QPageSize(QPageSize::A4));
  // Nothing to print before the first results.
  EXPECT_FALSE(Commands()->PrintTo(printer));
  Calculate();
  ASSERT_TRUE(Commands()->PrintTo(printer));
  EXPECT_TRUE(dialogs.boxes.empty());
  KERUNDA_REQUIRE_POPPLER();
  const std::string info = PdfInfo(Path("tisk.pdf"));
  EXPECT_GE(std::stoi(PdfInfoField(info, "Pages")), 2);
  EXPECT_EQ(PdfInfoField(info, "Page size"), "595 x 842 pts (A4)");
  EXPECT_NE(PdfText(Path("tisk.pdf")).find("ZPRÁVA Z VÝPOČTU VYPRUŽENÍ"), std::string::npos);
}

}  // namespace
}  // namespace kerunda::testing
