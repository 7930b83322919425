#pragma once
// The window "Kontroly pružin": the spring checks to EN 13906-1 of the last
// successful Calculate beside the main window, with their settings as
// fields. The settings that travel with the design are the parameter table's
// optional rows, so a field edited here writes its row into the table; the
// steel's E and density are kept for the session only.

#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "checks/settings.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace kerunda {

class TForm1;

class TChecksWindow : public QWidget {
  Q_OBJECT

 public:
  // Follows `form`: every successful Calculate and every change of the
  // table shows again. A top-level window of its own over `parent`.
  explicit TChecksWindow(TForm1* form, QWidget* parent = nullptr);
  ~TChecksWindow() override;

  // Shows the checks of the form's last successful Calculate with the
  // settings as they stand; the hint before the first Calculate, the
  // conversion text of a setting that is no number in place of the figures.
  void Refresh();
  // A value still being typed into a setting's field counts, as on leaving
  // the field: before a command of the main window runs.
  void CommitTypedSetting();

  // The checks shown; nothing with the hint or the conversion text.
  const std::optional<TChecks>& Shown() const { return shown_; }

  // The parts of the window, for the tests and the screenshot tool.
  QLabel* Hint() const { return hint_; }
  QLabel* ErrorText() const { return error_; }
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
  // The field of a setting, in kCheckSettings order.
  QLineEdit* SettingEdit(std::size_t index) const { return edits_.at(index); }
  // The row of the spring table that shows a quantity (key of
  // kSpringQuantities or kWheelFrequency); -1 for none.
  int QuantityRow(const char* key) const;

 private:
  // The text a setting is kept as: its row's value, or the session's value
  // of a setting without a row; nothing while it has the default.
  std::optional<std::string> KeptText(std::size_t index) const;
  void SetFiguresVisible(bool visible);
  void ShowSettings();
  TChecksRun RunChecks() const;
  void ShowChecks(const TChecks& checks);
  void SettingEdited(std::size_t index);

  TForm1* form_;
  QLabel* hint_;
  QLabel* error_;
  QWidget* figures_;  // the spring table and the warnings
  QWidget* stage_figures_;
  QTableWidget* springs_;
  QLabel* warnings_;
  QTableWidget* stages_;
  QLabel* nest_mass_;
  std::array<QLineEdit*, kCheckSettings.size()> edits_{};
  // What each field showed last, to tell an edit from leaving it unchanged.
  std::array<QString, kCheckSettings.size()> field_texts_;
  // The values typed for the settings that have no row.
  std::array<std::optional<std::string>, kCheckSettings.size()> session_texts_;
  std::vector<const char*> row_keys_;  // the quantity of each spring table row
  std::optional<TChecks> shown_;
};

}  // namespace kerunda
