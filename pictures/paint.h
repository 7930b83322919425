#pragma once
// The pictures painted with QPainter into a rectangle of any paint device:
// the window's tabs, SVG files, PNG images, the PDF report and the printer
// all call these. Sizes of text and lines are in the painter's logical
// units, taken as screen pixels; a caller that paints on paper scales the
// painter first. No clipping is used: the SVG generator does not keep it, so
// every cut (the half section, the ground ends) is computed.

#include <QFont>
#include <QLineF>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

#include "pictures/characteristic.h"
#include "pictures/nest.h"

class QPainter;

namespace kerunda {

// The typeface every output has, the pictures and the report alike, so that
// they look the same on screen, in SVG and on paper; the caller sets its size.
// No ligatures: "fi" stays two letters for whoever searches the text of an
// SVG or a PDF.
QFont OutputFont(bool bold = false);

// Where a characteristic's parts go on a canvas.
struct TCharacteristicLayout {
  QRectF area;
  QRectF plot;    // inside the axes
  QRectF legend;  // below the axis title
  std::vector<QRectF> legend_items;
  std::vector<QRectF> point_labels;  // of the nest's F1, F7, F8
  // From each point to its label, where the label had to move off; null
  // where it stands by the point.
  std::vector<QLineF> point_leaders;
  std::vector<QRectF> solid_labels;  // of solid_marks, in their order
  // The points' labels give the figures alone and the legend their meaning:
  // a plot too small for the full labels.
  bool compact_labels = false;
  const TCharacteristic* chart = nullptr;

  // Scene (mm, kN) to canvas; the length axis falls from left to right.
  QPointF Map(TChartPoint p) const;
  double X(double length) const;
  double Y(double force) const;
};

TCharacteristicLayout LayOutCharacteristic(const TCharacteristic& chart, const QRectF& area);
void PaintCharacteristic(QPainter& painter, const TCharacteristic& chart, const QRectF& area);

// Where the two nests go: one scale for both, so the free and the loaded
// nest compare at a glance; the lower plates on one line.
struct TNestLayout {
  QRectF area;
  double scale = 1;  // canvas units per millimetre
  QPointF free_origin;    // the axis on the lower plate's top face
  QPointF loaded_origin;
  QRectF title;
  QRectF free_caption;
  QRectF loaded_caption;
  QRectF scale_bar;
  QRectF legend;  // the bar's text and the springs' swatches, beside the bar
  QRectF units;

  QPointF Map(const QPointF& origin, double x_mm, double y_mm) const {
    return {origin.x() + scale * x_mm, origin.y() - scale * y_mm};
  }
};

// `max_scale` (canvas units per mm), when above 0, caps the scale that fills
// the area, so that several nests can be drawn to one scale.
TNestLayout LayOutNests(const TNestPicture& picture, const QRectF& area, double max_scale = 0);
TNestLayout LayOutNests(const TNestPicture& picture, const QRectF& area, double max_scale, bool units_below);
void PaintNests(QPainter& painter, const TNestPicture& picture, const QRectF& area, double max_scale = 0);

// One spring seen from the side at `scale` canvas units per millimetre,
// standing with its lower ground end on `foot` (the axis), its ends closed
// and ground flat: the order sheet's small view to scale.
void PaintSpringSideView(QPainter& painter, const TCoilDrawing& coil, const QPointF& foot, double scale);

// The same view dimensioned for the maker, in picture pixels: d, De, Di,
// L0 and the test length L7 (mm), with the test plate dashed across the
// spring; the margins (left, top, right, bottom) its dimension lines take
// beside the spring.
void PaintDimensionedSideView(QPainter& painter, const TCoilDrawing& coil, const QPointF& foot, double scale,
                              double test_length_mm, char separator);
QMarginsF DimensionedSideViewMargins(const TCoilDrawing& coil, char separator);

// The canvas rectangles a dimension line and its text take, for tests that
// nothing leaves the picture.
std::vector<QRectF> DimensionBounds(const TNestPicture& picture, const TNestLayout& layout);
// Each dimension's text and lines (extension lines and dimension line), the
// free nest's first, in their order: for tests that the texts stand clear.
struct TDimensionDrawing {
  QRectF text;
  std::vector<QLineF> lines;
};
std::vector<TDimensionDrawing> DimensionDrawings(const TNestPicture& picture, const TNestLayout& layout);

// The headings: "Sekundár – charakteristika pružin".
QString CharacteristicTitle(TStage stage);
QString NestsTitle(TStage stage);

}  // namespace kerunda
