#pragma once
// The fields of settings kept as rows of the parameter table: one line per
// setting with its Czech name, the field, its unit and, beside the field,
// the Czech error of a value that cannot be used. The checks window and the
// rules window both show their settings this way; what a row holds and how
// it is read stays with their libraries.

#include <QGroupBox>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QColor;
class QGridLayout;
class QWidget;
class QLabel;
class QLineEdit;

namespace kerunda {

// The error each setting row (by key) stands behind: a row is behind an
// error when removing it changes the error `read` gives ("" for a table that
// reads). Rows behind the first error are set aside and the rest read again,
// so every bad row shows its own reason. A row that is no number or out of
// its range stands alone; a band whose ends cross shows at both ends.
std::vector<std::string> RowErrors(const std::vector<std::string>& lines,
                                   const std::vector<const char*>& keys,
                                   const std::function<std::string(const std::vector<std::string>&)>& read);

// Text of a label or field in `colour`: the windows' warnings and errors.
void SetTextColour(QWidget* widget, const QColor& colour);

struct TSettingField {
  QString key;   // the field's object name: the row's key
  QString name;  // Czech
  QString unit;
};

class TSettingsTable : public QGroupBox {
  Q_OBJECT

 public:
  TSettingsTable(const QString& title, const std::vector<TSettingField>& fields,
                 QWidget* parent = nullptr);

  std::size_t Count() const { return edits_.size(); }
  QLineEdit* Edit(std::size_t index) const { return edits_.at(index); }
  // The error beside a field; hidden while it has none.
  QLabel* ErrorLabel(std::size_t index) const { return errors_.at(index); }

  // Shows a value as kept, unless the engineer is typing into that field.
  void ShowText(std::size_t index, const QString& text);
  // An empty text clears the error; a field with one shows its text red.
  void ShowError(std::size_t index, const QString& error);
  QString Error(std::size_t index) const;
  // A field still being typed into counts as left, as before a command of
  // the main window runs.
  void CommitTyped();

 signals:
  // The engineer left a field whose text differs from the one shown.
  void Edited(std::size_t index, const QString& text);

 private:
  void Left(std::size_t index);

  std::vector<QLineEdit*> edits_;
  std::vector<QLabel*> errors_;
  // What each field showed last, to tell an edit from leaving it unchanged.
  std::vector<QString> shown_;
};

}  // namespace kerunda
