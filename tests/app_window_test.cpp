// The window right after start-up: every control where it belongs, with its
// caption, font, visibility and state, and the behaviour of its controls.

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>

#include "tests/app_support.h"
#include "tests/rows.h"
#include "app/controls.h"
#include "params/table.h"

namespace kerunda::testing {
namespace {

// One expected control of the start-up window. The position is in form coordinates, because
// ControlTable looks the control up among the form's direct children only. For a label the width
// is a lower bound; for every other kind it is exact.
struct ControlCase {
  const char* name;
  // Compared with the exact class name of the meta-object, not by inheritance. The choice box is a
  // TChoiceBox in C++ yet its row says QComboBox, so a Q_OBJECT macro added to that class would
  // make its row fail.
  const char* kind;  // Qt class
  int left, top, width, height;
  const char* caption;  // nullptr: no caption to compare
  bool visible;
  // Independent of visibility: the hidden labels are expected enabled, the hidden result edits
  // disabled.
  bool enabled;
};

// An empty caption and nullptr differ here: "" demands that the control shows no text, nullptr
// skips the comparison, as for the two tables. The state is that of a shown window before anything
// is calculated.
const ControlCase kControls[] = {
    {"OpenButton", "QPushButton", 48, 8, 65, 25, "Otevrit", true, true},
    {"SaveButton", "QPushButton", 120, 8, 65, 25, "Ulozit", true, true},
    {"ParameterTable", "QTableView", 8, 48, 185, 289, nullptr, true, true},
    {"ParameterUnitsLabel", "QLabel", 128, 344, 67, 14, "[kg; km/h; mm]", true, true},
    {"CoefficientLabel", "QLabel", 208, 280, 115, 13, "bezpecnostni koeficient:", true, true},
    {"CoefficientChoice", "QComboBox", 208, 296, 145, 21, "žádný", true, true},
    {"CalculateButton", "QPushButton", 240, 328, 65, 25, "Vypocet", true, true},
    {"BufferDisplacementLabel", "QLabel", 80, 408, 177, 14, "maximalni vertikalni posun narazniku:", false, true},
    {"BufferDisplacementEdit", "QLineEdit", 264, 400, 73, 21, "", false, false},
    {"BufferDisplacementUnit", "QLabel", 344, 408, 8, 14, "m", false, true},
    {"StiffnessRatioLabel", "QLabel", 8, 440, 249, 14, "pomer tuhosti primarniho a sekundarniho vypruzeni:",
     false, true},
    {"StiffnessRatioEdit", "QLineEdit", 264, 432, 73, 21, "", false, false},
    {"ResultingStiffnessLabel", "QLabel", 128, 472, 131, 14, "vysledna tuhost vypruzeni:", false, true},
    {"ResultingStiffnessEdit", "QLineEdit", 264, 464, 73, 21, "", false, false},
    {"ResultingStiffnessUnit", "QLabel", 344, 472, 18, 14, "N/m", false, true},
    {"EmptyFrequencyLabel", "QLabel", 120, 504, 134, 14, "frekvence prázdneho vozu:", false, true},
    {"EmptyFrequencyEdit", "QLineEdit", 264, 499, 73, 21, "", false, false},
    {"EmptyFrequencyUnit", "QLabel", 344, 504, 13, 14, "Hz", false, true},
    {"LoadedFrequencyLabel", "QLabel", 112, 536, 142, 14, "frekvence obsazeneho vozu:", false, true},
    {"LoadedFrequencyEdit", "QLineEdit", 264, 528, 73, 21, "", false, false},
    {"LoadedFrequencyUnit", "QLabel", 344, 536, 13, 14, "Hz", false, true},
    {"BogieFrequencyLabel", "QLabel", 152, 568, 102, 14, "frekvence podvozku:", false, true},
    {"BogieFrequencyEdit", "QLineEdit", 264, 563, 73, 21, "", false, false},
    {"BogieFrequencyUnit", "QLabel", 344, 568, 13, 14, "Hz", false, true},
    {"DuplexStiffnessLabel", "QLabel", 304, 592, 144, 14, "tuhost jedne duplexni pruziny:", false, true},
    {"SekDuplexStiffnessEdit", "QLineEdit", 456, 584, 73, 21, "", false, false},
    {"SekDuplexStiffnessUnit", "QLabel", 536, 592, 18, 14, "N/m", false, true},
    {"PrimDuplexStiffnessEdit", "QLineEdit", 608, 587, 73, 21, "", false, false},
    {"PrimDuplexStiffnessUnit", "QLabel", 688, 592, 18, 14, "N/m", false, true},
    {"StageStiffnessLabel", "QLabel", 288, 624, 161, 14, "tuhost jednoho stupne vypruzeni:", false, true},
    {"SekStageStiffnessEdit", "QLineEdit", 456, 616, 73, 21, "", false, false},
    {"SekStageStiffnessUnit", "QLabel", 536, 624, 18, 14, "N/m", false, true},
    {"PrimStageStiffnessEdit", "QLineEdit", 608, 619, 73, 21, "", false, false},
    {"PrimStageStiffnessUnit", "QLabel", 688, 624, 18, 14, "N/m", false, true},
    {"ResultsGrid", "QTableWidget", 376, 24, 459, 549, nullptr, false, true},
    {"ExportButton", "QPushButton", 736, 584, 97, 33, "Export", false, true},
    {"MessageStrip", "QPlainTextEdit", 0, 656, 849, 33, "", true, true},
};

// Reads the shown text by whichever widget type matches. A type not handled yields a null QString,
// which compares equal to "", so a row for a new kind of control needs a branch here before its
// caption check means anything.
QString CaptionOf(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  // ShownText is asked because nothing is selected at start-up: with index -1 currentText of a
  // list that cannot be edited is empty, while the box displays "žádný".
  if (auto* combo = dynamic_cast<TChoiceBox*>(w)) return combo->ShownText();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText();
  return {};
}

// An item view shows an editor while a cell is being edited.
bool Editing(QAbstractItemView* view) {
  // The view creates its editor as a child of the viewport. A closed editor can linger there
  // hidden until it is deleted, so only a visible child counts as editing.
  for (QWidget* child : view->viewport()->findChildren<QWidget*>())
    if (child->isVisible()) return true;
  return false;
}

using StartUp = FormTest;

// The window manager places the window; its size is the form's.
TEST_F(StartUp, WindowHasItsCaptionAndSize) {
  EXPECT_EQ(form->objectName(), "Form1");
  EXPECT_EQ(form->windowTitle(), "Kerunda");
  // QWidget::size leaves out the window frame. The height ends exactly at the message strip: top
  // 656 plus height 33 gives 689.
  EXPECT_EQ(form->size(), QSize(850, 689));
  // Sizeable, and resizing moves nothing.
  EXPECT_LT(form->minimumWidth(), 850);
  EXPECT_GT(form->maximumWidth(), 866);
  // At 600 by 400 the strip's top at 656 lies outside the window, so a layout or anchoring to the
  // edges would have to move it. The rectangles checked next are the ones given in kControls.
  form->resize(600, 400);
  EXPECT_EQ(form->MessageStrip->geometry(), QRect(0, 656, 849, 33));
  EXPECT_EQ(form->CalculateButton->geometry(), QRect(240, 328, 65, 25));
}

// Each row runs through FormTest::SetUp, so it gets its own newly built and shown window, and no
// row sees changes made by another.
class ControlTable : public StartUp, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlTable, EveryControlHasItsKindPlaceCaptionAndState) {
  const ControlCase& c = GetParam();
  // x() and y() are relative to the parent, so they match the table only for a direct child of the
  // form. A control moved into a container is not found, and the assertion below stops the test
  // before the pointer is used.
  auto* w = form->findChild<QWidget*>(QLatin1String(c.name), Qt::FindDirectChildrenOnly);
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->metaObject()->className(), c.kind);
  EXPECT_EQ(w->x(), c.left);
  EXPECT_EQ(w->y(), c.top);
  EXPECT_EQ(w->height(), c.height);
  if (auto* label = qobject_cast<QLabel*>(w)) {
    // Labels size themselves to their caption, so that the substitute fonts
    // never cut one off.
    EXPECT_GE(label->width(), c.width);
    // With the width check below this gives a label a small range: CoefficientLabel, listed at
    // 115, may be 115 to 123 pixels wide, and its caption must fit in whatever width it took.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_LE(label->width(), c.width + 8);
  } else {
    EXPECT_EQ(w->width(), c.width);
  }
  if (c.caption != nullptr) {
    EXPECT_EQ(CaptionOf(w), QString::fromUtf8(c.caption));
  }
  // isVisible is true only when the parents are shown too, so this relies on the fixture having
  // shown the form first.
  EXPECT_EQ(w->isVisible(), c.visible);
  EXPECT_EQ(w->isEnabled(), c.enabled);
}

// Every row becomes a separate test, so one misplaced control does not stop the others from being
// checked.
INSTANTIATE_TEST_SUITE_P(StartUp, ControlTable, ::testing::ValuesIn(kControls), TRowByName());

// Captions in Arial, or in the window's own font.
struct FontCase {
  const char* name;  // the control
  // False means the face that WindowFont resolves to.
  bool arial;
};

const FontCase kFontCases[] = {
    {"CalculateButton", true},        {"OpenButton", true},
    {"SaveButton", true},             {"ExportButton", true},
    {"ParameterUnitsLabel", true},    {"DuplexStiffnessLabel", true},
    {"SekDuplexStiffnessUnit", true}, {"PrimStageStiffnessUnit", true},
    {"BufferDisplacementLabel", true}, {"BufferDisplacementUnit", true},
    {"CoefficientLabel", false},      {"CoefficientChoice", false},
    {"MessageStrip", false},          {"StiffnessRatioEdit", false},
    {"ResultsGrid", false},           {"ParameterTable", false},
};

class FontTable : public StartUp, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontTable, CaptionsUseArialOrTheWindowFontAtElevenPixels) {
  const FontCase& c = GetParam();
  // QFontInfo tells which face is really used, QFont::family only which was requested. Hence Arial
  // is expected to resolve to Liberation Sans, while the form's font still answers with the
  // requested name "MS Sans Serif". The machine running the test must have the substitute
  // installed.
  const QString arial_face = QFontInfo(ArialFont()).family();
  const QString window_face = QFontInfo(WindowFont()).family();
  EXPECT_EQ(arial_face, "Liberation Sans");
  EXPECT_EQ(form->font().family(), "MS Sans Serif");
  auto* w = form->findChild<QWidget*>(QLatin1String(c.name));
  ASSERT_NE(w, nullptr);
  // pixelSize is -1 for a font whose size was set in points, so this also demands that the size
  // was set in pixels.
  EXPECT_EQ(w->font().pixelSize(), 11);
  EXPECT_EQ(QFontInfo(w->font()).family(), c.arial ? arial_face : window_face);
}

INSTANTIATE_TEST_SUITE_P(StartUp, FontTable, ::testing::ValuesIn(kFontCases), TRowByName());

TEST_F(StartUp, TabOrderRunsAsLaidOut) {
  const std::vector<QString> expected = {
      "CalculateButton", "ResultsGrid", "StiffnessRatioEdit", "SekDuplexStiffnessEdit", "ResultingStiffnessEdit",  "SekStageStiffnessEdit",
      "LoadedFrequencyEdit",   "EmptyFrequencyEdit",      "BogieFrequencyEdit", "PrimDuplexStiffnessEdit", "PrimStageStiffnessEdit", "OpenButton",
      "ParameterTable", "CoefficientChoice", "SaveButton", "ExportButton", "BufferDisplacementEdit", "MessageStrip"};
  std::vector<QString> chain;
  QWidget* w = form->CalculateButton;
  // The focus chain is a ring that also holds labels, viewports and other inner widgets, so names
  // not in the expected list are skipped. It includes hidden and disabled widgets, which is why
  // the result edits appear. The test comes at the end of the loop because start and stop are the
  // same button.
  do {
    if (std::find(expected.begin(), expected.end(), w->objectName()) != expected.end())
      chain.push_back(w->objectName());
    w = w->nextInFocusChain();
  } while (w != form->CalculateButton);
  EXPECT_EQ(chain, expected);
  EXPECT_EQ(QApplication::focusWidget(), form->CalculateButton);
}

TEST_F(StartUp, ResultsAreaAndMemoStartEmpty) {
  EXPECT_TRUE(form->MessageStrip->toPlainText().isEmpty());
  EXPECT_FALSE(form->MessageStrip->isReadOnly());
  EXPECT_EQ(form->MessageStrip->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(form->MessageStrip->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(form->MessageStrip->palette().color(QPalette::Text), QColor(Qt::red));
  // Cell dereferences the item of each cell, so this also needs the window to have created an item
  // for all 26 x 6 = 156 cells, although the grid is still hidden.
  for (const std::string& text : GridTexts()) EXPECT_EQ(text, "");
}

TEST(ParameterTable, ShowsTheDefaultLinesAsKeysAndValues) {
  // Built without the fixture and not shown at first: the lines, headers and model data must be in
  // place before the window appears. Only the pixel sizes further down need it shown.
  TForm1 form;
  QTableView* table = form.ParameterTable;
  QAbstractItemModel* model = table->model();
  ASSERT_EQ(model->rowCount(), kParameterRows);
  ASSERT_EQ(model->columnCount(), 2);
  EXPECT_EQ(form.ParameterLines(), DefaultParameterLines());
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Parametr");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Hodnota");
  EXPECT_EQ(model->index(2, 0).data().toString(), "m_prazdna_skrin_bez_sek");
  EXPECT_EQ(model->index(2, 1).data().toString(), "14000");
  EXPECT_EQ(model->index(13, 0).data().toString(), "m_h2o");
  EXPECT_EQ(model->index(13, 1).data().toString(), "400");
  // 130 and 49 pixels of cell, each with its grid line; 14 rows and the
  // title row fill the table without a scroll bar.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QCoreApplication::processEvents();
  // The sums fit the 185 by 289 table: 131 + 50 = 181 across, and 15 rows of 19 = 285 down, title
  // included. Each leaves 4 pixels, so a slightly larger row height would already overflow and
  // bring up a scroll bar.
  EXPECT_EQ(table->columnWidth(0), 131);
  EXPECT_EQ(table->columnWidth(1), 50);
  EXPECT_EQ(table->rowHeight(0), 19);
  EXPECT_EQ(table->horizontalHeader()->height(), 19);
  EXPECT_FALSE(table->verticalHeader()->isVisible());
  EXPECT_FALSE(table->verticalScrollBar()->isVisible());
  EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
  // The longest key is shown whole in its column.
  EXPECT_LE(table->fontMetrics().horizontalAdvance("m_prazdna_skrin_bez_sek") + 2, 130);
}

TEST_F(StartUp, ValuesAreEditedInPlaceAndKeysNever) {
  QTableView* table = form->ParameterTable;
  QAbstractItemModel* model = table->model();
  EXPECT_FALSE(model->flags(model->index(5, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model->flags(model->index(5, 1)) & Qt::ItemIsEditable);

  // Typing into the value cell of row 6 replaces only the value of its line.
  const QRect value_cell = table->visualRect(model->index(5, 1));
  // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the table
  // itself.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, value_cell.center());
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, value_cell.center());
  ASSERT_TRUE(Editing(table));
  // The opened editor takes the keyboard focus, which is how it is reached here. Selecting its
  // text first makes the typed 170 replace the old value.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "170");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits the editor queued
  EXPECT_EQ(form->ParameterLines()[5], "max_v=170");

  // The key cell opens no editor, however it is clicked.
  const QRect key_cell = table->visualRect(model->index(6, 0));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, key_cell.center());
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, key_cell.center());
  // Meaningful only because the earlier editor was committed and closed above; if it were still
  // open, this would find it.
  EXPECT_FALSE(Editing(table));
  // Comparing all the lines shows that the edit changed nothing but index 5 and that the clicks on
  // the key of row 6 left its line alone.
  std::vector<std::string> expected = DefaultParameterLines();
  expected[5] = "max_v=170";
  EXPECT_EQ(form->ParameterLines(), expected);
}

TEST_F(StartUp, ClosingAnEditorUnchangedKeepsALineWithoutEqualsSign) {
  form->SetParameterLines({"bez rovnitka", "a=1"});
  QAbstractItemModel* model = form->ParameterTable->model();
  EXPECT_EQ(model->index(0, 0).data().toString(), "");
  EXPECT_EQ(model->index(0, 1).data().toString(), "bez rovnitka");
  // Writing back the same text succeeds but must not rebuild the line. Joining the empty key, "="
  // and the value would turn it into "=bez rovnitka". A really changed value is joined that way,
  // so "2" gives "=2" below.
  EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("bez rovnitka")));
  EXPECT_EQ(form->ParameterLines()[0], "bez rovnitka");
  EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("2")));
  EXPECT_EQ(form->ParameterLines()[0], "=2");
  // The key column refuses writes through the model as well, not just through the view's editor.
  EXPECT_FALSE(model->setData(model->index(1, 0), QStringLiteral("b")));
  EXPECT_EQ(form->ParameterLines()[1], "a=1");
}

TEST_F(StartUp, CoefficientChoiceShowsZadnyWithNoItemSelected) {
  TChoiceBox* combo = form->CoefficientChoice;
  ASSERT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(0), "žádný");
  EXPECT_EQ(combo->itemText(1), "podle Wahla");
  EXPECT_EQ(combo->itemText(2), "podle Sopwitha");
  EXPECT_EQ(combo->itemText(3), "podle UIC");
  // A list to pick from: no text can be typed into it.
  EXPECT_FALSE(combo->isEditable());
  EXPECT_EQ(combo->lineEdit(), nullptr);
  EXPECT_EQ(combo->ShownText(), "žádný");
  // The shown text equals item 0, yet no item is selected. Code that reads the choice has to
  // expect -1, which SelectedCoefficientItem passes on.
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(form->SelectedCoefficientItem(), -1);
}

TEST_F(StartUp, ResultsGridHasFixedCellsThatCannotBeSelectedOrEdited) {
  QTableWidget* grid = form->ResultsGrid;
  EXPECT_EQ(grid->rowCount(), 26);
  EXPECT_EQ(grid->columnCount(), 6);
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(grid->horizontalHeader()->isVisible());
  EXPECT_FALSE(grid->verticalHeader()->isVisible());
  for (int row = 0; row < 26; ++row) {
    for (int column = 0; column < 6; ++column) {
      // Two heading rows and the first column are fixed: 12 + 24 = 36 cells, leaving 120 that can
      // be selected.
      const bool fixed = row < 2 || column == 0;
      EXPECT_EQ(bool(grid->item(row, column)->flags() & Qt::ItemIsSelectable), !fixed)
          << row << "," << column;
      EXPECT_FALSE(grid->item(row, column)->flags() & Qt::ItemIsEditable);
    }
  }
  // The grid is hidden at start-up and has to be shown before it can be painted and clicked below.
  grid->show();
  EXPECT_EQ(grid->columnWidth(3), 76);
  EXPECT_EQ(grid->rowHeight(3), 21);

  // Fixed cells are drawn in the button face colour, the others in the
  // window colour.
  const QImage image = grid->viewport()->grab().toImage();
  const QColor face = grid->palette().color(QPalette::Button);
  const QColor window = grid->palette().color(QPalette::Base);
  // The centre pixel shows the background because the cells are still empty. The three samples are
  // a heading row, the fixed column and an ordinary cell.
  EXPECT_EQ(image.pixelColor(grid->visualItemRect(grid->item(0, 3)).center()), face);
  EXPECT_EQ(image.pixelColor(grid->visualItemRect(grid->item(7, 0)).center()), face);
  EXPECT_EQ(image.pixelColor(grid->visualItemRect(grid->item(7, 3)).center()), window);

  // Comes after the image was taken, since a selected cell is painted in the highlight colour
  // instead of the window colour.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualItemRect(grid->item(7, 3)).center());
  EXPECT_TRUE(grid->item(7, 3)->isSelected());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                     grid->visualItemRect(grid->item(7, 3)).center());
  EXPECT_FALSE(Editing(grid));
}

}  // namespace
}  // namespace kerunda::testing
