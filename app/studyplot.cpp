/*
 * Shows a study as a map or as lines and turns mouse positions back into variants. The setters
 * store a choice and call Rebuild, which prepares the picture for the current mode and asks for a
 * repaint; painting and hit testing both read that prepared picture, so they agree on what lies
 * where. A streamed map brings its own axes, column and rules, and while it is set only the method
 * can still be chosen. The result has to be set before the streamed map, because setting a result
 * drops the map.
 */
#include "app/studyplot.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "app/studymodel.h"
#include "calc/numbers.h"
#include "messages/messages.h"
#include "messages/studywindow.h"
#include "pictures/qtext.h"
#include "study/csv.h"
#include "study/map.h"

namespace kerunda {

TStudyPlot::TStudyPlot(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StudyPlot"));
  // Tips arrive as ToolTip events, and no handler here follows bare mouse moves.
  setMouseTracking(false);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

void TStudyPlot::SetResult(std::shared_ptr<const TStudyResult> result) {
  result_ = std::move(result);
  // Must go before SetColumn, which returns at once while a streamed map is set and would leave
  // the old result's column index and picture in place. The key itself is kept, so the same
  // quantity is looked up again in the new study, whatever its index there.
  streamed_.reset();
  method_ = 0;
  map_x_ = 0;
  map_y_ = 1;
  SetColumn(key_);
}

// Passing the same map again after its cells have changed redraws it, since Rebuild reads the
// cells anew. A null map leaves a ranked result without a picture.
void TStudyPlot::SetStreamedMap(std::shared_ptr<const TStudyMapAccumulator> map) {
  streamed_ = std::move(map);
  if (streamed_ && result_) {
    const TStudyMapOptions& options = streamed_->Options();
    map_x_ = options.x;
    map_y_ = options.y;
    best_is_greatest_ = options.greatest;
    conforming_only_ = options.conforming_only;
    column_ = options.column;
    // The index must belong to the result's own columns: at() throws when it is out of range.
    if (column_) key_ = StudyCsvColumns(result_->plan).at(*column_);
  }
  Rebuild();
}

void TStudyPlot::SetColumn(const std::string& key) {
  // A streamed map knows its own column only.
  if (streamed_) return;
  key_ = key;
  // Stays empty when the study lacks the key or the column isn't numeric; the key is still
  // remembered for the next result.
  column_.reset();
  if (result_) {
    const std::vector<std::string> columns = StudyCsvColumns(result_->plan);
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c] == key && IsNumericStudyColumn(key)) column_ = c;
  }
  Rebuild();
}

void TStudyPlot::SetFigure(TStudyFigure figure) { SetColumn(kStudyFigureKeys[static_cast<std::size_t>(figure)]); }

QString TStudyPlot::ColumnTitle() const {
  return result_ ? Q(StudyPictureTitle(result_->plan, key_)) : Q(key_);
}

void TStudyPlot::SetMethod(std::size_t method) {
  // Too great an index falls back to the last method: with three methods, 5 becomes 2. The plan is
  // taken to have at least one.
  method_ = result_ ? std::min(method, result_->plan.methods.size() - 1) : 0;
  Rebuild();
}

void TStudyPlot::SetMapAxes(std::size_t x, std::size_t y) {
  if (!result_ || streamed_ || x == y || x >= result_->plan.axes.size() || y >= result_->plan.axes.size()) return;
  map_x_ = x;
  map_y_ = y;
  Rebuild();
}

void TStudyPlot::SetBestIsGreatest(bool greatest) {
  if (streamed_) return;
  best_is_greatest_ = greatest;
  Rebuild();
}

void TStudyPlot::SetConformingOnly(bool only) {
  if (streamed_) return;
  conforming_only_ = only;
  Rebuild();
}

TStudyPlot::TMode TStudyPlot::Mode() const {
  if (!result_ || (result_->Ranked() && !streamed_)) return TMode::Empty;
  return result_->plan.axes.size() > 1 ? TMode::Map : TMode::Lines;
}

std::optional<double> TStudyPlot::ValueOf(std::size_t variant) const {
  // A column is set only while there is a result, so this test also covers the dereference below.
  if (!column_) return std::nullopt;
  return StudyMapFigure(*result_, variant, *column_, conforming_only_);
}

QRectF TStudyPlot::PlotArea() const { return StudyPlotArea(size()); }

void TStudyPlot::Rebuild() {
  // Both pictures are cleared first, so the one the mode doesn't use keeps nothing of an earlier
  // study.
  map_ = {};
  lines_ = {};
  const char separator = RegionalDecimalSeparator();
  if (Mode() == TMode::Map) {
    const TStudyMapOptions options{map_x_, map_y_, column_, method_, best_is_greatest_, conforming_only_};
    map_ = StudyMapPicture(result_->plan,
                           streamed_ ? streamed_->Map(method_, result_.get()) : BuildStudyMap(*result_, options), key_,
                           options, separator);
  } else if (Mode() == TMode::Lines) {
    lines_ = StudyLinesPicture(*result_, key_, column_, conforming_only_, separator);
  }
  // Only schedules a paint: several setters in a row rebuild the picture each time, but Qt merges
  // their repaints.
  update();
}

QRectF TStudyPlot::CellRect(std::size_t variant) const {
  if (Mode() != TMode::Map || variant >= result_->records.size()) return {};
  // The argument is a record's index. Records of a ranked run are not in variant order, so
  // VariantOf has to give the plan's number before the plan can place it.
  const TVariantPlace place = result_->plan.PlaceOf(result_->VariantOf(variant));
  if (place.method != method_) return {};
  return StudyMapCellRect(map_.map, PlotArea(), place.at[map_x_], place.at[map_y_]);
}

std::optional<std::size_t> TStudyPlot::VariantAt(const QPointF& point) const {
  if (Mode() == TMode::Empty) return std::nullopt;
  const QRectF area = PlotArea();
  if (!area.contains(point)) return std::nullopt;
  const TStudyPlan& plan = result_->plan;
  if (Mode() == TMode::Map) {
    const std::optional<TStudyMapCellIndex> at = StudyMapCellAt(map_.map, area, point);
    if (!at) return std::nullopt;
    return map_.map.Cell(at->i, at->j).record;
  }
  // The nearest value of the parameter, then the method whose point lies
  // nearest.
  const TStudyAxis& axis = plan.axes[0];
  const std::size_t n = axis.Count();
  // Turns the pixel into a parameter value. With the area starting at 100 and 500 wide, and x0 =
  // 250 and x1 = 350, a point at 310 gives 250 + 0.42 * 100 = 292; an axis from 250 by 10 then has
  // 4.2 steps, rounded to index 4.
  const double x = lines_.x0 + (point.x() - area.left()) / area.width() * (lines_.x1 - lines_.x0);
  const double steps = std::round((x - axis.from) / axis.step);
  // Points left of the first value are caught before the cast, as a negative double has no defined
  // conversion to an unsigned type. Points past the last value take the last.
  const std::size_t best_i = steps <= 0 ? 0 : std::min(n - 1, static_cast<std::size_t>(steps));
  std::size_t best = best_i;
  double best_dy = 1e300;
  for (std::size_t m = 0; m < plan.methods.size(); ++m) {
    TVariantPlace place;
    place.method = m;
    place.at[0] = best_i;
    const std::size_t v = plan.VariantAt(place);
    const std::optional<double>& value = lines_.methods[m].figures[best_i];
    // A method without a figure here is measured to its mark's height instead, so its variant can
    // be picked too. On equal distances the earlier method stays.
    const double y = value ? StudyLinePoint(lines_, area, axis.values[best_i], *value).y() : StudyLineMarkY(area, m);
    if (std::fabs(y - point.y()) < best_dy) {
      best_dy = std::fabs(y - point.y());
      best = v;
    }
  }
  return best;
}

QString TStudyPlot::VariantText(std::size_t variant) const {
  const TStudyPlan& plan = result_->plan;
  const char separator = RegionalDecimalSeparator();
  QStringList values;
  for (std::size_t a = 0; a < plan.axes.size(); ++a)
    values << Q(StudyAxisTitle(plan.axes[a])) + QStringLiteral(" = ") +
                  Q(FormatNumber(plan.ValueOf(result_->VariantOf(variant), a), separator));
  const TVariantRecord& r = result_->records[variant];
  QString text = values.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                 MethodText(plan, plan.PlaceOf(result_->VariantOf(variant)).method) + QStringLiteral(": ") +
                 OutcomeText(r.outcome);
  // A value implies that the column is set, so it can be dereferenced. A variant that has no
  // figure or doesn't count shows its message instead, if it has one.
  if (ValueOf(variant))
    text += QLatin1Char('\n') + ColumnTitle() + QStringLiteral(" = ") +
            Q(StudyCellText(*result_, variant, *column_, separator));
  else if (!result_->MessageOf(r).empty())
    text += QLatin1Char('\n') + Q(result_->MessageOf(r));
  return text;
}

void TStudyPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  switch (Mode()) {
    case TMode::Empty:
      painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
      // With a result, Empty means a ranked run without a streamed map, and the text tells the
      // limits; without a result there is no study to show.
      painter.drawText(rect().adjusted(20, 0, -20, 0), Qt::AlignCenter | Qt::TextWordWrap,
                       result_ ? Q(messages::StudyNoRankedPicture(std::to_string(kMaxStudyVariants),
                                                                  std::to_string(TStudyMapAccumulator::kMostCells)))
                               : QString::fromUtf8(messages::kStudyNoPicture));
      break;
    case TMode::Map: PaintStudyMap(painter, map_, size()); break;
    case TMode::Lines: PaintStudyLines(painter, lines_, size()); break;
  }
}

void TStudyPlot::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    if (const auto v = VariantAt(event->position())) emit VariantClicked(*v);
  QWidget::mousePressEvent(event);
}

void TStudyPlot::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    if (const auto v = VariantAt(event->position())) emit VariantActivated(*v);
  // QWidget's default double-click handler calls mousePressEvent, so VariantClicked is emitted
  // again after VariantActivated.
  QWidget::mouseDoubleClickEvent(event);
}

bool TStudyPlot::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (const auto v = VariantAt(help->pos()))
      QToolTip::showText(help->globalPos(), VariantText(*v), this);
    else
      QToolTip::hideText();
    // Handled even when no variant is under the pointer: the old tip is then hidden rather than
    // left standing.
    return true;
  }
  return QWidget::event(event);
}

}  // namespace kerunda
