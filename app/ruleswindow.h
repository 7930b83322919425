#pragma once
// The window "Návrhová pravidla": the rules the sizing aims at (the masses
// of the load model, the target frequency and stiffness ratio with its band,
// the target stress and coil gap) as fields beside the main window. Each
// rule is an optional row of the parameter table, so a field edited here
// writes its row, as one step that can be undone, and the next Calculate
// designs with it. A rule that cannot be used shows its problem beside its
// field, as Calculate would refuse it.

#include <QWidget>

#include <cstddef>
#include <memory>

class QLineEdit;

namespace Ui {
class RulesWindow;
}

namespace kerunda {

class TForm1;
class TSettingFields;

class TRulesWindow : public QWidget {
  Q_OBJECT

 public:
  // Follows `form`: every change of the table shows again. A top-level
  // window of its own over `parent`.
  explicit TRulesWindow(TForm1* form, QWidget* parent = nullptr);
  ~TRulesWindow() override;

  // Shows every rule as the table holds it, the default where it has no row.
  void Refresh();
  // A value still being typed into a field counts, as on leaving the field.
  void CommitTypedSetting();

  // The fields, in kRuleRows order.
  TSettingFields* Rules() const;
  QLineEdit* RuleEdit(std::size_t index) const;

 private:
  void UpdateTitle();

  std::unique_ptr<Ui::RulesWindow> ui_;
  TForm1* form_;
};

}  // namespace kerunda
