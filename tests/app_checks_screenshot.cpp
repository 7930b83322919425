// Renders the checks window before and after a Calculate on the defaults,
// then with a setting that cannot be used (E typed as 0,4 MPa) and its error
// beside the field, then with lateral offsets and a least nest clearance, and the window "Návrhová pravidla" with a changed gap and
// a refused stress, then a target ratio outside a raised band, into PNG files for looking at their layout:
// app_checks_screenshot <folder>.
// Run it under Xvfb or with QT_QPA_PLATFORM=offscreen.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

#include "app/appsetup.h"
#include "app/checkswindow.h"
#include "app/form1.h"
#include "app/mainwindow.h"
#include "app/ruleswindow.h"

namespace {

// Types into a field and leaves it, as the engineer does.
void Type(QLineEdit* field, const char* text) {
  field->setFocus();
  field->setText(QString::fromUtf8(text));
  field->setModified(true);
  emit field->editingFinished();
  QApplication::processEvents();
}

bool Save(QWidget* widget, const QDir& folder, const char* name) {
  QApplication::processEvents();
  const QString file = folder.filePath(QString::fromUtf8(name));
  if (!widget->grab().save(file)) return false;
  std::printf("%s\n", qPrintable(file));
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  kerunda::TMainWindow window;
  window.show();
  kerunda::TChecksWindow* checks = window.ShowChecks();
  if (!Save(checks, folder, "kerunda-checks-hint.png")) return 1;
  window.Form()->CalculateButton->click();
  if (!Save(checks, folder, "kerunda-checks.png")) return 1;
  Type(checks->SettingEdit(0), "0,4");
  if (!Save(checks, folder, "kerunda-checks-error.png")) return 1;
  // The nest in the bogie: a flexicoil's 40 mm, a primary offset that
  // overloads its springs, and a clearance the primary nest cannot keep.
  Type(checks->SettingEdit(0), "206000");
  Type(checks->SettingEdit(6), "40");
  Type(checks->SettingEdit(7), "25");
  Type(checks->SettingEdit(8), "7");
  if (!Save(checks, folder, "kerunda-checks-lateral.png")) return 1;

  kerunda::TRulesWindow* rules = window.ShowRules();
  Type(rules->RuleEdit(8), "15");
  if (!Save(rules, folder, "kerunda-rules.png")) return 1;
  Type(rules->RuleEdit(7), "-720");
  Type(rules->RuleEdit(0), "osmdesát");
  if (!Save(rules, folder, "kerunda-rules-error.png")) return 1;
  // A raised band minimum puts the default target outside the band.
  Type(rules->RuleEdit(7), "720");
  Type(rules->RuleEdit(0), "80");
  Type(rules->RuleEdit(5), "2,3");
  if (!Save(rules, folder, "kerunda-rules-band.png")) return 1;
  return 0;
}
