// The study's map painted: each cell lands where its two values put it, in
// the colour its figure or its outcome gives, the y axis growing upwards.
// The lines of a one-parameter study through more variants than pixels
// look as the lines through every point do.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "params/methods.h"
#include "params/table.h"
#include "pictures/studymap.h"
#include "study/csv.h"
#include "study/ranking.h"
#include "tests/rows.h"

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

// The cells tile the plot area on whole units, each neighbour sharing its
// edge, and the point the mouse is on finds the cell drawn under it.
TEST(StudyMapPaintTest, ThePlotAreaOfThePicture) {
  EXPECT_EQ(StudyPlotArea(QSizeF(kStudyPictureSize)), QRectF(78, 30, 282, 380));
}

// A map of nx by ny cells: one cell, a few, more than the pixels one way.
struct TileCase {
  const char* what;
  std::size_t nx, ny;
};

const TileCase kTileCases[] = {
    {"1 by 1", 1, 1}, {"3 by 2", 3, 2}, {"7 by 13", 7, 13}, {"a cell a pixel", 282, 380}, {"500 by 3", 500, 3},
};

class StudyMapTiles : public ::testing::TestWithParam<TileCase> {};

TEST_P(StudyMapTiles, CellsTileTheAreaAndAPointFindsTheCellDrawnUnderIt) {
  const std::size_t nx = GetParam().nx, ny = GetParam().ny;
  const QRectF area = StudyPlotArea(QSizeF(kStudyPictureSize));
  TStudyMap map;
  map.nx = nx;
  map.ny = ny;
  map.cells.resize(nx * ny);
  double covered = 0;
  for (std::size_t i = 0; i < nx; ++i)
    for (std::size_t j = 0; j < ny; ++j) {
      const QRectF cell = StudyMapCellRect(map, area, i, j);
      covered += cell.width() * cell.height();
      for (double edge : {cell.left(), cell.right(), cell.top(), cell.bottom()}) EXPECT_EQ(edge, std::round(edge));
      if (i + 1 < nx) {
        EXPECT_EQ(cell.right(), StudyMapCellRect(map, area, i + 1, j).left());
      }
      if (j + 1 < ny) {
        EXPECT_EQ(cell.top(), StudyMapCellRect(map, area, i, j + 1).bottom());
      }
      if (cell.width() >= 1 && cell.height() >= 1) {
        const std::optional<TStudyMapCellIndex> at = StudyMapCellAt(map, area, cell.center());
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(at->i, i);
        EXPECT_EQ(at->j, j);
      }
    }
  EXPECT_EQ(covered, area.width() * area.height());
  EXPECT_EQ(StudyMapCellRect(map, area, 0, 0).bottomLeft(), area.bottomLeft());
  EXPECT_EQ(StudyMapCellRect(map, area, nx - 1, ny - 1).topRight(), area.topRight());
  for (const QPointF outside :
       {QPointF(area.left() - 1, area.center().y()), QPointF(area.center().x(), area.bottom() + 1)})
    EXPECT_FALSE(StudyMapCellAt(map, area, outside).has_value());
}

INSTANTIATE_TEST_SUITE_P(StudyMapPaintTest, StudyMapTiles, ::testing::ValuesIn(kTileCases), TRowByWhat());

// The picture names its figure, the method and, where other parameters are
// hidden in a cell, how its best was chosen; the colour bar spans the
// figures, a single value widened around it, with round ticks inside.
// Studies of the installed length by the spring count, over two coil gaps
// where a third axis is asked for.
std::shared_ptr<const TStudyResult> PictureStudy(bool three_axes) {
  static const std::vector<TStudyRangeText> two = {{"sek_l1", "280", "320", "20"}, {"sek_n_pruzin", "0", "4", "2"}};
  static const std::shared_ptr<const TStudyResult> result2 =
      RunStudy(PlanStudy(DefaultParameterLines(), two, {cmWahl}));
  static const std::shared_ptr<const TStudyResult> result3 = RunStudy(PlanStudy(
      DefaultParameterLines(), {two[0], two[1], {"mezera_f8", "10", "14", "4"}}, {cmWahl}));
  return three_axes ? result3 : result2;
}

struct PictureCase {
  const char* what;
  bool three_axes;
  const char* column;
  bool greatest;
  std::string title;
  std::string unit;
};

const std::vector<PictureCase> kPictureCases = {
    {"two axes", false, "f_empty", false, "Frekvence prázdného vozu [Hz] – podle Wahla", "Hz"},
    {"the least of a third axis", true, "f_empty", false,
     "Frekvence prázdného vozu [Hz] – podle Wahla, nejmenší z ostatních parametrů", "Hz"},
    {"the greatest of a third axis", true, "spring_mass", true,
     "Hmotnost pružin obou stupňů [kg] – podle Wahla, největší z ostatních parametrů", "kg"},
};

class StudyMapPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(StudyMapPictures, ThePictureTellsItsFigureMethodChoiceAndScale) {
  const PictureCase& c = GetParam();
  const std::shared_ptr<const TStudyResult> result = PictureStudy(c.three_axes);
  const TStudyMapOptions options{0, 1, RankColumn(StudyCsvColumns(result->plan), c.column), 0, c.greatest, false};
  const TStudyMap map = BuildStudyMap(*result, options);
  const TStudyMapPicture picture = StudyMapPicture(result->plan, map, c.column, options, ',');
  EXPECT_EQ(picture.title, c.title);
  EXPECT_EQ(picture.unit, c.unit);
  EXPECT_EQ(picture.x.count, 3u);
  EXPECT_EQ(picture.y.first, 0);
  EXPECT_EQ(picture.y.last, 4);
  ASSERT_TRUE(map.low && map.high);
  EXPECT_EQ(picture.scale.low, *map.low);
  EXPECT_EQ(picture.scale.high, *map.high);
  ASSERT_FALSE(picture.scale.ticks.empty());
  for (double tick : picture.scale.ticks) {
    EXPECT_GE(tick, picture.scale.low);
    EXPECT_LE(tick, picture.scale.high);
  }
}

INSTANTIATE_TEST_SUITE_P(StudyMapPaintTest, StudyMapPictures, ::testing::ValuesIn(kPictureCases), TRowByWhat());

// A single figure: its colour mid-scale; none: no bar at all.
struct SingleFigureCase {
  const char* what;
  std::optional<double> figure;
  double low, high;
};

const SingleFigureCase kSingleFigureCases[] = {
    {"a figure of 2", 2.0, 1.9, 2.1},
    {"a negative figure", -4.0, -4.2, -3.8},
    {"a figure of 0", 0.0, -1, 1},
    {"no figure", std::nullopt, 0, 1},
};

class StudyMapSingleFigure : public ::testing::TestWithParam<SingleFigureCase> {};

TEST_P(StudyMapSingleFigure, TheScaleIsWidenedAroundIt) {
  const SingleFigureCase& c = GetParam();
  const std::shared_ptr<const TStudyResult> result2 = PictureStudy(false);
  TStudyMap map;
  map.nx = 3;
  map.ny = 3;
  map.cells.resize(9);
  map.low = c.figure;
  map.high = c.figure;
  const TStudyMapOptions options{0, 1, std::nullopt, 0, false, false};
  const TStudyMapPicture picture = StudyMapPicture(result2->plan, map, "f_empty", options, ',');
  EXPECT_DOUBLE_EQ(picture.scale.low, c.low);
  EXPECT_DOUBLE_EQ(picture.scale.high, c.high);
  EXPECT_EQ(picture.scale.ticks.empty(), !c.figure.has_value());
  if (c.figure) {
    EXPECT_DOUBLE_EQ(picture.scale.Fraction(*c.figure), 0.5);
  }
}

INSTANTIATE_TEST_SUITE_P(StudyMapPaintTest, StudyMapSingleFigure, ::testing::ValuesIn(kSingleFigureCases),
                         TRowByWhat());

// The chart of one parameter: each method's figure at each value where its
// variant has it, the outcome where not, on a scale of round ticks that
// holds every figure and a band or red limit close by.
// Three methods over one parameter, in half steps.
std::shared_ptr<const TStudyResult> LinesStudy() {
  static const std::shared_ptr<const TStudyResult> result = RunStudy(
      PlanStudy(DefaultParameterLines(), {{"sek_n_pruzin", "0", "8", "0.5"}}, {cmWahl, cmSopwith, cmUIC}));
  return result;
}

class StudyLinesFigure : public ::testing::TestWithParam<const char*> {};

TEST_P(StudyLinesFigure, EachMethodsFiguresStandOnARoundScaleWithTheMarksCloseBy) {
  const std::shared_ptr<const TStudyResult> result = LinesStudy();
  const std::vector<std::string> columns = StudyCsvColumns(result->plan);
  const char* const key = GetParam();
  const std::size_t column = RankColumn(columns, key);
  const TStudyLinesPicture picture = StudyLinesPicture(*result, key, column, false, ',');
  EXPECT_EQ(picture.title, StudyPictureTitle(result->plan, key));
  EXPECT_EQ(picture.x0, 0);
  EXPECT_EQ(picture.x1, 8);
  ASSERT_EQ(picture.methods.size(), 3u);
  std::optional<double> low, high;
  for (std::size_t m = 0; m < 3; ++m) {
    ASSERT_EQ(picture.methods[m].figures.size(), 17u);
    for (std::size_t i = 0; i < 17; ++i) {
      TVariantPlace place;
      place.method = m;
      place.at[0] = i;
      const std::size_t v = result->plan.VariantAt(place);
      EXPECT_EQ(picture.methods[m].figures[i], StudyMapFigure(*result, v, column, false)) << m << "," << i;
      EXPECT_EQ(picture.methods[m].outcomes[i], result->records[v].outcome) << m << "," << i;
      if (const std::optional<double>& f = picture.methods[m].figures[i]) {
        low = low ? std::min(*low, *f) : *f;
        high = high ? std::max(*high, *f) : *f;
      }
    }
  }
  ASSERT_TRUE(low && high);
  const TStudyScale& scale = picture.scale;
  ASSERT_GE(scale.ticks.size(), 2u);
  EXPECT_DOUBLE_EQ(scale.ticks.front(), scale.low);
  EXPECT_DOUBLE_EQ(scale.ticks.back(), scale.high);
  EXPECT_LE(scale.low, *low);
  EXPECT_GE(scale.high, *high);
  const double span = std::max(*high - *low, std::fabs(*high) * 0.05);
  const TStudyFigureMarks& marks = picture.marks;
  for (const std::optional<double>& mark : {marks.band_low, marks.band_high, marks.red_below, marks.red_above})
    if (mark && *mark > *low - span && *mark < *high + span) {
      EXPECT_LE(scale.low, *mark);
      EXPECT_GE(scale.high, *mark);
    }
}

INSTANTIATE_TEST_SUITE_P(StudyLinesPaintTest, StudyLinesFigure,
                         ::testing::Values("k_ratio", "f_empty", "f_loaded", "spring_mass"),
                         [](const ::testing::TestParamInfo<const char*>& row) { return RowName(row.param); });

TEST(StudyLinesPaintTest, TheRatioHasItsBandAndTheFrequenciesTheirRedLimits) {
  const std::shared_ptr<const TStudyResult> result = LinesStudy();
  const std::vector<std::string> columns = StudyCsvColumns(result->plan);
  EXPECT_TRUE(StudyLinesPicture(*result, "k_ratio", RankColumn(columns, "k_ratio"), false, ',').marks.band_low);
  EXPECT_TRUE(StudyLinesPicture(*result, "f_empty", RankColumn(columns, "f_empty"), false, ',').marks.red_below);
}

// A picture of `n` variants of two methods: a jagged line, runs of three
// figures between gaps, single figures between gaps (no line at all),
// variants without a combination, failed ones, and a line with a few
// failures; the ends of every kind of stretch fall anywhere in a column.
TStudyLinesPicture DenseLines(std::size_t n) {
  TStudyLinesPicture picture;
  picture.title = "f";
  picture.x_title = "x";
  picture.x0 = 0;
  picture.x1 = static_cast<double>(n - 1);
  picture.scale.low = -2;
  picture.scale.high = 2;
  picture.scale.ticks = {-2, 0, 2};
  for (std::size_t i = 0; i < n; ++i) picture.x_values.push_back(static_cast<double>(i));
  for (std::size_t m = 0; m < 2; ++m) {
    TStudyLinesPicture::TMethod& method = picture.methods.emplace_back();
    method.name = m == 0 ? "a" : "b";
    for (std::size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(n);
      const double jag = (i % 2 == 0 ? 0.3 : -0.3) * std::sin(40 * t);
      std::optional<double> figure = std::sin(9 * t) + jag;
      TVariantOutcome outcome = TVariantOutcome::Ok;
      if (m == 1) {
        figure = -1.5 + 0.2 * t;
        if (i % 997 == 0) figure.reset(), outcome = TVariantOutcome::Error;
      } else if (t > 0.3 && t < 0.45 && i % 4 == 3) {
        figure.reset();  // runs of three
      } else if (t > 0.5 && t < 0.6 && i % 2 == 1) {
        figure.reset();  // single figures
      } else if (t > 0.65 && t < 0.75) {
        figure.reset(), outcome = TVariantOutcome::NoCombination;
      } else if (t > 0.8 && t < 0.82) {
        figure.reset(), outcome = TVariantOutcome::Error;
      }
      method.figures.push_back(figure);
      method.outcomes.push_back(outcome);
    }
  }
  return picture;
}

QImage PaintLines(const TStudyLinesPicture& picture, TStudyLinesDetail detail) {
  QImage image(kStudyPictureSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintStudyLines(painter, picture, QSizeF(kStudyPictureSize), detail);
  return image;
}

// Dark enough to be a line, a mark or the frame rather than its smoothed edge.
std::vector<bool> Ink(const QImage& image) {
  std::vector<bool> ink(static_cast<std::size_t>(image.width() * image.height()));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      ink[static_cast<std::size_t>(y * image.width() + x)] = std::min({c.red(), c.green(), c.blue()}) < 128;
    }
  return ink;
}

// The pixels inked in `a` with no inked pixel of `b` beside them.
int InkAlone(const QImage& a, const QImage& b) {
  const std::vector<bool> ink_a = Ink(a), ink_b = Ink(b);
  const int w = a.width(), h = a.height();
  int alone = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!ink_a[static_cast<std::size_t>(y * w + x)]) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int u = x + dx, v = y + dy;
          near = u >= 0 && v >= 0 && u < w && v < h && ink_b[static_cast<std::size_t>(v * w + u)];
        }
      if (!near) ++alone;
    }
  return alone;
}

class StudyLinesMany : public ::testing::TestWithParam<std::size_t> {};

TEST_P(StudyLinesMany, VariantsDrawAsTheLinesThroughEveryPoint) {
  const std::size_t n = GetParam();
  const TStudyLinesPicture picture = DenseLines(n);
  const QImage every = PaintLines(picture, TStudyLinesDetail::EveryPoint);
  const QImage columns = PaintLines(picture, TStudyLinesDetail::Auto);
  // No stroke or mark lost, none drawn across a gap: each inked pixel of
  // one has an inked neighbour in the other.
  EXPECT_EQ(InkAlone(every, columns), 0);
  EXPECT_EQ(InkAlone(columns, every), 0);
  int differ = 0, inked = 0;
  const std::vector<bool> ink = Ink(every);
  for (int y = 0; y < every.height(); ++y)
    for (int x = 0; x < every.width(); ++x) {
      const QColor a = every.pixelColor(x, y), b = columns.pixelColor(x, y);
      differ += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 120;
      inked += ink[static_cast<std::size_t>(y * every.width() + x)];
    }
  // Only the smoothed edges of the strokes differ, here and there.
  EXPECT_LT(differ, inked / 20) << "of " << inked << " inked pixels";
}

INSTANTIATE_TEST_SUITE_P(StudyLinesPaintTest, StudyLinesMany,
                         ::testing::Values(std::size_t{3'000}, std::size_t{40'000}),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                           return std::to_string(row.param) + "_variants";
                         });

TEST(StudyLinesPaintTest, FewVariantsDrawEveryPointAndManyAFewAPixelColumn) {
  // A study of fewer variants than pixel columns draws as it always has.
  const TStudyLinesPicture few = DenseLines(200);
  EXPECT_EQ(PaintLines(few, TStudyLinesDetail::Auto), PaintLines(few, TStudyLinesDetail::EveryPoint));
  // What the painter is asked to draw stays that of the pixels, whatever
  // the variants.
  const auto recorded = [](const TStudyLinesPicture& picture) {
    QPicture commands;
    QPainter painter(&commands);
    PaintStudyLines(painter, picture, QSizeF(kStudyPictureSize));
    painter.end();
    return commands.size();
  };
  const auto small = recorded(DenseLines(20'000));
  const auto large = recorded(DenseLines(400'000));
  EXPECT_LT(large, 2 * small) << small;
}

}  // namespace
}  // namespace kerunda
