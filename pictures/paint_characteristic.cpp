#include "pictures/paint.h"

// The characteristic: the force over the length of each spring and of the
// nest, with the working points, the solid-length bands and the legend.

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <string>

#include "checks/display.h"
#include "messages/messages.h"
#include "pictures/paintstyle.h"
#include "pictures/qtext.h"
namespace kerunda {

using namespace picture_style;

namespace {

QColor CurveColour(TCurve curve) {
  switch (curve) {
    case TCurve::Outer: return kOuterColour;
    case TCurve::Inner: return kInnerColour;
    case TCurve::Nest: return kNestColour;
  }
  return kInk;
}

// Ticks' text: as many decimals as the step needs, the full stop as in the
// results.
QString WithSeparator(std::string figure, char separator) {
  std::replace(figure.begin(), figure.end(), '.', separator);
  return Q(figure);
}

QString TickText(double value, double step, char separator) {
  return WithSeparator(FormatFigure(value, {"", 0, TickDecimals(step)}), separator);
}

std::vector<double> Ticks(const TAxis& axis) { return AxisTicks(axis); }

const char* LoadSymbol(TLoadCase load) {
  switch (load) {
    case TLoadCase::Empty: return "1";
    case TLoadCase::Loaded: return "7";
    case TLoadCase::Dynamic: return "8";
  }
  return "";
}

const char* LoadMeaning(TLoadCase load) {
  switch (load) {
    case TLoadCase::Empty: return messages::kPointF1;
    case TLoadCase::Loaded: return messages::kPointF7;
    case TLoadCase::Dynamic: return messages::kPointF8;
  }
  return "";
}

QStringList PointLabel(const TWorkingPoint& p, char separator) {
  const QString n = Q(LoadSymbol(p.load));
  return {QStringLiteral("F%1 = %2 kN, l%1 = %3 mm")
              .arg(n, WithSeparator(FormatFigure(p.at.force, {"", 0, 2}), separator),
                   WithSeparator(FormatFigure(p.at.length, {"", 0, 1}), separator)),
          Q(LoadMeaning(p.load))};
}

QSizeF TextBlockSize(const QStringList& lines, const QFontMetricsF& fm) {
  double width = 0;
  for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
  return {width + 6, fm.height() * lines.size() + 4};
}

bool Collides(const QRectF& r, const std::vector<QRectF>& taken) {
  return std::any_of(taken.begin(), taken.end(), [&](const QRectF& t) { return r.intersects(t); });
}

// The box of `size` inside `area`, clear of everything taken, whose centre
// lies nearest to `at`, on a grid of 4 canvas units; `found` false for none.
QRectF NearestFreePlace(QPointF at, QSizeF size, const QRectF& area, const std::vector<QRectF>& taken,
                        bool* found) {
  constexpr double kGrid = 4;
  QRectF best;
  double best_distance = 0;
  *found = false;
  for (double y = area.top(); y + size.height() <= area.bottom(); y += kGrid)
    for (double x = area.left(); x + size.width() <= area.right(); x += kGrid) {
      const QRectF r(QPointF(x, y), size);
      const QPointF d = r.center() - at;
      const double distance = d.x() * d.x() + d.y() * d.y();
      if ((*found && distance >= best_distance) || Collides(r, taken)) continue;
      best = r, best_distance = distance, *found = true;
    }
  return best;
}

struct TLegendRow {
  enum Kind { Line, Band, Diamond } kind;
  QColor colour;
  QColor second;  // the inner band's colour beside the outer one's
  QString text;
};

std::vector<TLegendRow> LegendRows() {
  return {{TLegendRow::Line, kOuterColour, {}, Q(messages::kCurveOuter)},
          {TLegendRow::Line, kInnerColour, {}, Q(messages::kCurveInner)},
          {TLegendRow::Line, kNestColour, {}, Q(messages::kCurveNest)},
          {TLegendRow::Band, kOuterColour, kInnerColour, Q(messages::kReserveBand)},
          {TLegendRow::Diamond, kInk, {}, Q(messages::kSolidLegend)}};
}

QColor BandColour(QColor colour) {
  colour.setAlpha(50);
  return colour;
}

constexpr double kSwatch = 28;

}  // namespace

QString CharacteristicTitle(TStage stage) {
  return StageName(stage) + QStringLiteral(" – ") + Q(messages::kCharacteristicTitle);
}

// ---------------------------------------------------------------------------
// The characteristic.

double TCharacteristicLayout::X(double length) const {
  const TAxis& a = chart->length_axis;
  return plot.left() + (a.max - length) / (a.max - a.min) * plot.width();
}

double TCharacteristicLayout::Y(double force) const {
  const TAxis& a = chart->force_axis;
  return plot.bottom() - (force - a.min) / (a.max - a.min) * plot.height();
}

QPointF TCharacteristicLayout::Map(TChartPoint p) const { return {X(p.length), Y(p.force)}; }

TCharacteristicLayout LayOutCharacteristic(const TCharacteristic& chart, const QRectF& area) {
  TCharacteristicLayout layout;
  layout.area = area;
  layout.chart = &chart;
  const QFontMetricsF title(PictureFont(kTitlePixels, true));
  const QFontMetricsF label(PictureFont(kLabelPixels));
  const QFontMetricsF small(PictureFont(kSmallPixels));

  double tick_width = 0;
  for (double v : Ticks(chart.force_axis))
    tick_width = std::max(tick_width, small.horizontalAdvance(TickText(v, chart.force_axis.step, chart.separator)));
  const double last_tick =
      small.horizontalAdvance(TickText(chart.length_axis.min, chart.length_axis.step, chart.separator));
  const double left = area.left() + 8 + label.height() + 8 + tick_width + 6;
  const double right = std::max(left + 1, area.right() - std::max(16.0, last_tick / 2 + 8));
  const double top = area.top() + 10 + title.height() + 10;

  // The legend below the axis title, its entries side by side as the width
  // allows: inside the plot it would cover the labels of a small window.
  const std::vector<TLegendRow> rows = LegendRows();
  const double row_height = small.height() + 2;
  double x = left;
  int legend_rows = 1;
  for (const TLegendRow& row : rows) {
    const double w = kSwatch + 6 + small.horizontalAdvance(row.text) + 4;
    if (x > left && x + w > right) x = left, ++legend_rows;
    layout.legend_items.push_back(QRectF(x, legend_rows - 1, w, row_height));  // row index for now
    x += w + 18;
  }
  const double legend_height = legend_rows * row_height;
  const double bottom = area.bottom() - 6 - legend_height - 6 - label.height() - 6 - small.height() - 6;
  layout.plot = QRectF(QPointF(left, top), QPointF(right, std::max(top + 1, bottom)));
  const double legend_top = area.bottom() - 6 - legend_height;
  for (QRectF& item : layout.legend_items) item.moveTop(legend_top + item.top() * row_height);
  layout.legend = QRectF(QPointF(left, legend_top), QPointF(right, legend_top + legend_height));

  // The nest's working points: upper left of the point, above the rising
  // line; moved up, or else below right, until nothing is covered.
  std::vector<QRectF> taken;
  // The lines themselves, sampled every few canvas units: a label's white
  // box over a spring's line would hide where it runs.
  for (const TCharacteristicLine& line : chart.lines)
    for (std::size_t i = 1; i < line.points.size(); ++i) {
      const QPointF from = layout.Map(line.points[i - 1]), to = layout.Map(line.points[i]);
      const int steps = std::max(1, static_cast<int>(std::hypot(to.x() - from.x(), to.y() - from.y()) / 2));
      for (int s = 0; s <= steps; ++s) {
        const QPointF at = from + (to - from) * (static_cast<double>(s) / steps);
        taken.push_back(QRectF(at.x() - 1.5, at.y() - 1.5, 3, 3));
      }
    }
  for (const TWorkingPoint& p : chart.points)
    if (p.curve == TCurve::Nest) {
      const QPointF at = layout.Map(p.at);
      taken.push_back(QRectF(at.x() - 5, at.y() - 5, 10, 10));
    }
  for (const TWorkingPoint& p : chart.points) {
    if (p.curve != TCurve::Nest) continue;
    const QPointF at = layout.Map(p.at);
    const QSizeF size = TextBlockSize(PointLabel(p, chart.separator), label);
    QRectF chosen;
    bool found = false;
    for (int step = 0; step < 40 && !found; ++step) {
      const QRectF r(at.x() - 8 - size.width(), at.y() - 6 - size.height() - step * 4, size.width(),
                     size.height());
      if (layout.plot.contains(r) && !Collides(r, taken)) chosen = r, found = true;
    }
    for (int step = 0; step < 40 && !found; ++step) {
      const QRectF r(at.x() + 8, at.y() + 6 + step * 4, size.width(), size.height());
      if (layout.plot.contains(r) && !Collides(r, taken)) chosen = r, found = true;
    }
    // A small plot: the free place nearest to the point, wherever it is.
    if (!found) chosen = NearestFreePlace(at, size, layout.plot, taken, &found);
    if (!found) chosen = QRectF(at.x() - 8 - size.width(), at.y() - 6 - size.height(), size.width(), size.height());
    layout.point_labels.push_back(chosen);
    taken.push_back(chosen);
  }

  // The solid lengths' names below right of their marks.
  for (const TSolidMark& m : chart.solid_marks) {
    const QPointF at = layout.Map(m.at);
    const QString name = Q(m.kind == TSolidKind::Calculation ? messages::kSolidL9 : messages::kSolidLc);
    const QSizeF size(small.horizontalAdvance(name) + 4, small.height());
    QRectF chosen(at.x() + 5, at.y() + 3, size.width(), size.height());
    // At the right edge of the plot the name goes left of the mark.
    if (chosen.right() > layout.plot.right() - 1) chosen.moveRight(at.x() - 5);
    for (int step = 0; step < 30 && Collides(chosen, taken); ++step)
      chosen.translate(0, 4);
    if (chosen.bottom() > layout.plot.bottom() - 1) chosen.moveBottom(layout.plot.bottom() - 1);
    // Still over a line or another name: the free place nearest the mark.
    if (Collides(chosen, taken)) {
      bool found = false;
      const QRectF free = NearestFreePlace(at, size, layout.plot.adjusted(1, 1, -1, -1), taken, &found);
      if (found) chosen = free;
    }
    layout.solid_labels.push_back(chosen);
    taken.push_back(chosen);
  }
  return layout;
}

namespace {

void DrawDiamond(QPainter& painter, QPointF at, double r, const QColor& colour) {
  const QPolygonF diamond({at + QPointF(0, -r), at + QPointF(r, 0), at + QPointF(0, r), at + QPointF(-r, 0)});
  painter.setPen(QPen(colour, 1.4));
  painter.setBrush(Qt::white);
  painter.drawPolygon(diamond);
}

}  // namespace

void PaintCharacteristic(QPainter& painter, const TCharacteristic& chart, const QRectF& area) {
  const TCharacteristicLayout layout = LayOutCharacteristic(chart, area);
  const QRectF& plot = layout.plot;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(area, Qt::white);

  const QFont title_font = PictureFont(kTitlePixels, true);
  const QFont label_font = PictureFont(kLabelPixels);
  const QFont small_font = PictureFont(kSmallPixels);
  const QFontMetricsF small(small_font);
  const QFontMetricsF label(label_font);

  painter.setPen(kInk);
  painter.setFont(title_font);
  painter.drawText(QRectF(area.left(), area.top() + 8, area.width(), QFontMetricsF(title_font).height()),
                   Qt::AlignHCenter | Qt::AlignTop, CharacteristicTitle(chart.stage));

  // The reserve bands behind everything else.
  for (const TReserveBand& band : chart.bands) {
    const double x0 = std::clamp(layout.X(band.to), plot.left(), plot.right());
    const double x1 = std::clamp(layout.X(band.from), plot.left(), plot.right());
    painter.fillRect(QRectF(QPointF(x0, plot.top()), QPointF(x1, plot.bottom())),
                     BandColour(CurveColour(band.curve)));
  }

  // Grid and ticks.
  painter.setFont(small_font);
  for (double v : Ticks(chart.length_axis)) {
    const double x = layout.X(v);
    painter.setPen(QPen(kGridColour, 1));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(kInk);
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
    painter.drawText(QRectF(x - 40, plot.bottom() + 5, 80, small.height()), Qt::AlignHCenter | Qt::AlignTop,
                     TickText(v, chart.length_axis.step, chart.separator));
  }
  for (double v : Ticks(chart.force_axis)) {
    const double y = layout.Y(v);
    painter.setPen(QPen(kGridColour, 1));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(kInk);
    painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
    painter.drawText(QRectF(area.left(), y - small.height() / 2, plot.left() - 6 - area.left(), small.height()),
                     Qt::AlignRight | Qt::AlignVCenter, TickText(v, chart.force_axis.step, chart.separator));
  }
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);

  // Axis titles.
  painter.setFont(label_font);
  painter.drawText(QRectF(plot.left(), layout.legend.top() - 6 - label.height(), plot.width(), label.height()),
                   Qt::AlignHCenter | Qt::AlignBottom, Q(messages::kAxisLength));
  painter.save();
  painter.translate(area.left() + 8, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), label.height()),
                   Qt::AlignHCenter | Qt::AlignTop, Q(messages::kAxisForce));
  painter.restore();

  // The nest's working points hang from the length axis.
  for (const TWorkingPoint& p : chart.points) {
    if (p.curve != TCurve::Nest) continue;
    const QPointF at = layout.Map(p.at);
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1, Qt::DashLine));
    painter.drawLine(at, QPointF(at.x(), plot.bottom()));
  }

  // The lines: springs first, the nest over them.
  for (const TCharacteristicLine& line : chart.lines) {
    QPolygonF polyline;
    for (const TChartPoint& p : line.points) polyline << layout.Map(p);
    painter.setPen(QPen(CurveColour(line.curve), line.curve == TCurve::Nest ? 2.6 : 1.8, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(polyline);
  }

  // Solid lengths.
  painter.setFont(small_font);
  for (std::size_t i = 0; i < chart.solid_marks.size(); ++i) {
    const TSolidMark& m = chart.solid_marks[i];
    DrawDiamond(painter, layout.Map(m.at), 4, CurveColour(m.curve));
    painter.setPen(CurveColour(m.curve));
    painter.drawText(layout.solid_labels[i], Qt::AlignLeft | Qt::AlignVCenter,
                     Q(m.kind == TSolidKind::Calculation ? messages::kSolidL9 : messages::kSolidLc));
  }

  // Working points.
  std::size_t label_index = 0;
  for (const TWorkingPoint& p : chart.points) {
    const QPointF at = layout.Map(p.at);
    if (p.curve != TCurve::Nest) {
      painter.setPen(QPen(CurveColour(p.curve), 1.4));
      painter.setBrush(Qt::white);
      painter.drawEllipse(at, 3.2, 3.2);
      continue;
    }
    painter.setPen(QPen(kNestColour, 1));
    painter.setBrush(kNestColour);
    painter.drawEllipse(at, 4.5, 4.5);
    const QRectF box = layout.point_labels[label_index++];
    painter.fillRect(box, QColor(255, 255, 255, 220));
    painter.setPen(kInk);
    painter.setFont(label_font);
    const QStringList lines = PointLabel(p, chart.separator);
    for (int i = 0; i < lines.size(); ++i)
      painter.drawText(QRectF(box.left() + 3, box.top() + 2 + i * label.height(), box.width() - 6, label.height()),
                       Qt::AlignRight | Qt::AlignVCenter, lines[i]);
  }

  // Legend.
  painter.setFont(small_font);
  const std::vector<TLegendRow> rows = LegendRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TLegendRow& row = rows[i];
    const QRectF& item = layout.legend_items[i];
    const double mid = item.center().y();
    const double x = item.left();
    switch (row.kind) {
      case TLegendRow::Line:
        painter.setPen(QPen(row.colour, row.colour == kNestColour ? 2.6 : 1.8));
        painter.drawLine(QPointF(x, mid), QPointF(x + kSwatch, mid));
        break;
      case TLegendRow::Band:
        painter.fillRect(QRectF(x, item.top() + 2, kSwatch / 2, item.height() - 4), BandColour(row.colour));
        painter.fillRect(QRectF(x + kSwatch / 2, item.top() + 2, kSwatch / 2, item.height() - 4),
                         BandColour(row.second));
        break;
      case TLegendRow::Diamond:
        DrawDiamond(painter, QPointF(x + kSwatch / 2, mid), 4, row.colour);
        break;
    }
    painter.setPen(kInk);
    painter.drawText(QRectF(x + kSwatch + 6, item.top(), item.right() - x - kSwatch - 6, item.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, row.text);
  }
  painter.restore();
}

}  // namespace kerunda
