/*
 * Presents a study result as a Qt table and puts a sorting and filtering proxy in front of it. The
 * table model shares the result read-only and keeps the CSV keys of its columns; texts, red marks
 * and sort numbers are worked out from these on request. The proxy reads the sorted column's
 * numbers into a cache indexed by source row, and its comparisons work from that cache. A new
 * result resets the table model, which empties the cache before the new rows are sorted.
 */
#include "app/studymodel.h"

#include <QColor>

#include <cmath>
#include <limits>

#include "calc/numbers.h"
#include "messages/messages.h"
#include "params/methods.h"
#include "pictures/qtext.h"
#include "protocol/results.h"
#include "study/csv.h"
#include "study/display.h"

namespace kerunda {

namespace {


}  // namespace

QString OutcomeText(TVariantOutcome outcome) { return QString::fromUtf8(StudyOutcomeText(outcome)); }

QString MethodText(const TStudyPlan& plan, std::size_t method) {
  return QString::fromUtf8(MethodDisplayName(plan.methods[method]));
}

TStudyResultsModel::TStudyResultsModel(QObject* parent)
    : QAbstractTableModel(parent), separator_(RegionalDecimalSeparator()) {}

// Rows and column keys change inside one reset, so views don't meet new rows under old columns.
// With two axes the columns run: 0 and 1 the axes, 2 the method, 3 the outcome, 4 the message, 5
// the passes, and the figures from 6. A null result leaves no rows and no columns.
void TStudyResultsModel::SetResult(std::shared_ptr<const TStudyResult> result) {
  beginResetModel();
  result_ = std::move(result);
  column_keys_ = result_ ? StudyCsvColumns(result_->plan) : std::vector<std::string>{};
  endResetModel();
}

std::string TStudyResultsModel::ColumnKey(int column) const {
  // A header with no sorted column reports section -1; the empty key returned for it tells the
  // caller there is no such column.
  if (column < 0 || column >= static_cast<int>(column_keys_.size())) return {};
  return column_keys_[static_cast<std::size_t>(column)];
}

int TStudyResultsModel::ColumnOfKey(const std::string& key) const {
  for (std::size_t i = 0; i < column_keys_.size(); ++i)
    if (column_keys_[i] == key) return static_cast<int>(i);
  return -1;
}

int TStudyResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !result_ ? 0 : static_cast<int>(result_->records.size());
}

int TStudyResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(column_keys_.size());
}

// Row and column must lie in the table and a result must be set; nothing is checked here.
std::optional<double> TStudyResultsModel::SortValue(int row, int column) const {
  const auto i = static_cast<std::size_t>(row);
  // The texts sort by what they stand for: the method's place, the outcome.
  if (column == MethodColumn()) return static_cast<double>(result_->plan.PlaceOf(result_->VariantOf(i)).method);
  if (column == OutcomeColumn()) return static_cast<double>(result_->records[i].outcome);
  if (column == MessageColumn()) return std::nullopt;
  return StudyColumnValue(*result_, i, static_cast<std::size_t>(column));
}

bool TStudyResultsModel::IsRed(int row, int column) const {
  return StudyCellRed(*result_, static_cast<std::size_t>(row), ColumnKey(column));
}

QVariant TStudyResultsModel::data(const QModelIndex& index, int role) const {
  if (!result_ || !index.isValid()) return {};
  const int row = index.row();
  const int column = index.column();
  if (role == Qt::BackgroundRole) {
    if (IsRed(row, column)) return QColor(Qt::red);
    return {};
  }
  if (role == Qt::TextAlignmentRole) {
    const bool text = column == MethodColumn() || column == OutcomeColumn() || column == MessageColumn();
    return QVariant::fromValue(Qt::Alignment(text ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter));
  }
  // A column with a look gets the unrounded number, and its cells without one get no tip. Other
  // columns fall through to the cell's text, so a message cut short by its column can be read
  // whole.
  if (role == Qt::ToolTipRole && StudyColumnLook(ColumnKey(column)) != nullptr) {
    // The tip shows the figure unrounded, as the CSV keeps it.
    if (const std::optional<double> value = SortValue(row, column)) return Q(FormatNumber(*value, separator_));
    return {};
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  return Q(StudyCellText(*result_, static_cast<std::size_t>(row), static_cast<std::size_t>(column), separator_));
}

QVariant TStudyResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole) return section + 1;
    return {};
  }
  if (!result_) return {};
  // The tip names the column as the CSV does.
  if (role == Qt::ToolTipRole) return Q(ColumnKey(section));
  if (role != Qt::DisplayRole) return {};
  return Q(StudyColumnTitle(result_->plan, static_cast<std::size_t>(section)));
}

TStudyFilterModel::TStudyFilterModel(TStudyResultsModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source) {
  setSourceModel(source);
  // Before the proxy sorts the new rows itself.
  connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    sort_keys_.clear();
    sort_keys_column_ = -1;
  });
}

void TStudyFilterModel::sort(int column, Qt::SortOrder order) {
  // A change of direction alone keeps the cache, since the numbers are the same either way. Column
  // -1 and the message column leave it empty.
  if (column != sort_keys_column_) {
    sort_keys_.clear();
    sort_keys_column_ = -1;
    if (column >= 0 && column != source_->MessageColumn() && source_->Result()) {
      const int rows = source_->rowCount();
      sort_keys_.resize(static_cast<std::size_t>(rows));
      for (int row = 0; row < rows; ++row)
        sort_keys_[static_cast<std::size_t>(row)] =
            source_->SortValue(row, column).value_or(std::numeric_limits<double>::quiet_NaN());
      sort_keys_column_ = column;
    }
  }
  // Comes after the cache is filled, because the base class calls lessThan while it sorts.
  QSortFilterProxyModel::sort(column, order);
}

void TStudyFilterModel::SetFilter(const TStudyFilter& filter) {
  if (filter == filter_) return;
  filter_ = filter;
  invalidateFilter();
}

bool TStudyFilterModel::filterAcceptsRow(int source_row, const QModelIndex&) const {
  return source_->Result() && StudyFilterShows(*source_->Result(), filter_, static_cast<std::size_t>(source_row));
}

bool TStudyFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const int column = left.column();
  if (column == source_->MessageColumn())
    return source_->data(left).toString() < source_->data(right).toString();
  const auto key = [this, column](int row) -> std::optional<double> {
    // When the cache is empty or belongs to another column, the number comes straight from the
    // model.
    if (column != sort_keys_column_ || static_cast<std::size_t>(row) >= sort_keys_.size())
      return source_->SortValue(row, column);
    const double value = sort_keys_[static_cast<std::size_t>(row)];
    if (std::isnan(value)) return std::nullopt;
    return value;
  };
  // In descending order the proxy calls with its rows swapped: to learn whether row 5 goes before
  // row 8, it passes 8 as left and 5 as right. Here b is then row 5's number, and passing b first
  // restores the question.
  const std::optional<double> a = key(left.row());
  const std::optional<double> b = key(right.row());
  // The proxy sorts greatest first by asking whether the right row is the
  // lesser; the sort is stable, so equals keep the study's order.
  if (sortOrder() == Qt::DescendingOrder) return StudyFigureBefore(b, a, true);
  return StudyFigureBefore(a, b, false);
}

}  // namespace kerunda
