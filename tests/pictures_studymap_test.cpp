// The study's map painted: each cell lands where its two values put it, in
// the colour its figure or its outcome gives, the y axis growing upwards.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "pictures/studymap.h"

namespace kerunda {
namespace {

TEST(StudyMapPaintTest, CellsTakeTheirOutcomeColoursInPlace) {
  // Three x values, two y values: the best figure, the worst one, a variant
  // without a spring combination, a failed one, one not run, one without the figure.
  TStudyMap map;
  map.nx = 3;
  map.ny = 2;
  map.cells.resize(6);
  auto set = [&](std::size_t i, std::size_t j, TStudyMapCellKind kind, double figure = 0) {
    map.cells[i * map.ny + j].kind = kind;
    map.cells[i * map.ny + j].figure = figure;
  };
  set(0, 0, TStudyMapCellKind::Figure, 10);
  set(0, 1, TStudyMapCellKind::Figure, 20);
  set(1, 0, TStudyMapCellKind::NoCombination);
  set(1, 1, TStudyMapCellKind::Error);
  set(2, 0, TStudyMapCellKind::NotRun);
  set(2, 1, TStudyMapCellKind::NoFigure);

  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  {
    QPainter painter(&image);
    PaintStudyMapCells(painter, map, QRectF(0, 0, 300, 200), 10, 20);
  }
  auto at = [&](int i, int j) { return image.pixelColor(50 + 100 * i, 150 - 100 * j); };
  EXPECT_EQ(at(0, 0), StudyScaleColour(0));
  EXPECT_EQ(at(0, 1), StudyScaleColour(1));
  EXPECT_NE(at(0, 0), at(0, 1));
  EXPECT_EQ(at(1, 0), StudyNoCombinationColour());
  EXPECT_EQ(at(1, 1), StudyErrorColour());
  EXPECT_EQ(at(2, 0), StudyNotRunColour());
  EXPECT_EQ(at(2, 1), StudyNoFigureColour());

  // The window's one-pixel cells agree with the painted ones.
  const QImage cells = StudyMapCells(map, 10, 20);
  ASSERT_EQ(cells.size(), QSize(3, 2));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_EQ(cells.pixelColor(i, 1 - j), at(i, j)) << i << ' ' << j;
}

}  // namespace
}  // namespace kerunda
