// The window never loses work and never mixes two designs: every way of
// opening asks about unsaved changes, a step back across an Open gives the
// table its own file again, a report is always of one calculation, the
// coefficient is picked from a list, and a file calculates alike in the
// window and in the batch tool. Real files in a temporary folder, the
// dialogs answered by the test: mostly through a stand-in, once as the real
// boxes and file dialogs the engineer answers.

#include <QAbstractButton>
#include <QAction>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>

#include <functional>

#include "app/controls.h"
#include "app/reportcommands.h"
#include "cli/batch.h"
#include "messages/messages.h"
#include "messages/results.h"
#include "messages/windows.h"
#include "params/methods.h"
#include "params/properties.h"
#include "params/table.h"
#include "report/report.h"
#include "tests/app_main_support.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {

// Two designs in two files: vuz.txt (the defaults with 60 standing
// places) and vuz-orig.txt (the defaults at 140 km/h).
class Design : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    vuz = DefaultParameterLines();
    vuz[1] = "stani=60";
    orig = DefaultParameterLines();
    orig[5] = "max_v=140";
    WriteBytes(Path("vuz.txt"), JoinTextLines(vuz));
    WriteBytes(Path("vuz-orig.txt"), JoinTextLines(orig));
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(window.get(), static_cast<Qt::Key>(key), modifiers);
  }
  TTableLines Lines() const { return form->ParameterLines(); }
  std::string Full(const std::string& name) const { return QFileInfo(QString::fromStdString(Path(name))).absoluteFilePath().toStdString(); }
  // The drop-down moved by the keyboard onto `item`, as an engineer picks.
  void Pick(int item) {
    TChoiceBox* choice = form->CoefficientChoice;
    choice->setFocus();
    while (choice->currentIndex() < item) QTest::keyClick(choice, Qt::Key_Down);
    while (choice->currentIndex() > item) QTest::keyClick(choice, Qt::Key_Up);
  }
  QString Status() const { return window->statusBar()->currentMessage(); }

  std::vector<std::string> vuz;
  std::vector<std::string> orig;
};

// The ways a file comes into the window; each answers its own file dialog,
// if it shows one.
struct OpenWay {
  const char* what;
  enum Kind { CtrlO, Button, RecentFile, DroppedFile } kind;
};

class EveryWayOfOpening : public Design, public ::testing::WithParamInterface<OpenWay> {
 protected:
  void Open(const std::string& name) {
    switch (GetParam().kind) {
      case OpenWay::CtrlO:
        dialogs.Confirm(Path(name));
        Key(Qt::Key_O);
        break;
      case OpenWay::Button:
        dialogs.Confirm(Path(name));
        QTest::mouseClick(form->OpenButton, Qt::LeftButton);
        break;
      case OpenWay::RecentFile: window->OpenRecent(QString::fromStdString(Full(name))); break;
      case OpenWay::DroppedFile: {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path(name)))});
        const QPoint at = window->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        break;
      }
    }
  }
};

TEST_P(EveryWayOfOpening, AsksAboutUnsavedChangesAndUndoGivesTheTableItsOwnFileBack) {
  OpenFrom("vuz-orig.txt");  // so that the recent files hold both
  OpenFrom("vuz.txt");
  EditValue(1, QStringLiteral("80"));
  ASSERT_EQ(Title(), "Kerunda – vuz.txt*");
  std::vector<std::string> edited = vuz;
  edited[0] = "sezeni=80";

  // Zpět in the question: nothing opens.
  dialogs.save_answers.push_back(TDialogs::KeepEditing);
  const std::size_t dialogs_before = dialogs.shown.size();
  Open("vuz-orig.txt");
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Message(messages::kSaveChangesQuestion)});
  EXPECT_EQ(dialogs.shown.size(), dialogs_before) << "no file dialog after Zpět";
  dialogs.answers.clear();
  EXPECT_EQ(Lines(), edited);
  EXPECT_EQ(Title(), "Kerunda – vuz.txt*");

  // Zahodit: the other file opens.
  dialogs.boxes.clear();
  dialogs.save_answers.push_back(TDialogs::DiscardChanges);
  Open("vuz-orig.txt");
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Message(messages::kSaveChangesQuestion)});
  EXPECT_EQ(Lines(), orig);
  EXPECT_EQ(Title(), "Kerunda – vuz-orig.txt");

  // A step back across the Open is the edited table of vuz.txt, unsaved:
  // Ctrl+S writes it into vuz.txt and leaves vuz-orig.txt alone.
  Key(Qt::Key_Z);
  EXPECT_EQ(Lines(), edited);
  EXPECT_EQ(Title(), "Kerunda – vuz.txt*");
  Key(Qt::Key_S);
  EXPECT_EQ(ReadBytes(Path("vuz.txt")), JoinTextLines(edited));
  EXPECT_EQ(ReadBytes(Path("vuz-orig.txt")), JoinTextLines(orig));
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");
  // Forward again: vuz-orig.txt as opened, saved.
  Key(Qt::Key_Y);
  EXPECT_EQ(Lines(), orig);
  EXPECT_EQ(Title(), "Kerunda – vuz-orig.txt");
  // And back: vuz.txt as just saved.
  Key(Qt::Key_Z);
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");

  // Uložit: the changes go into their own file first.
  EditValue(1, QStringLiteral("81"));
  edited[0] = "sezeni=81";
  dialogs.boxes.clear();
  dialogs.save_answers.push_back(TDialogs::SaveChanges);
  Open("vuz-orig.txt");
  EXPECT_EQ(ReadBytes(Path("vuz.txt")), JoinTextLines(edited));
  EXPECT_EQ(Lines(), orig);
  EXPECT_EQ(Title(), "Kerunda – vuz-orig.txt");
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Message(messages::kSaveChangesQuestion)});
  EXPECT_TRUE(dialogs.answers.empty());
  EXPECT_TRUE(dialogs.save_answers.empty());
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, EveryWayOfOpening,
    ::testing::Values(OpenWay{"ctrl_o", OpenWay::CtrlO}, OpenWay{"button", OpenWay::Button},
                      OpenWay{"recent_file", OpenWay::RecentFile},
                      OpenWay{"dropped_file", OpenWay::DroppedFile}),
    [](const ::testing::TestParamInfo<OpenWay>& way) { return std::string(way.param.what); });

// The recent files' menu entry itself runs the same question.
TEST_F(Design, TheRecentFilesMenuAsksToo) {
  OpenFrom("vuz-orig.txt");
  OpenFrom("vuz.txt");
  EditValue(1, QStringLiteral("80"));
  QMenu* recent = nullptr;
  for (QAction* a : window->FileMenu()->actions())
    if (a->menu() != nullptr) recent = a->menu();
  ASSERT_NE(recent, nullptr);
  dialogs.save_answers.push_back(TDialogs::KeepEditing);
  recent->actions().at(1)->trigger();  // vuz-orig.txt
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Message(messages::kSaveChangesQuestion)});
  EXPECT_EQ(Lines().at(0), "sezeni=80");
}

// A report, a print and an export are of one calculation: the table of
// another file refuses the PDF and the print until it is calculated, and a
// new design shows no results at all.
TEST_F(Design, AReportNeverPairsOneFilesResultsWithAnothersTable) {
  const std::tm moment = form->Clock()();
  form->SetClock([moment] { return moment; });
  OpenFrom("vuz.txt");
  Calculate();  // writes the secondary diameter back
  dialogs.save_answers.push_back(TDialogs::DiscardChanges);
  OpenFrom("vuz-orig.txt");
  EXPECT_EQ(Status(), QString::fromStdString(messages::ResultsOfAnotherDesign("vuz.txt")));

  // Zrušit: no file dialog, no PDF.
  dialogs.boxes.clear();
  dialogs.proceed_answers.push_back(false);
  const std::size_t dialogs_before = dialogs.shown.size();
  window->ReportPdfAction->trigger();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Message(messages::kReportStaleQuestion)});
  EXPECT_EQ(dialogs.proceed_buttons.back(), QString::fromUtf8(messages::kAnswerCalculate));
  EXPECT_EQ(dialogs.shown.size(), dialogs_before);
  // The print asks the same before any preview.
  dialogs.proceed_answers.push_back(false);
  window->PrintAction->trigger();
  EXPECT_EQ(dialogs.boxes.size(), 2u);

  // Spočítat: the report is vuz-orig.txt's, inputs, results and title.
  dialogs.boxes.clear();
  dialogs.proceed_answers.push_back(true);
  dialogs.Confirm(Path("zprava"));
  window->ReportPdfAction->trigger();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Message(messages::kReportStaleQuestion)});
  const std::optional<TReportSource> source = ReportSourceOf(form->Core(), moment);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->file_name, "vuz-orig.txt");
  EXPECT_EQ(source->protocol.inputs.at(5).value, "140");
  const QByteArray pdf = ReportPdf(*source);
  EXPECT_EQ(ReadBytes(Path("zprava.pdf")), std::string(pdf.constData(), static_cast<std::size_t>(pdf.size())));
  EXPECT_TRUE(Status().isEmpty());

  // The title rows change no result: the report asks nothing and prints them.
  TTableLines lines = Lines();
  TDesignProperties properties;
  properties.project = "Vůz Bmz";
  properties.author = "Novák";
  ASSERT_TRUE(WriteDesignProperties(lines, properties));
  form->ChangeParameterLines(lines);
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_FALSE(form->Core().TableDiffersFromResults());
  dialogs.boxes.clear();
  dialogs.Confirm(Path("zprava2"));
  window->ReportPdfAction->trigger();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(ReportSourceOf(form->Core(), moment)->properties.author, "Novák");

  // Nový: no results shown, nothing to export, report or print.
  window->ExportAction->setEnabled(true);
  dialogs.save_answers.push_back(TDialogs::DiscardChanges);
  window->NewAction->trigger();
  EXPECT_FALSE(form->ResultsGrid->isVisible());
  EXPECT_FALSE(form->ExportButton->isVisible());
  for (QAction* action : {window->ExportAction, window->ReportPdfAction, window->PrintAction})
    EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
  EXPECT_FALSE(ReportSourceOf(form->Core(), moment));
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_TRUE(dialogs.answers.empty());
  EXPECT_TRUE(dialogs.proceed_answers.empty());
}

// What the test does with one modal window of the program.
using ModalAnswer = std::function<void(QWidget*)>;

// Runs `act` and answers the modal windows it shows, in turn, one answer
// each, as soon as each shows. A window its answer left open, or one shown
// when no answer is left, is closed and fails the test, so that nothing
// waits for the test's time limit. Gives how many answers were used.
std::size_t Answering(const std::function<void()>& act, const std::vector<ModalAnswer>& answers) {
  std::size_t used = 0;
  bool answering = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || answering) return;
    answering = true;
    const QPointer<QWidget> shown = modal;
    if (used < answers.size()) {
      answers[used++](modal);
    } else {
      const auto* box = qobject_cast<QMessageBox*>(modal);
      ADD_FAILURE() << "unexpected " << modal->metaObject()->className() << ": "
                    << (box != nullptr ? box->text() : modal->windowTitle()).toStdString();
    }
    if (shown && shown->isVisible() && QApplication::activeModalWidget() == shown) {
      if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
        dialog->reject();
      else
        shown->close();
    }
    answering = false;
  });
  poll.start();
  act();
  return used;
}

// A question box with `question` and the buttons `offered`, answered by a
// click on `answer`.
ModalAnswer ClickInBox(const char* question, QStringList offered, const char* answer) {
  return [=](QWidget* modal) mutable {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << "a question was awaited, " << modal->metaObject()->className() << " showed";
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->text(), QString::fromUtf8(question));
    QStringList buttons;
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* button : box->buttons()) {
      buttons << button->text();
      if (button->text() == QString::fromUtf8(answer)) chosen = button;
    }
    buttons.sort();
    offered.sort();
    EXPECT_EQ(buttons, offered);
    ASSERT_NE(chosen, nullptr) << answer;
    QTest::mouseClick(chosen, Qt::LeftButton);
  };
}

// The open dialog, showing `folder`, answered by typing the name of a file
// there into its name field and pressing Enter.
ModalAnswer TypeFileToOpen(const QString& folder, const char* name) {
  return [=](QWidget* modal) {
    auto* box = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(box, nullptr) << "a file dialog was awaited, " << modal->metaObject()->className() << " showed";
    EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(box->directory().absolutePath(), QDir(folder).absolutePath());
    // The name field takes the keys once the dialog is active.
    box->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr) << "the name field has no focus";
    ASSERT_TRUE(box->isAncestorOf(field));
    field->selectAll();
    QTest::keyClicks(field, QLatin1String(name));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible()) << "the dialog did not take " << name;
  };
}

// Both faults through the window's own question boxes and file dialogs, as
// an engineer answers them, with the files on disk.
TEST_F(Design, TheRealQuestionBoxesGuardOpenAndTheReport) {
  OpenFrom("vuz.txt");
  ASSERT_EQ(Lines(), vuz);
  form->SetDialogs(nullptr);
  // A shortcut reaches the active window only. No window manager gives the
  // window back its activation when a box closes here: the test does.
  const auto ctrl = [this](int key) {
    return [this, key] {
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
      Key(key);
    };
  };
  const QStringList save_buttons = {QString::fromUtf8(messages::kAnswerSave), QString::fromUtf8(messages::kAnswerDiscard),
                                    QString::fromUtf8(messages::kAnswerCancel)};
  EditValue(1, QStringLiteral("80"));
  ASSERT_EQ(Title(), "Kerunda – vuz.txt*");
  std::vector<std::string> edited = vuz;
  edited[0] = "sezeni=80";

  // Zrušit: no file dialog, the edits stay.
  EXPECT_EQ(Answering(ctrl(Qt::Key_O),
                      {ClickInBox(messages::kSaveChangesQuestion, save_buttons, messages::kAnswerCancel)}),
            1u);
  EXPECT_EQ(Lines(), edited);
  EXPECT_EQ(Title(), "Kerunda – vuz.txt*");

  // Neukládat, then the file dialog: the other file opens.
  EXPECT_EQ(Answering(ctrl(Qt::Key_O),
                      {ClickInBox(messages::kSaveChangesQuestion, save_buttons, messages::kAnswerDiscard),
                       TypeFileToOpen(dir.path(), "vuz-orig.txt")}),
            2u);
  EXPECT_EQ(Lines(), orig);
  EXPECT_EQ(Title(), "Kerunda – vuz-orig.txt");

  // A step back is vuz.txt's table under its own name: Ctrl+S writes it
  // there, asking nothing, and vuz-orig.txt keeps its bytes.
  EXPECT_EQ(Answering(ctrl(Qt::Key_Z), {}), 0u);
  EXPECT_EQ(Lines(), edited);
  EXPECT_EQ(Title(), "Kerunda – vuz.txt*");
  EXPECT_EQ(Answering(ctrl(Qt::Key_S), {}), 0u);
  EXPECT_EQ(ReadBytes(Path("vuz.txt")), JoinTextLines(edited));
  EXPECT_EQ(ReadBytes(Path("vuz-orig.txt")), JoinTextLines(orig));
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");

  // Results of another table: the PDF is refused with the offer to
  // calculate; Zrušit writes nothing and shows no file dialog.
  EXPECT_EQ(Answering([this] { Calculate(); }, {}), 0u);
  ASSERT_TRUE(form->Core().Results());
  EditValue(1, QStringLiteral("82"));
  EXPECT_EQ(Answering([this] { window->ReportPdfAction->trigger(); },
                      {ClickInBox(messages::kReportStaleQuestion,
                                  {QString::fromUtf8(messages::kAnswerCalculate), QString::fromUtf8(messages::kAnswerCancel)},
                                  messages::kAnswerCancel)}),
            1u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("vuz-orig.txt"), QStringLiteral("vuz.txt")}));
}

// The coefficient is picked, never typed: keys typed at it change nothing,
// Ctrl+E still reaches the menu, and a pick marks the results stale.
TEST_F(Design, TheCoefficientIsPickedFromAListThatTakesNoText) {
  Pick(cmUIC);
  Key(Qt::Key_F9, Qt::NoModifier);
  ASSERT_EQ(form->Core().ResultDesign()->coefficient_method, cmUIC);
  Pick(cmWahl);
  EXPECT_EQ(Lines().back(), "koeficient=wahl");
  EXPECT_EQ(Status(), QString::fromUtf8(messages::kResultsDifferFromTable));

  TChoiceBox* choice = form->CoefficientChoice;
  QTest::keyClicks(choice, "abc");
  QTest::keyClick(choice, Qt::Key_Return);
  EXPECT_EQ(form->SelectedCoefficientItem(), cmWahl);
  EXPECT_EQ(choice->ShownText().toStdString(), "podle Wahla");
  Key(Qt::Key_F9, Qt::NoModifier);
  EXPECT_EQ(form->Core().ResultDesign()->coefficient_method, cmWahl);
  EXPECT_EQ(Lines().back(), "koeficient=wahl");
  EXPECT_TRUE(Status().isEmpty());

  // Ctrl+E with the focus on the drop-down: the Export dialog.
  choice->setFocus();
  dialogs.Cancel();
  QTest::keyClick(choice, Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(dialogs.answers.empty()) << "Ctrl+E did not reach the window";
  // Ctrl+Z there steps the table back, as anywhere else. A text edit takes
  // Ctrl+Z as its own undo under every desktop's keys, Ctrl+E only under
  // some: this is what shows that no edit sits in the drop-down.
  const int steps = form->UndoStack()->index();
  ASSERT_GT(steps, 0);
  QTest::keyClick(choice, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form->UndoStack()->index(), steps - 1) << "Ctrl+Z did not reach the window";
}

// One file, one result: the window's Open and the batch tool read the
// coefficient row alike, and a file without it calculates as a fresh
// window does, whatever was open before.
TEST_F(Design, AFileCalculatesAlikeInTheWindowAndTheBatchTool) {
  std::vector<std::string> with_wahl = vuz;
  with_wahl.push_back("koeficient=wahl");
  WriteBytes(Path("wahl.txt"), JoinTextLines(with_wahl));
  for (const char* name : {"wahl.txt", "vuz-orig.txt", "wahl.txt", "vuz.txt"}) {
    SCOPED_TRACE(name);
    if (window->Modified()) dialogs.save_answers.push_back(TDialogs::DiscardChanges);
    OpenFrom(name);
    Calculate();
    TCommandCore batch('.');
    const TBatchRun run = RunBatch(batch, Path(name), std::nullopt, form->Clock()());
    ASSERT_TRUE(run.outcome.ok());
    EXPECT_EQ(form->Core().ResultDesign()->coefficient_method, batch.ResultDesign()->coefficient_method);
    EXPECT_EQ(form->Core().Results()->view.grid, batch.Results()->view.grid);
    EXPECT_EQ(form->Core().Results()->view.summary, batch.Results()->view.summary);
  }
  EXPECT_EQ(form->SelectedCoefficientItem(), kNoItem);
  EXPECT_EQ(form->CoefficientChoice->ShownText().toStdString(), "žádný");
  EXPECT_EQ(form->Core().ResultDesign()->coefficient_method, cmNone);
}

}  // namespace
}  // namespace kerunda::testing

namespace kerunda::testing {
namespace {

// A row that stops the Calculate keeps the error box the program has always
// shown; the table marks the row and the status line says which and why.
// A value no car has is marked too, though it calculates.
TEST_F(Design, TheRowThatFailsIsMarkedAndTheStatusLineSaysWhy) {
  QAbstractItemModel* model = form->ParameterTable->model();
  const auto marked = [model](int row) { return model->data(model->index(row - 1, 1), Qt::BackgroundRole).isValid(); };
  EditValue(5, QStringLiteral("16x"));
  Calculate();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error("'16x' is not a valid floating point value.")});
  EXPECT_TRUE(marked(5));
  EXPECT_FALSE(marked(4));
  const std::string why = "Řádek 5 (Hmotnost dvojkolí): „16x“ není číslo.";
  EXPECT_EQ(Status().toStdString(), why);
  EXPECT_EQ(model->data(model->index(4, 1), Qt::ToolTipRole).toString().toStdString(), why);

  EditValue(5, QStringLiteral("1100"));
  EditValue(13, QStringLiteral("-2"));
  EXPECT_FALSE(marked(5));
  EXPECT_TRUE(marked(13));
  dialogs.boxes.clear();
  Calculate();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_TRUE(form->ResultsGrid->isVisible());
  EXPECT_EQ(Status().toStdString(), "Řádek 13 (Počet náprav): hodnota musí být celé číslo nejméně 1.");
  EditValue(13, QStringLiteral("2"));
  EXPECT_FALSE(marked(13));
}

}  // namespace
}  // namespace kerunda::testing
