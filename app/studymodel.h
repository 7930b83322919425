#pragma once
// The study's results as the window's table shows them: one row per variant
// in the study's order, the columns of the CSV headed by Czech names with
// units, each cell as the study library writes it for the windows (figures
// rounded as the main window rounds them, the regional decimal separator),
// and the summary's red limits marked red. The filter model sorts by the
// figures themselves and keeps the variants an engineer asks for.

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "study/filter.h"
#include "study/study.h"

namespace kerunda {

class TStudyResultsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TStudyResultsModel(QObject* parent = nullptr);

  // A new study (or none): the table starts over.
  void SetResult(std::shared_ptr<const TStudyResult> result);
  const std::shared_ptr<const TStudyResult>& Result() const { return result_; }

  // The column of each kind; a figure's column by its TStudyFigure.
  int MethodColumn() const { return Keys(); }
  int OutcomeColumn() const { return Keys() + 1; }
  int MessageColumn() const { return Keys() + 2; }
  int PassesColumn() const { return Keys() + 3; }
  int FigureColumn(TStudyFigure figure) const { return Keys() + 4 + static_cast<int>(figure); }
  // A column's name in the CSV: what it shows, whichever place it has in a
  // study of other axes. -1 for a name no column has.
  std::string ColumnKey(int column) const;
  int ColumnOfKey(const std::string& key) const;

  // The number a cell sorts by; nothing for a message or an empty cell.
  std::optional<double> SortValue(int row, int column) const;
  // The summary's red marking of a cell, as the main window marks it.
  bool IsRed(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  int Keys() const { return result_ ? static_cast<int>(result_->plan.axes.size()) : 0; }

  std::shared_ptr<const TStudyResult> result_;
  std::vector<std::string> column_keys_;
  char separator_;
};

// Sorting by number (the variants without a figure last) and filtering by
// outcome, method, the red limits and conformity.
class TStudyFilterModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TStudyFilterModel(TStudyResultsModel* source, QObject* parent = nullptr);

  // Filters again only when the filter changed: each pass reads every row.
  void SetFilter(const TStudyFilter& filter);
  const TStudyFilter& Filter() const { return filter_; }
  // Sorting a million variants compares each some twenty times: the
  // column's numbers are read once.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  TStudyResultsModel* source_;
  TStudyFilter filter_;
  // The numbers of the sorted column by source row, NaN where there is none.
  std::vector<double> sort_keys_;
  int sort_keys_column_ = -1;
};

// The Czech name of an outcome, as the table shows it.
QString OutcomeText(TVariantOutcome outcome);
// The name of a method of the plan, as the drop-down names it.
QString MethodText(const TStudyPlan& plan, std::size_t method);

}  // namespace kerunda
