#pragma once
// The window "Studie variant": the main window's table calculated over the
// ranges of one or two parameters and the chosen coefficient methods, on all
// cores while both windows go on answering. Its results table sorts and
// filters the variants and marks the summary's red limits; the picture maps
// them; a double-click puts a variant's values into the main table, ready
// for Vypocet; Export writes them as CSV.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/dialogs.h"
#include "study/study.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace kerunda {

class TForm1;
class TStudyFilterModel;
class TStudyPlot;
class TStudyResultsModel;

class TStudyWindow : public QWidget {
  Q_OBJECT

 public:
  // `form`: the main form whose table the study starts from and takes its
  // variants; it outlives the window.
  TStudyWindow(TForm1* form, QWidget* parent = nullptr);
  ~TStudyWindow() override;

  // A study runs on the worker threads.
  bool Running() const { return run_ != nullptr; }
  // The last study's result, also of one cancelled; none before the first.
  const std::shared_ptr<const TStudyResult>& Result() const;
  TStudyResultsModel* ResultsModel() const { return model_; }
  TStudyFilterModel* FilterModel() const { return filter_; }

  // A variant of the last study into the main table: the varied rows with
  // its values, written with the separator the next Calculate converts
  // with, and the drop-down on its method. Not saved.
  void UseVariant(std::size_t variant);

  // One varied parameter's controls.
  struct TAxisControls {
    QComboBox* key;
    QLineEdit* from;
    QLineEdit* to;
    QLineEdit* step;
  };

  TAxisControls First;
  QCheckBox* SecondUsed;
  TAxisControls Second;
  std::array<QCheckBox*, 4> MethodBoxes;  // in kMethods order
  QPushButton* RunButton;
  QPushButton* CancelButton;
  QPushButton* ExportButton;
  QProgressBar* Progress;
  QLabel* StatusLabel;
  QComboBox* OutcomeFilter;
  QComboBox* MethodFilter;
  QCheckBox* WithinLimitsOnly;
  QTableView* ResultsView;
  QComboBox* PlotFigure;
  QComboBox* PlotMethod;
  TStudyPlot* Plot;
  TFileDialog ExportDialog;

 public slots:
  void RunClick();
  void CancelClick();
  void ExportClick();

 signals:
  // A study has ended, run through or cancelled; its result is shown.
  void Finished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Poll();
  void EndRun();
  void ShowResult(std::shared_ptr<const TStudyResult> result);
  void SetInputsEnabled(bool enabled);
  void UpdateFilters();

  TForm1* form_;
  TStudyResultsModel* model_;
  TStudyFilterModel* filter_;
  std::unique_ptr<TStudyRun> run_;
  QTimer poll_;
  QElapsedTimer clock_;
};

}  // namespace kerunda
