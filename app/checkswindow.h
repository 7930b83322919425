#pragma once
// The window "Kontroly pružin": the spring checks to EN 13906-1 of the last
// successful Calculate beside the main window, with their settings as
// fields. The settings travel with the design as the parameter table's
// optional rows, so a field edited here writes its row into the table, and a
// setting that cannot be used shows its error beside its field.

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "checks/settings.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace Ui {
class ChecksWindow;
}

namespace kerunda {

class TForm1;
class TSettingFields;

class TChecksWindow : public QWidget {
  Q_OBJECT

 public:
  // Follows `form`: every successful Calculate and every change of the
  // table shows again. A top-level window of its own over `parent`.
  explicit TChecksWindow(TForm1* form, QWidget* parent = nullptr);
  ~TChecksWindow() override;

  // Shows the checks of the form's last successful Calculate with the
  // settings as they stand; the hint before the first Calculate. A setting
  // that cannot be used shows its error beside its field, and the figures
  // stay empty.
  void Refresh();
  // A value still being typed into a setting's field counts, as on leaving
  // the field: before a command of the main window runs.
  void CommitTypedSetting();

  // The checks shown; nothing with the hint or a settings error.
  const std::optional<TChecks>& Shown() const { return shown_; }

  // The parts of the window, for the tests and the screenshot tool.
  QLabel* Hint() const { return hint_; }
  // One row per quantity (the wheel frequency right below the springs' own
  // frequency), the name and unit first, then one column per spring in
  // kSprings order.
  QTableWidget* SpringTable() const { return springs_; }
  // The springs' warnings, one line each; "Žádná varování." without any.
  QLabel* WarningText() const { return warnings_; }
  // The stage figures, one column per stage, and the lines of the stages
  // whose nest mass differs from the assumed one.
  QTableWidget* StageTable() const { return stages_; }
  QLabel* NestMassText() const { return nest_mass_; }
  // The fields of the settings, in kCheckSettings order.
  TSettingFields* Settings() const { return settings_; }
  QLineEdit* SettingEdit(std::size_t index) const;
  // Ctrl+C: the selection of the table last selected in.
  bool CopySelection() const;
  // The row of the spring table that shows a quantity (key of
  // kSpringQuantities or kWheelFrequency); -1 for none.
  int QuantityRow(const char* key) const;

 private:
  void SetFiguresVisible(bool visible);
  void ClearFigures();
  void ShowChecks(const TChecks& checks);

  std::unique_ptr<Ui::ChecksWindow> ui_;
  TForm1* form_;
  QLabel* hint_;
  QWidget* figures_;  // the spring table and the warnings
  QWidget* stage_figures_;
  QTableWidget* springs_;
  QLabel* warnings_;
  QTableWidget* stages_;
  QLabel* nest_mass_;
  TSettingFields* settings_;
  std::optional<TChecks> shown_;
};

}  // namespace kerunda
