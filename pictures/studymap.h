#pragma once
// The study's pictures, for the study window and the batch tool alike.
//
// For two or more varied parameters a map over two of them of one method's
// variants: one cell for each pair of their values, coloured by its best
// figure on a scale from the least to the greatest, or by what kept its
// variants from a figure; a colour bar with the figure's unit, round ticks,
// the stiffness ratio's target band and the red limits, and the swatches of
// the variants without a figure.
//
// For one parameter a line of the figure over the parameter for every
// method, with the variants without a figure marked along the axis, the
// band shaded and the red limits dashed.
//
// Both keep one frame: the title over the plot area, the ticks and titles
// of the axes left of it and below, the colour bar or legend right of it.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "study/display.h"
#include "study/map.h"
#include "study/study.h"

class QPainter;

namespace kerunda {

// The colours a map cell takes: the scale from its low end (0) to its high
// end (1), and the variants without a figure.
QColor StudyScaleColour(double fraction);
inline QColor StudyNoCombinationColour() { return QColor(0xc8, 0xc8, 0xc8); }
inline QColor StudyErrorColour() { return QColor(0x00, 0x00, 0x00); }
inline QColor StudyNotRunColour() { return QColor(0xff, 0xff, 0xff); }
// Calculated, but not conforming (when only those count) or without the figure.
inline QColor StudyNoFigureColour() { return QColor(0xec, 0xe4, 0xd8); }
// The colour of a method's line, the stiffness ratio's band and the red limits.
QColor StudyMethodColour(std::size_t method);
inline QColor StudyBandColour() { return QColor(0x2c, 0xa0, 0x2c, 0x38); }
inline QColor StudyRedLimitColour() { return QColor(0xd6, 0x27, 0x28); }

// The colour of one cell, its figure placed on the scale [scale_low, scale_high].
QColor StudyMapCellColour(const TStudyMapCell& cell, double scale_low, double scale_high);

// The cells one pixel each, the y axis growing upwards.
QImage StudyMapCells(const TStudyMap& map, double scale_low, double scale_high);

// The cells stretched over `area`, framed: each cell its own rectangle
// (which an SVG keeps sharp) up to kStudyMapRectangles cells, more as one
// image of a pixel a cell.
inline constexpr std::size_t kStudyMapRectangles = 40'000;
void PaintStudyMapCells(QPainter& painter, const TStudyMap& map, const QRectF& area, double scale_low,
                        double scale_high);

// The size the batch tool draws a study picture in: the window's own.
inline constexpr QSize kStudyPictureSize(560, 460);

// Where a picture of `size` puts its plot area: the map's cells, or the
// lines' frame.
QRectF StudyPlotArea(const QSizeF& size);

// The figure's scale: the colours of the map from low to high, or the
// lines' vertical axis; ticks at round values within it.
struct TStudyScale {
  double low = 0, high = 1;
  std::vector<double> ticks;  // none where no variant has the figure
  double Fraction(double value) const { return high > low ? (value - low) / (high - low) : 0.5; }
};

// A varied parameter along a map's axis: a cell's centre stands at its value.
struct TStudyMapAxis {
  std::string title;  // name with unit
  double first = 0, last = 0;
  std::size_t count = 1;
};

// What a map picture shows; painted the same on screen and in SVG.
struct TStudyMapPicture {
  TStudyMap map;
  std::string title;  // the figure – the method, and how a cell's best is chosen
  TStudyMapAxis x, y;
  std::string unit;  // over the colour bar
  TStudyScale scale;
  TStudyFigureMarks marks;
  bool conforming_only = false;  // the swatch of the calculated variants without a figure says which
  char separator = ',';          // of the tick texts
};

// The figure's title: "Frekvence prázdného vozu [Hz]" for a figure, the
// column's title for another numeric column, else the key.
std::string StudyPictureTitle(const TStudyPlan& plan, const std::string& column_key);

// The picture of `map`, made with `options` over the plan, of the column
// by its key.
TStudyMapPicture StudyMapPicture(const TStudyPlan& plan, TStudyMap map, const std::string& column_key,
                                 const TStudyMapOptions& options, char separator);

// The whole picture in a canvas of `size` from the painter's origin, with
// the painter's font.
void PaintStudyMap(QPainter& painter, const TStudyMapPicture& picture, const QSizeF& size);

// Where cell (i, j) lies within the plot area.
QRectF StudyMapCellRect(const TStudyMap& map, const QRectF& area, std::size_t i, std::size_t j);
// The cell under a point of the plot area.
struct TStudyMapCellIndex {
  std::size_t i = 0, j = 0;
};
std::optional<TStudyMapCellIndex> StudyMapCellAt(const TStudyMap& map, const QRectF& area, const QPointF& point);

// The map as an SVG file of kStudyPictureSize, in the pictures' font.
QByteArray StudyMapSvg(const TStudyMapPicture& picture);

// What a line chart shows: every method's figure over the one parameter.
struct TStudyLinesPicture {
  std::string title;    // the figure with its unit, also along the vertical axis
  std::string x_title;  // the parameter with its unit
  std::vector<double> x_values;
  double x0 = 0, x1 = 1;  // the parameter's range
  struct TMethod {
    std::string name;
    // At each value of the parameter: the figure, where the variant has it
    // and counts, and the variant's outcome.
    std::vector<std::optional<double>> figures;
    std::vector<TVariantOutcome> outcomes;
  };
  std::vector<TMethod> methods;
  TStudyScale scale;
  TStudyFigureMarks marks;
  char separator = ',';
};

// The chart of a result of every variant, one parameter; `column` is the
// key's index among the numeric columns, none where it is no such column.
TStudyLinesPicture StudyLinesPicture(const TStudyResult& result, const std::string& column_key,
                                     std::optional<std::size_t> column, bool conforming_only, char separator);

// The lines through every point, or, where the chart holds more variants
// than its plot has pixel columns, the few points of each column that draw
// the same: so a chart of a million variants paints in the time of one of
// a few thousand.
enum class TStudyLinesDetail { Auto, EveryPoint };
void PaintStudyLines(QPainter& painter, const TStudyLinesPicture& picture, const QSizeF& size,
                     TStudyLinesDetail detail = TStudyLinesDetail::Auto);

// Where the chart draws the figure y at the parameter's value x.
QPointF StudyLinePoint(const TStudyLinesPicture& picture, const QRectF& area, double x, double y);
// The height of the marks of a method's variants without a figure.
double StudyLineMarkY(const QRectF& area, std::size_t method);

}  // namespace kerunda
