#pragma once
// The fields of setting rows of the parameter table, one line per row: its
// Czech name, the field, its unit and, beside the field, why the row cannot
// be used. The rules window and the checks window show their rows with it;
// it reads them with the library's one reader, shows each row's value and
// problem, and writes what the engineer types into the row as one step that
// can be undone, with the separator the next Calculate reads the table with.

#include <QGroupBox>
#include <QString>

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "params/settingrows.h"

class QColor;
class QLabel;
class QLineEdit;
class QWidget;

namespace Ui {
class SettingFields;
}

namespace kerunda {

class TForm1;

// Text of a label or field in `colour`: the windows' warnings and errors.
void SetTextColour(QWidget* widget, const QColor& colour);

class TSettingFields : public QGroupBox {
  Q_OBJECT

 public:
  explicit TSettingFields(QWidget* parent = nullptr);
  ~TSettingFields() override;

  // Shows `rows` of `form`'s table under `heading`; an edit is the undo step
  // `undo_text`. Once, before the first Refresh.
  void Follow(TForm1* form, std::span<const TSettingRow> rows, const QString& heading,
              const char* undo_text);
  // Reads the table again and shows each row's value and problem.
  void Refresh();
  // The reading last shown, and whether every row shown can be used.
  const TSettingsRead& Read() const { return read_; }
  bool Usable() const;

  std::size_t Count() const { return edits_.size(); }
  QLineEdit* Edit(std::size_t index) const { return edits_.at(index); }
  // The problem beside a field; hidden while it has none, its place kept.
  QLabel* ErrorLabel(std::size_t index) const { return errors_.at(index); }
  QString Error(std::size_t index) const;
  // A field still being typed into counts as left, as before a command of
  // the main window runs.
  void CommitTyped();

 private:
  void ShowText(std::size_t index, const QString& text);
  void ShowError(std::size_t index, const QString& error);
  void Left(std::size_t index);

  std::unique_ptr<Ui::SettingFields> ui_;
  TForm1* form_ = nullptr;
  std::span<const TSettingRow> rows_;
  const char* undo_text_ = nullptr;
  std::vector<QLineEdit*> edits_;
  std::vector<QLabel*> errors_;
  // What each field showed last, to tell an edit from leaving it unchanged.
  std::vector<QString> shown_;
  TSettingsRead read_;
};

}  // namespace kerunda
