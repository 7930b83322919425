#pragma once
// Every modal box and file dialog of the window goes through TDialogs, so
// that the tests can answer them; TQtDialogs shows the real ones.

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace kerunda {

// What a file dialog of the window keeps from one showing to the next.
struct TFileDialog {
  enum Kind { Open, Save, Folder };  // Folder: an existing folder is chosen
  Kind kind = Open;
  // Entries as "name (patterns)"; the dialog shows them as the names read.
  QStringList filters;
  QString initial_dir;  // empty until the first confirmation
  QString file_name;    // last confirmed name, with its folder
  int filter_index = 0; // entry selected at the last confirmation
};

struct TFileChoice {
  QString file_name;
  int filter_index = 0;
};

class TDialogs {
 public:
  virtual ~TDialogs() = default;
  // A box with the text and an OK button.
  virtual void ShowMessage(const QString& text) = 0;
  // The standard error box: error icon, OK button.
  virtual void ShowError(const QString& text) = 0;
  // The box of Nápověda → O programu: the text beside the program's icon.
  virtual void ShowAbout(const QString& text, const QPixmap& icon) = 0;
  // Shows the dialog as it was left; nothing when the user cancels.
  virtual std::optional<TFileChoice> Execute(const TFileDialog& dialog) = 0;
  // The question before closing a window with unsaved changes.
  enum Answer { SaveChanges, DiscardChanges, KeepEditing };
  virtual Answer AskSaveChanges(const QString& question) = 0;
  // Whether to replace a file the engineer did not name; true to replace.
  virtual bool AskReplace(const QString& question) = 0;
  // A question whose safe answer is Zrušit: true for the button `proceed`.
  virtual bool AskProceed(const QString& question, const QString& proceed) = 0;
};

class TQtDialogs : public TDialogs {
 public:
  explicit TQtDialogs(QWidget* parent) : parent_(parent) {}
  void ShowMessage(const QString& text) override;
  void ShowError(const QString& text) override;
  void ShowAbout(const QString& text, const QPixmap& icon) override;
  std::optional<TFileChoice> Execute(const TFileDialog& dialog) override;
  Answer AskSaveChanges(const QString& question) override;
  bool AskReplace(const QString& question) override;
  bool AskProceed(const QString& question, const QString& proceed) override;

 private:
  QWidget* parent_;
};

}  // namespace kerunda
