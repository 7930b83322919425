#pragma once
// What the window tests share: the application object, a stand-in for the
// boxes and dialogs that records what the window asked and answers from a
// script, and a fixture with a fresh, shown window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/appsetup.h"
#include "app/controls.h"
#include "calc/design.h"
#include "app/dialogs.h"
#include "app/form1.h"
#include "calc/numbers.h"

namespace kerunda::testing {

// One QApplication for the test program, set up as the program's start-up
// does it.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The desktop's regional settings the program starts under: fixed per
    // test program, so that error descriptions and separators are known.
#ifdef KERUNDA_TEST_LOCALE
    setenv("LC_ALL", KERUNDA_TEST_LOCALE, 1);
#endif
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings (recent files) go to a test folder, never the user's:
    // before the first QSettings, which fixes its folders for the run.
    QStandardPaths::setTestModeEnabled(true);
    static int argc = 1;
    static char name[] = "kerunda_tests";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
    SetUpApplication();
  }
  void TearDown() override { application_.reset(); }

 private:
  std::unique_ptr<QApplication> application_;
};

struct Box {
  bool error;  // the standard error box, otherwise the message box
  QString text;
  bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Box& box) {
  return os << (box.error ? "error: " : "message: ") << box.text.toStdString();
}

inline Box Message(const char* text) { return {false, QString::fromUtf8(text)}; }
inline Box Error(const std::string& text) { return {true, QString::fromStdString(text)}; }

class FakeDialogs : public TDialogs {
 public:
  void ShowMessage(const QString& text) override { boxes.push_back({false, text}); }
  void ShowError(const QString& text) override { boxes.push_back({true, text}); }
  void ShowAbout(const QString& text, const QPixmap& icon) override {
    boxes.push_back({false, text});
    about_icon = icon;
  }
  std::optional<TFileChoice> Execute(const TFileDialog& dialog) override {
    shown.push_back(dialog);
    if (answers.empty()) {
      ADD_FAILURE() << "a file dialog was shown without an answer ready";
      return std::nullopt;
    }
    const bool confirmed = answers.front().has_value();
    const TFileChoice choice = confirmed ? *answers.front() : TFileChoice{};
    answers.pop_front();
    if (!confirmed) return std::nullopt;
    return choice;
  }

  Answer AskSaveChanges(const QString& question) override {
    boxes.push_back({false, question});
    if (save_answers.empty()) {
      ADD_FAILURE() << "asked about unsaved changes without an answer ready";
      return KeepEditing;
    }
    const Answer answer = save_answers.front();
    save_answers.pop_front();
    return answer;
  }

  bool AskReplace(const QString& question) override {
    boxes.push_back({false, question});
    if (replace_answers.empty()) {
      ADD_FAILURE() << "asked to replace a file without an answer ready";
      return false;
    }
    const bool answer = replace_answers.front();
    replace_answers.pop_front();
    return answer;
  }

  bool AskProceed(const QString& question, const QString& proceed) override {
    boxes.push_back({false, question});
    proceed_buttons.push_back(proceed);
    if (proceed_answers.empty()) {
      ADD_FAILURE() << "asked " << question.toStdString() << " without an answer ready";
      return false;
    }
    const bool answer = proceed_answers.front();
    proceed_answers.pop_front();
    return answer;
  }

  void Confirm(const std::string& file_name, int filter_index = 0) {
    answers.push_back(TFileChoice{QString::fromStdString(file_name), filter_index});
  }
  void Cancel() { answers.push_back(std::nullopt); }

  std::vector<Box> boxes;
  std::vector<TFileDialog> shown;
  std::deque<std::optional<TFileChoice>> answers;
  std::deque<Answer> save_answers;
  std::deque<bool> replace_answers;
  std::deque<bool> proceed_answers;
  QStringList proceed_buttons;  // the proceeding button of each such question
  QPixmap about_icon;  // the icon the About box showed
};

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts like a fresh run of the program.
    form = std::make_unique<TForm1>();
    form->SetDialogs(&dialogs);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  void Click(QPushButton* button) {
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void Calculate() { Click(form->CalculateButton); }

  std::string Cell(int row, int column) const {
    return form->ResultsGrid->item(row, column)->text().toStdString();
  }
  std::vector<std::string> GridTexts() const {
    std::vector<std::string> texts;
    for (int row = 0; row < form->ResultsGrid->rowCount(); ++row)
      for (int column = 0; column < form->ResultsGrid->columnCount(); ++column)
        texts.push_back(Cell(row, column));
    return texts;
  }
  QLineEdit* Edit(const char* name) const {
    return form->findChild<QLineEdit*>(QLatin1String(name));
  }
  std::string Value(int row) const {
    const std::string_view line = form->ParameterLines().at(static_cast<std::size_t>(row - 1));
    return std::string(line.substr(line.find('=') + 1));
  }
  void SetValue(int row, const std::string& value) {
    TTableLines lines = form->ParameterLines();
    const auto index = static_cast<std::size_t>(row - 1);
    const std::string_view line = lines.at(index);
    lines.Set(index, std::string(line.substr(0, line.find('=') + 1)) + value);
    form->SetParameterLines(lines);
  }

  FakeDialogs dialogs;
  std::unique_ptr<TForm1> form;
};

// Opens the editor of a value cell of the parameter table (0-based row) by
// a double click and types `text` over its value, leaving the editor open:
// the engineer has not yet pressed Enter. Null when no editor opened.
inline QLineEdit* TypeIntoValueCell(QTableView* table, int row, const char* text) {
  const QModelIndex cell = table->model()->index(row, 1);
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (editor == nullptr) return nullptr;
  editor->selectAll();
  QTest::keyClicks(editor, text);
  return editor;
}

// The colour an edit shows beside its text.
inline QColor BackgroundOf(QWidget* edit) {
  const QImage image = edit->grab().toImage();
  return image.pixelColor(image.width() - 6, image.height() / 2);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace kerunda::testing
