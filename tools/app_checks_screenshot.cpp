// The checks window before and after a Calculate on the defaults, then with
// a setting that cannot be used (E typed as 0,4 MPa) and its error beside the
// field, then with lateral offsets and a least nest clearance; the window
// "Návrhová pravidla" with a changed gap and a refused stress, then a target
// ratio outside a raised band; last the checks of a car with a negative
// wheelset mass: app_checks_screenshot [FOLDER].

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "app/checkswindow.h"
#include "app/form1.h"
#include "app/mainwindow.h"
#include "app/ruleswindow.h"
#include "params/table.h"
#include "tools/shots.h"

namespace {

// Types into a field and leaves it, as the engineer does.
void Type(QLineEdit* field, const char* text) {
  field->setFocus();
  field->setText(QString::fromUtf8(text));
  field->setModified(true);
  emit field->editingFinished();
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[]) {
  return kerunda::tools::RunShots(argc, argv, {}, [](kerunda::tools::TShots& shots) {
    kerunda::TMainWindow window;
    window.show();
    kerunda::TChecksWindow* checks = window.ShowChecks();
    if (!shots.Grab(checks, "kerunda-checks-hint.png")) return false;
    window.Form()->CalculateButton->click();
    if (!shots.Grab(checks, "kerunda-checks.png")) return false;
    Type(checks->SettingEdit(0), "0,4");
    if (!shots.Grab(checks, "kerunda-checks-error.png")) return false;
    // The nest in the bogie: a flexicoil's 40 mm, a primary offset that
    // overloads its springs, and a clearance the primary nest cannot keep.
    Type(checks->SettingEdit(0), "206000");
    Type(checks->SettingEdit(6), "40");
    Type(checks->SettingEdit(7), "25");
    Type(checks->SettingEdit(8), "7");
    if (!shots.Grab(checks, "kerunda-checks-lateral.png")) return false;

    kerunda::TRulesWindow* rules = window.ShowRules();
    Type(rules->RuleEdit(8), "15");
    if (!shots.Grab(rules, "kerunda-rules.png")) return false;
    Type(rules->RuleEdit(7), "-720");
    Type(rules->RuleEdit(0), "osmdesát");
    if (!shots.Grab(rules, "kerunda-rules-error.png")) return false;
    // A raised band minimum puts the default target outside the band.
    Type(rules->RuleEdit(7), "720");
    Type(rules->RuleEdit(0), "80");
    const QByteArray band = rules->RuleEdit(5)->text().toUtf8();
    Type(rules->RuleEdit(5), "2,3");
    if (!shots.Grab(rules, "kerunda-rules-band.png")) return false;
    // A car no one builds: a negative wheelset mass calculates, and the
    // checks warn about the car.
    Type(rules->RuleEdit(5), band.constData());
    std::vector<std::string> lines = kerunda::DefaultParameterLines();
    lines[4] = kerunda::LineWithValue(lines[4], "-1100");
    window.Form()->SetParameterLines(lines);
    window.Form()->CalculateButton->click();
    return shots.Grab(checks, "kerunda-checks-input-range.png");
  });
}
