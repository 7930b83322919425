// The checks window under a Czech desktop: before the first Calculate the
// settings read with the decimal comma, as the table does, and a number
// typed then still reads after it, when every conversion takes the full stop.

#include <QAction>
#include <QLabel>

#include "app/checkswindow.h"
#include "app/settingstable.h"
#include "checks/text.h"
#include "tests/app_main_support.h"

namespace kerunda::testing {
namespace {

using CzechChecks = MainWindowTest;

TEST_F(CzechChecks, SettingTypedWithTheCommaBeforeTheFirstCalculateStillCounts) {
  ASSERT_EQ(form->Core().ConversionSeparator(), ',') << "the test runs under LC_ALL=cs_CZ.UTF-8";
  window->ChecksAction->trigger();
  TChecksWindow* checks = window->ChecksWindow();
  QLineEdit* seating_sek = checks->SettingEdit(3);
  QLineEdit* seating_prim = checks->SettingEdit(4);
  ASSERT_STREQ(kCheckSettings[3].key, "seating_sek");
  EXPECT_EQ(seating_prim->text(), "0,5");

  seating_sek->setFocus();
  seating_sek->selectAll();
  QTest::keyClicks(seating_sek, "0,6");
  QTest::keyClick(seating_sek, Qt::Key_Return);
  EXPECT_EQ(form->ParameterLines().back(), "ulozeni_sek=0.6");

  QTest::keyClick(window.get(), Qt::Key_F9);
  ASSERT_TRUE(checks->Shown().has_value()) << checks->Settings()->Error(3).toStdString();
  TCheckSettings settings;
  settings.seating_sek = 0.6;
  EXPECT_EQ(ChecksText(*checks->Shown()),
            ChecksText(CheckSprings(*form->Core().ResultDesign(), settings)));
  // The fields keep the desktop's comma after the first Calculate too, and
  // take the comma and the point alike; the rows keep the point.
  EXPECT_EQ(seating_prim->text(), "0,5");
  const struct {
    const char* typed;
    const char* row;
    const char* shown;
  } entries[] = {{"0,7", "ulozeni_prim=0.7", "0,7"}, {"0.65", "ulozeni_prim=0.65", "0,65"}};
  for (const auto& entry : entries) {
    seating_prim->setFocus();
    seating_prim->selectAll();
    QTest::keyClicks(seating_prim, entry.typed);
    QTest::keyClick(seating_prim, Qt::Key_Return);
    EXPECT_EQ(form->ParameterLines().back(), entry.row);
    EXPECT_EQ(seating_prim->text(), entry.shown);
    EXPECT_TRUE(checks->Settings()->Error(4).isEmpty()) << checks->Settings()->Error(4).toStdString();
    ASSERT_TRUE(checks->Shown().has_value());
  }
  EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
}  // namespace kerunda::testing
