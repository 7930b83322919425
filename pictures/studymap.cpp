#include "pictures/studymap.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "calc/numbers.h"
#include "messages/studywindow.h"
#include "params/methods.h"
#include "pictures/paint.h"
#include "pictures/qtext.h"
#include "pictures/ticks.h"
#include "study/csv.h"

namespace kerunda {

namespace {

// The frame around the plot area: the title above, the ticks and the axes'
// titles left and below, the colour bar or the legend right.
constexpr double kLeft = 78;
constexpr double kRight = 200;
constexpr double kTop = 30;
constexpr double kBottom = 50;
constexpr int kTicks = 6;
const QColor kFrame(0x80, 0x80, 0x80);

// A tick's number with the picture's separator; the ticks are round, so
// FormatNumber's 15 digits show no residue of the step's binary fraction.
QString TickText(double value, char separator) { return Q(FormatNumber(value, separator)); }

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

// A scale of one value only is widened a little, so its colour or line
// stands mid-scale.
void Widen(double& low, double& high) {
  if (high > low) return;
  const double pad = std::fabs(low) > 0 ? std::fabs(low) * 0.05 : 1;
  low -= pad;
  high += pad;
}

void PaintTitle(QPainter& painter, const QSizeF& size, const std::string& title) {
  painter.setPen(Qt::black);
  painter.drawText(QRectF(0, 4, size.width(), kTop - 8), Qt::AlignCenter, Q(title));
}

// A title along the vertical axis, read from below.
void PaintVerticalTitle(QPainter& painter, const QRectF& area, const QString& title) {
  const QFontMetricsF metrics(painter.font());
  painter.save();
  painter.translate(14, area.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-area.height() / 2, -metrics.height() / 2 - 2, area.height(), metrics.height() + 4),
                   Qt::AlignCenter, title);
  painter.restore();
}

void PaintHorizontalTitle(QPainter& painter, const QRectF& area, const QString& title) {
  const QFontMetricsF metrics(painter.font());
  painter.drawText(QRectF(area.left(), area.bottom() + 6 + metrics.height(), area.width(), metrics.height() + 4),
                   Qt::AlignCenter, title);
}

void PaintHorizontalTick(QPainter& painter, const QRectF& area, double x, const QString& label) {
  const QFontMetricsF metrics(painter.font());
  painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 4));
  painter.drawText(QRectF(x - 40, area.bottom() + 5, 80, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, label);
}

void PaintVerticalTick(QPainter& painter, const QRectF& area, double y, const QString& label) {
  const QFontMetricsF metrics(painter.font());
  painter.drawLine(QPointF(area.left() - 4, y), QPointF(area.left(), y));
  painter.drawText(QRectF(0, y - metrics.height() / 2, area.left() - 7, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, label);
}

void PaintMapAxis(QPainter& painter, const QRectF& area, const TStudyMapAxis& axis, bool horizontal, char separator) {
  const std::size_t n = axis.count;
  // A cell's centre stands at its value.
  const auto position = [&](double value) {
    const double index = n > 1 ? (value - axis.first) / (axis.last - axis.first) * static_cast<double>(n - 1) : 0;
    return (index + 0.5) / static_cast<double>(n);
  };
  const std::vector<double> ticks =
      n > 1 ? RoundTicks(std::min(axis.first, axis.last), std::max(axis.first, axis.last), kTicks)
            : std::vector<double>{axis.first};
  for (double value : ticks) {
    const double centre = position(value);
    if (horizontal)
      PaintHorizontalTick(painter, area, area.left() + centre * area.width(), TickText(value, separator));
    else
      PaintVerticalTick(painter, area, area.bottom() - centre * area.height(), TickText(value, separator));
  }
  if (horizontal)
    PaintHorizontalTitle(painter, area, Q(axis.title));
  else
    PaintVerticalTitle(painter, area, Q(axis.title));
}

// The colour bar with its unit, ticks, band and red limits, then a swatch
// for each kind of variant without a figure.
void PaintMapScale(QPainter& painter, const QRectF& area, const TStudyMapPicture& picture) {
  const QFontMetricsF metrics(painter.font());
  const TStudyScale& scale = picture.scale;
  const double x = area.right() + 16;
  const QRectF bar(x, area.top() + metrics.height() + 4, 16, std::min(area.height() * 0.55, 220.0));
  if (picture.map.low) {
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, area.top(), kRight - 20, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     Q(picture.unit));
    for (int y = 0; y < static_cast<int>(bar.height()); ++y) {
      painter.setPen(StudyScaleColour(1.0 - y / std::max(1.0, bar.height() - 1)));
      painter.drawLine(QPointF(bar.left(), bar.top() + y), QPointF(bar.right(), bar.top() + y));
    }
    painter.setPen(kFrame);
    painter.drawRect(bar);
    const auto bar_y = [&](double value) { return bar.bottom() - scale.Fraction(value) * bar.height(); };
    painter.setPen(Qt::black);
    for (double value : scale.ticks) {
      const double y = bar_y(value);
      painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 4, y));
      painter.drawText(QRectF(bar.right() + 7, y - metrics.height() / 2, kRight - 44, metrics.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, TickText(value, picture.separator));
    }
    // The band and the red limits that fall within the figures' range.
    const TStudyFigureMarks& marks = picture.marks;
    if (marks.band_low && marks.band_high) {
      const double top = bar_y(std::min(*marks.band_high, scale.high));
      const double bottom = bar_y(std::max(*marks.band_low, scale.low));
      if (bottom > top) {
        painter.setPen(QPen(QColor(0x2c, 0xa0, 0x2c), 3));
        painter.drawLine(QPointF(bar.left() - 4, top), QPointF(bar.left() - 4, bottom));
      }
    }
    painter.setPen(QPen(StudyRedLimitColour(), 2));
    for (const std::optional<double>& limit : {marks.red_below, marks.red_above})
      if (limit && *limit >= scale.low && *limit <= scale.high)
        painter.drawLine(QPointF(bar.left() - 4, bar_y(*limit)), QPointF(bar.right(), bar_y(*limit)));
  }
  struct TSwatch {
    QColor colour;
    const char* text;
  };
  const TSwatch swatches[] = {
      {StudyNoCombinationColour(), StudyOutcomeText(TVariantOutcome::NoCombination)},
      {StudyErrorColour(), StudyOutcomeText(TVariantOutcome::Error)},
      {StudyNotRunColour(), StudyOutcomeText(TVariantOutcome::NotRun)},
      {StudyNoFigureColour(), picture.conforming_only ? messages::kStudyNotConforming : messages::kStudyNoFigure}};
  double y = bar.bottom() + 16;
  for (const TSwatch& s : swatches) {
    const QRectF box(x, y, 16, 12);
    painter.fillRect(box, s.colour);
    painter.setPen(kFrame);
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(box.right() + 5, y - 2, kRight - 40, metrics.height() + 2),
                     Qt::AlignLeft | Qt::AlignVCenter, Q(s.text));
    y += metrics.height() + 6;
  }
}

// The band shaded and the red limits dashed across the chart.
void PaintLineMarks(QPainter& painter, const QRectF& area, const TStudyLinesPicture& picture) {
  const TStudyFigureMarks& marks = picture.marks;
  const TStudyScale& scale = picture.scale;
  const auto y_of = [&](double value) { return StudyLinePoint(picture, area, picture.x0, value).y(); };
  const double top = area.top() + 1;
  const double bottom = y_of(scale.low);
  if (marks.band_low && marks.band_high) {
    const double y1 = std::clamp(y_of(*marks.band_high), top, bottom);
    const double y2 = std::clamp(y_of(*marks.band_low), top, bottom);
    if (y2 > y1) painter.fillRect(QRectF(area.left() + 1, y1, area.width() - 2, y2 - y1), StudyBandColour());
  }
  painter.setPen(QPen(StudyRedLimitColour(), 1.5, Qt::DashLine));
  for (const std::optional<double>& limit : {marks.red_below, marks.red_above}) {
    if (!limit || *limit < scale.low || *limit > scale.high) continue;
    const double y = y_of(*limit);
    painter.drawLine(QPointF(area.left() + 1, y), QPointF(area.right() - 1, y));
  }
}

// A line per method, the marks of the variants without a figure, then the
// band and the limits.
void PaintLinesLegend(QPainter& painter, const QRectF& area, const TStudyLinesPicture& picture) {
  const QFontMetricsF metrics(painter.font());
  double y = area.top();
  const double x = area.right() + 14;
  const auto legend_text = [&](double at, const QString& text) {
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x + 24, at, kRight - 40, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  for (std::size_t m = 0; m < picture.methods.size(); ++m) {
    painter.setPen(QPen(StudyMethodColour(m), 2));
    painter.drawLine(QPointF(x, y + metrics.height() / 2), QPointF(x + 18, y + metrics.height() / 2));
    legend_text(y, Q(picture.methods[m].name));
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
  legend_text(y, Q(StudyOutcomeText(TVariantOutcome::NoCombination)));
  legend_text(y + metrics.height() + 6, Q(StudyOutcomeText(TVariantOutcome::Error)));
  y += 2 * (metrics.height() + 6) + 8;
  const TStudyFigureMarks& marks = picture.marks;
  if (marks.band_low && marks.band_high) {
    painter.fillRect(QRectF(x, y + 2, 18, metrics.height() - 4), StudyBandColour());
    legend_text(y, Q(messages::kStudyRatioBand));
    y += metrics.height() + 6;
  }
  if (marks.red_below || marks.red_above) {
    painter.setPen(QPen(StudyRedLimitColour(), 1.5, Qt::DashLine));
    painter.drawLine(QPointF(x, y + metrics.height() / 2), QPointF(x + 18, y + metrics.height() / 2));
    legend_text(y, Q(messages::kStudyRedLimit));
  }
}


// A variant without a figure, in the row of its method's colour: a ring
// where no combination fits, a cross where the calculation failed.
void PaintNoFigureMark(QPainter& painter, const QColor& colour, TVariantOutcome outcome, double x, double mark_y) {
  painter.setBrush(Qt::NoBrush);
  if (outcome == TVariantOutcome::NoCombination) {
    painter.setPen(QPen(colour, 1.2));
    painter.drawEllipse(QPointF(x, mark_y), 3, 3);
  } else if (outcome == TVariantOutcome::Error) {
    painter.setPen(QPen(colour, 1.8));
    painter.drawLine(QPointF(x - 3, mark_y - 3), QPointF(x + 3, mark_y + 3));
    painter.drawLine(QPointF(x - 3, mark_y + 3), QPointF(x + 3, mark_y - 3));
  }
}

// One method's line through every point, its runs broken where a variant
// has no figure; dots on the points of a short study.
void PaintMethodEveryPoint(QPainter& painter, const TStudyLinesPicture& picture, const QRectF& area, std::size_t m) {
  const TStudyLinesPicture::TMethod& method = picture.methods[m];
  const std::size_t n = picture.x_values.size();
  const QColor colour = StudyMethodColour(m);
  QPainterPath path;
  bool drawing = false;
  const double mark_y = StudyLineMarkY(area, m);
  for (std::size_t i = 0; i < n; ++i) {
    if (const std::optional<double>& value = method.figures[i]) {
      const QPointF p = StudyLinePoint(picture, area, picture.x_values[i], *value);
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
    PaintNoFigureMark(painter, colour, method.outcomes[i],
                      StudyLinePoint(picture, area, picture.x_values[i], 0).x(), mark_y);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour, 2));
  painter.drawPath(path);
}

// One method's line as PaintMethodEveryPoint draws it, where many points
// share a pixel column. Within a column a run of points draws no more than
// its first and last point and its lowest and highest between them, in
// their order: the same strokes at this resolution. A run that begins and
// ends within one column is a short stroke there; where more than a few
// of them share a column, those that touch under the pen's width draw as
// one. The marks of the variants without a figure are the column's first
// and last of each kind. So the path holds a few points a pixel column,
// whatever the variants.
void PaintMethodByColumns(QPainter& painter, const TStudyLinesPicture& picture, const QRectF& area, std::size_t m,
                          double pixels) {
  const TStudyLinesPicture::TMethod& method = picture.methods[m];
  const std::size_t n = picture.x_values.size();
  const QColor colour = StudyMethodColour(m);
  const double mark_y = StudyLineMarkY(area, m);
  // A quarter of a pixel a column: the points that a column's strokes are
  // drawn through stand as far apart across it as the chart's own.
  const double columns = 4 * pixels;
  const auto column_of = [&](double x) {
    return static_cast<long long>(std::floor((x - area.left()) * columns));
  };

  // A run's points within one column.
  struct TPiece {
    long long column = 0;
    std::size_t count = 0;
    bool starts_run = true;  // the run's first column: it begins here
    std::size_t first_i = 0, low_i = 0, high_i = 0, last_i = 0;
    QPointF first, low, high, last;

    void Add(std::size_t i, const QPointF& p) {
      if (count == 0) {
        first_i = low_i = high_i = i;
        first = low = high = p;
      }
      if (p.y() < low.y()) low_i = i, low = p;
      if (p.y() > high.y()) high_i = i, high = p;
      last_i = i;
      last = p;
      ++count;
    }
  };
  QPainterPath path;
  const auto emit_piece = [&path](const TPiece& piece) {
    std::array<std::pair<std::size_t, QPointF>, 4> points = {
        {{piece.first_i, piece.first}, {piece.low_i, piece.low}, {piece.high_i, piece.high}, {piece.last_i, piece.last}}};
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::optional<std::size_t> last;
    for (const auto& [i, p] : points) {
      if (last == i) continue;
      if (!last && piece.starts_run)
        path.moveTo(p);
      else
        path.lineTo(p);
      last = i;
    }
  };

  // The short runs of the column being drawn.
  constexpr std::size_t kShortRunsDrawn = 4;
  std::vector<TPiece> short_runs;
  long long short_column = 0;
  const auto flush_short_runs = [&] {
    if (short_runs.size() <= kShortRunsDrawn) {
      for (const TPiece& piece : short_runs) emit_piece(piece);
    } else {
      std::sort(short_runs.begin(), short_runs.end(),
                [](const TPiece& a, const TPiece& b) { return a.low.y() < b.low.y(); });
      const double x = area.left() + (static_cast<double>(short_column) + 0.5) / columns;
      double top = short_runs.front().low.y();
      double bottom = short_runs.front().high.y();
      const auto stroke = [&] {
        path.moveTo(QPointF(x, top));
        path.lineTo(QPointF(x, std::max(bottom, top + 0.01)));
      };
      for (const TPiece& piece : short_runs) {
        if (piece.low.y() > bottom + 2) {
          stroke();
          top = piece.low.y();
        }
        bottom = std::max(bottom, piece.high.y());
      }
      stroke();
    }
    short_runs.clear();
  };

  std::optional<TPiece> run;  // the open run's piece in its current column
  const auto end_run = [&] {
    if (!run) return;
    if (!run->starts_run)
      emit_piece(*run);
    else if (run->count > 1) {
      if (!short_runs.empty() && short_column != run->column) flush_short_runs();
      short_column = run->column;
      short_runs.push_back(*run);
    }
    run.reset();
  };

  // The marks of the column being drawn: the first and last of each kind.
  struct TMarks {
    std::optional<double> first, last;
  };
  TMarks rings, crosses;
  long long marks_column = 0;
  const auto flush_marks = [&] {
    for (auto [marks, outcome] :
         {std::pair{&rings, TVariantOutcome::NoCombination}, std::pair{&crosses, TVariantOutcome::Error}}) {
      if (!marks->first) continue;
      PaintNoFigureMark(painter, colour, outcome, *marks->first, mark_y);
      if (*marks->last != *marks->first) PaintNoFigureMark(painter, colour, outcome, *marks->last, mark_y);
      *marks = {};
    }
  };

  for (std::size_t i = 0; i < n; ++i) {
    if (const std::optional<double>& value = method.figures[i]) {
      const QPointF p = StudyLinePoint(picture, area, picture.x_values[i], *value);
      const long long column = column_of(p.x());
      if (!short_runs.empty() && short_column != column) flush_short_runs();
      if (run && run->column != column) {
        // The run goes on into the next column: what it drew in this one
        // joins the path.
        emit_piece(*run);
        run->starts_run = false;
        run->count = 0;
      } else if (!run) {
        run.emplace();
      }
      run->column = column;
      run->Add(i, p);
      continue;
    }
    end_run();
    const TVariantOutcome outcome = method.outcomes[i];
    if (outcome != TVariantOutcome::NoCombination && outcome != TVariantOutcome::Error) continue;
    const double x = StudyLinePoint(picture, area, picture.x_values[i], 0).x();
    const long long column = column_of(x);
    if (column != marks_column) flush_marks();
    marks_column = column;
    TMarks& marks = outcome == TVariantOutcome::NoCombination ? rings : crosses;
    if (!marks.first) marks.first = x;
    marks.last = x;
  }
  end_run();
  flush_short_runs();
  flush_marks();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour, 2));
  painter.drawPath(path);
}
}  // namespace

QColor StudyScaleColour(double fraction) {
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

QColor StudyMethodColour(std::size_t method) {
  static const std::array<QColor, 5> colours = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                                QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                                QColor(0x17, 0xbe, 0xcf)};
  return colours[method % colours.size()];
}

QColor StudyMapCellColour(const TStudyMapCell& cell, double scale_low, double scale_high) {
  switch (cell.kind) {
    case TStudyMapCellKind::Figure:
      return StudyScaleColour(scale_high > scale_low ? (cell.figure - scale_low) / (scale_high - scale_low) : 0.5);
    case TStudyMapCellKind::NoCombination: return StudyNoCombinationColour();
    case TStudyMapCellKind::Error: return StudyErrorColour();
    case TStudyMapCellKind::NotRun: return StudyNotRunColour();
    case TStudyMapCellKind::NoFigure: break;
  }
  return StudyNoFigureColour();
}

QImage StudyMapCells(const TStudyMap& map, double scale_low, double scale_high) {
  QImage cells(static_cast<int>(map.nx), static_cast<int>(map.ny), QImage::Format_RGB32);
  for (std::size_t i = 0; i < map.nx; ++i)
    for (std::size_t j = 0; j < map.ny; ++j)
      cells.setPixel(static_cast<int>(i), static_cast<int>(map.ny - 1 - j),
                     StudyMapCellColour(map.Cell(i, j), scale_low, scale_high).rgb());
  return cells;
}

void PaintStudyMapCells(QPainter& painter, const TStudyMap& map, const QRectF& area, double scale_low,
                        double scale_high) {
  painter.save();
  if (map.nx * map.ny > kStudyMapRectangles) {
    painter.drawImage(area, StudyMapCells(map, scale_low, scale_high));
  } else {
    // Each cell one flat rectangle, also in SVG, where a stretched image
    // would be smoothed or embedded as bytes. A cell reaches under its
    // neighbours to the right and above, which are painted after it: a
    // viewer that smooths the edges leaves no seam of background between
    // two cells.
    for (std::size_t i = 0; i < map.nx; ++i)
      for (std::size_t j = 0; j < map.ny; ++j) {
        QRectF cell = StudyMapCellRect(map, area, i, j);
        if (i + 1 < map.nx) cell.setWidth(2 * cell.width());
        if (j + 1 < map.ny) cell.setTop(cell.top() - cell.height());
        painter.fillRect(cell.intersected(area), StudyMapCellColour(map.Cell(i, j), scale_low, scale_high));
      }
  }
  painter.setPen(kFrame);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area);
  painter.restore();
}

QRectF StudyPlotArea(const QSizeF& size) {
  return QRectF(kLeft, kTop, std::max(10.0, size.width() - kLeft - kRight),
                std::max(10.0, size.height() - kTop - kBottom));
}

namespace {

// The k-th of n cell edges from `from` over `length` (negative: upwards),
// on whole units: neither a screen nor an SVG viewer blends two
// neighbouring cells along them.
double CellEdge(double from, double length, std::size_t k, std::size_t n) {
  return from + std::round(length * static_cast<double>(k) / static_cast<double>(std::max<std::size_t>(1, n)));
}

// The cell along one axis whose edges hold `at`: the drawn cells, edges
// rounded and all, not the fraction of the length.
std::size_t CellAlong(double at, double from, double length, std::size_t n) {
  const double fraction = std::clamp((at - from) / length, 0.0, 1.0);
  std::size_t k = std::min(n - 1, static_cast<std::size_t>(fraction * static_cast<double>(n)));
  const auto before = [&](double a, double b) { return length > 0 ? a < b : a > b; };
  while (k > 0 && before(at, CellEdge(from, length, k, n))) --k;
  while (k + 1 < n && !before(at, CellEdge(from, length, k + 1, n))) ++k;
  return k;
}

}  // namespace

QRectF StudyMapCellRect(const TStudyMap& map, const QRectF& area, std::size_t i, std::size_t j) {
  const double left = CellEdge(area.left(), area.width(), i, map.nx);
  const double right = CellEdge(area.left(), area.width(), i + 1, map.nx);
  const double bottom = CellEdge(area.bottom(), -area.height(), j, map.ny);
  const double top = CellEdge(area.bottom(), -area.height(), j + 1, map.ny);
  return QRectF(left, top, right - left, bottom - top);
}

std::optional<TStudyMapCellIndex> StudyMapCellAt(const TStudyMap& map, const QRectF& area, const QPointF& point) {
  if (!area.contains(point) || map.nx == 0 || map.ny == 0) return std::nullopt;
  return TStudyMapCellIndex{CellAlong(point.x(), area.left(), area.width(), map.nx),
                            CellAlong(point.y(), area.bottom(), -area.height(), map.ny)};
}

std::string StudyPictureTitle(const TStudyPlan& plan, const std::string& column_key) {
  if (const TStudyFigureLook* look = StudyColumnLook(column_key)) return StudyFigureTitle(*look);
  const std::vector<std::string> columns = StudyCsvColumns(plan);
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c] == column_key && IsNumericStudyColumn(column_key)) return StudyColumnTitle(plan, c);
  return column_key;
}

TStudyMapPicture StudyMapPicture(const TStudyPlan& plan, TStudyMap map, const std::string& column_key,
                                 const TStudyMapOptions& options, char separator) {
  TStudyMapPicture picture;
  picture.title = StudyPictureTitle(plan, column_key) + " – " + MethodDisplayName(plan.methods[options.method]);
  if (plan.axes.size() > 2)
    picture.title += std::string(", ") + (options.greatest ? messages::kStudyMapGreatest : messages::kStudyMapLeast);
  for (auto [axis, index] : {std::pair{&picture.x, options.x}, std::pair{&picture.y, options.y}}) {
    const TStudyAxis& a = plan.axes[index];
    *axis = {StudyAxisTitle(a), a.values.front(), a.values.back(), a.Count()};
  }
  if (const TStudyFigureLook* look = StudyColumnLook(column_key)) picture.unit = look->unit;
  // The colour bar spans the figures themselves, so every colour is used.
  double low = map.low.value_or(0);
  double high = map.high.value_or(1);
  Widen(low, high);
  picture.scale.low = low;
  picture.scale.high = high;
  if (map.low) picture.scale.ticks = RoundTicks(low, high, kTicks);
  picture.marks = StudyFigureMarks(column_key, StudyBaseRules(plan));
  picture.conforming_only = options.conforming_only;
  picture.separator = separator;
  picture.map = std::move(map);
  return picture;
}

void PaintStudyMap(QPainter& painter, const TStudyMapPicture& picture, const QSizeF& size) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRectF area = StudyPlotArea(size);
  PaintTitle(painter, size, picture.title);
  PaintStudyMapCells(painter, picture.map, area, picture.scale.low, picture.scale.high);
  painter.setPen(Qt::black);
  PaintMapAxis(painter, area, picture.x, true, picture.separator);
  PaintMapAxis(painter, area, picture.y, false, picture.separator);
  PaintMapScale(painter, area, picture);
  painter.restore();
}

QByteArray StudyMapSvg(const TStudyMapPicture& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QSize size = kStudyPictureSize;
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(96);
  svg.setTitle(Q(picture.title));
  svg.setDescription(QStringLiteral("Kerunda"));
  QPainter painter(&svg);
  QFont font = OutputFont();
  font.setPixelSize(12);
  painter.setFont(font);
  painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
  PaintStudyMap(painter, picture, QSizeF(size));
  painter.end();
  return bytes;
}

TStudyLinesPicture StudyLinesPicture(const TStudyResult& result, const std::string& column_key,
                                     std::optional<std::size_t> column, bool conforming_only, char separator) {
  const TStudyPlan& plan = result.plan;
  const TStudyAxis& axis = plan.axes[0];
  TStudyLinesPicture picture;
  picture.title = StudyPictureTitle(plan, column_key);
  picture.x_title = StudyAxisTitle(axis);
  picture.x_values = axis.values;
  picture.separator = separator;
  picture.marks = StudyFigureMarks(column_key, StudyBaseRules(plan));
  const auto [min, max] = std::minmax_element(axis.values.begin(), axis.values.end());
  picture.x0 = *min;
  picture.x1 = *max > *min ? *max : *min + 1;

  std::optional<double> low, high;
  for (std::size_t m = 0; m < plan.methods.size(); ++m) {
    TStudyLinesPicture::TMethod& method = picture.methods.emplace_back();
    method.name = MethodDisplayName(plan.methods[m]);
    for (std::size_t i = 0; i < axis.Count(); ++i) {
      TVariantPlace place;
      place.method = m;
      place.at[0] = i;
      const std::size_t v = plan.VariantAt(place);
      const std::optional<double> value =
          column && v < result.records.size() ? StudyMapFigure(result, v, *column, conforming_only) : std::nullopt;
      method.figures.push_back(value);
      method.outcomes.push_back(v < result.records.size() ? result.records[v].outcome : TVariantOutcome::NotRun);
      if (value) {
        low = low ? std::min(*low, *value) : *value;
        high = high ? std::max(*high, *value) : *value;
      }
    }
  }
  // The scale: the figures' range widened to a band or limit close by, so
  // the engineer sees how far the variants stand from it, then to the round
  // ticks around it.
  double lo = low.value_or(0);
  double hi = high.value_or(1);
  if (low) {
    const TStudyFigureMarks& marks = picture.marks;
    const double span = std::max(hi - lo, std::fabs(hi) * 0.05);
    for (const std::optional<double>& mark : {marks.band_low, marks.band_high, marks.red_below, marks.red_above})
      if (mark && *mark > lo - span && *mark < hi + span) {
        lo = std::min(lo, *mark);
        hi = std::max(hi, *mark);
      }
  }
  Widen(lo, hi);
  const TAxis nice = NiceAxis(lo, hi, kTicks);
  picture.scale.low = nice.min;
  picture.scale.high = nice.max;
  if (low) picture.scale.ticks = RoundTicks(nice.min, nice.max, kTicks);
  return picture;
}

QPointF StudyLinePoint(const TStudyLinesPicture& picture, const QRectF& area, double x, double y) {
  // The marks of the variants without a figure take a strip at the bottom.
  const double strip = 10.0 * static_cast<double>(picture.methods.size()) + 6;
  return QPointF(area.left() + (x - picture.x0) / (picture.x1 - picture.x0) * area.width(),
                 area.bottom() - strip - picture.scale.Fraction(y) * (area.height() - strip));
}

double StudyLineMarkY(const QRectF& area, std::size_t method) {
  return area.bottom() - 6 - 10.0 * static_cast<double>(method);
}

void PaintStudyLines(QPainter& painter, const TStudyLinesPicture& picture, const QSizeF& size,
                     TStudyLinesDetail detail) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRectF area = StudyPlotArea(size);
  PaintTitle(painter, size, picture.title);
  const std::size_t n = picture.x_values.size();
  const TStudyScale& scale = picture.scale;

  painter.setPen(kFrame);
  painter.drawRect(area);
  // Grid lines at the figure's round values, under the band and the limits.
  painter.setPen(QColor(0xe0, 0xe0, 0xe0));
  for (double value : scale.ticks) {
    const double py = StudyLinePoint(picture, area, picture.x0, value).y();
    painter.drawLine(QPointF(area.left() + 1, py), QPointF(area.right() - 1, py));
  }
  if (!scale.ticks.empty()) PaintLineMarks(painter, area, picture);
  // Ticks at round values: the parameter's, and the figure's.
  painter.setPen(Qt::black);
  const std::vector<double> x_ticks =
      n > 1 ? RoundTicks(picture.x0, picture.x1, kTicks) : std::vector<double>{picture.x0};
  for (double value : x_ticks)
    PaintHorizontalTick(painter, area, StudyLinePoint(picture, area, value, 0).x(), TickText(value, picture.separator));
  for (double value : scale.ticks) {
    painter.setPen(Qt::black);
    PaintVerticalTick(painter, area, StudyLinePoint(picture, area, picture.x0, value).y(),
                      TickText(value, picture.separator));
  }
  PaintHorizontalTitle(painter, area, Q(picture.x_title));
  // The figure with its unit along the vertical axis.
  PaintVerticalTitle(painter, area, Q(picture.title));

  painter.setRenderHint(QPainter::Antialiasing, true);
  // More variants than pixel columns: each column draws what its points
  // would, in time that does not grow with the variants beyond a pass.
  const QTransform device = painter.deviceTransform();
  const double pixels = std::max(1e-3, std::hypot(device.m11(), device.m12()));
  const bool by_columns =
      detail == TStudyLinesDetail::Auto && static_cast<double>(n) > std::ceil(area.width() * pixels);
  for (std::size_t m = 0; m < picture.methods.size(); ++m) {
    if (by_columns)
      PaintMethodByColumns(painter, picture, area, m, pixels);
    else
      PaintMethodEveryPoint(painter, picture, area, m);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  PaintLinesLegend(painter, area, picture);
  painter.restore();
}

}  // namespace kerunda
