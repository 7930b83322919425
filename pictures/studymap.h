#pragma once
// The study's map painted: one cell for each pair of values of the two
// axes, coloured by its best figure on a scale from the least to the
// greatest, or by what kept its variants from a figure. The study window
// and the batch tool paint it alike.

#include <QColor>
#include <QImage>
#include <QRectF>

#include "study/map.h"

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

// The colour of one cell, its figure placed on the scale [scale_low, scale_high].
QColor StudyMapCellColour(const TStudyMapCell& cell, double scale_low, double scale_high);

// The cells one pixel each, the y axis growing upwards.
QImage StudyMapCells(const TStudyMap& map, double scale_low, double scale_high);

// The cells stretched over `area`, framed.
void PaintStudyMapCells(QPainter& painter, const TStudyMap& map, const QRectF& area, double scale_low,
                        double scale_high);

}  // namespace kerunda
