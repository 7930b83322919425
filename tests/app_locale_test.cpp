// A run of the program under a Czech desktop: the first Calculate reads the
// parameters with the decimal comma, every later one with the full stop.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include "tests/app_support.h"
#include "tests/rows.h"
#include "textio/files.h"
#include "textio/ioerrors.h"
#include "textio/textlines.h"
#include "textio/codepage.h"

namespace kerunda::testing {
namespace {

using CzechRun = FormTest;

TEST_F(CzechRun, FirstCalculateAcceptsTheCommaTheNextOneRejectsIt) {
  ASSERT_EQ(form->Core().ConversionSeparator(), ',') << "the test runs under LC_ALL=cs_CZ.UTF-8";
  SetValue(6, "160,5");
  Calculate();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_TRUE(form->ResultsGrid->isVisible());
  // Results are written with the full stop from the first calculation on.
  EXPECT_EQ(Cell(3, 1), "0.232");
  EXPECT_EQ(form->Core().ConversionSeparator(), '.');

  Calculate();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error("'160,5' is not a valid floating point value.")});
  dialogs.boxes.clear();
  SetValue(6, "160.5");
  Calculate();
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(CzechRun, FirstCalculateRejectsTheFullStop) {
  SetValue(6, "160.5");
  Calculate();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{Error("'160.5' is not a valid floating point value.")});
  EXPECT_FALSE(form->ResultsGrid->isVisible());
}

TEST_F(CzechRun, ProtocolDateAndTimeFollowTheCzechFormats) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  form->SetClock([] {
    std::tm t{};
    t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 9, t.tm_min = 7, t.tm_sec = 3;
    return t;
  });
  Calculate();
  const std::string path = dir.filePath(QStringLiteral("protokol")).toStdString();
  dialogs.Confirm(path);
  Click(form->ExportButton);
  ASSERT_TRUE(dialogs.boxes.empty());
  const std::string text = Cp1250ToUtf8(ReadBytes(path + ".txt"));
  const std::size_t line3 = text.find("vygenerován ");
  ASSERT_NE(line3, std::string::npos);
  EXPECT_EQ(text.substr(line3, text.find("\r\n", line3) - line3), "vygenerován 5.3.2024 09:07:03");
}

// Qt's own dialogs speak Czech too: the file dialog as TQtDialogs sets it
// up, shown without waiting for an answer.
struct FileDialogCase {
  const char* name;
  QFileDialog::AcceptMode mode;
  const char* accept;  // the accepting button
};

const FileDialogCase kFileDialogCases[] = {
    {"save", QFileDialog::AcceptSave, "&Uložit"},
    {"open", QFileDialog::AcceptOpen, "&Otevřít"},
};

class FileDialogTable : public ::testing::TestWithParam<FileDialogCase> {};

TEST_P(FileDialogTable, FileDialogButtonsReadCzech) {
  const FileDialogCase& c = GetParam();
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(c.mode);
  dialog.show();
  const QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Zrušit"));
  QStringList texts;
  for (QAbstractButton* b : buttons->buttons()) texts << b->text();
  EXPECT_TRUE(texts.contains(QString::fromUtf8(c.accept))) << texts.join(QLatin1Char('|')).toStdString();
  dialog.close();
}

INSTANTIATE_TEST_SUITE_P(CzechStandardDialogs, FileDialogTable, ::testing::ValuesIn(kFileDialogCases), TRowByName());

}  // namespace
}  // namespace kerunda::testing
