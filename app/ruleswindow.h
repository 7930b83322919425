#pragma once
// The window "Návrhová pravidla": the rules the sizing aims at (the masses
// of the load model, the target frequency and stiffness ratio with its band,
// the target stress and coil gap) as fields beside the main window. Each
// rule is an optional row of the parameter table, so a field edited here
// writes its row, as one step that can be undone, and the next Calculate
// designs with it. A rule that cannot be used shows its error beside its
// field, as Calculate would refuse it.

#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace kerunda {

class TForm1;
class TSettingsTable;

class TRulesWindow : public QWidget {
  Q_OBJECT

 public:
  // Follows `form`: every change of the table shows again. A top-level
  // window of its own over `parent`.
  explicit TRulesWindow(TForm1* form, QWidget* parent = nullptr);

  // Shows every rule as the table holds it, the default where it has no row.
  void Refresh();
  // A value still being typed into a field counts, as on leaving the field.
  void CommitTypedSetting();

  // The fields, in kRuleRows order.
  TSettingsTable* Rules() const { return rules_; }
  QLineEdit* RuleEdit(std::size_t index) const;

 private:
  void RuleEdited(std::size_t index, const QString& text);
  void UpdateTitle();

  TForm1* form_;
  TSettingsTable* rules_;
};

}  // namespace kerunda
