#pragma once
// What a picture must leave readable, as lists of faults for a test to
// print: the characteristic's labels and the nests' dimension texts. Empty
// lists when all is well.

#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pictures/paint.h"

namespace kerunda {

// The labels of a characteristic against what they must leave readable:
// each inside the plot, none over another, none over a line (sampled every
// half canvas unit, with the pen's width) or a mark, and each near what it
// names. Empty when all is well.
inline std::vector<std::string> LabelFaults(const TCharacteristic& chart, const TCharacteristicLayout& layout) {
  struct TLabel {
    std::string name;
    QRectF box;
    QPointF named;  // the point or mark it names
    QLineF leader;  // from the point, when it stands off
    double near;    // how far from it the box may stand without a line
  };
  std::vector<TLabel> labels;
  std::size_t point = 0;
  for (const TWorkingPoint& p : chart.points)
    if (p.curve == TCurve::Nest) {
      const char* names[] = {"F1", "F7", "F8"};
      labels.push_back({names[static_cast<int>(p.load)], layout.point_labels.at(point), layout.Map(p.at),
                        point < layout.point_leaders.size() ? layout.point_leaders[point] : QLineF(), 12});
      ++point;
    }
  for (std::size_t i = 0; i < chart.solid_marks.size(); ++i) {
    const TSolidMark& m = chart.solid_marks[i];
    labels.push_back({std::string(m.kind == TSolidKind::Calculation ? "l9" : "Lc") +
                          (m.curve == TCurve::Outer ? " of the outer spring" : " of the inner spring"),
                      layout.solid_labels.at(i), layout.Map(m.at), QLineF(), 24});
  }
  const auto where = [](QPointF p) {
    return " at " + std::to_string(static_cast<int>(p.x())) + ", " + std::to_string(static_cast<int>(p.y()));
  };
  std::vector<std::string> faults;
  for (std::size_t a = 0; a < labels.size(); ++a) {
    const TLabel& l = labels[a];
    if (!layout.plot.contains(l.box)) faults.push_back(l.name + " leaves the plot");
    for (std::size_t b = a + 1; b < labels.size(); ++b)
      if (l.box.intersects(labels[b].box)) faults.push_back(l.name + " covers " + labels[b].name);
    // Its line runs to it alone.
    for (std::size_t b = 0; b < labels.size() && !l.leader.isNull(); ++b)
      for (int s = 0; b != a && s <= 100; ++s)
        if (labels[b].box.adjusted(0.5, 0.5, -0.5, -0.5).contains(l.leader.pointAt(s / 100.0))) {
          faults.push_back("the line of " + l.name + " crosses " + labels[b].name);
          break;
        }
    // Beside what it names (a solid length's name may stand below its
    // neighbour's); a point's label farther off has a line from the point's
    // rim to the box, and stays within a third of the plot.
    const double dx = std::max({l.box.left() - l.named.x(), 0.0, l.named.x() - l.box.right()});
    const double dy = std::max({l.box.top() - l.named.y(), 0.0, l.named.y() - l.box.bottom()});
    const double distance = std::hypot(dx, dy);
    const double third = std::hypot(layout.plot.width(), layout.plot.height()) / 3;
    const bool led = !l.leader.isNull() && QLineF(l.leader.p1(), l.named).length() < 7 &&
                     l.box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(l.leader.p2());
    if (distance > l.near && !(led && distance < third))
      faults.push_back(l.name + " stands " + std::to_string(static_cast<int>(distance)) + " from its point" +
                       where(l.named) + (led ? " with a line" : ""));
    for (const TCharacteristicLine& line : chart.lines) {
      const double pen = line.curve == TCurve::Nest ? 1.3 : 0.9;
      const QRectF wide = l.box.adjusted(-pen, -pen, pen, pen);
      for (std::size_t i = 1; i < line.points.size(); ++i) {
        const QPointF from = layout.Map(line.points[i - 1]), to = layout.Map(line.points[i]);
        const int steps = std::max(1, static_cast<int>(2 * std::hypot(to.x() - from.x(), to.y() - from.y())));
        for (int s = 0; s <= steps; ++s) {
          const QPointF at = from + (to - from) * (static_cast<double>(s) / steps);
          if (!wide.contains(at)) continue;
          const char* curves[] = {"outer", "inner", "nest"};
          faults.push_back(l.name + " covers the " + curves[static_cast<int>(line.curve)] + " line" + where(at));
          break;
        }
      }
    }
    for (const TWorkingPoint& p : chart.points)
      if (l.box.adjusted(-3, -3, 3, 3).contains(layout.Map(p.at))) faults.push_back(l.name + " covers a point" + where(layout.Map(p.at)));
    for (const TSolidMark& m : chart.solid_marks)
      if (l.box.adjusted(-3, -3, 3, 3).contains(layout.Map(m.at))) faults.push_back(l.name + " covers a solid mark" + where(layout.Map(m.at)));
  }
  return faults;
}

// The nests' dimension texts against what they must leave readable: each on
// the canvas, none over another (with a little white between), and no line
// of another dimension through a text. Empty when all is well.
inline std::vector<std::string> DimensionFaults(const TNestPicture& picture, const TNestLayout& layout) {
  const std::vector<TDimensionDrawing> drawn = DimensionDrawings(picture, layout);
  std::vector<std::string> texts;
  for (const TNestState* state : {&picture.free, &picture.loaded})
    for (const TDimension& d : state->dimensions) texts.push_back(d.text);
  std::vector<std::string> faults;
  if (drawn.size() != texts.size()) return {"a dimension drawn twice or not at all"};
  for (std::size_t a = 0; a < drawn.size(); ++a) {
    if (!layout.area.contains(drawn[a].text)) faults.push_back(texts[a] + " leaves the canvas");
    for (std::size_t b = 0; b < drawn.size(); ++b) {
      if (b == a) continue;
      if (b > a && drawn[a].text.adjusted(-2, -2, 2, 2).intersects(drawn[b].text))
        faults.push_back(texts[a] + " crowds " + texts[b]);
      for (const QLineF& line : drawn[b].lines) {
        const int steps = std::max(1, static_cast<int>(2 * line.length()));
        for (int s = 0; s <= steps; ++s)
          if (drawn[a].text.adjusted(0.5, 0.5, -0.5, -0.5).contains(line.pointAt(static_cast<double>(s) / steps))) {
            faults.push_back("a line of " + texts[b] + " crosses " + texts[a]);
            break;
          }
      }
    }
  }
  return faults;
}

}  // namespace kerunda
