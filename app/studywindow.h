#pragma once
// The window "Studie variant": the main window's table calculated over the
// ranges of up to six parameters and the chosen coefficient methods, on all
// cores while both windows go on answering. Its results table sorts, filters
// and ranks the variants and marks the summary's red limits; the picture
// maps them; a double-click or "Nejlepší do tabulky" puts a variant's values
// into the main table, ready for Vypocet; Export writes them as CSV.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs.h"
#include "study/map.h"
#include "study/study.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace Ui {
class StudyWindow;
}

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
  // A study of more variants than the table holds runs when only conforming
  // variants are shown or a ranking is set: it keeps this many of the best
  // rows, and maps every variant as it streams.
  static constexpr std::size_t kRankedRows = 1000;
  // The map of the last study that kept only its ranked rows; none for
  // others, or where the map would be too large or has no two axes.
  const std::shared_ptr<const TStudyMapAccumulator>& StreamedMap() const { return streamed_map_; }
  TStudyResultsModel* ResultsModel() const { return model_; }
  TStudyFilterModel* FilterModel() const { return filter_; }

  // A variant of the last study into the main table: the varied rows with
  // its values, written with the separator the next Calculate converts
  // with, and the drop-down on its method. Not saved.
  void UseVariant(std::size_t variant);
  // The first variant of the ranking among those the table shows; nothing
  // without a ranking or when none is left.
  std::optional<std::size_t> BestVariant() const { return best_; }

  // One varied parameter's controls; the first is always used.
  struct TAxisControls {
    QCheckBox* used;
    QComboBox* key;  // the row's key as item data
    QLineEdit* from;
    QLineEdit* to;
    QLineEdit* step;

    // Picks the parameter of `key`.
    void SetKey(const char* key) const;
    // Uses the axis over `key` from `from` to `to` by `step`, as typed.
    void Set(const char* key, const char* from, const char* to, const char* step) const;
  };

  std::array<TAxisControls, kMaxStudyAxes> Axes;
  std::array<QCheckBox*, 4> MethodBoxes;  // in kMethods order
  QPushButton* RunButton;
  QPushButton* CancelButton;
  QPushButton* ExportButton;
  QPushButton* BestButton;
  QProgressBar* Progress;
  QLabel* StatusLabel;
  // Shown while the main window's table is not the study's base.
  QLabel* BaseChangedLabel;
  QComboBox* OutcomeFilter;
  QComboBox* MethodFilter;
  QCheckBox* WithinLimitsOnly;
  QCheckBox* ConformingOnly;
  QComboBox* RankFigure;     // item 0: the variant order; then the quantities, the CSV key as data
  QComboBox* RankDirection;  // 0 least, 1 greatest
  QTableView* ResultsView;
  QComboBox* PlotFigure;     // the quantities, the CSV key as data
  QComboBox* PlotMethod;
  QComboBox* MapX;
  QComboBox* MapY;
  TStudyPlot* Plot;
  TFileDialog ExportDialog;

 public slots:
  void RunClick();
  void CancelClick();
  void ExportClick();
  void BestClick();
  void UpdateBaseNote();
  void CopySelection();

 signals:
  // A study has ended, run through or cancelled; its result is shown.
  void Finished();
  // The picture shows the map of the ranked run going on, as far as its
  // threads have counted it.
  void LiveMapShown();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Poll();
  void EndRun();
  // The running map's cells counted so far into the picture.
  void ShowLiveMap();
  void ShowResult(std::shared_ptr<const TStudyResult> result);
  void SetInputsEnabled(bool enabled);
  void UpdateFilters();
  void UpdateRanking();
  void UpdateMapAxes();
  // The ranked column's key; nothing for the variant order.
  std::optional<std::string> Ranked() const;
  // The map's two axes for a plan: those of the last study when the same
  // parameters are varied again, else the first two.
  std::pair<int, int> MapAxesFor(const TStudyPlan& plan) const;
  // Shows the run's share done and the time left at its pace.
  void ShowProgress(const TStudyProgress& progress);
  std::optional<std::size_t> FindBest() const;

  std::unique_ptr<Ui::StudyWindow> ui_;
  TForm1* form_;
  TStudyResultsModel* model_;
  TStudyFilterModel* filter_;
  std::unique_ptr<TStudyRun> run_;
  std::shared_ptr<const TStudyMapAccumulator> streamed_map_;
  // The map counted by the run going on; shown once it ends.
  std::shared_ptr<TStudyMapAccumulator> running_map_;
  // Its copy the picture shows while the run goes on, refreshed a few
  // times a second, less often when a large map takes long to paint.
  std::shared_ptr<TStudyMapAccumulator> live_map_;
  QElapsedTimer live_clock_;
  qint64 live_interval_ms_ = 250;
  QTimer poll_;
  QElapsedTimer clock_;
  // The bar counts millionths of a study of more variants than it can count.
  bool scaled_progress_ = false;
  // The ranking's first variant the table shows, found when either changes.
  std::optional<std::size_t> best_;
};

}  // namespace kerunda
