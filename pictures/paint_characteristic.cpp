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
#include <cstdint>
#include <functional>
#include <limits>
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

// "F1 = 34.81 kN, l1 = 300.0 mm" over "prázdný vůz"; compact, the force
// over the length, the meaning left to the legend.
QStringList PointLabel(const TWorkingPoint& p, char separator, bool compact) {
  const QString n = Q(LoadSymbol(p.load));
  const QString force = QStringLiteral("F%1 = %2 kN").arg(n, WithSeparator(FormatFigure(p.at.force, {"", 0, 2}), separator));
  const QString length = QStringLiteral("l%1 = %2 mm").arg(n, WithSeparator(FormatFigure(p.at.length, {"", 0, 1}), separator));
  if (compact) return {force, length};
  return {force + QStringLiteral(", ") + length, Q(LoadMeaning(p.load))};
}

// The legend's line of the compact labels: "F1 prázdný vůz, F7 …".
QString PointsLegend() {
  QStringList parts;
  for (TLoadCase load : {TLoadCase::Empty, TLoadCase::Loaded, TLoadCase::Dynamic})
    parts << QStringLiteral("F") + Q(LoadSymbol(load)) + QLatin1Char(' ') + Q(LoadMeaning(load));
  return parts.join(QStringLiteral(", "));
}

QSizeF TextBlockSize(const QStringList& lines, const QFontMetricsF& fm) {
  double width = 0;
  for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
  return {width + 6, fm.height() * lines.size() + 4};
}

// What a label's box must keep clear of: the lines of the springs and the
// nest (a white box over a line hides where it runs), the marks of the
// points and of the solid lengths, and the labels placed before it.
struct TObstacles {
  struct TSegment {
    QPointF from, to;
  };
  std::vector<TSegment> lines;
  std::vector<QRectF> boxes;

  // The line's pen and a little white either side of it.
  static constexpr double kLineClearance = 3;

  bool Hit(const QRectF& r) const {
    for (const QRectF& b : boxes)
      if (r.intersects(b)) return true;
    const QRectF wide = r.adjusted(-kLineClearance, -kLineClearance, kLineClearance, kLineClearance);
    for (const TSegment& s : lines)
      if (SegmentCrosses(s.from, s.to, wide)) return true;
    return false;
  }

  // Whether the segment from a to b runs through r (Liang-Barsky clipping).
  static bool SegmentCrosses(QPointF a, QPointF b, const QRectF& r) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return false;
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    return true;
  }
};

// How far a box lies from the point it names.
double DistanceTo(const QRectF& r, QPointF at) {
  const double dx = std::max({r.left() - at.x(), 0.0, at.x() - r.right()});
  const double dy = std::max({r.top() - at.y(), 0.0, at.y() - r.bottom()});
  return std::hypot(dx, dy);
}

// Two labels side by side at most: their boxes' margins keep the texts apart.
bool Apart(const QRectF& a, const QRectF& b) { return !a.intersects(b); }

struct TPlace {
  QRectF box;
  double cost = 0;
};

// The places a label may take, cheapest first: the usual ones (`usual`, in
// order of preference) that are clear of the obstacles, then every clear
// place of `area` on a grid, by its distance from `at`. The usual places
// always cost less, so a chart with room keeps its familiar look; a crowded
// one still finds the nearest free place.
std::vector<TPlace> Places(const std::vector<QRectF>& usual, QPointF at, QSizeF size, const QRectF& area,
                           const TObstacles& obstacles) {
  std::vector<TPlace> places;
  for (std::size_t i = 0; i < usual.size(); ++i)
    if (area.contains(usual[i]) && !obstacles.Hit(usual[i]))
      places.push_back({usual[i], static_cast<double>(i)});
  const double far = static_cast<double>(usual.size()) + 20;
  const double grid = std::max(4.0, std::min(area.width(), area.height()) / 60);
  std::vector<TPlace> free;
  for (double y = area.top(); y + size.height() <= area.bottom(); y += grid)
    for (double x = area.left(); x + size.width() <= area.right(); x += grid) {
      const QRectF r(QPointF(x, y), size);
      // The square: two labels a little away beat one far off.
      if (!obstacles.Hit(r)) free.push_back({r, far + std::pow(DistanceTo(r, at), 2) / 10});
    }
  std::stable_sort(free.begin(), free.end(), [](const TPlace& a, const TPlace& b) { return a.cost < b.cost; });
  // The nearest few hundred are plenty: farther ones would name nothing.
  constexpr std::size_t kKept = 800;
  if (free.size() > kKept) free.resize(kKept);
  places.insert(places.end(), free.begin(), free.end());
  return places;
}

// A label to place: its usual places in order of preference, the point it
// names and its size.
struct TLabelToPlace {
  std::vector<QRectF> usual;
  QPointF at;
  QSizeF size;
};

// One place for each label, none over another. The usual places taken in
// turn when they keep the labels apart; else the places with the smallest
// sum of costs, found by a search that carries, for each label still to
// place, the set of its places clear of the labels placed so far.
std::vector<QRectF> ChoosePlaces(const std::vector<TLabelToPlace>& labels, const QRectF& area,
                                 const TObstacles& obstacles, bool* fits) {
  const std::size_t n = labels.size();
  std::vector<QRectF> chosen;
  for (const TLabelToPlace& label : labels) {
    const auto it = std::find_if(label.usual.begin(), label.usual.end(), [&](const QRectF& r) {
      return area.contains(r) && !obstacles.Hit(r) &&
             std::all_of(chosen.begin(), chosen.end(), [&](const QRectF& c) { return Apart(c, r); });
    });
    if (it == label.usual.end()) break;
    chosen.push_back(*it);
  }
  if (chosen.size() == n) return chosen;

  std::vector<std::vector<TPlace>> places;
  for (const TLabelToPlace& label : labels)
    places.push_back(Places(label.usual, label.at, label.size, area, obstacles));

  using TBits = std::vector<std::uint64_t>;
  const auto words = [](std::size_t count) { return (count + 63) / 64; };
  // apart[i][k][j]: the places of label j > i clear of place k of label i.
  std::vector<std::vector<std::vector<TBits>>> apart(n);
  for (std::size_t i = 0; i < n; ++i) {
    apart[i].assign(places[i].size(), std::vector<TBits>(n));
    for (std::size_t k = 0; k < places[i].size(); ++k)
      for (std::size_t j = i + 1; j < n; ++j) {
        TBits& bits = apart[i][k][j];
        bits.assign(words(places[j].size()), 0);
        for (std::size_t m = 0; m < places[j].size(); ++m)
          if (Apart(places[i][k].box, places[j][m].box)) bits[m / 64] |= std::uint64_t{1} << (m % 64);
      }
  }
  std::vector<std::size_t> current(n), best;
  double best_cost = std::numeric_limits<double>::infinity();
  const std::function<void(std::size_t, double, const std::vector<TBits>&)> search =
      [&](std::size_t i, double cost, const std::vector<TBits>& open) {
        if (i == n) {
          best_cost = cost, best = current;
          return;
        }
        // The least the labels after this one can still cost.
        double rest = 0;
        for (std::size_t j = i + 1; j < n; ++j) {
          std::size_t m = 0;
          while (m < places[j].size() && !(open[j][m / 64] >> (m % 64) & 1)) ++m;
          if (m == places[j].size()) return;
          rest += places[j][m].cost;
        }
        for (std::size_t k = 0; k < places[i].size(); ++k) {
          if (!(open[i][k / 64] >> (k % 64) & 1)) continue;
          if (cost + places[i][k].cost + rest >= best_cost) break;  // sorted: none after does better
          std::vector<TBits> next = open;
          for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t w = 0; w < next[j].size(); ++w) next[j][w] &= apart[i][k][j][w];
          current[i] = k;
          search(i + 1, cost + places[i][k].cost, next);
        }
      };
  std::vector<TBits> all(n);
  for (std::size_t i = 0; i < n; ++i) all[i].assign(words(places[i].size()), ~std::uint64_t{0});
  search(0, 0, all);
  chosen.clear();
  if (!best.empty()) {
    for (std::size_t i = 0; i < n; ++i) chosen.push_back(places[i][best[i]].box);
    return chosen;
  }
  // No way to keep them all apart: each its cheapest place clear of those
  // before it, else its cheapest.
  *fits = false;
  for (std::size_t i = 0; i < n; ++i) {
    QRectF box;
    for (const TPlace& p : places[i])
      if (std::all_of(chosen.begin(), chosen.end(), [&](const QRectF& c) { return Apart(c, p.box); })) {
        box = p.box;
        break;
      }
    if (box.isNull() && !places[i].empty()) box = places[i].front().box;
    chosen.push_back(box);
  }
  return chosen;
}

struct TLegendRow {
  enum Kind { Line, Band, Diamond, Point } kind;
  QColor colour;
  QColor second;  // the inner band's colour beside the outer one's
  QString text;
};

std::vector<TLegendRow> LegendRows(bool compact) {
  std::vector<TLegendRow> rows = {{TLegendRow::Line, kOuterColour, {}, Q(messages::kCurveOuter)},
                                  {TLegendRow::Line, kInnerColour, {}, Q(messages::kCurveInner)},
                                  {TLegendRow::Line, kNestColour, {}, Q(messages::kCurveNest)},
                                  {TLegendRow::Band, kOuterColour, kInnerColour, Q(messages::kReserveBand)},
                                  {TLegendRow::Diamond, kInk, {}, Q(messages::kSolidLegend)}};
  if (compact) rows.push_back({TLegendRow::Point, kNestColour, {}, PointsLegend()});
  return rows;
}

QColor BandColour(QColor colour) {
  colour.setAlpha(50);
  return colour;
}

constexpr double kSwatch = 28;
// A point's label farther than this from it gets a line to it.
constexpr double kLeaderFrom = 12;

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

namespace {

// `compact`: the labels give the figures alone, and the legend what F1, F7
// and F8 mean. `fits` tells whether every label found a free place.
TCharacteristicLayout LayOut(const TCharacteristic& chart, const QRectF& area, bool compact, bool* fits) {
  TCharacteristicLayout layout;
  layout.area = area;
  layout.chart = &chart;
  layout.compact_labels = compact;
  *fits = true;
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
  const std::vector<TLegendRow> rows = LegendRows(compact);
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

  // What the labels keep clear of: every line, and every mark on them.
  TObstacles obstacles;
  for (const TCharacteristicLine& line : chart.lines)
    for (std::size_t i = 1; i < line.points.size(); ++i)
      obstacles.lines.push_back({layout.Map(line.points[i - 1]), layout.Map(line.points[i])});
  const auto mark = [&](QPointF at, double r) { obstacles.boxes.push_back(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r)); };
  for (const TWorkingPoint& p : chart.points) mark(layout.Map(p.at), p.curve == TCurve::Nest ? 6 : 4.5);
  for (const TSolidMark& m : chart.solid_marks) mark(layout.Map(m.at), 5);
  const QRectF inside = layout.plot.adjusted(1, 1, -1, -1);

  // The solid lengths' names first, below right of their marks (left of them
  // at the right edge), moved down as far as needed, else at the nearest free
  // place: among four marks close together a name away from its mark would
  // name none, while the points' labels can move off with a line to them.
  for (const TSolidMark& m : chart.solid_marks) {
    const QPointF at = layout.Map(m.at);
    const QString name = Q(m.kind == TSolidKind::Calculation ? messages::kSolidL9 : messages::kSolidLc);
    const QSizeF size(small.horizontalAdvance(name) + 4, small.height());
    QRectF first(at.x() + 5, at.y() + 3, size.width(), size.height());
    if (first.right() > layout.plot.right() - 1) first.moveRight(at.x() - 5);
    std::vector<QRectF> usual;
    for (int step = 0; step < 30; ++step) usual.push_back(first.translated(0, step * 4));
    const std::vector<QRectF> chosen = ChoosePlaces({{usual, at, size}}, inside, obstacles, fits);
    QRectF box = chosen.front();
    if (box.isNull()) box = first;
    layout.solid_labels.push_back(box);
    obstacles.boxes.push_back(box);
  }

  // The nest's working points: upper left of the point, above the rising
  // line, moved up as far as needed; or else below right of it; in a small
  // plot the nearest free places, all three chosen together so that one
  // label does not take the only place left for another.
  std::vector<TLabelToPlace> point_places;
  std::vector<QRectF> at_point;  // where a label with no room at all stands
  std::vector<QPointF> anchors;
  for (const TWorkingPoint& p : chart.points) {
    if (p.curve != TCurve::Nest) continue;
    const QPointF at = layout.Map(p.at);
    const QSizeF size = TextBlockSize(PointLabel(p, chart.separator, compact), label);
    std::vector<QRectF> usual;
    for (int step = 0; step < 40; ++step)
      usual.push_back(QRectF(at.x() - 8 - size.width(), at.y() - 6 - size.height() - step * 4, size.width(),
                             size.height()));
    for (int step = 0; step < 40; ++step)
      usual.push_back(QRectF(at.x() + 8, at.y() + 6 + step * 4, size.width(), size.height()));
    point_places.push_back({usual, at, size});
    at_point.push_back(usual.front());
    anchors.push_back(at);
  }
  layout.point_labels = ChoosePlaces(point_places, inside, obstacles, fits);
  for (std::size_t i = 0; i < layout.point_labels.size(); ++i) {
    const QRectF& box = layout.point_labels[i].isNull() ? (layout.point_labels[i] = at_point[i]) : layout.point_labels[i];
    obstacles.boxes.push_back(box);
    // A label moved away from its point keeps a thin line to it, from the
    // point's rim to the box's nearest edge.
    const QPointF at = anchors[i];
    const QPointF nearest(std::clamp(at.x(), box.left(), box.right()), std::clamp(at.y(), box.top(), box.bottom()));
    const QPointF gap = nearest - at;
    const double distance = std::hypot(gap.x(), gap.y());
    layout.point_leaders.push_back(distance > kLeaderFrom ? QLineF(at + gap * (5.5 / distance), nearest) : QLineF());
  }

  return layout;
}

}  // namespace

TCharacteristicLayout LayOutCharacteristic(const TCharacteristic& chart, const QRectF& area) {
  // The full labels where they find room; in a crowded plot the compact ones,
  // which take half the room.
  bool fits = false;
  TCharacteristicLayout full = LayOut(chart, area, false, &fits);
  if (fits) return full;
  TCharacteristicLayout compact = LayOut(chart, area, true, &fits);
  return fits ? compact : full;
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
    const QLineF& leader = layout.point_leaders[label_index];
    const QRectF box = layout.point_labels[label_index++];
    if (!leader.isNull()) {
      painter.setPen(QPen(kNestColour, 0.8));
      painter.drawLine(leader);
    }
    painter.fillRect(box, QColor(255, 255, 255, 220));
    painter.setPen(kInk);
    painter.setFont(label_font);
    const QStringList lines = PointLabel(p, chart.separator, layout.compact_labels);
    for (int i = 0; i < lines.size(); ++i)
      painter.drawText(QRectF(box.left() + 3, box.top() + 2 + i * label.height(), box.width() - 6, label.height()),
                       Qt::AlignRight | Qt::AlignVCenter, lines[i]);
  }

  // Legend.
  painter.setFont(small_font);
  const std::vector<TLegendRow> rows = LegendRows(layout.compact_labels);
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
      case TLegendRow::Point:
        painter.setPen(QPen(row.colour, 1));
        painter.setBrush(row.colour);
        painter.drawEllipse(QPointF(x + kSwatch / 2, mid), 4.5, 4.5);
        break;
    }
    painter.setPen(kInk);
    painter.drawText(QRectF(x + kSwatch + 6, item.top(), item.right() - x - kSwatch - 6, item.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, row.text);
  }
  painter.restore();
}

}  // namespace kerunda
