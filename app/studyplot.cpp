#include "app/studyplot.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>

#include "app/studymodel.h"
#include "calc/numbers.h"
#include "messages/messages.h"
#include "messages/studywindow.h"
#include "pictures/qtext.h"
#include "pictures/ticks.h"
#include "protocol/results.h"
#include "study/csv.h"
#include "study/display.h"
#include "pictures/studymap.h"
#include "study/map.h"

namespace kerunda {

namespace {

constexpr double kLeft = 78;
constexpr double kRight = 200;
constexpr double kTop = 30;
constexpr double kBottom = 50;
constexpr int kTicks = 6;


// A tick's number, with the regional separator; the ticks are round, so
// FormatNumber's 15 digits show no residue of the step's binary fraction.
QString TickText(double value) { return Q(FormatNumber(value, RegionalDecimalSeparator())); }

// The round ticks of the pictures' rule that lie from `low` to `high`.
std::vector<double> RoundTicks(double low, double high, int most) {
  std::vector<double> ticks;
  if (!(high >= low) || !std::isfinite(low) || !std::isfinite(high)) return ticks;
  const TAxis axis = NiceAxis(low, high, most);
  const double slack = axis.step * 1e-9;
  for (double tick : AxisTicks(axis))
    if (tick >= low - slack && tick <= high + slack) ticks.push_back(tick);
  return ticks;
}

}  // namespace

TStudyPlot::TStudyPlot(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StudyPlot"));
  setMouseTracking(false);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

QColor TStudyPlot::ScaleColour(double fraction) {
  return StudyScaleColour(fraction);
}

QColor TStudyPlot::MethodColour(std::size_t method) {
  static const std::array<QColor, 5> colours = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                                QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                                QColor(0x17, 0xbe, 0xcf)};
  return colours[method % colours.size()];
}

void TStudyPlot::SetResult(std::shared_ptr<const TStudyResult> result) {
  result_ = std::move(result);
  streamed_.reset();
  method_ = 0;
  map_x_ = 0;
  map_y_ = 1;
  SetColumn(key_);
}

void TStudyPlot::SetStreamedMap(std::shared_ptr<const TStudyMapAccumulator> map) {
  streamed_ = std::move(map);
  if (streamed_ && result_) {
    const TStudyMapOptions& options = streamed_->Options();
    map_x_ = options.x;
    map_y_ = options.y;
    best_is_greatest_ = options.greatest;
    conforming_only_ = options.conforming_only;
    column_ = options.column;
    if (column_) key_ = StudyCsvColumns(result_->plan).at(*column_);
  }
  Rebuild();
}

void TStudyPlot::SetColumn(const std::string& key) {
  // A streamed map knows its own column only.
  if (streamed_) return;
  key_ = key;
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
  if (const TStudyFigureLook* look = StudyColumnLook(key_)) return Q(StudyFigureTitle(*look));
  if (result_ && column_) return Q(StudyColumnTitle(result_->plan, *column_));
  return Q(key_);
}

void TStudyPlot::SetMethod(std::size_t method) {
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

std::size_t TStudyPlot::AxisIndex(std::size_t variant, std::size_t axis) const {
  return result_->plan.PlaceOf(result_->VariantOf(variant)).at[axis];
}

std::optional<double> TStudyPlot::ValueOf(std::size_t variant) const {
  if (!column_) return std::nullopt;
  return StudyMapFigure(*result_, variant, *column_, conforming_only_);
}

QRectF TStudyPlot::PlotArea() const {
  return QRectF(kLeft, kTop, std::max(10.0, width() - kLeft - kRight), std::max(10.0, height() - kTop - kBottom));
}

void TStudyPlot::Rebuild() {
  low_.reset();
  high_.reset();
  figure_ticks_.clear();
  cells_ = QImage();
  cell_variants_.clear();
  marks_ = {};
  if (Mode() != TMode::Empty) {
    const TStudyPlan& plan = result_->plan;
    marks_ = StudyFigureMarks(key_, StudyBaseRules(plan));
    if (streamed_) {
      const TStudyMap map = streamed_->Map(method_);
      low_ = map.low;
      high_ = map.high;
    }
    for (std::size_t v = 0; v < result_->records.size() && !streamed_; ++v) {
      if (Mode() == TMode::Map && plan.PlaceOf(result_->VariantOf(v)).method != method_) continue;
      if (const auto value = ValueOf(v)) {
        low_ = low_ ? std::min(*low_, *value) : *value;
        high_ = high_ ? std::max(*high_, *value) : *value;
      }
    }
    // The scale: the figures' range, widened to the round ticks around it;
    // on a line chart also to a band or limit close by, so the engineer sees
    // how far the variants stand from it.
    double lo = low_.value_or(0);
    double hi = high_.value_or(1);
    if (Mode() == TMode::Lines && low_) {
      const TStudyFigureMarks& marks = marks_;
      const double span = std::max(hi - lo, std::fabs(hi) * 0.05);
      for (const std::optional<double>& mark : {marks.band_low, marks.band_high, marks.red_below, marks.red_above})
        if (mark && *mark > lo - span && *mark < hi + span) {
          lo = std::min(lo, *mark);
          hi = std::max(hi, *mark);
        }
    }
    if (!(hi > lo)) {
      const double pad = std::fabs(lo) > 0 ? std::fabs(lo) * 0.05 : 1;
      lo -= pad;
      hi += pad;
    }
    if (Mode() == TMode::Lines) {
      const TAxis axis = NiceAxis(lo, hi, kTicks);
      scale_low_ = axis.min;
      scale_high_ = axis.max;
    } else {
      // The colour bar spans the figures themselves, so every colour is used.
      scale_low_ = lo;
      scale_high_ = hi;
    }
    if (low_) figure_ticks_ = RoundTicks(scale_low_, scale_high_, kTicks);

    if (Mode() == TMode::Lines) {
      const std::vector<double>& values = plan.axes[0].values;
      const auto [min, max] = std::minmax_element(values.begin(), values.end());
      x0_ = *min;
      x1_ = *max > *min ? *max : *min + 1;
    }
    if (Mode() == TMode::Map) RebuildMap();
  }
  update();
}

double TStudyPlot::ScaleFraction(double value) const {
  return scale_high_ > scale_low_ ? (value - scale_low_) / (scale_high_ - scale_low_) : 0.5;
}

void TStudyPlot::RebuildMap() {
  const TStudyPlan& plan = result_->plan;
  const std::size_t n1 = plan.axes[map_x_].Count();
  const std::size_t n2 = plan.axes[map_y_].Count();
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  cell_variants_.assign(n1 * n2, kNone);
  const TStudyMap map =
      streamed_ ? streamed_->Map(method_, result_.get())
                : BuildStudyMap(*result_, {map_x_, map_y_, column_, method_, best_is_greatest_, conforming_only_});
  for (std::size_t i = 0; i < n1; ++i)
    for (std::size_t j = 0; j < n2; ++j)
      if (const TStudyMapCell& cell = map.Cell(i, j); cell.record) cell_variants_[i * n2 + j] = *cell.record;
  cells_ = StudyMapCells(map, scale_low_, scale_high_);
}

QRectF TStudyPlot::CellRect(std::size_t variant) const {
  if (Mode() != TMode::Map || variant >= result_->records.size()) return {};
  const TStudyPlan& plan = result_->plan;
  if (plan.PlaceOf(result_->VariantOf(variant)).method != method_) return {};
  const QRectF area = PlotArea();
  const double w = area.width() / static_cast<double>(plan.axes[map_x_].Count());
  const double h = area.height() / static_cast<double>(plan.axes[map_y_].Count());
  return QRectF(area.left() + static_cast<double>(AxisIndex(variant, map_x_)) * w,
                area.bottom() - static_cast<double>(AxisIndex(variant, map_y_) + 1) * h, w, h);
}

QPointF TStudyPlot::LinePoint(const QRectF& area, double x, double y) const {
  // The markers of the variants without a figure take a strip at the bottom.
  const double strip = 10.0 * static_cast<double>(result_->plan.methods.size()) + 6;
  return QPointF(area.left() + (x - x0_) / (x1_ - x0_) * area.width(),
                 area.bottom() - strip - ScaleFraction(y) * (area.height() - strip));
}

std::optional<std::size_t> TStudyPlot::VariantAt(const QPointF& point) const {
  if (Mode() == TMode::Empty) return std::nullopt;
  const QRectF area = PlotArea();
  if (!area.contains(point)) return std::nullopt;
  const TStudyPlan& plan = result_->plan;
  if (Mode() == TMode::Map) {
    const std::size_t n1 = plan.axes[map_x_].Count(), n2 = plan.axes[map_y_].Count();
    const auto i = std::min(n1 - 1, static_cast<std::size_t>((point.x() - area.left()) / area.width() * n1));
    const auto j = std::min(n2 - 1, static_cast<std::size_t>((area.bottom() - point.y()) / area.height() * n2));
    const std::size_t v = cell_variants_[i * n2 + j];
    if (v >= result_->records.size()) return std::nullopt;
    return v;
  }
  // The nearest value of the parameter, then the method whose point lies
  // nearest.
  const TStudyAxis& axis = plan.axes[0];
  const std::size_t n = axis.Count();
  const double x = x0_ + (point.x() - area.left()) / area.width() * (x1_ - x0_);
  const double steps = std::round((x - axis.from) / axis.step);
  const std::size_t best_i = steps <= 0 ? 0 : std::min(n - 1, static_cast<std::size_t>(steps));
  std::size_t best = best_i;
  double best_dy = 1e300;
  for (std::size_t m = 0; m < plan.methods.size(); ++m) {
    TVariantPlace place;
    place.method = m;
    place.at[0] = best_i;
    const std::size_t v = plan.VariantAt(place);
    const auto value = ValueOf(v);
    const double y = value ? LinePoint(area, plan.axes[0].values[best_i], *value).y()
                           : area.bottom() - 6 - 10.0 * static_cast<double>(m);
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
  if (ValueOf(variant))
    text += QLatin1Char('\n') + ColumnTitle() + QStringLiteral(" = ") +
            Q(StudyCellText(*result_, variant, *column_, separator));
  else if (!result_->MessageOf(r).empty())
    text += QLatin1Char('\n') + Q(result_->MessageOf(r));
  return text;
}

void TStudyPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(font());
  if (Mode() == TMode::Empty) {
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(rect().adjusted(20, 0, -20, 0), Qt::AlignCenter | Qt::TextWordWrap,
                     result_ ? Q(messages::StudyNoRankedPicture(std::to_string(kMaxStudyVariants),
                                                                std::to_string(TStudyMapAccumulator::kMostCells)))
                             : QString::fromUtf8(messages::kStudyNoPicture));
    return;
  }
  const QRectF area = PlotArea();
  painter.setPen(Qt::black);
  QString title = ColumnTitle();
  if (Mode() == TMode::Map) {
    title += QStringLiteral(" – ") + MethodText(result_->plan, method_);
    if (result_->plan.axes.size() > 2)
      title += QStringLiteral(", ") + QString::fromUtf8(best_is_greatest_ ? messages::kStudyMapGreatest : messages::kStudyMapLeast);
  }
  painter.drawText(QRectF(0, 4, width(), kTop - 8), Qt::AlignCenter, title);
  if (Mode() == TMode::Map)
    PaintMap(painter, area);
  else
    PaintLines(painter, area);
}

void TStudyPlot::PaintMapAxis(QPainter& painter, const QRectF& area, std::size_t axis, bool horizontal) {
  const TStudyAxis& a = result_->plan.axes[axis];
  const QFontMetricsF metrics(font());
  const std::size_t n = a.Count();
  const double first = a.values.front();
  const double last = a.values.back();
  // A cell's centre stands at its value.
  const auto position = [&](double value) {
    const double index = n > 1 ? (value - first) / (last - first) * static_cast<double>(n - 1) : 0;
    return (index + 0.5) / static_cast<double>(n);
  };
  const std::vector<double> ticks =
      n > 1 ? RoundTicks(std::min(first, last), std::max(first, last), kTicks) : std::vector<double>{first};
  for (double value : ticks) {
    const double centre = position(value);
    const QString label = TickText(value);
    if (horizontal) {
      const double x = area.left() + centre * area.width();
      painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 4));
      painter.drawText(QRectF(x - 40, area.bottom() + 5, 80, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                       label);
    } else {
      const double y = area.bottom() - centre * area.height();
      painter.drawLine(QPointF(area.left() - 4, y), QPointF(area.left(), y));
      painter.drawText(QRectF(0, y - metrics.height() / 2, area.left() - 7, metrics.height()),
                       Qt::AlignRight | Qt::AlignVCenter, label);
    }
  }
  const QString title = Q(StudyAxisTitle(a));
  if (horizontal) {
    painter.drawText(QRectF(area.left(), area.bottom() + 6 + metrics.height(), area.width(), metrics.height() + 4),
                     Qt::AlignCenter, title);
  } else {
    painter.save();
    painter.translate(14, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, -metrics.height() / 2 - 2, area.height(), metrics.height() + 4),
                     Qt::AlignCenter, title);
    painter.restore();
  }
}

void TStudyPlot::PaintMap(QPainter& painter, const QRectF& area) {
  painter.drawImage(area, cells_);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(area);
  painter.setPen(Qt::black);
  PaintMapAxis(painter, area, map_x_, true);
  PaintMapAxis(painter, area, map_y_, false);
  PaintScale(painter, area);
}

void TStudyPlot::PaintScale(QPainter& painter, const QRectF& area) {
  const QFontMetricsF metrics(font());
  const double x = area.right() + 16;
  const QRectF bar(x, area.top() + metrics.height() + 4, 16, std::min(area.height() * 0.55, 220.0));
  const TStudyFigureLook* look = StudyColumnLook(key_);
  if (low_) {
    // The unit over the bar.
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, area.top(), kRight - 20, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     look != nullptr ? QString::fromUtf8(look->unit) : QString());
    for (int y = 0; y < static_cast<int>(bar.height()); ++y) {
      painter.setPen(ScaleColour(1.0 - y / std::max(1.0, bar.height() - 1)));
      painter.drawLine(QPointF(bar.left(), bar.top() + y), QPointF(bar.right(), bar.top() + y));
    }
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(bar);
    const auto bar_y = [&](double value) { return bar.bottom() - ScaleFraction(value) * bar.height(); };
    painter.setPen(Qt::black);
    for (double value : figure_ticks_) {
      const double y = bar_y(value);
      painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 4, y));
      painter.drawText(QRectF(bar.right() + 7, y - metrics.height() / 2, kRight - 44, metrics.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, TickText(value));
    }
    // The band and the red limits that fall within the figures' range.
    const TStudyFigureMarks& marks = marks_;
    if (marks.band_low && marks.band_high) {
      const double top = bar_y(std::min(*marks.band_high, scale_high_));
      const double bottom = bar_y(std::max(*marks.band_low, scale_low_));
      if (bottom > top) {
        painter.setPen(QPen(QColor(0x2c, 0xa0, 0x2c), 3));
        painter.drawLine(QPointF(bar.left() - 4, top), QPointF(bar.left() - 4, bottom));
      }
    }
    painter.setPen(QPen(RedLimitColour(), 2));
    for (const std::optional<double>& limit : {marks.red_below, marks.red_above})
      if (limit && *limit >= scale_low_ && *limit <= scale_high_)
        painter.drawLine(QPointF(bar.left() - 4, bar_y(*limit)), QPointF(bar.right(), bar_y(*limit)));
  }
  // The variants without a figure, each in its colour.
  struct TSwatch {
    QColor colour;
    QString text;
  };
  const TSwatch swatches[] = {{NoCombinationColour(), OutcomeText(TVariantOutcome::NoCombination)},
                             {ErrorColour(), OutcomeText(TVariantOutcome::Error)},
                             {NotRunColour(), OutcomeText(TVariantOutcome::NotRun)},
                             {NoFigureColour(), QString::fromUtf8(conforming_only_ ? messages::kStudyNotConforming
                                                                                   : messages::kStudyNoFigure)}};
  double y = bar.bottom() + 16;
  for (const TSwatch& s : swatches) {
    const QRectF box(x, y, 16, 12);
    painter.fillRect(box, s.colour);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(box.right() + 5, y - 2, kRight - 40, metrics.height() + 2), Qt::AlignLeft | Qt::AlignVCenter,
                     s.text);
    y += metrics.height() + 6;
  }
}

void TStudyPlot::PaintMarks(QPainter& painter, const QRectF& area) {
  const TStudyFigureMarks& marks = marks_;
  const auto y_of = [&](double value) { return LinePoint(area, x0_, value).y(); };
  const double top = area.top() + 1;
  const double bottom = LinePoint(area, x0_, scale_low_).y();
  if (marks.band_low && marks.band_high) {
    const double y1 = std::clamp(y_of(*marks.band_high), top, bottom);
    const double y2 = std::clamp(y_of(*marks.band_low), top, bottom);
    if (y2 > y1) painter.fillRect(QRectF(area.left() + 1, y1, area.width() - 2, y2 - y1), BandColour());
  }
  painter.setPen(QPen(RedLimitColour(), 1.5, Qt::DashLine));
  for (const std::optional<double>& limit : {marks.red_below, marks.red_above}) {
    if (!limit || *limit < scale_low_ || *limit > scale_high_) continue;
    const double y = y_of(*limit);
    painter.drawLine(QPointF(area.left() + 1, y), QPointF(area.right() - 1, y));
  }
}

void TStudyPlot::PaintLines(QPainter& painter, const QRectF& area) {
  const TStudyPlan& plan = result_->plan;
  const TStudyAxis& axis = plan.axes[0];
  const std::size_t n = axis.Count();
  const QFontMetricsF metrics(font());

  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(area);
  // Grid lines at the figure's round values, under the band and the limits.
  painter.setPen(QColor(0xe0, 0xe0, 0xe0));
  for (double value : figure_ticks_) {
    const double py = LinePoint(area, x0_, value).y();
    painter.drawLine(QPointF(area.left() + 1, py), QPointF(area.right() - 1, py));
  }
  if (low_) PaintMarks(painter, area);
  // Ticks at round values: the parameter's, and the figure's.
  painter.setPen(Qt::black);
  const std::vector<double> x_ticks = n > 1 ? RoundTicks(x0_, x1_, kTicks) : std::vector<double>{x0_};
  for (double value : x_ticks) {
    const double px = LinePoint(area, value, 0).x();
    painter.drawLine(QPointF(px, area.bottom()), QPointF(px, area.bottom() + 4));
    painter.drawText(QRectF(px - 40, area.bottom() + 5, 80, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                     TickText(value));
  }
  for (double value : figure_ticks_) {
    const double py = LinePoint(area, x0_, value).y();
    painter.setPen(Qt::black);
    painter.drawLine(QPointF(area.left() - 4, py), QPointF(area.left(), py));
    painter.drawText(QRectF(0, py - metrics.height() / 2, area.left() - 7, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, TickText(value));
  }
  painter.drawText(QRectF(area.left(), area.bottom() + 6 + metrics.height(), area.width(), metrics.height() + 4),
                   Qt::AlignCenter, Q(StudyAxisTitle(axis)));
  // The figure with its unit along the vertical axis.
  {
    painter.save();
    painter.translate(14, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, -metrics.height() / 2 - 2, area.height(), metrics.height() + 4),
                     Qt::AlignCenter, ColumnTitle());
    painter.restore();
  }

  painter.setRenderHint(QPainter::Antialiasing, true);
  for (std::size_t m = 0; m < plan.methods.size(); ++m) {
    const QColor colour = MethodColour(m);
    QPainterPath path;
    bool drawing = false;
    const double marker_y = area.bottom() - 6 - 10.0 * static_cast<double>(m);
    for (std::size_t i = 0; i < n; ++i) {
      TVariantPlace place;
      place.method = m;
      place.at[0] = i;
      const std::size_t v = plan.VariantAt(place);
      const double x = LinePoint(area, axis.values[i], 0).x();
      if (const auto value = ValueOf(v)) {
        const QPointF p = LinePoint(area, axis.values[i], *value);
        if (drawing)
          path.lineTo(p);
        else
          path.moveTo(p);
        drawing = true;
        if (n <= 60) {
          painter.setPen(Qt::NoPen);
          painter.setBrush(colour);
          painter.drawEllipse(p, 2.5, 2.5);
        }
        continue;
      }
      drawing = false;
      // The variants without a figure, in a row of their method's colour:
      // rings where no combination fits, crosses where the calculation
      // failed.
      const TVariantOutcome outcome = result_->records[v].outcome;
      painter.setBrush(Qt::NoBrush);
      if (outcome == TVariantOutcome::NoCombination) {
        painter.setPen(QPen(colour, 1.2));
        painter.drawEllipse(QPointF(x, marker_y), 3, 3);
      } else if (outcome == TVariantOutcome::Error) {
        painter.setPen(QPen(colour, 1.8));
        painter.drawLine(QPointF(x - 3, marker_y - 3), QPointF(x + 3, marker_y + 3));
        painter.drawLine(QPointF(x - 3, marker_y + 3), QPointF(x + 3, marker_y - 3));
      }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 2));
    painter.drawPath(path);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);

  // The legend: a line per method, the markers, then the band and limits.
  double y = area.top();
  const double x = area.right() + 14;
  const auto legend_text = [&](double at, const QString& text) {
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x + 24, at, kRight - 40, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  for (std::size_t m = 0; m < plan.methods.size(); ++m) {
    painter.setPen(QPen(MethodColour(m), 2));
    painter.drawLine(QPointF(x, y + metrics.height() / 2), QPointF(x + 18, y + metrics.height() / 2));
    legend_text(y, MethodText(plan, m));
    y += metrics.height() + 6;
  }
  y += 8;
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Qt::black, 1.2));
  painter.drawEllipse(QPointF(x + 9, y + metrics.height() / 2), 3, 3);
  painter.setPen(QPen(Qt::black, 1.8));
  const double cy = y + metrics.height() * 1.5 + 6;
  painter.drawLine(QPointF(x + 6, cy - 3), QPointF(x + 12, cy + 3));
  painter.drawLine(QPointF(x + 6, cy + 3), QPointF(x + 12, cy - 3));
  painter.setRenderHint(QPainter::Antialiasing, false);
  legend_text(y, OutcomeText(TVariantOutcome::NoCombination));
  legend_text(y + metrics.height() + 6, OutcomeText(TVariantOutcome::Error));
  y += 2 * (metrics.height() + 6) + 8;
  const TStudyFigureMarks& marks = marks_;
  if (marks.band_low && marks.band_high) {
    painter.fillRect(QRectF(x, y + 2, 18, metrics.height() - 4), BandColour());
    legend_text(y, QString::fromUtf8(messages::kStudyRatioBand));
    y += metrics.height() + 6;
  }
  if (marks.red_below || marks.red_above) {
    painter.setPen(QPen(RedLimitColour(), 1.5, Qt::DashLine));
    painter.drawLine(QPointF(x, y + metrics.height() / 2), QPointF(x + 18, y + metrics.height() / 2));
    legend_text(y, QString::fromUtf8(messages::kStudyRedLimit));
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
  QWidget::mouseDoubleClickEvent(event);
}

bool TStudyPlot::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (const auto v = VariantAt(help->pos()))
      QToolTip::showText(help->globalPos(), VariantText(*v), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace kerunda
