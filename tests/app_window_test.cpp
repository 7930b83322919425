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

#include <map>

#include "tests/app_support.h"
#include "app/controls.h"
#include "params/table.h"

namespace kerunda::testing {
namespace {

struct ControlCase {
  const char* name;
  const char* kind;  // Qt class
  int left, top, width, height;
  const char* caption;  // nullptr: no caption to compare
  bool visible;
  bool enabled;
};

const ControlCase kControls[] = {
    {"Button2", "QPushButton", 48, 8, 65, 25, "Otevrit", true, true},
    {"Button3", "QPushButton", 120, 8, 65, 25, "Ulozit", true, true},
    {"ValueListEditor1", "QTableView", 8, 48, 185, 289, nullptr, true, true},
    {"Label50", "QLabel", 128, 344, 67, 14, "[kg; km/h; mm]", true, true},
    {"Label1", "QLabel", 208, 280, 115, 13, "bezpecnostni koeficient:", true, true},
    {"ComboBox1", "QComboBox", 208, 296, 145, 21, "žádný", true, true},
    {"Button1", "QPushButton", 240, 328, 65, 25, "Vypocet", true, true},
    {"Label2", "QLabel", 80, 408, 177, 14, "maximalni vertikalni posun narazniku:", false, true},
    {"Edit1", "QLineEdit", 264, 400, 73, 21, "", false, false},
    {"Label3", "QLabel", 344, 408, 8, 14, "m", false, true},
    {"Label69", "QLabel", 8, 440, 249, 14, "pomer tuhosti primarniho a sekundarniho vypruzeni:",
     false, true},
    {"Edit5", "QLineEdit", 264, 432, 73, 21, "", false, false},
    {"Label71", "QLabel", 128, 472, 131, 14, "vysledna tuhost vypruzeni:", false, true},
    {"Edit7", "QLineEdit", 264, 464, 73, 21, "", false, false},
    {"Label76", "QLabel", 344, 472, 18, 14, "N/m", false, true},
    {"Label73", "QLabel", 120, 504, 134, 14, "frekvence prázdneho vozu:", false, true},
    {"Edit10", "QLineEdit", 264, 499, 73, 21, "", false, false},
    {"Label78", "QLabel", 344, 504, 13, 14, "Hz", false, true},
    {"Label72", "QLabel", 112, 536, 142, 14, "frekvence obsazeneho vozu:", false, true},
    {"Edit9", "QLineEdit", 264, 528, 73, 21, "", false, false},
    {"Label79", "QLabel", 344, 536, 13, 14, "Hz", false, true},
    {"Label74", "QLabel", 152, 568, 102, 14, "frekvence podvozku:", false, true},
    {"Edit11", "QLineEdit", 264, 563, 73, 21, "", false, false},
    {"Label80", "QLabel", 344, 568, 13, 14, "Hz", false, true},
    {"Label68", "QLabel", 304, 592, 144, 14, "tuhost jedne duplexni pruziny:", false, true},
    {"Edit6", "QLineEdit", 456, 584, 73, 21, "", false, false},
    {"Label75", "QLabel", 536, 592, 18, 14, "N/m", false, true},
    {"Edit12", "QLineEdit", 608, 587, 73, 21, "", false, false},
    {"Label81", "QLabel", 688, 592, 18, 14, "N/m", false, true},
    {"Label70", "QLabel", 288, 624, 161, 14, "tuhost jednoho stupne vypruzeni:", false, true},
    {"Edit8", "QLineEdit", 456, 616, 73, 21, "", false, false},
    {"Label77", "QLabel", 536, 624, 18, 14, "N/m", false, true},
    {"Edit13", "QLineEdit", 608, 619, 73, 21, "", false, false},
    {"Label82", "QLabel", 688, 624, 18, 14, "N/m", false, true},
    {"StringGrid1", "QTableWidget", 376, 24, 459, 549, nullptr, false, true},
    {"Button4", "QPushButton", 736, 584, 97, 33, "Export", false, true},
    {"Memo1", "QPlainTextEdit", 0, 656, 849, 33, "", true, true},
};

QString CaptionOf(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText();
  return {};
}

// An item view shows an editor while a cell is being edited.
bool Editing(QAbstractItemView* view) {
  for (QWidget* child : view->viewport()->findChildren<QWidget*>())
    if (child->isVisible()) return true;
  return false;
}

using StartUp = FormTest;

TEST_F(StartUp, WindowHasItsCaptionSizeAndPlace) {
  EXPECT_EQ(form->objectName(), "Form1");
  EXPECT_EQ(form->windowTitle(), "Kerunda");
  EXPECT_EQ(form->size(), QSize(850, 689));
  EXPECT_EQ(form->pos(), QPoint(295, 23));
  // Sizeable, and resizing moves nothing.
  EXPECT_LT(form->minimumWidth(), 850);
  EXPECT_GT(form->maximumWidth(), 866);
  form->resize(600, 400);
  EXPECT_EQ(form->Memo1->geometry(), QRect(0, 656, 849, 33));
  EXPECT_EQ(form->Button1->geometry(), QRect(240, 328, 65, 25));
}

TEST_F(StartUp, EveryControlHasItsKindPlaceCaptionAndState) {
  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(c.name);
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
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
      EXPECT_LE(label->width(), c.width + 8);
    } else {
      EXPECT_EQ(w->width(), c.width);
    }
    if (c.caption != nullptr) {
      EXPECT_EQ(CaptionOf(w), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(w->isVisible(), c.visible);
    EXPECT_EQ(w->isEnabled(), c.enabled);
  }
}

TEST_F(StartUp, CaptionsUseArialOrTheWindowFontAtElevenPixels) {
  const std::map<std::string, bool> arial = {
      {"Button1", true}, {"Button2", true}, {"Button3", true}, {"Button4", true},
      {"Label50", true}, {"Label68", true}, {"Label75", true}, {"Label82", true},
      {"Label2", true},  {"Label3", true},  {"Label1", false}, {"ComboBox1", false},
      {"Memo1", false},  {"Edit5", false},  {"StringGrid1", false},
      {"ValueListEditor1", false}};
  const QString arial_face = QFontInfo(ArialFont()).family();
  const QString window_face = QFontInfo(WindowFont()).family();
  EXPECT_EQ(arial_face, "Liberation Sans");
  EXPECT_EQ(form->font().family(), "MS Sans Serif");
  for (const auto& [name, is_arial] : arial) {
    SCOPED_TRACE(name);
    auto* w = form->findChild<QWidget*>(QString::fromStdString(name));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->font().pixelSize(), 11);
    EXPECT_EQ(QFontInfo(w->font()).family(), is_arial ? arial_face : window_face);
  }
}

TEST_F(StartUp, TabOrderRunsAsLaidOut) {
  const std::vector<QString> expected = {
      "Button1", "StringGrid1", "Edit5", "Edit6", "Edit7",  "Edit8",
      "Edit9",   "Edit10",      "Edit11", "Edit12", "Edit13", "Button2",
      "ValueListEditor1", "ComboBox1", "Button3", "Button4", "Edit1", "Memo1"};
  std::vector<QString> chain;
  QWidget* w = form->Button1;
  do {
    if (std::find(expected.begin(), expected.end(), w->objectName()) != expected.end())
      chain.push_back(w->objectName());
    w = w->nextInFocusChain();
  } while (w != form->Button1);
  EXPECT_EQ(chain, expected);
  EXPECT_EQ(QApplication::focusWidget(), form->Button1);
}

TEST_F(StartUp, ResultsAreaAndMemoStartEmpty) {
  EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
  EXPECT_FALSE(form->Memo1->isReadOnly());
  EXPECT_EQ(form->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(form->Memo1->palette().color(QPalette::Text), QColor(Qt::red));
  for (const std::string& text : GridTexts()) EXPECT_EQ(text, "");
}

TEST(ParameterTable, ShowsTheDefaultLinesAsKeysAndValues) {
  TForm1 form;
  QTableView* table = form.ValueListEditor1;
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
  QTableView* table = form->ValueListEditor1;
  QAbstractItemModel* model = table->model();
  EXPECT_FALSE(model->flags(model->index(5, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model->flags(model->index(5, 1)) & Qt::ItemIsEditable);

  // Typing into the value cell of row 6 replaces only the value of its line.
  const QRect value_cell = table->visualRect(model->index(5, 1));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, value_cell.center());
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, value_cell.center());
  ASSERT_TRUE(Editing(table));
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
  EXPECT_FALSE(Editing(table));
  std::vector<std::string> expected = DefaultParameterLines();
  expected[5] = "max_v=170";
  EXPECT_EQ(form->ParameterLines(), expected);
}

TEST_F(StartUp, ClosingAnEditorUnchangedKeepsALineWithoutEqualsSign) {
  form->SetParameterLines({"bez rovnitka", "a=1"});
  QAbstractItemModel* model = form->ValueListEditor1->model();
  EXPECT_EQ(model->index(0, 0).data().toString(), "");
  EXPECT_EQ(model->index(0, 1).data().toString(), "bez rovnitka");
  EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("bez rovnitka")));
  EXPECT_EQ(form->ParameterLines()[0], "bez rovnitka");
  EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("2")));
  EXPECT_EQ(form->ParameterLines()[0], "=2");
  EXPECT_FALSE(model->setData(model->index(1, 0), QStringLiteral("b")));
  EXPECT_EQ(form->ParameterLines()[1], "a=1");
}

TEST_F(StartUp, CoefficientChoiceShowsZadnyWithNoItemSelected) {
  TEditableComboBox* combo = form->ComboBox1;
  ASSERT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(0), "žádný");
  EXPECT_EQ(combo->itemText(1), "podle Wahla");
  EXPECT_EQ(combo->itemText(2), "podle Sopwitha");
  EXPECT_EQ(combo->itemText(3), "podle UIC");
  EXPECT_TRUE(combo->isEditable());
  EXPECT_EQ(combo->currentText(), "žádný");
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(form->SelectedCoefficientItem(), -1);
}

TEST_F(StartUp, TypedTextSelectsTheItemItSpellsOrNone) {
  TEditableComboBox* combo = form->ComboBox1;
  QLineEdit* edit = combo->lineEdit();
  edit->setFocus();
  edit->selectAll();
  // The completion offers "podle Wahla" on the way; the finished text wins.
  QTest::keyClicks(edit, "podle UIC");
  EXPECT_EQ(combo->currentText(), "podle UIC");
  EXPECT_EQ(form->SelectedCoefficientItem(), 3);

  edit->selectAll();
  QTest::keyClicks(edit, "xyz");
  EXPECT_EQ(combo->currentText(), "xyz");
  EXPECT_EQ(form->SelectedCoefficientItem(), -1);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(combo->count(), 4);  // typed text never becomes an item
  EXPECT_EQ(form->SelectedCoefficientItem(), -1);

  combo->setCurrentIndex(1);
  EXPECT_EQ(combo->currentText(), "podle Wahla");
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(combo->currentText(), "podle Wahl");
  EXPECT_EQ(form->SelectedCoefficientItem(), -1);
}

TEST_F(StartUp, ResultsGridHasFixedCellsThatCannotBeSelectedOrEdited) {
  QTableWidget* grid = form->StringGrid1;
  EXPECT_EQ(grid->rowCount(), 26);
  EXPECT_EQ(grid->columnCount(), 6);
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(grid->horizontalHeader()->isVisible());
  EXPECT_FALSE(grid->verticalHeader()->isVisible());
  for (int row = 0; row < 26; ++row) {
    for (int column = 0; column < 6; ++column) {
      const bool fixed = row < 2 || column == 0;
      EXPECT_EQ(bool(grid->item(row, column)->flags() & Qt::ItemIsSelectable), !fixed)
          << row << "," << column;
      EXPECT_FALSE(grid->item(row, column)->flags() & Qt::ItemIsEditable);
    }
  }
  grid->show();
  EXPECT_EQ(grid->columnWidth(3), 76);
  EXPECT_EQ(grid->rowHeight(3), 21);

  // Fixed cells are drawn in the button face colour, the others in the
  // window colour.
  const QImage image = grid->viewport()->grab().toImage();
  const QColor face = grid->palette().color(QPalette::Button);
  const QColor window = grid->palette().color(QPalette::Base);
  EXPECT_EQ(image.pixelColor(grid->visualItemRect(grid->item(0, 3)).center()), face);
  EXPECT_EQ(image.pixelColor(grid->visualItemRect(grid->item(7, 0)).center()), face);
  EXPECT_EQ(image.pixelColor(grid->visualItemRect(grid->item(7, 3)).center()), window);

  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualItemRect(grid->item(7, 3)).center());
  EXPECT_TRUE(grid->item(7, 3)->isSelected());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                     grid->visualItemRect(grid->item(7, 3)).center());
  EXPECT_FALSE(Editing(grid));
}

}  // namespace
}  // namespace kerunda::testing
