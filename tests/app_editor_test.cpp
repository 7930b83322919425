// The habits of an editor around the main form: undo and redo over every
// kind of change of the table, Uložit against Uložit jako…, Nový, opening by
// argument and by drop, the coefficient row, the question before a forced
// ".txt" replaces another file, copying to the clipboard, the red fields'
// tooltips and the rules window.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QUndoStack>
#include <QUrl>

#include <filesystem>
#include <functional>

#include "app/checkswindow.h"
#include "app/ruleswindow.h"
#include "app/settingfields.h"
#include "messages/messages.h"
#include "messages/windows.h"
#include "params/methods.h"
#include "params/rules.h"
#include "params/table.h"
#include "tests/app_main_support.h"
#include "tests/rows.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {

namespace fs = std::filesystem;

class Editor : public MainWindowTest {
 public:
  // For the cases' lambdas.
  using MainWindowTest::Calculate;
  using MainWindowTest::dialogs;
  using MainWindowTest::EditValue;
  using MainWindowTest::form;
  using MainWindowTest::OpenFrom;
  using MainWindowTest::Path;
  using MainWindowTest::window;

  void Type(QLineEdit* field, const char* text) {
    ASSERT_TRUE(field->isEnabled());
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::fromUtf8(text));
    QTest::keyClick(field, Qt::Key_Return);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window.get(), static_cast<Qt::Key>(key), modifiers);
  }
  TTableLines Lines() const { return form->ParameterLines(); }
  std::string Value(int row) const { return LineValue(Lines().at(static_cast<std::size_t>(row - 1))); }
  static std::vector<std::string> Defaults(std::vector<std::string> extra = {}) {
    std::vector<std::string> lines = DefaultParameterLines();
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
  }
  void Drop(const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    // The drop goes where the drag entered and was taken.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
  }
};

// Each kind of change is one step: Ctrl+Z gives the table before it, Ctrl+Shift+Z
// and Ctrl+Y the table after it.
struct UndoCase {
  const char* what;
  std::function<void(Editor&)> change;
  const char* step;  // the step's name in the Zpět item
  std::function<void(Editor&)> before = {};  // what the table holds first
};

class UndoEachChange : public Editor, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoEachChange, StepsBackAndForth) {
  const UndoCase& c = GetParam();
  if (c.before) c.before(*this);
  const TTableLines before = Lines();
  c.change(*this);
  const TTableLines after = Lines();
  ASSERT_NE(after, before) << c.what;
  EXPECT_EQ(window->UndoAction->text(),
            QString::fromUtf8(messages::kMenuUndo) + QStringLiteral(": ") + QString::fromUtf8(c.step));

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Lines(), before);
  // The view follows the table.
  EXPECT_EQ(form->ParameterTable->model()->rowCount(), static_cast<int>(before.size()));
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Lines(), after);
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Lines(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, UndoEachChange,
    ::testing::Values(
        UndoCase{"edit", [](Editor& e) { e.EditValue(6, QStringLiteral("150")); }, messages::kUndoEdit},
        UndoCase{"open",
                 [](Editor& e) {
                   WriteBytes(e.Path("jiny.txt"), "a=1\r\nb=2\r\n");
                   e.OpenFrom("jiny.txt");
                 },
                 messages::kUndoOpen},
        // The defaults' secondary diameter, 250 mm, is written back as 232.
        UndoCase{"write_back", [](Editor& e) { e.Calculate(); }, messages::kUndoWriteBack},
        UndoCase{"checks_setting",
                 [](Editor& e) {
                   TChecksWindow* checks = e.window->ShowChecks();
                   e.Type(checks->SettingEdit(5), "840");
                 },
                 messages::kUndoSettings},
        UndoCase{"rule",
                 [](Editor& e) {
                   TRulesWindow* rules = e.window->ShowRules();
                   e.Type(rules->RuleEdit(8), "15");
                 },
                 messages::kUndoRule},
        UndoCase{"coefficient",
                 [](Editor& e) {
                   QComboBox* choice = e.form->CoefficientChoice;
                   choice->setFocus();
                   QTest::keyClick(choice, Qt::Key_Down);  // the next item, as picked
                 },
                 messages::kUndoCoefficient},
        UndoCase{"new",
                 [](Editor& e) {
                   e.dialogs.save_answers.push_back(TDialogs::DiscardChanges);
                   e.window->NewAction->trigger();
                 },
                 messages::kUndoNew, [](Editor& e) { e.form->SetParameterLines({"a=1"}); }}),
    [](const ::testing::TestParamInfo<UndoCase>& row) { return std::string(row.param.what); });

TEST_F(Editor, UndoingBackToTheSavedTableClearsTheMark) {
  EditValue(1, QStringLiteral("80"));
  SaveAs("vuz.txt");
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");
  EditValue(1, QStringLiteral("81"));
  EXPECT_EQ(Title(), "Kerunda – vuz.txt*");
  window->UndoAction->trigger();
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");
  window->UndoAction->trigger();  // before the save: a change again
  EXPECT_EQ(Title(), "Kerunda – vuz.txt*");
  EXPECT_EQ(Value(1), "78");
}

// Uložit writes the file in work without a dialog; Uložit jako… and the
// button "Ulozit" always show the dialog.
TEST_F(Editor, SaveWritesTheFileInWorkAndSaveAsAlwaysAsks) {
  struct Step {
    const char* what;
    QAction* action;       // null: the button
    const char* answer;    // the dialog's answer; null: no dialog expected
    const char* written;   // the file that holds the table afterwards
  };
  const Step steps[] = {
      {"save_without_file_asks", window->SaveAction, "a.txt", "a.txt"},
      {"save_to_the_file_in_work", window->SaveAction, nullptr, "a.txt"},
      {"save_as", window->SaveAsAction, "b.txt", "b.txt"},
      {"save_goes_to_the_new_file", window->SaveAction, nullptr, "b.txt"},
      {"button_asks", nullptr, "c.txt", "c.txt"},
  };
  int value = 100;
  for (const Step& step : steps) {
    EditValue(6, QString::number(++value));
    const std::size_t shown = dialogs.shown.size();
    if (step.answer != nullptr) dialogs.Confirm(Path(step.answer));
    if (step.action != nullptr)
      step.action->trigger();
    else
      QTest::mouseClick(form->SaveButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.size(), shown + (step.answer != nullptr ? 1 : 0)) << step.what;
    EXPECT_EQ(ReadBytes(Path(step.written)), JoinTextLines(Lines())) << step.what;
    EXPECT_EQ(Title(), std::string("Kerunda – ") + step.written) << step.what;
  }
  EXPECT_TRUE(dialogs.boxes.empty());
}

// A file opened under another extension is saved as its ".txt", and the
// file in work is that one from then on.
TEST_F(Editor, SaveOfAFileOpenedAsDatWritesItsTxt) {
  WriteBytes(Path("vuz.dat"), JoinTextLines(Defaults()));
  OpenFrom("vuz.dat");
  EditValue(1, QStringLiteral("80"));
  window->SaveAction->trigger();
  EXPECT_EQ(ReadBytes(Path("vuz.txt")), JoinTextLines(Lines()));
  EXPECT_EQ(ReadBytes(Path("vuz.dat")), JoinTextLines(Defaults()));
  EXPECT_EQ(Title(), "Kerunda – vuz.txt");

  // The next one opened as ".dat" asks before replacing the ".txt" beside it.
  WriteBytes(Path("vuz2.dat"), JoinTextLines(Defaults()));
  WriteBytes(Path("vuz2.txt"), "stary\r\n");
  OpenFrom("vuz2.dat");
  EditValue(1, QStringLiteral("81"));
  dialogs.replace_answers.push_back(false);
  window->SaveAction->trigger();
  EXPECT_EQ(ReadBytes(Path("vuz2.txt")), "stary\r\n");
  EXPECT_EQ(Title(), "Kerunda – vuz2.dat*");
  EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(Editor, NewStartsFromTheDefaultsAfterTheQuestion) {
  WriteBytes(Path("vuz.txt"), JoinTextLines(Defaults({"koeficient=uic"})));
  OpenFrom("vuz.txt");
  EditValue(1, QStringLiteral("90"));
  dialogs.save_answers.push_back(TDialogs::KeepEditing);
  window->NewAction->trigger();
  EXPECT_EQ(Value(1), "90");
  dialogs.save_answers.push_back(TDialogs::DiscardChanges);
  window->NewAction->trigger();
  EXPECT_EQ(Lines(), DefaultParameterLines());
  EXPECT_EQ(form->SelectedCoefficientItem(), kNoItem);
  EXPECT_EQ(form->CoefficientChoice->ShownText().toStdString(), "žádný");
  EXPECT_EQ(Title(), "Kerunda");
  EXPECT_TRUE(form->CurrentFile().isEmpty());
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{Message(messages::kSaveChangesQuestion),
                                             Message(messages::kSaveChangesQuestion)}));
}

// "kerunda FILE" opens FILE; a drag of anything but one local file is not
// taken.
TEST_F(Editor, OpensTheFileOfTheArgumentAndRefusesADragOfTwoFiles) {
  const std::vector<std::string> file = Defaults({"poznamka=vuz A"});
  WriteBytes(Path("a.txt"), JoinTextLines(file));
  window->OpenArguments({QStringLiteral("kerunda"), QString::fromStdString(Path("a.txt"))});
  EXPECT_EQ(Lines(), file);
  EXPECT_EQ(Title(), "Kerunda – a.txt");
  window->OpenArguments({QStringLiteral("kerunda")});  // no file: nothing happens
  EXPECT_EQ(Lines(), file);

  // A drag of anything but one local file is not taken.
  QMimeData two;
  two.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("a.txt"))),
               QUrl::fromLocalFile(QString::fromStdString(Path("drop1.txt")))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

// A dropped file opens after the same question as closing, and only when
// the engineer lets the changes go.
struct DropCase {
  const char* what;
  bool changed;
  std::optional<TDialogs::Answer> answer;
  bool opens;
};

const DropCase kDropCases[] = {
    {"unchanged", false, std::nullopt, true},
    {"keep_editing", true, TDialogs::KeepEditing, false},
    {"discard", true, TDialogs::DiscardChanges, true},
};

class DropTable : public Editor, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTable, ADroppedFileOpensAfterTheQuestion) {
  const DropCase& c = GetParam();
  const std::vector<std::string> file = Defaults({"poznamka=vuz A"});
  WriteBytes(Path("a.txt"), JoinTextLines(file));
  window->OpenArguments({QStringLiteral("kerunda"), QString::fromStdString(Path("a.txt"))});
  ASSERT_EQ(Lines(), file);
  const std::string name = "drop.txt";
  const std::vector<std::string> dropped = Defaults({"poznamka=" + name});
  WriteBytes(Path(name), JoinTextLines(dropped));
  if (c.changed) EditValue(1, QStringLiteral("101"));
  const TTableLines before = Lines();
  dialogs.boxes.clear();
  if (c.answer) dialogs.save_answers.push_back(*c.answer);
  Drop(Path(name));
  EXPECT_EQ(Lines(), c.opens ? dropped : before);
  EXPECT_EQ(dialogs.boxes.size(), c.answer ? 1u : 0u);
  if (c.opens) {
    EXPECT_EQ(Title(), "Kerunda – " + name);
  }
  EXPECT_TRUE(dialogs.save_answers.empty());
}

INSTANTIATE_TEST_SUITE_P(Editor, DropTable, ::testing::ValuesIn(kDropCases), TRowByWhat());

// Open sets the drop-down from the row "koeficient"; Calculate takes the
// drop-down; a method picked writes the row, so Save carries it.
TEST_F(Editor, TheCoefficientTravelsInItsRow) {
  struct OpenCase {
    const char* row;  // null: no row
    int item;         // the drop-down after Open
  };
  const OpenCase cases[] = {{"koeficient=wahl", cmWahl},
                            {"koeficient=uic", cmUIC},
                            // An older file, or a name that is no method, opens
                            // as at start, whatever was open before.
                            {nullptr, kNoItem},
                            {"koeficient=uic", cmUIC},
                            {"koeficient=nic", kNoItem},
                            {"koeficient=zadny", cmNone}};
  int n = 0;
  for (const OpenCase& c : cases) {
    const std::string name = std::string("k").append(std::to_string(++n)).append(".txt");
    WriteBytes(Path(name), JoinTextLines(c.row != nullptr ? Defaults({c.row}) : Defaults()));
    OpenFrom(name);
    EXPECT_EQ(form->SelectedCoefficientItem(), c.item) << name;
    if (c.item == kNoItem) {
      EXPECT_EQ(form->CoefficientChoice->ShownText().toStdString(), "žádný");
    }
  }

  // Calculate takes the drop-down, whatever the row says.
  WriteBytes(Path("w.txt"), JoinTextLines(Defaults({"koeficient=wahl"})));
  OpenFrom("w.txt");
  form->CoefficientChoice->setCurrentIndex(cmSopwith);
  Calculate();
  EXPECT_EQ(form->Core().ResultDesign()->coefficient_method, cmSopwith);
  EXPECT_EQ(Lines().back(), "koeficient=wahl");

  // Picking writes the row in place.
  QComboBox* choice = form->CoefficientChoice;
  choice->setFocus();
  QTest::keyClick(choice, Qt::Key_Down);
  EXPECT_EQ(Lines().back(), "koeficient=uic");
  // Undone, the row and the drop-down go back together.
  window->UndoAction->trigger();
  EXPECT_EQ(Lines().back(), "koeficient=wahl");
  EXPECT_EQ(form->SelectedCoefficientItem(), cmSopwith);
  window->RedoAction->trigger();
  EXPECT_EQ(form->SelectedCoefficientItem(), cmUIC);
  const TTableLines lines = Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "koeficient=uic"), 1);
  SaveAs("w.txt");
  EXPECT_EQ(ReadBytes(Path("w.txt")), JoinTextLines(Lines()));
  EXPECT_EQ(Title(), "Kerunda – w.txt");
}

// The forced ".txt" of Save and Export asks before it replaces a file the
// engineer did not pick in the dialog.
struct ForcedCase {
  const char* what;
  bool export_protocol;
  const char* confirmed;
  bool exists;                // the forced name exists beforehand
  std::optional<bool> answer; // nothing: no question expected
  bool written;
};

const ForcedCase kForcedCases[] = {
    {"save_forced_name_free", false, "s1.dat", false, std::nullopt, true},
    {"save_confirmed_txt", false, "s2.txt", true, std::nullopt, true},
    {"save_forced_replaces_yes", false, "s3.dat", true, true, true},
    {"save_forced_replaces_no", false, "s4", true, false, false},
    {"export_forced_replaces_no", true, "e1.dat", true, false, false},
    {"export_forced_replaces_yes", true, "e2", true, true, true},
};

class ForcedExtensionTable : public Editor, public ::testing::WithParamInterface<ForcedCase> {};

TEST_P(ForcedExtensionTable, ForcedExtensionAsksBeforeReplacingAnotherFile) {
  const ForcedCase& c = GetParam();
  Calculate();
  const std::string forced = fs::path(Path(c.confirmed)).replace_extension(".txt").string();
  if (c.exists) WriteBytes(forced, "stary\r\n");
  dialogs.boxes.clear();
  dialogs.Confirm(Path(c.confirmed));
  if (c.answer) dialogs.replace_answers.push_back(*c.answer);
  QTest::mouseClick(c.export_protocol ? form->ExportButton : form->SaveButton, Qt::LeftButton);
  std::vector<Box> expected;
  if (c.answer) expected.push_back({false, QString::fromStdString(messages::ReplaceForcedExtension(forced))});
  EXPECT_EQ(dialogs.boxes, expected);
  EXPECT_EQ(ReadBytes(forced) != "stary\r\n", c.written);
  EXPECT_TRUE(dialogs.replace_answers.empty());
}

INSTANTIATE_TEST_SUITE_P(Editor, ForcedExtensionTable, ::testing::ValuesIn(kForcedCases), TRowByWhat());

// Ctrl+C: the results grid's selection, or the summary, as tab-separated
// lines.
TEST_F(Editor, CopiesTheGridSelectionAndTheSummary) {
  Calculate();
  QTableWidget* grid = form->ResultsGrid;
  grid->setFocus();
  grid->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 2), true);
  Key(Qt::Key_C, Qt::ControlModifier);
  const QString expected = grid->item(2, 1)->text() + '\t' + grid->item(2, 2)->text() + '\n' +
                           grid->item(3, 1)->text() + '\t' + grid->item(3, 2)->text() + '\n';
  EXPECT_EQ(QApplication::clipboard()->text(), expected);

  form->CalculateButton->setFocus();
  Key(Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QApplication::clipboard()->text().split('\n');
  EXPECT_EQ(lines.value(0), "maximalni vertikalni posun narazniku:\t0.077\tm");
  EXPECT_EQ(lines.value(6), "tuhost jedne duplexni pruziny:\t269863\t656187\tN/m");
}

// The red fields keep their red with black text, and say which limit they
// lie beyond.
TEST_F(Editor, RedFieldsReadBlackAndNameTheirLimit) {
  Calculate();
  const struct {
    QLineEdit* edit;
    const char* tooltip;  // empty: inside its limits
  } cases[] = {
      {form->BufferDisplacementEdit, "Překračuje mez 0.07 m."},  // 0.077 m
      {form->LoadedFrequencyEdit, "Je pod mezí 1 Hz."},          // 0.979 Hz
      {form->EmptyFrequencyEdit, ""},                           // 1.168 Hz
      {form->StiffnessRatioEdit, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.edit->toolTip().toStdString(), c.tooltip) << c.edit->objectName().toStdString();
    const bool red = *c.tooltip != '\0';
    EXPECT_EQ(BackgroundOf(c.edit) == QColor(Qt::red), red);
    EXPECT_EQ(c.edit->palette().color(QPalette::Disabled, QPalette::Text) == QColor(Qt::black), red);
  }
}

TEST_F(Editor, AboutShowsTheProgramsIcon) {
  window->AboutAction->trigger();
  ASSERT_FALSE(dialogs.about_icon.isNull());
  const QImage icon = dialogs.about_icon.toImage();
  EXPECT_EQ(icon.size(), QSize(64, 64));
  // Drawn, not blank.
  EXPECT_GT(qAlpha(icon.pixel(32, 32)), 0);
}

// The rules window: one for the program, beside the main one; a rule typed
// writes its row and marks the titles; a rule Calculate would refuse shows
// its problem beside its field, in a place kept for it.
TEST_F(Editor, RulesWindowWritesRowsAndShowsErrorsBesideTheFields) {
  TRulesWindow* rules = window->ShowRules();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(rules));
  EXPECT_EQ(window->ShowRules(), rules);
  EXPECT_TRUE(rules->isWindow());
  EXPECT_EQ(rules->windowModality(), Qt::NonModal);
  EXPECT_EQ(rules->windowTitle(), QString::fromUtf8(messages::kRulesWindowTitle));
  ASSERT_EQ(rules->Rules()->Count(), kRuleRows.size());
  for (std::size_t i = 0; i < kRuleRows.size(); ++i)
    EXPECT_EQ(rules->RuleEdit(i)->text().toStdString(), kRuleRows[i].default_value);

  Type(rules->RuleEdit(8), "15");
  EXPECT_EQ(Lines(), Defaults({"mezera_f8=15"}));
  EXPECT_EQ(rules->windowTitle(), QString::fromUtf8(messages::kRulesWindowTitle) + '*');
  EXPECT_EQ(Title(), "Kerunda*");

  // Every bad rule shows its own reason, not only the first Calculate meets.
  form->SetParameterLines(Defaults({"hmotnost_osoby=x", "napeti_f8=-720", "mezera_f8=15"}));
  EXPECT_EQ(rules->Rules()->Error(0).toStdString(), "„x“ není číslo.");
  EXPECT_TRUE(rules->Rules()->Error(7).contains(QStringLiteral("-720")));
  EXPECT_TRUE(rules->Rules()->Error(8).isEmpty());
}

// A rule typed into its field writes its row; a rule Calculate would refuse
// shows its problem beside the fields concerned, and the window keeps its
// size whatever the fields say.
struct RuleCase {
  const char* what;
  std::size_t field;
  const char* typed;
  const char* row;          // as written
  std::vector<std::size_t> errors;  // the fields that show an error
  const char* message;      // beside the first of them
};

const RuleCase kRuleCases[] = {
    {"no_number", 0, "ctyricet", "hmotnost_osoby=ctyricet", {0}, "„ctyricet“ není číslo."},
    {"auto", 1, " auto", "hmotnost_dvojice_sek=auto", {}, ""},
    {"zero", 7, "0", "napeti_f8=0", {7},
     "Návrhové pravidlo „Cílové smykové napětí při F8“ musí být kladné konečné číslo, ne „0“."},
    // Both ends of a crossed band, and a target outside the band on the target's field.
    {"band_crossed", 5, "2.6", "pomer_tuhosti_min=2.6", {5, 6},
     "Návrhové pravidlo „Nejmenší poměr tuhosti“ (2.6) musí být menší než „Největší poměr tuhosti“ (2.5)."},
    {"target_outside", 5, "2.3", "pomer_tuhosti_min=2.3", {4},
     "Návrhové pravidlo „Cílový poměr tuhosti primáru a sekundáru“ (2.25) musí ležet v pásmu od 2.3 do 2.5."},
};

class RuleTable : public Editor, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTable, RulesWindowShowsErrorsBesideTheFields) {
  const RuleCase& c = GetParam();
  TRulesWindow* rules = window->ShowRules();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(rules));
  rules->layout()->activate();
  const QSize size = rules->size();
  rules->Refresh();
  form->SetParameterLines(Defaults());
  Type(rules->RuleEdit(c.field), c.typed);
  rules->layout()->activate();
  EXPECT_EQ(rules->size(), size);
  EXPECT_EQ(Lines().back(), c.row);
  for (std::size_t i = 0; i < kRuleRows.size(); ++i) {
    const bool shown = std::find(c.errors.begin(), c.errors.end(), i) != c.errors.end();
    EXPECT_EQ(rules->Rules()->ErrorLabel(i)->isVisible(), shown) << i;
  }
  if (c.message != nullptr && !c.errors.empty()) {
    EXPECT_EQ(rules->Rules()->Error(c.errors[0]).toStdString(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Editor, RuleTable, ::testing::ValuesIn(kRuleCases), TRowByWhat());

}  // namespace
}  // namespace kerunda::testing
