#include "pictures/studymap.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace kerunda {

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
  // Each cell one flat rectangle, also in SVG, where a stretched image
  // would be smoothed or embedded as bytes.
  const double w = area.width() / static_cast<double>(std::max<std::size_t>(1, map.nx));
  const double h = area.height() / static_cast<double>(std::max<std::size_t>(1, map.ny));
  for (std::size_t i = 0; i < map.nx; ++i)
    for (std::size_t j = 0; j < map.ny; ++j)
      painter.fillRect(QRectF(area.left() + static_cast<double>(i) * w,
                              area.bottom() - static_cast<double>(j + 1) * h, w, h),
                       StudyMapCellColour(map.Cell(i, j), scale_low, scale_high));
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area);
  painter.restore();
}

}  // namespace kerunda
