/*
 * Draws the free and the loaded state of a spring nest side by side at one scale, and also a
 * single spring in side view with its dimensions. Layout comes before painting: LayOutNests
 * subtracts the room that texts and dimension lines need from the area, and derives from the rest
 * one scale and an origin for each nest, through which millimetres are mapped to the picture.
 * Coils are cut into front and back runs and filled from far to near, so the order of the calls
 * decides what hides what. DrawDimension serves both painting and measuring: without a painter it
 * returns the same geometry and draws nothing, which is how DimensionBounds and DimensionDrawings
 * get their figures.
 */
#include "pictures/paint.h"

// The nests: each stage's duplex spring to scale in its states, with the
// dimensions, and a spring's dimensioned side view.

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "checks/display.h"
#include "messages/messages.h"
#include "pictures/paintstyle.h"
#include "pictures/qtext.h"
namespace kerunda {

using namespace picture_style;

QString NestsTitle(TStage stage) {
  return StageName(stage) + QStringLiteral(" – ") + Q(messages::kNestsTitle);
}

namespace {

constexpr double kDimensionFirst = 14;  // from the plate to the first dimension line
constexpr double kDimensionStep = 24;   // between dimension lines
// Length of an arrow head along its line. DrawDimension also derives from it whether both heads
// fit inside a span.
constexpr double kArrow = 8;
constexpr double kNestGap = 36;         // between the two nests' dimensions

// How many rows of dimension lines stand on each side of a nest; 0 means that the side needs no
// room.
struct TSideLevels {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// A side's count is its highest level plus one, not the number of its dimensions: two at level 0
// share one row, while levels 0 and 2 without a 1 still take three rows, since DrawDimension
// places each row by its level alone.
TSideLevels LevelsOf(const TNestState& state) {
  TSideLevels levels;
  for (const TDimension& d : state.dimensions) {
    // The reference picks the counter to raise; a side that is not left, right or top counts as
    // bottom.
    int& n = d.side == TDimensionSide::Left    ? levels.left
             : d.side == TDimensionSide::Right ? levels.right
             : d.side == TDimensionSide::Top   ? levels.top
                                               : levels.bottom;
    n = std::max(n, d.level + 1);
  }
  return levels;
}

// Room the dimension lines of a side take beside the plates, with their text.
double SideRoom(int levels, double text_height) {
  // Mirrors DrawDimension: the outermost line stands at kDimensionFirst plus its level's steps,
  // the text starts 3 beyond it, and 4 are left over. Two levels with a text 16 high take 14 + 24
  // + 3 + 16 + 4 = 61. Change the spacing in both places together.
  return levels == 0 ? 0 : kDimensionFirst + (levels - 1) * kDimensionStep + 3 + text_height + 4;
}

// The texts of the bottom dimensions stand to the right of the plate, not under their short spans,
// so they need room in width as well as in height.
double BottomTextWidth(const TNestState& state, const QFontMetricsF& fm) {
  double width = 0;
  for (const TDimension& d : state.dimensions)
    if (d.side == TDimensionSide::Bottom) width = std::max(width, fm.horizontalAdvance(Q(d.text)));
  // DrawDimension starts the text 8 right of the plate and makes its box 4 wider than the text;
  // the other 4 of the 16 stay free. Without any bottom text no width is reserved.
  return width > 0 ? width + 16 : 0;
}

}  // namespace

namespace {

// The footer's left part: the 100 mm bar, its text and the two swatches of
// the legend, each a swatch and a name.
double FooterLegendWidth(double bar_width, const QFontMetricsF& small) {
  // The gaps of 6, 24 and 18 repeat the steps by which PaintNests moves along the footer; if they
  // differ, LayOutNests judges wrongly whether the units' note still fits on the line.
  double width = bar_width + 6 + small.horizontalAdvance(Q(messages::kScaleBar)) + 24;
  for (const char* name : {messages::kCurveOuter, messages::kCurveInner}) width += 18 + small.horizontalAdvance(Q(name)) + 18;
  // The gap after the last name separates nothing, so it is taken off again.
  return width - 18;
}

}  // namespace

TNestLayout LayOutNests(const TNestPicture& picture, const QRectF& area, double max_scale) {
  // The units' note stands beside the legend where the width allows, else
  // on a line of its own below it.
  TNestLayout layout = LayOutNests(picture, area, max_scale, false);
  // The first layout is tried with the note on the legend's line. If fewer than 12 are left
  // between the two, everything is laid out anew rather than the note alone moved: the extra
  // footer line takes height, which can lower the scale and shift both nests.
  if (layout.legend.right() + 12 > layout.units.left()) layout = LayOutNests(picture, area, max_scale, true);
  return layout;
}

// Rooms of fixed size (texts, margins, dimension rows) do not grow with the scale, so they are
// summed first, and only what remains of the area is shared out among the millimetres of the
// nests. The positions are then built up from the same sums, so a room added to one must be added
// to the other.
TNestLayout LayOutNests(const TNestPicture& picture, const QRectF& area, double max_scale, bool units_below) {
  TNestLayout layout;
  layout.area = area;
  const QFontMetricsF title(PictureFont(kTitlePixels, true));
  const QFontMetricsF label(PictureFont(kLabelPixels));
  const QFontMetricsF small(PictureFont(kSmallPixels));
  const double text_h = label.height();

  const TSideLevels f = LevelsOf(picture.free);
  const TSideLevels l = LevelsOf(picture.loaded);
  // The wider of the two nests' bottom texts is reserved once, at the right end of the row.
  const double bottom_text = std::max(BottomTextWidth(picture.free, label), BottomTextWidth(picture.loaded, label));
  const double margin = 10;

  const double fixed_h = margin + SideRoom(f.left, text_h) + SideRoom(f.right, text_h) + kNestGap +
                         SideRoom(l.left, text_h) + SideRoom(l.right, text_h) + bottom_text + margin;
  const double width_mm = 2 * picture.free.plate_half_width + 2 * picture.loaded.plate_half_width;
  const double title_room = 8 + title.height() + 8;
  // Both nests share the rooms above and below, each as large as the needier nest asks, so that
  // their plates and captions can stand on common lines.
  const double top_room = std::max(SideRoom(f.top, text_h), SideRoom(l.top, text_h));
  const double bottom_room = std::max(SideRoom(f.bottom, text_h), SideRoom(l.bottom, text_h));
  const double caption_room = 6 + label.height() + 4;
  const double footer_room = 6 + small.height() + 8 + (units_below ? small.height() + 4 : 0);
  const double fixed_v = title_room + top_room + bottom_room + caption_room + footer_room;
  // From the underside of the lower plate to the top of the upper one.
  const auto height_mm = [](const TNestState& s) { return s.plate_gap + 2 * s.plate_thickness; };
  const double tall_mm = std::max(height_mm(picture.free), height_mm(picture.loaded));

  const double by_width = (area.width() - fixed_h) / width_mm;
  const double by_height = (area.height() - fixed_v) / tall_mm;
  // The tighter direction decides. With 600 of width, 260 of it fixed, and 400 mm to show, the
  // width allows 0.85; if the height allows 1.0, the scale is 0.85. An area smaller than its fixed
  // rooms would give a negative scale and turn the drawing over, hence the floor of 0.01; the
  // picture then runs past the area.
  layout.scale = std::max(0.01, std::min(by_width, by_height));
  // Zero or a negative limit means no limit.
  if (max_scale > 0) layout.scale = std::min(layout.scale, max_scale);
  const double s = layout.scale;

  const double used_w = fixed_h + s * width_mm;
  const double used_h = fixed_v + s * tall_mm;
  // Centres what is left over. When the content is larger than the area, the offset stays at 0, so
  // the overflow goes to the right and the bottom and the title stays in view.
  const double left = area.left() + std::max(0.0, (area.width() - used_w) / 2);
  const double top = area.top() + std::max(0.0, (area.height() - used_h) / 2);

  layout.title = QRectF(area.left(), top + 8, area.width(), title.height());
  // The x of each nest's axis, found by walking from the left: margin, dimension rows, half a
  // plate; then the other half, the rows right of it, the gap, and the same again for the loaded
  // nest.
  const double free_x = left + margin + SideRoom(f.left, text_h) + s * picture.free.plate_half_width;
  const double loaded_x = free_x + s * picture.free.plate_half_width + SideRoom(f.right, text_h) + kNestGap +
                          SideRoom(l.left, text_h) + s * picture.loaded.plate_half_width;
  // Both lower plates on one line, below the taller nest.
  const double plate_top_y = top + title_room + top_room + s * (tall_mm - picture.free.plate_thickness);
  // An origin is the point where the axis meets the top of the lower plate; heights count upwards
  // from it, and the plate itself lies at negative heights. With a gap of 300 mm and plates of 20
  // mm the tallest nest is 340 mm, and the origin lies 320 mm, at scale, below the room for the
  // top dimensions.
  layout.free_origin = QPointF(free_x, plate_top_y);
  layout.loaded_origin = QPointF(loaded_x, plate_top_y);

  const double caption_y = plate_top_y + s * picture.free.plate_thickness + bottom_room + 6;
  // 80 wider than the plates, so that a caption longer than a small plate still has room, centred
  // on the axis.
  const double free_w = 2 * s * picture.free.plate_half_width + 80;
  const double loaded_w = 2 * s * picture.loaded.plate_half_width + 80;
  layout.free_caption = QRectF(free_x - free_w / 2, caption_y, free_w, label.height());
  layout.loaded_caption = QRectF(loaded_x - loaded_w / 2, caption_y, loaded_w, label.height());
  const double footer_y = caption_y + label.height() + 10;
  layout.scale_bar = QRectF(left + margin, footer_y, 100 * s, small.height());
  // Starts at the scale bar and includes it, so its right edge is the end of the last spring's
  // name. LayOutNests compares that edge with the units' note.
  layout.legend = QRectF(layout.scale_bar.left(), footer_y, FooterLegendWidth(layout.scale_bar.width(), small),
                         small.height());
  const double units_w = small.horizontalAdvance(Q(messages::kNestUnits)) + 4;
  const double units_y = units_below ? footer_y + small.height() + 4 : footer_y;
  // Set against the area's right margin and not against the centred content, so in a wide area the
  // note moves away from the legend.
  layout.units = QRectF(area.right() - margin - units_w, units_y, units_w, small.height());
  return layout;
}

namespace {

// What a dimension drew: its text, its lines, and the rectangles it took.
struct TDrawnDimension {
  // What DimensionDrawings hands out; `taken` is for DimensionBounds.
  TDimensionDrawing drawing;
  std::vector<QRectF> taken;
};

// A dimension line with its arrows and text.
TDrawnDimension DrawDimension(QPainter* painter, const TDimension& d, const TNestState& state,
                              const QPointF& origin, const TNestLayout& layout) {
  // Everything is computed whether or not there is a painter; only the calls that paint ask for
  // it. Keep it so, or the measured rectangles no longer match the picture.
  const QFont font = PictureFont(kLabelPixels);
  const QFontMetricsF fm(font);
  const QString text = Q(d.text);
  const double text_w = fm.horizontalAdvance(text);
  const double text_h = fm.height();
  // Distance of the dimension line from the plate's edge: 14 for level 0, 38 for level 1, 62 for
  // level 2.
  const double level = kDimensionFirst + d.level * kDimensionStep;
  TDrawnDimension drawn;
  std::vector<QRectF>& taken = drawn.taken;

  // `direction` is the way the arrow points and must have length 1, since the head reaches back
  // from the tip by kArrow times it. The head is 5.2 wide across its base.
  auto arrow = [&](QPointF tip, QPointF direction) {
    if (painter == nullptr) return;
    const QPointF normal(-direction.y(), direction.x());
    const QPolygonF head({tip, tip - kArrow * direction + 2.6 * normal, tip - kArrow * direction - 2.6 * normal});
    painter->setPen(Qt::NoPen);
    painter->setBrush(kInk);
    painter->drawPolygon(head);
  };
  // Recorded before the painter is looked at, so a measuring call gets the lines too.
  auto line = [&](QPointF a, QPointF b) {
    drawn.drawing.lines.push_back(QLineF(a, b));
    if (painter == nullptr) return;
    painter->setPen(QPen(kInk, 0.8));
    painter->drawLine(a, b);
  };

  // For the left and right sides `from` and `to` are heights and `base` is the x where the
  // measured edge lies; for the top and bottom it is the other way round.
  const bool vertical = d.side == TDimensionSide::Left || d.side == TDimensionSide::Right;
  if (vertical) {
    // One branch serves both sides: the sign turns each offset away from the nest.
    const double sign = d.side == TDimensionSide::Left ? -1 : 1;
    const double plate_x = layout.Map(origin, sign * state.plate_half_width, 0).x();
    const double x = plate_x + sign * level;
    const double y0 = layout.Map(origin, 0, d.from).y();
    const double y1 = layout.Map(origin, 0, d.to).y();
    const double base_x = layout.Map(origin, d.base, 0).x();
    // The extension lines start 2 clear of the measured edge and run 4 past the dimension line.
    line(QPointF(base_x + sign * 2, y0), QPointF(x + sign * 4, y0));
    line(QPointF(base_x + sign * 2, y1), QPointF(x + sign * 4, y1));
    line(QPointF(x, y0), QPointF(x, y1));
    // The picture's y grows downwards, so (0, 1) points down. `from` is taken to be the lower end;
    // the two heads then touch the extension lines from within.
    arrow(QPointF(x, y0), QPointF(0, 1));
    arrow(QPointF(x, y1), QPointF(0, -1));
    // The text along the line, read from below, outside the line; a text
    // longer than the line keeps below the upper plate's top, where the
    // dimensions above the nest run.
    const double top_limit = layout.Map(origin, 0, state.plate_gap + state.plate_thickness).y();
    // Example: a line from y = 300 to 290 has its middle at 295. A text 60 long centred there
    // would start at 265, above a plate top at 280; the limit moves the centre to 310, and the
    // text runs from 280 to 340.
    const QPointF centre(x + sign * (3 + text_h / 2), std::max((y0 + y1) / 2, top_limit + text_w / 2));
    // Height and width change places because the text is turned by a quarter; the box is the
    // upright rectangle it covers.
    const QRectF box(centre.x() - text_h / 2, centre.y() - text_w / 2, text_h, text_w);
    if (painter != nullptr) {
      painter->save();
      painter->translate(centre);
      painter->rotate(-90);
      painter->setFont(font);
      painter->setPen(kInk);
      painter->drawText(QRectF(-text_w / 2 - 2, -text_h / 2, text_w + 4, text_h), Qt::AlignCenter, text);
      painter->restore();
    }
    drawn.drawing.text = box;
    taken.push_back(box);
    // The strip from the measured edge to the dimension line, widened by the 4 that the extension
    // lines run over.
    taken.push_back(QRectF(QPointF(std::min(x, base_x) - 4, std::min(y0, y1)),
                           QPointF(std::max(x, base_x) + 4, std::max(y0, y1))));
    return drawn;
  }

  const double x0 = layout.Map(origin, d.from, 0).x();
  const double x1 = layout.Map(origin, d.to, 0).x();
  const double base_y = layout.Map(origin, 0, d.base).y();
  if (d.side == TDimensionSide::Top) {
    // Rows above the nest count from the upper plate's top, even where the measured edge lies
    // lower; the extension lines bridge the difference.
    const double y = layout.Map(origin, 0, state.plate_gap + state.plate_thickness).y() - level;
    line(QPointF(x0, base_y - 2), QPointF(x0, y - 4));
    line(QPointF(x1, base_y - 2), QPointF(x1, y - 4));
    QRectF box((x0 + x1) / 2 - text_w / 2 - 2, y - 2 - text_h, text_w + 4, text_h);
    // A text wider than the dimensions above it leave room for would be
    // crossed by their extension lines: it stands right of them, on the
    // dimension line drawn out under it.
    double room = std::numeric_limits<double>::infinity(), outside = x1;
    for (const TDimension& e : state.dimensions)
      if (e.side == TDimensionSide::Top && e.level > d.level) {
        const double e0 = layout.Map(origin, e.from, 0).x(), e1 = layout.Map(origin, e.to, 0).x();
        // Example: a span from 90 to 110 under one from 70 to 130 leaves 30 on either side of its
        // middle. A box 64 wide needs 32 + 3 = 35, so it moves to 130 + 6 = 136. With no higher
        // level the room stays infinite and the text stays centred.
        room = std::min({room, (x0 + x1) / 2 - e0, e1 - (x0 + x1) / 2});
        // The farthest right end of all the higher dimensions, so that a moved text clears every
        // one of their extension lines.
        outside = std::max(outside, e1);
      }
    if (box.width() / 2 + 3 > room) box.moveLeft(outside + 6);
    // Reaches to the end of the text when that lies beyond the span; the arrows still mark the
    // span's true ends.
    line(QPointF(x0, y), QPointF(std::max(x1, box.right()), y));
    arrow(QPointF(x0, y), QPointF(-1, 0));
    arrow(QPointF(x1, y), QPointF(1, 0));
    if (painter != nullptr) {
      painter->setFont(font);
      painter->setPen(kInk);
      painter->drawText(box, Qt::AlignCenter, text);
    }
    drawn.drawing.text = box;
    taken.push_back(box);
    taken.push_back(QRectF(QPointF(x0 - 2, y - 4), QPointF(std::max(x1, box.right()) + 2, base_y)));
    return drawn;
  }

  // Below the lower plate: the short spans of the wires and the clearance,
  // with the arrows outside and the text to the right of the plate.
  const double y = layout.Map(origin, 0, -state.plate_thickness).y() + level;
  const double text_x = layout.Map(origin, state.plate_half_width, 0).x() + 8;
  line(QPointF(x0, base_y + 2), QPointF(x0, y + 4));
  line(QPointF(x1, base_y + 2), QPointF(x1, y + 4));
  // Two heads of 8 and 6 between them: the span must exceed 22. A wire of 12 mm at scale 1.5 is 18
  // wide and gets its arrows outside; at scale 2 it is 24 and they fit.
  const bool inside = x1 - x0 > 2 * kArrow + 6;
  if (inside) {
    line(QPointF(x0, y), QPointF(text_x - 3, y));
    arrow(QPointF(x0, y), QPointF(-1, 0));
    arrow(QPointF(x1, y), QPointF(1, 0));
  } else {
    // Starts 14 left of the span, so that the left arrow, now pointing inwards, has a piece of
    // line behind it. To the right the line running to the text does the same.
    line(QPointF(x0 - kArrow - 6, y), QPointF(text_x - 3, y));
    arrow(QPointF(x0, y), QPointF(1, 0));
    arrow(QPointF(x1, y), QPointF(-1, 0));
  }
  const QRectF box(text_x, y - text_h / 2 - 1, text_w + 4, text_h);
  if (painter != nullptr) {
    painter->setFont(font);
    painter->setPen(kInk);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  drawn.drawing.text = box;
  taken.push_back(box);
  // Allows for the outside arrows even when they are inside, and ends where the text's box begins.
  taken.push_back(QRectF(QPointF(x0 - kArrow - 6, base_y), QPointF(text_x, y + 4)));
  return drawn;
}

// The part of a stroke of the wire inside a region, filled: outline, then body.
void FillWire(QPainter& painter, const QPainterPath& centre, double width, const QPainterPath& region,
              const QColor& outline, const QColor& body) {
  // The outline is made by filling the same stroke twice, the second time narrower, so that a rim
  // of the first remains. Both are cut by the region, which leaves the wire open, without a rim,
  // where a ground end is cut.
  QPainterPathStroker stroker;
  // Round ends: where a front half meets the back half at the silhouette,
  // the wire bends round.
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  stroker.setWidth(width);
  painter.fillPath(stroker.createStroke(centre).intersected(region), outline);
  // A rim of 1 on each side for wires wider than 5; below that the body keeps 60 % of the width,
  // so that a thin wire does not become all outline: a width of 3 leaves 1.8 and not 1.
  stroker.setWidth(std::max(width - 2.0, width * 0.6));
  painter.fillPath(stroker.createStroke(centre).intersected(region), body);
}

// The centre line's runs on one side of the section plane: the front half of
// every turn (towards the viewer) or the back half.
std::vector<QPainterPath> Strands(const TCoilDrawing& coil, const QPointF& origin, const TNestLayout& layout,
                                  bool front) {
  // Walks the centre line in small steps and gathers the samples on the wanted side into runs, a
  // new one each time the line comes back to that side. The turn count is tested in the negated
  // form so that a NaN, which fails both comparisons, returns early too.
  std::vector<QPainterPath> runs;
  // A coil count no spring has draws nothing rather than looping for ever.
  if (!(coil.total_turns > 0 && coil.total_turns <= kMaxDrawnTurns)) return runs;
  constexpr int kSteps = 48;  // a turn
  // Rounded up so that the end of the wire is reached: 6.51 turns make 312.48 steps, so 313, and
  // the last sample is held at 6.51 turns by the minimum below.
  const int n = static_cast<int>(std::ceil(coil.total_turns * kSteps));
  QPainterPath run;
  bool open = false;
  for (int i = 0; i <= n; ++i) {
    const double u = std::min(coil.total_turns, static_cast<double>(i) / kSteps);
    // A point exactly in the section plane counts as front, so each sample belongs to one half and
    // not to both.
    const bool is_front = coil.Z(u) >= 0;
    const QPointF p = layout.Map(origin, coil.X(u), coil.Height(u));
    if (is_front == front) {
      if (!open) run = QPainterPath(p), open = true;
      else run.lineTo(p);
    } else if (open) {
      // The other half's run begins at this same sample, so the two meet without a gap.
      run.lineTo(p);  // to the silhouette, where the turn passes behind
      runs.push_back(run);
      open = false;
    }
  }
  // The wire may end on the wanted side, with no crossing to close the last run.
  if (open) runs.push_back(run);
  return runs;
}

// For the back halves, so that they recede behind the front ones.
QColor Darker(const QColor& c) { return c.darker(135); }

void DrawHatchedPlate(QPainter& painter, const QRectF& r) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xd8, 0xd8, 0xd8));
  painter.drawRect(r);
  painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.7));
  // 45 degree lines, computed into the rectangle.
  constexpr double kSpacing = 6;
  // `c` is the x at which a line meets the bottom edge. It starts a plate's height left of the
  // plate, because lines that enter through the left side are needed to fill the upper left
  // corner.
  for (double c = r.left() - r.height(); c < r.right(); c += kSpacing) {
    // The line x = c + (r.bottom() - y) over the rectangle.
    double xa = c, ya = r.bottom();
    double xb = c + r.height(), yb = r.top();
    // At 45 degrees what is cut off in x is cut off equally in y. In a plate 100 wide and 20 high
    // with its corner at 0, the line with c = -8 starts at (0, 12) instead of (-8, 20) and ends at
    // (12, 0).
    if (xa < r.left()) ya -= r.left() - xa, xa = r.left();
    if (xb > r.right()) yb += xb - r.right(), xb = r.right();
    if (xa < xb) painter.drawLine(QPointF(xa, ya), QPointF(xb, yb));
  }
  // The frame comes last, over the ends of the hatching.
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r);
}

// Nothing painted is removed later, so the order is part of the drawing: coils, then the plates
// over their ends, then the axis, then the dimensions on top.
void DrawNest(QPainter& painter, const TNestState& state, const QPointF& origin, const TNestLayout& layout) {
  const double s = layout.scale;
  const QRectF& area = layout.area;

  // The view half left of the axis, the section half right of it; each
  // spring between the plates it touches, its ground ends cut flat.
  auto band = [&](const TCoilDrawing& coil, bool left_half) {
    // Each spring's own length, not the plate gap: a spring shorter than the gap is cut at its own
    // top. Both stand on the lower plate.
    const double top = layout.Map(origin, 0, coil.length).y();
    const double bottom = origin.y();
    QPainterPath region;
    region.addRect(left_half ? QRectF(QPointF(area.left(), top), QPointF(origin.x(), bottom))
                             : QRectF(QPointF(origin.x(), top), QPointF(area.right(), bottom)));
    return region;
  };
  struct TCoilLook {
    const TCoilDrawing& coil;
    QColor outline, fill;
  };
  const TCoilLook outer{state.outer, kOuterColour, kOuterFill};
  const TCoilLook inner{state.inner, kInnerColour, kInnerFill};
  // Paints one half of one spring, clipped to one side of the axis. The wire's width is scaled
  // here, as FillWire works in the picture's units.
  auto strands = [&](const TCoilLook& look, bool front, bool left_half) {
    const QPainterPath region = band(look.coil, left_half);
    const QColor body = front ? look.fill : Darker(look.fill);
    for (const QPainterPath& run : Strands(look.coil, origin, layout, front))
      FillWire(painter, run, look.coil.wire * s, region, look.outline, body);
  };

  // Far to near: the outer spring's back, the inner one's back and front,
  // the outer one's front.
  strands(outer, false, true);
  strands(inner, false, true);
  strands(inner, true, true);
  strands(outer, true, true);
  // The section: the front halves are cut away; behind the plane the back
  // halves, in the plane the wire's cut faces, blackened as thin sections are.
  strands(outer, false, false);
  strands(inner, false, false);
  // Comes after both springs' back halves, because the cut faces lie in front of them. The circles
  // sit at the mean radius right of the axis; the region flattens those that a ground end cuts.
  for (const TCoilLook* look : {&outer, &inner}) {
    const QPainterPath region = band(look->coil, false);
    for (double h : look->coil.SectionHeights()) {
      QPainterPath circle;
      const QPointF c = layout.Map(origin, look->coil.mean_diameter / 2, h);
      const double r = look->coil.wire / 2 * s;
      circle.addEllipse(c, r, r);
      painter.fillPath(circle.intersected(region), look->outline);
    }
  }

  const double hw = state.plate_half_width;
  // The lower plate reaches from height 0 down by its thickness, the upper one from the gap
  // upwards. The corners are put in order because the hatching relies on left < right and top <
  // bottom.
  const QPointF lower_a = layout.Map(origin, -hw, 0);
  const QPointF lower_b = layout.Map(origin, hw, -state.plate_thickness);
  DrawHatchedPlate(painter, QRectF(lower_a, lower_b).normalized());
  const QPointF upper_a = layout.Map(origin, -hw, state.plate_gap + state.plate_thickness);
  const QPointF upper_b = layout.Map(origin, hw, state.plate_gap);
  DrawHatchedPlate(painter, QRectF(upper_a, upper_b).normalized());

  // The spring axis, dash-dotted.
  painter.setPen(QPen(kInk, 0.8, Qt::DashDotLine));
  painter.drawLine(layout.Map(origin, 0, -state.plate_thickness) + QPointF(0, 8),
                   layout.Map(origin, 0, state.plate_gap + state.plate_thickness) - QPointF(0, 8));

  for (const TDimension& d : state.dimensions) DrawDimension(&painter, d, state, origin, layout);
}

}  // namespace

// Shows the whole spring from outside, both halves of the width, with no section. `foot` is the
// point of the axis on the seat and serves as the origin; of the layout only the scale is filled
// in.
void PaintSpringSideView(QPainter& painter, const TCoilDrawing& coil, const QPointF& foot, double scale) {
  TNestLayout layout;
  layout.scale = scale;
  const QColor outline = coil.outer ? kOuterColour : kInnerColour;
  const QColor fill = coil.outer ? kOuterFill : kInnerFill;
  // Between the plates only: the ground ends cut flat.
  QPainterPath region;
  // One wire's width wider than the spring on either side, so that the region cuts only at the top
  // and the bottom.
  region.addRect(QRectF(QPointF(foot.x() - scale * coil.OutsideRadius() - scale * coil.wire, foot.y() - scale * coil.length),
                        QPointF(foot.x() + scale * coil.OutsideRadius() + scale * coil.wire, foot.y())));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The back runs first, so that the front ones cover them where they cross.
  for (bool front : {false, true})
    for (const QPainterPath& run : Strands(coil, foot, layout, front))
      FillWire(painter, run, coil.wire * scale, region, outline, front ? fill : Darker(fill));
  // A line of 0.25 mm at scale, but not under 0.5: scale 4 gives 1, and anything below scale 2
  // gives 0.5.
  painter.setPen(QPen(kInk, std::max(0.5, 0.25 * scale)));
  const double half = scale * (coil.OutsideRadius() + coil.wire);
  painter.drawLine(QPointF(foot.x() - half, foot.y()), QPointF(foot.x() + half, foot.y()));
  painter.drawLine(QPointF(foot.x() - half, foot.y() - scale * coil.length),
                   QPointF(foot.x() + half, foot.y() - scale * coil.length));
  painter.restore();
}

namespace {

// The order sheet's view as a one-spring nest without plates: the seat at
// y = 0, the spring free to L0, its dimension lines around it.
TNestState SideViewState(const TCoilDrawing& coil, double test_length, char separator) {
  TNestState state;
  state.outer = coil;
  // DrawDimension counts its rows from the plates' edges, so the spring's own outline takes their
  // part here.
  state.plate_gap = coil.length;
  state.plate_half_width = coil.OutsideRadius();
  const double out = coil.OutsideRadius(), in = coil.InsideRadius();
  const auto text = [separator](const char* symbol, double mm) {
    return std::string(symbol) + " = " + MillimetreText(mm, separator);
  };
  // Each entry gives text, from, to, base, side and level. Di stands at level 0 under De, so its
  // text moves aside when De's extension lines leave too little room. The wire is measured at its
  // right-hand cut: a mean diameter of 100 with a wire of 20 gives 40 to 60.
  state.dimensions = {
      {text("Di", 2 * in), -in, in, coil.length, TDimensionSide::Top, 0},
      {text("De", 2 * out), -out, out, coil.length, TDimensionSide::Top, 1},
      {text("L0", coil.length), 0, coil.length, -out, TDimensionSide::Left, 0},
      {text("L7", test_length), 0, test_length, out, TDimensionSide::Right, 0},
      {text("d", coil.wire), coil.mean_diameter / 2 - coil.wire / 2, coil.mean_diameter / 2 + coil.wire / 2, 0,
       TDimensionSide::Bottom, 0},
  };
  return state;
}

}  // namespace

// The room the dimensions take around the spring's outline, the same at any scale. It comes from
// the same state that PaintDimensionedSideView draws, so a dimension added there is allowed for
// here.
QMarginsF DimensionedSideViewMargins(const TCoilDrawing& coil, char separator) {
  const QFontMetricsF label(PictureFont(kLabelPixels));
  // The test length changes only the figure and the position of L7, neither of which the margins
  // use, so the spring's length serves in its place.
  const TNestState state = SideViewState(coil, coil.length, separator);
  const TSideLevels levels = LevelsOf(state);
  return {SideRoom(levels.left, label.height()), SideRoom(levels.top, label.height()),
          std::max(SideRoom(levels.right, label.height()), BottomTextWidth(state, label)),
          SideRoom(levels.bottom, label.height())};
}

void PaintDimensionedSideView(QPainter& painter, const TCoilDrawing& coil, const QPointF& foot, double scale,
                              double test_length_mm, char separator) {
  // The spring comes first, so that the dashed test position and the dimensions lie over it.
  PaintSpringSideView(painter, coil, foot, scale);
  TNestLayout layout;
  layout.scale = scale;
  const TNestState state = SideViewState(coil, test_length_mm, separator);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The test plate's position, dashed across the spring.
  const double half = scale * (coil.OutsideRadius() + coil.wire);
  const double y = foot.y() - scale * test_length_mm;
  painter.setPen(QPen(kInk, 0.8, Qt::DashLine));
  painter.drawLine(QPointF(foot.x() - half, y), QPointF(foot.x() + half, y));
  // The axis.
  painter.setPen(QPen(kInk, 0.6, Qt::DashDotLine));
  painter.drawLine(QPointF(foot.x(), foot.y() + 6), QPointF(foot.x(), foot.y() - scale * coil.length - 6));
  for (const TDimension& d : state.dimensions) DrawDimension(&painter, d, state, foot, layout);
  painter.restore();
}

// Two rectangles for each dimension, its text and then its lines, first for the free nest and then
// for the loaded one. The layout must be the one the picture is painted with.
std::vector<QRectF> DimensionBounds(const TNestPicture& picture, const TNestLayout& layout) {
  std::vector<QRectF> bounds;
  const std::pair<const TNestState*, QPointF> nests[] = {{&picture.free, layout.free_origin},
                                                         {&picture.loaded, layout.loaded_origin}};
  for (const auto& [state, origin] : nests) {
    for (const TDimension& d : state->dimensions) {
      const std::vector<QRectF> taken = DrawDimension(nullptr, d, *state, origin, layout).taken;
      bounds.insert(bounds.end(), taken.begin(), taken.end());
    }
  }
  return bounds;
}

// One drawing for each dimension, in the same order as DimensionBounds.
std::vector<TDimensionDrawing> DimensionDrawings(const TNestPicture& picture, const TNestLayout& layout) {
  std::vector<TDimensionDrawing> drawings;
  for (const auto& [state, origin] : {std::pair{&picture.free, layout.free_origin}, std::pair{&picture.loaded, layout.loaded_origin}})
    for (const TDimension& d : state->dimensions)
      drawings.push_back(DrawDimension(nullptr, d, *state, origin, layout).drawing);
  return drawings;
}

// Computes its own layout, so a caller that also wants the bounds must pass the same picture, area
// and limit to LayOutNests. The painter's state is restored at the end.
void PaintNests(QPainter& painter, const TNestPicture& picture, const QRectF& area, double max_scale) {
  const TNestLayout layout = LayOutNests(picture, area, max_scale);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(area, Qt::white);

  painter.setPen(kInk);
  painter.setFont(PictureFont(kTitlePixels, true));
  painter.drawText(layout.title, Qt::AlignHCenter | Qt::AlignTop, NestsTitle(picture.stage));

  DrawNest(painter, picture.free, layout.free_origin, layout);
  DrawNest(painter, picture.loaded, layout.loaded_origin, layout);

  painter.setFont(PictureFont(kLabelPixels));
  painter.setPen(kInk);
  painter.drawText(layout.free_caption, Qt::AlignHCenter | Qt::AlignTop, Q(picture.free.caption));
  painter.drawText(layout.loaded_caption, Qt::AlignHCenter | Qt::AlignTop, Q(picture.loaded.caption));

  // A bar of 100 mm: the drawing is to scale on any screen and paper.
  const QRectF& bar = layout.scale_bar;
  const QFont small_font = PictureFont(kSmallPixels);
  const QFontMetricsF small(small_font);
  painter.setPen(QPen(kInk, 1.2));
  const double y = bar.center().y();
  painter.drawLine(QPointF(bar.left(), y), QPointF(bar.right(), y));
  painter.drawLine(QPointF(bar.left(), y - 4), QPointF(bar.left(), y + 4));
  painter.drawLine(QPointF(bar.right(), y - 4), QPointF(bar.right(), y + 4));
  painter.setFont(small_font);
  painter.drawText(QRectF(bar.right() + 6, bar.top(), small.horizontalAdvance(Q(messages::kScaleBar)) + 4, bar.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, Q(messages::kScaleBar));
  painter.drawText(layout.units, Qt::AlignRight | Qt::AlignVCenter, Q(messages::kNestUnits));

  // Which colour is which spring, beside the scale bar.
  double x = bar.right() + 6 + small.horizontalAdvance(Q(messages::kScaleBar)) + 24;
  for (const auto& [fill, outline, name] :
       {std::tuple{kOuterFill, kOuterColour, messages::kCurveOuter}, std::tuple{kInnerFill, kInnerColour, messages::kCurveInner}}) {
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    painter.drawRect(QRectF(x, bar.top() + 2, 14, bar.height() - 4));
    painter.setPen(kInk);
    const QString label = Q(name);
    painter.drawText(QRectF(x + 18, bar.top(), small.horizontalAdvance(label) + 4, bar.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label);
    // The same step that FooterLegendWidth counts for each name.
    x += 18 + small.horizontalAdvance(label) + 18;
  }
  painter.restore();
}
// The families are tried in order. No size is set, so the application's default remains until a
// caller chooses one.
QFont OutputFont(bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

}  // namespace kerunda
