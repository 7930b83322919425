#include "app/studymodel.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include "calc/numbers.h"
#include "messages/messages.h"
#include "params/methods.h"
#include "protocol/results.h"

namespace kerunda {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

struct FigureLook {
  const char* unit;
  int decimals;  // -1: unrounded, as the grid shows wire and coils; 0: whole
};

// In TStudyFigure order, as the main window's grid and summary show them.
constexpr FigureLook kFigureLooks[kStudyFigures] = {
    {"m", 3},   {"m", 3},   {"m", 3},   {"m", 3},    // D
    {"m", -1},  {"m", -1},  {"m", -1},  {"m", -1},   // d
    {"", -1},   {"", -1},   {"", -1},   {"", -1},    // nc
    {"", 3},    {"N/m", 0}, {"Hz", 3},  {"Hz", 3},  {"Hz", 3}, {"m", 3},
    {"kg", 2},  {"kg", 2},
};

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
  const int decimals = kFigureLooks[static_cast<std::size_t>(figure)].decimals;
  if (decimals < 0) return Q(FormatNumber(value));
  if (decimals == 0) return Q(FormatNumber(RoundHalfEven(value)));
  return Q(FormatNumber(RoundToDecimals(value, decimals)));
}

TStudyResultsModel::TStudyResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TStudyResultsModel::SetResult(std::shared_ptr<const TStudyResult> result) {
  beginResetModel();
  result_ = std::move(result);
  endResetModel();
}

std::optional<TStudyFigure> TStudyResultsModel::FigureOfColumn(int column) const {
  const int first = FigureColumn(TStudyFigure::kSekOuterD);
  if (column < first || column >= first + static_cast<int>(kStudyFigures)) return std::nullopt;
  return static_cast<TStudyFigure>(column - first);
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
  if (const auto figure = FigureOfColumn(column)) return result_->FigureOf(r, *figure);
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

  if (column == MethodColumn()) {
    return QString::fromUtf8(MethodDisplayName(result_->plan.MethodOf(v)));
  }
  if (column == OutcomeColumn()) return OutcomeText(r.outcome);
  if (column == MessageColumn()) return Q(result_->MessageOf(r));
  const std::optional<double> value = SortValue(row, column);
  if (!value) return QString();
  if (column < Keys()) return Q(FormatNumber(*value));
  if (const auto figure = FigureOfColumn(column)) {
    if (role == Qt::ToolTipRole) return Q(FormatNumber(*value));
    return FigureText(*figure, *value);
  }
  return QString::number(static_cast<long long>(*value));
}

QVariant TStudyResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole) return section + 1;
    return {};
  }
  if (!result_ || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  if (section < Keys()) return Q(result_->plan.axes[static_cast<std::size_t>(section)].key);
  if (section == MethodColumn()) return QStringLiteral("metoda");
  if (section == OutcomeColumn()) return QStringLiteral("výsledek");
  if (section == MessageColumn()) return QStringLiteral("zpráva");
  if (section == PassesColumn()) return QStringLiteral("průchody");
  if (section == WarningsColumn()) return QStringLiteral("varování");
  if (const auto figure = FigureOfColumn(section)) {
    const QString key = QString::fromLatin1(kStudyFigureKeys[static_cast<std::size_t>(*figure)]);
    const char* unit = kFigureLooks[static_cast<std::size_t>(*figure)].unit;
    if (role == Qt::ToolTipRole || unit[0] == '\0') return key;
    return key + QStringLiteral(" [") + QString::fromUtf8(unit) + QLatin1Char(']');
  }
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

bool TStudyFilterModel::filterAcceptsRow(int source_row, const QModelIndex&) const {
  const auto& result = source_->Result();
  if (!result) return false;
  const auto v = static_cast<std::size_t>(source_row);
  if (outcome_ && result->records[v].outcome != *outcome_) return false;
  if (method_ && result->plan.PlaceOf(v).method != *method_) return false;
  if (within_limits_only_ && !source_->WithinLimits(source_row)) return false;
  return true;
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
