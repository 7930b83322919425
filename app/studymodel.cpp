#include "app/studymodel.h"

#include <QColor>

#include "calc/numbers.h"
#include "messages/messages.h"
#include "messages/study.h"
#include "params/methods.h"
#include "protocol/results.h"
#include "study/csv.h"
#include "study/figures.h"

namespace kerunda {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString OutcomeText(TVariantOutcome outcome) {
  switch (outcome) {
    case TVariantOutcome::Ok: return QString::fromUtf8(text::kStudyOutcomeOk);
    case TVariantOutcome::NoCombination: return QString::fromUtf8(text::kStudyOutcomeNoCombination);
    case TVariantOutcome::Error: return QString::fromUtf8(text::kStudyOutcomeError);
    case TVariantOutcome::NotRun: break;
  }
  return QString::fromUtf8(text::kStudyOutcomeNotRun);
}

QString FigureText(TStudyFigure figure, double value) {
  return Q(StudyFigureText(StudyFigureLook(figure), value, RegionalDecimalSeparator()));
}

QString MethodText(const TStudyPlan& plan, std::size_t method) {
  const int item = plan.methods[method];
  if (item >= 0 && item < static_cast<int>(kMethods.size())) return QString::fromUtf8(kMethods[item].item);
  return QString::fromUtf8(BatchNameOfItem(item));
}

TStudyResultsModel::TStudyResultsModel(QObject* parent)
    : QAbstractTableModel(parent), separator_(RegionalDecimalSeparator()) {}

void TStudyResultsModel::SetResult(std::shared_ptr<const TStudyResult> result) {
  beginResetModel();
  result_ = std::move(result);
  column_keys_ = result_ ? StudyCsvColumns(result_->plan) : std::vector<std::string>{};
  endResetModel();
}

std::optional<TStudyFigure> TStudyResultsModel::FigureOfColumn(int column) const {
  const int first = FigureColumn(TStudyFigure::kSekOuterD);
  if (column < first || column >= first + static_cast<int>(kStudyFigures)) return std::nullopt;
  return static_cast<TStudyFigure>(column - first);
}

std::string TStudyResultsModel::ColumnKey(int column) const {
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
  return parent.isValid() || !result_ ? 0 : WarningsColumn() + 1;
}

std::optional<double> TStudyResultsModel::SortValue(int row, int column) const {
  const auto v = static_cast<std::size_t>(row);
  const TVariantRecord& r = result_->records[v];
  if (column < Keys()) return result_->plan.ValueOf(v, static_cast<std::size_t>(column));
  if (column == MethodColumn()) return static_cast<double>(result_->plan.PlaceOf(v).method);
  if (column == OutcomeColumn()) return static_cast<double>(r.outcome);
  if (column == PassesColumn()) {
    if (r.outcome == TVariantOutcome::NotRun) return std::nullopt;
    return r.passes;
  }
  if (column == WarningsColumn()) {
    if (!result_->HasChecks(r)) return std::nullopt;
    return r.warnings;
  }
  if (const auto figure = FigureOfColumn(column)) {
    const bool known = static_cast<std::size_t>(*figure) < kFirstCheckFigure ? r.outcome == TVariantOutcome::Ok
                                                                             : result_->HasChecks(r);
    if (!known) return std::nullopt;
    return r.Figure(*figure);
  }
  return std::nullopt;
}

bool TStudyResultsModel::IsRed(int row, int column) const {
  const TVariantRecord& r = result_->records[static_cast<std::size_t>(row)];
  if (r.outcome != TVariantOutcome::Ok) return false;
  const TRedLimits red = RedLimits(r.Figure(TStudyFigure::kMaxBufferDisplacement),
                                   r.Figure(TStudyFigure::kFEmpty), r.Figure(TStudyFigure::kFLoaded));
  if (column == FigureColumn(TStudyFigure::kMaxBufferDisplacement)) return red.max_buffer_displacement;
  if (column == FigureColumn(TStudyFigure::kFEmpty)) return red.f_empty;
  if (column == FigureColumn(TStudyFigure::kFLoaded)) return red.f_loaded;
  return false;
}

bool TStudyResultsModel::WithinLimits(int row) const {
  if (result_->records[static_cast<std::size_t>(row)].outcome != TVariantOutcome::Ok) return false;
  for (TStudyFigure f : {TStudyFigure::kMaxBufferDisplacement, TStudyFigure::kFEmpty, TStudyFigure::kFLoaded})
    if (IsRed(row, FigureColumn(f))) return false;
  return true;
}

bool TStudyResultsModel::Conforming(int row) const {
  const TVariantRecord& r = result_->records[static_cast<std::size_t>(row)];
  return WithinLimits(row) && result_->HasChecks(r) && r.warnings == 0;
}

QVariant TStudyResultsModel::data(const QModelIndex& index, int role) const {
  if (!result_ || !index.isValid()) return {};
  const int row = index.row();
  const int column = index.column();
  const auto v = static_cast<std::size_t>(row);
  const TVariantRecord& r = result_->records[v];
  if (role == Qt::BackgroundRole) {
    if (IsRed(row, column)) return QColor(Qt::red);
    return {};
  }
  if (role == Qt::TextAlignmentRole) {
    const bool text = column == MethodColumn() || column == OutcomeColumn() || column == MessageColumn();
    return QVariant::fromValue(Qt::Alignment(text ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter));
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};

  if (column == MethodColumn()) return MethodText(result_->plan, result_->plan.PlaceOf(v).method);
  if (column == OutcomeColumn()) return OutcomeText(r.outcome);
  if (column == MessageColumn()) return Q(result_->MessageOf(r));
  const std::optional<double> value = SortValue(row, column);
  if (!value) return QString();
  if (column < Keys()) return Q(FormatNumber(*value, separator_));
  if (const auto figure = FigureOfColumn(column)) {
    // The tip shows the figure unrounded, as the CSV keeps it.
    if (role == Qt::ToolTipRole) return Q(FormatNumber(*value, separator_));
    return Q(StudyFigureText(StudyFigureLook(*figure), *value, separator_));
  }
  return QString::number(static_cast<long long>(*value));
}

QVariant TStudyResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole) return section + 1;
    return {};
  }
  if (!result_ || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  // The tip names the column as the CSV does.
  if (role == Qt::ToolTipRole) return Q(ColumnKey(section));
  if (section < Keys()) return Q(StudyAxisTitle(result_->plan.axes[static_cast<std::size_t>(section)]));
  if (section == MethodColumn()) return QString::fromUtf8(text::kStudyColumnMethod);
  if (section == OutcomeColumn()) return QString::fromUtf8(text::kStudyColumnOutcome);
  if (section == MessageColumn()) return QString::fromUtf8(text::kStudyColumnMessage);
  if (section == PassesColumn()) return QString::fromUtf8(text::kStudyColumnPasses);
  if (section == WarningsColumn()) return QString::fromUtf8(text::kStudyColumnWarnings);
  if (const auto figure = FigureOfColumn(section)) return Q(StudyFigureTitle(StudyFigureLook(*figure)));
  return {};
}

TStudyFilterModel::TStudyFilterModel(TStudyResultsModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source) {
  setSourceModel(source);
}

void TStudyFilterModel::SetOutcome(std::optional<TVariantOutcome> outcome) {
  outcome_ = outcome;
  invalidateFilter();
}

void TStudyFilterModel::SetMethod(std::optional<std::size_t> method) {
  method_ = method;
  invalidateFilter();
}

void TStudyFilterModel::SetWithinLimitsOnly(bool only) {
  within_limits_only_ = only;
  invalidateFilter();
}

void TStudyFilterModel::SetConformingOnly(bool only) {
  conforming_only_ = only;
  invalidateFilter();
}

bool TStudyFilterModel::Shows(std::size_t variant) const {
  const auto& result = source_->Result();
  if (!result || variant >= result->records.size()) return false;
  if (outcome_ && result->records[variant].outcome != *outcome_) return false;
  if (method_ && result->plan.PlaceOf(variant).method != *method_) return false;
  if (within_limits_only_ && !source_->WithinLimits(static_cast<int>(variant))) return false;
  if (conforming_only_ && !source_->Conforming(static_cast<int>(variant))) return false;
  return true;
}

bool TStudyFilterModel::filterAcceptsRow(int source_row, const QModelIndex&) const {
  return Shows(static_cast<std::size_t>(source_row));
}

bool TStudyFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const int column = left.column();
  if (column == source_->MessageColumn())
    return source_->data(left).toString() < source_->data(right).toString();
  const std::optional<double> a = source_->SortValue(left.row(), column);
  const std::optional<double> b = source_->SortValue(right.row(), column);
  // The variants without a figure after those with one, whichever way; the
  // sort is stable, so equals keep the study's order.
  if (a.has_value() != b.has_value()) return sortOrder() == Qt::AscendingOrder ? a.has_value() : b.has_value();
  return a && *a < *b;
}

}  // namespace kerunda
