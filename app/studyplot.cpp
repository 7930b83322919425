#include "app/studyplot.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "app/studymodel.h"
#include "calc/numbers.h"
#include "messages/messages.h"
#include "params/methods.h"

namespace kerunda {

namespace {

constexpr double kLeft = 64;
constexpr double kRight = 150;
constexpr double kTop = 30;
constexpr double kBottom = 46;
constexpr int kTicks = 6;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString MethodName(const TStudyPlan& plan, std::size_t method) {
  return QString::fromUtf8(MethodDisplayName(plan.methods[method]));
}

// A tick's number: whole for the large figures (stiffnesses), four
// significant digits otherwise.
QString TickText(double value) {
  if (std::fabs(value) >= 1e4) return QString::number(value, 'f', 0);
  if (std::fabs(value) < 1e-12) return QStringLiteral("0");
  return QString::number(value, 'g', 4);
}

QString KeyOf(TStudyFigure figure) {
  return QString::fromLatin1(kStudyFigureKeys[static_cast<std::size_t>(figure)]);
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
  // From blue through teal and green to yellow: light enough at its dark end
  // to stand apart from the failed variants' black.
  static const std::array<QColor, 5> stops = {QColor(0x3b, 0x52, 0x8b), QColor(0x2c, 0x72, 0x8e),
                                              QColor(0x21, 0x91, 0x8c), QColor(0x5e, 0xc9, 0x62),
                                              QColor(0xfd, 0xe7, 0x25)};
  const double t = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
  const auto i = std::min(static_cast<std::size_t>(t), stops.size() - 2);
  const double f = t - static_cast<double>(i);
  auto mix = [f](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
  return QColor(mix(stops[i].red(), stops[i + 1].red()), mix(stops[i].green(), stops[i + 1].green()),
                mix(stops[i].blue(), stops[i + 1].blue()));
}

QColor TStudyPlot::MethodColour(std::size_t method) {
  static const std::array<QColor, 5> colours = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                                QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd),
                                                QColor(0x8c, 0x56, 0x4b)};
  return colours[method % colours.size()];
}

void TStudyPlot::SetResult(std::shared_ptr<const TStudyResult> result) {
  result_ = std::move(result);
  method_ = 0;
  Rebuild();
}

void TStudyPlot::SetFigure(TStudyFigure figure) {
  figure_ = figure;
  Rebuild();
}

void TStudyPlot::SetMethod(std::size_t method) {
  method_ = result_ ? std::min(method, result_->plan.methods.size() - 1) : 0;
  Rebuild();
}

TStudyPlot::TMode TStudyPlot::Mode() const {
  if (!result_) return TMode::Empty;
  return result_->plan.axes.size() > 1 ? TMode::Map : TMode::Lines;
}

std::optional<double> TStudyPlot::ValueOf(std::size_t variant) const {
  const std::optional<double> value = result_->FigureOf(result_->records[variant], figure_);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

QRectF TStudyPlot::PlotArea() const {
  return QRectF(kLeft, kTop, std::max(10.0, width() - kLeft - kRight), std::max(10.0, height() - kTop - kBottom));
}

void TStudyPlot::Rebuild() {
  low_.reset();
  high_.reset();
  cells_ = QImage();
  if (result_) {
    const TStudyPlan& plan = result_->plan;
    for (std::size_t v = 0; v < result_->records.size(); ++v) {
      if (Mode() == TMode::Map && plan.PlaceOf(v).method != method_) continue;
      if (const auto value = ValueOf(v)) {
        low_ = low_ ? std::min(*low_, *value) : *value;
        high_ = high_ ? std::max(*high_, *value) : *value;
      }
    }
    if (Mode() == TMode::Lines) {
      const std::vector<double>& values = plan.axes[0].values;
      const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
      x0_ = *lo;
      x1_ = *hi > *lo ? *hi : *lo + 1;
      y0_ = low_.value_or(0);
      y1_ = high_.value_or(1);
      if (y1_ <= y0_) {
        const double pad = std::fabs(y0_) > 0 ? std::fabs(y0_) * 0.05 : 1;
        y0_ -= pad;
        y1_ += pad;
      }
      const double margin = (y1_ - y0_) * 0.05;
      y0_ -= margin;
      y1_ += margin;
    }
    if (Mode() == TMode::Map) {
      const auto n1 = static_cast<int>(plan.axes[0].Count());
      const auto n2 = static_cast<int>(plan.axes[1].Count());
      cells_ = QImage(n1, n2, QImage::Format_RGB32);
      const std::size_t first = method_ * plan.axes[0].Count() * plan.axes[1].Count();
      for (int i = 0; i < n1; ++i) {
        for (int j = 0; j < n2; ++j) {
          const std::size_t v = first + static_cast<std::size_t>(i) * static_cast<std::size_t>(n2) +
                                static_cast<std::size_t>(j);
          const TVariantRecord& r = result_->records[v];
          QColor colour;
          if (const auto value = ValueOf(v))
            colour = ScaleColour(*high_ > *low_ ? (*value - *low_) / (*high_ - *low_) : 0.5);
          else if (r.outcome == TVariantOutcome::NoCombination)
            colour = NoCombinationColour();
          else if (r.outcome == TVariantOutcome::Error)
            colour = ErrorColour();
          else if (r.outcome == TVariantOutcome::NotRun)
            colour = NotRunColour();
          else
            colour = NoCombinationColour().lighter(110);  // calculated, but the checks have no figures
          // The second parameter grows upwards.
          cells_.setPixel(i, n2 - 1 - j, colour.rgb());
        }
      }
    }
  }
  update();
}

QRectF TStudyPlot::CellRect(std::size_t variant) const {
  if (Mode() != TMode::Map || variant >= result_->records.size()) return {};
  const TStudyPlan& plan = result_->plan;
  const TVariantPlace place = plan.PlaceOf(variant);
  if (place.method != method_) return {};
  const QRectF area = PlotArea();
  const double w = area.width() / static_cast<double>(plan.axes[0].Count());
  const double h = area.height() / static_cast<double>(plan.axes[1].Count());
  return QRectF(area.left() + static_cast<double>(place.at[0]) * w,
                area.bottom() - static_cast<double>(place.at[1] + 1) * h, w, h);
}

QPointF TStudyPlot::LinePoint(const QRectF& area, double x, double y) const {
  // The markers of the variants without a figure take a strip at the bottom.
  const double strip = 10.0 * static_cast<double>(result_->plan.methods.size()) + 6;
  return QPointF(area.left() + (x - x0_) / (x1_ - x0_) * area.width(),
                 area.bottom() - strip - (y - y0_) / (y1_ - y0_) * (area.height() - strip));
}

std::optional<std::size_t> TStudyPlot::VariantAt(const QPointF& point) const {
  if (!result_) return std::nullopt;
  const QRectF area = PlotArea();
  if (!area.contains(point)) return std::nullopt;
  const TStudyPlan& plan = result_->plan;
  if (Mode() == TMode::Map) {
    const std::size_t n1 = plan.axes[0].Count(), n2 = plan.axes[1].Count();
    const auto i = std::min(n1 - 1, static_cast<std::size_t>((point.x() - area.left()) / area.width() * n1));
    const auto j = std::min(n2 - 1, static_cast<std::size_t>((area.bottom() - point.y()) / area.height() * n2));
    return method_ * n1 * n2 + i * n2 + j;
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
    const std::size_t v = m * n + best_i;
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
  QStringList values;
  for (std::size_t a = 0; a < plan.axes.size(); ++a)
    values << Q(plan.axes[a].key) + QStringLiteral(" = ") + Q(FormatNumber(plan.ValueOf(variant, a)));
  const TVariantRecord& r = result_->records[variant];
  QString text = values.join(QStringLiteral(", ")) + QLatin1Char('\n') +
                 MethodName(plan, plan.PlaceOf(variant).method) + QStringLiteral(": ") + OutcomeText(r.outcome);
  if (const auto value = ValueOf(variant))
    text += QLatin1Char('\n') + KeyOf(figure_) + QStringLiteral(" = ") + FigureText(figure_, *value);
  else if (!result_->MessageOf(r).empty())
    text += QLatin1Char('\n') + Q(result_->MessageOf(r));
  return text;
}

void TStudyPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(font());
  if (!result_) {
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(text::kStudyNoPicture));
    return;
  }
  const QRectF area = PlotArea();
  painter.setPen(Qt::black);
  QString title = KeyOf(figure_);
  if (Mode() == TMode::Map) title += QStringLiteral(" – ") + MethodName(result_->plan, method_);
  painter.drawText(QRectF(kLeft, 4, area.width(), kTop - 8), Qt::AlignCenter, title);
  if (Mode() == TMode::Map)
    PaintMap(painter, area);
  else
    PaintLines(painter, area);
}

void TStudyPlot::PaintMap(QPainter& painter, const QRectF& area) {
  const TStudyPlan& plan = result_->plan;
  painter.drawImage(area, cells_);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(area);

  const QFontMetricsF metrics(font());
  painter.setPen(Qt::black);
  for (int axis = 0; axis < 2; ++axis) {
    const TStudyAxis& a = plan.axes[static_cast<std::size_t>(axis)];
    const std::size_t n = a.Count();
    const int ticks = static_cast<int>(std::min<std::size_t>(n, kTicks));
    for (int k = 0; k < ticks; ++k) {
      const std::size_t i = ticks == 1 ? 0 : static_cast<std::size_t>(std::lround(k * (n - 1.0) / (ticks - 1)));
      const double centre = (static_cast<double>(i) + 0.5) / static_cast<double>(n);
      const QString label = Q(FormatNumber(a.values[i]));
      if (axis == 0) {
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
  }
  painter.drawText(QRectF(area.left(), area.bottom() + 6 + metrics.height(), area.width(), metrics.height() + 4),
                   Qt::AlignCenter, Q(plan.axes[0].key));
  painter.save();
  painter.translate(12, area.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-area.height() / 2, -metrics.height() / 2 - 2, area.height(), metrics.height() + 4),
                   Qt::AlignCenter, Q(plan.axes[1].key));
  painter.restore();
  PaintScale(painter, area);
}

void TStudyPlot::PaintScale(QPainter& painter, const QRectF& area) {
  const QFontMetricsF metrics(font());
  const double x = area.right() + 16;
  const QRectF bar(x, area.top(), 16, std::min(area.height() * 0.55, 220.0));
  if (low_) {
    for (int y = 0; y < static_cast<int>(bar.height()); ++y) {
      painter.setPen(ScaleColour(1.0 - y / std::max(1.0, bar.height() - 1)));
      painter.drawLine(QPointF(bar.left(), bar.top() + y), QPointF(bar.right(), bar.top() + y));
    }
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(bar);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(bar.right() + 5, bar.top() - 2, kRight - 40, metrics.height()), Qt::AlignLeft,
                     FigureText(figure_, *high_));
    painter.drawText(QRectF(bar.right() + 5, bar.bottom() - metrics.height() + 2, kRight - 40, metrics.height()),
                     Qt::AlignLeft, FigureText(figure_, *low_));
  }
  // The variants without a figure, each in its colour.
  struct Swatch {
    QColor colour;
    QString text;
  };
  const Swatch swatches[] = {{NoCombinationColour(), OutcomeText(TVariantOutcome::NoCombination)},
                             {ErrorColour(), OutcomeText(TVariantOutcome::Error)},
                             {NotRunColour(), OutcomeText(TVariantOutcome::NotRun)}};
  double y = bar.bottom() + 14;
  for (const Swatch& s : swatches) {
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

void TStudyPlot::PaintLines(QPainter& painter, const QRectF& area) {
  const TStudyPlan& plan = result_->plan;
  const TStudyAxis& axis = plan.axes[0];
  const std::size_t n = axis.Count();
  const QFontMetricsF metrics(font());

  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(area);
  // Ticks: the parameter's range, and the figure's.
  painter.setPen(Qt::black);
  for (int k = 0; k < kTicks; ++k) {
    const double fraction = static_cast<double>(k) / (kTicks - 1);
    if (n > 1 || k == 0) {
      const double value = n > 1 ? x0_ + (x1_ - x0_) * fraction : x0_;
      const double px = LinePoint(area, value, 0).x();
      painter.drawLine(QPointF(px, area.bottom()), QPointF(px, area.bottom() + 4));
      painter.drawText(QRectF(px - 40, area.bottom() + 5, 80, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                       TickText(value));
    }
    if (low_) {
      const double value = *low_ + (high_.value() - *low_) * fraction;
      const double py = LinePoint(area, x0_, value).y();
      painter.setPen(QColor(0xe0, 0xe0, 0xe0));
      painter.drawLine(QPointF(area.left() + 1, py), QPointF(area.right() - 1, py));
      painter.setPen(Qt::black);
      painter.drawLine(QPointF(area.left() - 4, py), QPointF(area.left(), py));
      painter.drawText(QRectF(0, py - metrics.height() / 2, area.left() - 7, metrics.height()),
                       Qt::AlignRight | Qt::AlignVCenter, TickText(value));
      if (high_.value() == *low_) break;
    }
  }
  painter.drawText(QRectF(area.left(), area.bottom() + 6 + metrics.height(), area.width(), metrics.height() + 4),
                   Qt::AlignCenter, Q(axis.key));

  painter.setRenderHint(QPainter::Antialiasing, true);
  for (std::size_t m = 0; m < plan.methods.size(); ++m) {
    const QColor colour = MethodColour(m);
    QPainterPath path;
    bool drawing = false;
    const double marker_y = area.bottom() - 6 - 10.0 * static_cast<double>(m);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t v = m * n + i;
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

  // The legend: a line per method, then the markers.
  double y = area.top();
  const double x = area.right() + 14;
  for (std::size_t m = 0; m < plan.methods.size(); ++m) {
    painter.setPen(QPen(MethodColour(m), 2));
    painter.drawLine(QPointF(x, y + metrics.height() / 2), QPointF(x + 18, y + metrics.height() / 2));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x + 24, y, kRight - 40, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     MethodName(plan, m));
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
  painter.setPen(Qt::black);
  painter.drawText(QRectF(x + 24, y, kRight - 40, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   OutcomeText(TVariantOutcome::NoCombination));
  painter.drawText(QRectF(x + 24, y + metrics.height() + 6, kRight - 40, metrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, OutcomeText(TVariantOutcome::Error));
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
