// The pictures of the default car: what they draw, in millimetres and
// kilonewtons, against the design they come from; that nothing leaves the
// canvas at the sizes the window, the files and the report use; and that the
// SVG files are well-formed.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "core/calculation.h"
#include "core/commands.h"
#include "pictures/paint.h"
#include "params/table.h"
#include "pictures/pictures.h"
#include "tests/gui_support.h"
#include "tests/picture_faults.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

[[maybe_unused]] const ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new testing::GuiEnvironment);

// The default car, calculated once, with its checks and pictures.
struct TDefaultCar {
  TSuspensionDesign design;
  TChecks checks;
  TPictures pictures;
};

const TDefaultCar& DefaultCar() {
  static const TDefaultCar car = [] {
    TCommandCore core('.');
    EXPECT_TRUE(core.Calculate().ok());
    TDefaultCar c;
    c.design = *core.ResultDesign();
    const TChecksRun run = CheckSpringsOfTable(c.design, core.Lines(), core.ConversionSeparator());
    EXPECT_TRUE(run.checks.has_value());
    c.checks = *run.checks;
    c.pictures = MakePictures(c.design);
    return c;
  }();
  return car;
}

constexpr double kMm = 1000;
constexpr double kKn = 0.001;

struct TFact {
  std::string name;
  double drawn;
  double design;
  double tolerance = 1e-9;
};

double DimensionValue(const TNestState& state, const std::string& symbol, TDimensionSide side,
                      int level = -1) {
  for (const TDimension& d : state.dimensions)
    if (d.side == side && d.text.rfind(symbol + " = ", 0) == 0 && (level < 0 || d.level == level))
      return d.Value();
  ADD_FAILURE() << "no dimension " << symbol;
  return NAN;
}

// Every fact the pictures state about one stage.
std::vector<TFact> StageFacts(TStage stage) {
  const TDefaultCar& car = DefaultCar();
  const bool sek = stage == TStage::Secondary;
  const TSpring& o = sek ? car.design.sek_outer : car.design.prim_outer;
  const TSpring& i = sek ? car.design.sek_inner : car.design.prim_inner;
  const TSpringChecks& oc = car.checks.springs[sek ? 0 : 2];
  const TSpringChecks& ic = car.checks.springs[sek ? 1 : 3];
  const double vule = sek ? car.design.sek_vule : car.design.prim_vule;
  const TNestPicture& nests = sek ? car.pictures.sek_nests : car.pictures.prim_nests;
  const TCharacteristic& chart = sek ? car.pictures.sek_characteristic : car.pictures.prim_characteristic;
  const std::string p = sek ? "sek " : "prim ";

  std::vector<TFact> facts;
  auto add = [&](const std::string& name, double drawn, double design, double tolerance = 1e-9) {
    facts.push_back({p + name, drawn, design, tolerance});
  };

  // The coils: every turn of the design drawn, at its diameters and lengths.
  for (const auto& [role, spring, free, loaded] :
       {std::tuple{"outer ", &o, &nests.free.outer, &nests.loaded.outer},
        std::tuple{"inner ", &i, &nests.free.inner, &nests.loaded.inner}}) {
    const std::string r = role;
    add(r + "turns drawn = ncelk", free->total_turns, spring->ncelk);
    add(r + "active turns = nc", free->active_turns, spring->nc);
    add(r + "end turns = (ncelk - nc) / 2", free->end_turns, 0.75);
    add(r + "mean diameter = D", free->mean_diameter, spring->D * kMm, 1e-9);
    add(r + "wire = d", loaded->wire, spring->d * kMm, 1e-9);
    add(r + "free length = l0", free->length, spring->l0 * kMm, 1e-9);
    add(r + "loaded length = l8", loaded->length, spring->l8 * kMm, 1e-9);
    add(r + "pitch under F8 = t8", loaded->pitch, spring->t8 * kMm, 0.05);
    // Ground ends: the wire's centre a quarter wire beyond each plate.
    add(r + "lower end ground", free->Height(0), -spring->d * kMm / 4, 1e-9);
    add(r + "upper end ground", free->Height(free->total_turns) - free->length, spring->d * kMm / 4, 1e-9);
    // The cut faces under F8: one a turn, a pitch apart in the active part,
    // none overlapping its neighbour.
    const std::vector<double> cuts = loaded->SectionHeights();
    add(r + "cut faces under F8, one a turn", static_cast<double>(cuts.size()),
        std::floor(spring->ncelk), 1);
    double closest = INFINITY;
    for (std::size_t k = 1; k < cuts.size(); ++k) closest = std::min(closest, cuts[k] - cuts[k - 1]);
    facts.push_back({p + r + "cut faces under F8 do not overlap", closest >= loaded->wire ? 1.0 : 0.0, 1});
    add(r + "middle cut faces a pitch apart", cuts[cuts.size() / 2] - cuts[cuts.size() / 2 - 1], loaded->pitch,
        1e-9);
  }
  add("inner spring coiled against the outer", nests.free.outer.right_hand != nests.free.inner.right_hand, 1);

  // The nest and its dimension lines.
  add("radial clearance = vule", nests.radial_clearance, vule * kMm, 1e-6);
  add("upper plate free on the longer spring", nests.free.plate_gap, std::max(o.l0, i.l0) * kMm, 1e-9);
  add("upper plate under F8 at l8", nests.loaded.plate_gap, std::max(o.l8, i.l8) * kMm, 1e-9);
  add("dimension D outer", DimensionValue(nests.free, "D vnější", TDimensionSide::Top, 1), o.D * kMm, 1e-9);
  add("dimension D inner", DimensionValue(nests.free, "D vnitřní", TDimensionSide::Top, 0), i.D * kMm, 1e-9);
  add("dimension l0 outer", DimensionValue(nests.free, "l0 vnější", TDimensionSide::Left), o.l0 * kMm, 1e-9);
  add("dimension l0 inner", DimensionValue(nests.free, "l0 vnitřní", TDimensionSide::Right), i.l0 * kMm, 1e-9);
  add("dimension l8", DimensionValue(nests.loaded, "l8", TDimensionSide::Left), std::max(o.l8, i.l8) * kMm, 1e-9);
  add("dimension d inner", DimensionValue(nests.loaded, "d vnitřní", TDimensionSide::Bottom, 0), i.d * kMm, 1e-9);
  add("dimension s", DimensionValue(nests.loaded, "s", TDimensionSide::Bottom), vule * kMm, 1e-6);
  add("dimension d outer", DimensionValue(nests.loaded, "d vnější", TDimensionSide::Bottom, 2), o.d * kMm, 1e-9);

  // The characteristic: lines from the free lengths, the working points as
  // the design states them, the nest carrying both springs.
  for (const auto& [role, curve, spring, checks] :
       {std::tuple{"outer ", TCurve::Outer, &o, &oc}, std::tuple{"inner ", TCurve::Inner, &i, &ic}}) {
    const std::string r = role;
    const TCharacteristicLine& line = chart.Line(curve);
    add(r + "line starts at l0", line.points.front().length, spring->l0 * kMm, 1e-9);
    add(r + "line starts without force", line.points.front().force, 0);
    add(r + "line ends at l9", line.points.back().length, std::min(spring->l9, checks->solid_length) * kMm, 1e-9);
    add(r + "line's slope = k", (line.points.back().force - line.points.front().force) /
                                    (line.points.front().length - line.points.back().length),
        spring->k * kKn / kMm, 1e-9);
    add(r + "F1 at l1", chart.Point(curve, TLoadCase::Empty).at.force, spring->F1 * kKn, 1e-9);
    add(r + "l1", chart.Point(curve, TLoadCase::Empty).at.length, spring->l1 * kMm, 1e-9);
    add(r + "F7 at l7", chart.Point(curve, TLoadCase::Loaded).at.force, spring->F7 * kKn, 1e-9);
    add(r + "F8 at l8", chart.Point(curve, TLoadCase::Dynamic).at.force, spring->F8 * kKn, 1e-9);
    add(r + "l8", chart.Point(curve, TLoadCase::Dynamic).at.length, spring->l8 * kMm, 1e-9);
    for (const TSolidMark& m : chart.solid_marks)
      if (m.curve == curve)
        add(r + (m.kind == TSolidKind::Calculation ? "l9 mark" : "Lc mark"), m.at.length,
            (m.kind == TSolidKind::Calculation ? spring->l9 : checks->solid_length) * kMm, 1e-9);
    const TReserveBand& band = chart.bands[curve == TCurve::Outer ? 0 : 1];
    add(r + "reserve band from Lc", band.from, checks->solid_length * kMm, 1e-9);
    add(r + "reserve band width = Sa dynamic", band.to - band.from, checks->min_gap_sum_dynamic * kMm, 1e-9);
  }
  const TCharacteristicLine& nest = chart.Line(TCurve::Nest);
  const TSpring& longer = o.l0 >= i.l0 ? o : i;
  add("nest starts at the longer l0", nest.points.front().length, std::max(o.l0, i.l0) * kMm, 1e-9);
  add("nest: only the longer spring down to the shorter l0", nest.points[1].force,
      longer.k * std::fabs(o.l0 - i.l0) * kKn, 1e-6);
  add("nest ends where the first spring is solid", nest.points.back().length,
      std::max(std::min(o.l9, oc.solid_length), std::min(i.l9, ic.solid_length)) * kMm, 1e-9);
  add("nest F1 = F1 outer + F1 inner", chart.Point(TCurve::Nest, TLoadCase::Empty).at.force, (o.F1 + i.F1) * kKn,
      1e-9);
  add("nest F7 = F7 outer + F7 inner", chart.Point(TCurve::Nest, TLoadCase::Loaded).at.force, (o.F7 + i.F7) * kKn,
      1e-9);
  add("nest F8 = F8 outer + F8 inner", chart.Point(TCurve::Nest, TLoadCase::Dynamic).at.force, (o.F8 + i.F8) * kKn,
      1e-9);
  add("nest F8 on its line", chart.Point(TCurve::Nest, TLoadCase::Dynamic).at.force,
      (o.k * (o.l0 - o.l8) + i.k * (i.l0 - o.l8)) * kKn, 0.05);
  add("nest at l8", chart.Point(TCurve::Nest, TLoadCase::Dynamic).at.length, o.l8 * kMm, 1e-9);
  add("length axis holds the free lengths", chart.length_axis.max >= std::max(o.l0, i.l0) * kMm, 1);
  add("length axis holds the solid lengths",
      chart.length_axis.min <= std::min({o.l9, i.l9, oc.solid_length, ic.solid_length}) * kMm, 1);
  add("force axis holds the nest's end", chart.force_axis.max >= nest.points.back().force, 1);
  add("force axis starts at zero", chart.force_axis.min, 0);
  return facts;
}

TEST(PicturesOfTheDefaultCar, DrawTheDesignsNumbers) {
  for (TStage stage : {TStage::Secondary, TStage::Primary})
    for (const TFact& fact : StageFacts(stage)) {
      SCOPED_TRACE(fact.name);
      EXPECT_NEAR(fact.drawn, fact.design, fact.tolerance);
    }
}

TEST(PicturesOfTheDefaultCar, DimensionTextsGiveMillimetresAndNameTheirSpring) {
  auto texts = [](const TNestPicture& nests) {
    std::vector<std::string> all;
    for (const TNestState* state : {&nests.free, &nests.loaded})
      for (const TDimension& d : state->dimensions) all.push_back(d.text);
    return all;
  };
  // Whole millimetres without decimals, the rest to a tenth; the symbols both
  // springs have say whose they are, the nest's l8 and s need no name.
  EXPECT_EQ(texts(DefaultCar().pictures.sek_nests),
            (std::vector<std::string>{"l0 vnější = 429.5", "l0 vnitřní = 426", "D vnější = 232", "D vnitřní = 123",
                                      "l8 = 214.1", "d vnitřní = 18", "s = 28.5", "d vnější = 34"}));
  // The report's Czech pages write the decimal comma.
  const std::vector<std::string> czech = texts(MakeNestPicture(DefaultCar().design, TStage::Secondary, ','));
  EXPECT_EQ(czech.front(), "l0 vnější = 429,5");
  EXPECT_EQ(czech[6], "s = 28,5");
}

// The canvases the pictures meet: the files' own sizes, the tab of the
// diagrams window at its minimum size, a small window and a large one, and a
// wide strip.
struct TCanvas {
  const char* what;
  QRectF rect;
};

const TCanvas kCanvases[] = {
    {"characteristic file 900x600", QRectF(0, 0, 900, 600)},
    {"nest file 900x640", QRectF(0, 0, 900, 640)},
    {"smallest tab 482x322", QRectF(0, 0, 482, 322)},
    {"small window 520x380 off the corner", QRectF(10, 20, 520, 380)},
    {"large window 1800x1100", QRectF(0, 0, 1800, 1100)},
    {"wide strip 1400x420", QRectF(0, 0, 1400, 420)},
};

class DefaultCarOnCanvas : public ::testing::TestWithParam<TCanvas> {};

TEST_P(DefaultCarOnCanvas, NestsStayOnTheCanvasAndToOneScale) {
  const TDefaultCar& car = DefaultCar();
  const QRectF& canvas = GetParam().rect;
  for (const TNestPicture* picture : {&car.pictures.sek_nests, &car.pictures.prim_nests}) {
    SCOPED_TRACE(picture->stage == TStage::Secondary ? "sek" : "prim");
    // Both stages drawn to one scale: the one of the stage that needs the
    // smaller, and everything still on the canvas.
    const double shared = SharedNestScale(car.pictures, canvas);
    EXPECT_DOUBLE_EQ(shared, std::min(LayOutNests(car.pictures.sek_nests, canvas).scale,
                                      LayOutNests(car.pictures.prim_nests, canvas).scale));
    const TNestLayout layout = LayOutNests(*picture, canvas, shared);
    EXPECT_DOUBLE_EQ(layout.scale, shared);
    for (const QRectF& r : DimensionBounds(*picture, layout)) EXPECT_TRUE(canvas.contains(r));
    for (const QRectF& r : {layout.title, layout.free_caption, layout.loaded_caption, layout.scale_bar,
                            layout.legend, layout.units})
      EXPECT_TRUE(canvas.contains(r));
    // The legend beside the bar leaves the units' note free.
    EXPECT_FALSE(layout.legend.intersects(layout.units));
    // The plates of both nests inside, and apart.
    const QPointF free_left = layout.Map(layout.free_origin, -picture->free.plate_half_width,
                                         picture->free.plate_gap + picture->free.plate_thickness);
    const QPointF free_right = layout.Map(layout.free_origin, picture->free.plate_half_width, 0);
    const QPointF loaded_left = layout.Map(layout.loaded_origin, -picture->loaded.plate_half_width, 0);
    const QPointF loaded_right = layout.Map(layout.loaded_origin, picture->loaded.plate_half_width,
                                            -picture->loaded.plate_thickness);
    EXPECT_TRUE(canvas.contains(free_left));
    EXPECT_TRUE(canvas.contains(loaded_right));
    EXPECT_LT(free_right.x(), loaded_left.x());
    // One scale: a millimetre is as long in both nests and both directions,
    // and the 100 mm bar is 100 of them.
    EXPECT_DOUBLE_EQ(layout.scale_bar.width(), 100 * layout.scale);
    EXPECT_DOUBLE_EQ(layout.free_origin.y(), layout.loaded_origin.y());
    EXPECT_NEAR(layout.free_origin.y() - layout.Map(layout.free_origin, 0, picture->free.plate_gap).y(),
                picture->free.plate_gap * layout.scale, 1e-9);
  }
}

TEST_P(DefaultCarOnCanvas, CharacteristicLabelsStayInThePlotAndApart) {
  const TDefaultCar& car = DefaultCar();
  const QRectF& canvas = GetParam().rect;
  for (const TCharacteristic* chart : {&car.pictures.sek_characteristic, &car.pictures.prim_characteristic}) {
    SCOPED_TRACE(chart->stage == TStage::Secondary ? "sek" : "prim");
    const TCharacteristicLayout layout = LayOutCharacteristic(*chart, canvas);
    EXPECT_TRUE(canvas.contains(layout.plot));
    EXPECT_TRUE(canvas.contains(layout.legend));
    EXPECT_FALSE(layout.plot.intersects(layout.legend));
    for (const QRectF& item : layout.legend_items) EXPECT_TRUE(layout.legend.contains(item));
    ASSERT_EQ(layout.point_labels.size(), 3u);
    for (std::size_t a = 0; a < layout.point_labels.size(); ++a) {
      EXPECT_TRUE(layout.plot.contains(layout.point_labels[a]));
      for (std::size_t b = a + 1; b < layout.point_labels.size(); ++b)
        EXPECT_FALSE(layout.point_labels[a].intersects(layout.point_labels[b]));
    }
    for (const QRectF& r : layout.solid_labels) EXPECT_TRUE(layout.plot.contains(r));
    // Compressing the spring goes to the right, and the force up.
    const TWorkingPoint& f1 = chart->Point(TCurve::Nest, TLoadCase::Empty);
    const TWorkingPoint& f8 = chart->Point(TCurve::Nest, TLoadCase::Dynamic);
    EXPECT_LT(layout.Map(f1.at).x(), layout.Map(f8.at).x());
    EXPECT_GT(layout.Map(f1.at).y(), layout.Map(f8.at).y());
    for (const TWorkingPoint& p : chart->points) EXPECT_TRUE(layout.plot.contains(layout.Map(p.at)));
  }
}

INSTANTIATE_TEST_SUITE_P(PicturesOfTheDefaultCar, DefaultCarOnCanvas, ::testing::ValuesIn(kCanvases), TRowByWhat());

// Cars whose characteristics lie differently in the plot: the default one
// with and without a coefficient, a heavy car on stiff springs and a light
// one on soft springs.
struct TChartCar {
  const char* name;
  int item;  // the coefficient drop-down's
  std::vector<std::pair<const char*, const char*>> rows;  // key, value
};

const TChartCar kChartCars[] = {
    {"default car, no coefficient", cmNone, {}},
    {"default car, Wahl", cmWahl, {}},
    {"heavy car", cmUIC, {{"m_prazdna_skrin_bez_sek", "26000"}, {"sezeni", "96"}, {"stani", "120"}}},
    {"light car", cmNone, {{"m_prazdna_skrin_bez_sek", "7000"}, {"sezeni", "40"}, {"stani", "0"}, {"max_v", "100"}}},
};

TPictures PicturesOfCar(const TChartCar& car, char separator = '.') {
  std::vector<std::string> lines = DefaultParameterLines();
  for (const auto& [key, value] : car.rows)
    for (std::string& line : lines)
      if (LineKey(line) == key) line = LineWithValue(line, value);
  TSuspensionDesign design;
  const TCalcRun run = CalculateTable(lines, car.item, '.', design);
  EXPECT_EQ(run.kind, TOutcomeKind::Ok) << run.error;
  return MakePictures(design, separator);
}

// The window's tab at its minimum size (with and without the tab's frame)
// is where the labels crowd most; the larger canvases keep their look.
const TCanvas kCrowdedCanvases[] = {
    {"tab 480x320", QRectF(0, 0, 480, 320)},
    {"tab 480x322", QRectF(0, 0, 480, 322)},
    {"tab with its frame 482x322", QRectF(0, 0, 482, 322)},
    {"small window 520x380 off the corner", QRectF(10, 20, 520, 380)},
    {"file 900x600", QRectF(0, 0, 900, 600)},
    {"wide strip 1400x420", QRectF(0, 0, 1400, 420)},
    {"large window 1800x1100", QRectF(0, 0, 1800, 1100)},
};

// Each car on each of those canvases.
struct TCarOnCanvas {
  std::string name;
  const TChartCar* car;
  QRectF canvas;
};

std::vector<TCarOnCanvas> CarsOnCanvases() {
  std::vector<TCarOnCanvas> rows;
  for (const TChartCar& car : kChartCars)
    for (const TCanvas& canvas : kCrowdedCanvases)
      rows.push_back({std::string(car.name) + " on " + canvas.what, &car, canvas.rect});
  return rows;
}

class CharacteristicLabelsOfACar : public ::testing::TestWithParam<TCarOnCanvas> {};
class NestDimensionsOfACar : public ::testing::TestWithParam<TCarOnCanvas> {};

TEST_P(CharacteristicLabelsOfACar, CoverNoLineNoMarkNorEachOtherAndStayNearTheirPoints) {
  const TCarOnCanvas& row = GetParam();
  const TPictures pictures = PicturesOfCar(*row.car);
  for (const TCharacteristic* chart : {&pictures.sek_characteristic, &pictures.prim_characteristic}) {
    SCOPED_TRACE(chart->stage == TStage::Secondary ? "sek" : "prim");
    const std::vector<std::string> faults = LabelFaults(*chart, LayOutCharacteristic(*chart, row.canvas));
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  }
}

// The nests' dimension texts stand clear: none over another (with a little
// white between), and no line of another dimension through a text, for the
// cars above at the window's smallest tab and larger canvases.
TEST_P(NestDimensionsOfACar, TextsStandClearOfEachOtherAndOfTheOtherLines) {
  const TCarOnCanvas& row = GetParam();
  const TPictures pictures = PicturesOfCar(*row.car, ',');
  for (const TNestPicture* picture : {&pictures.sek_nests, &pictures.prim_nests}) {
    SCOPED_TRACE(picture->stage == TStage::Secondary ? "sek" : "prim");
    const std::vector<std::string> faults =
        DimensionFaults(*picture, LayOutNests(*picture, row.canvas, SharedNestScale(pictures, row.canvas)));
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, CharacteristicLabelsOfACar, ::testing::ValuesIn(CarsOnCanvases()), TRowByName());
INSTANTIATE_TEST_SUITE_P(Pictures, NestDimensionsOfACar, ::testing::ValuesIn(CarsOnCanvases()), TRowByName());

// The labels write the separator the pictures were made with, as the
// window's regional one.
TEST(CharacteristicLabels, WriteTheirNumbersWithTheGivenSeparator) {
  const TPictures pictures = PicturesOfCar(kChartCars[0], ',');
  const QByteArray svg = PictureSvg(pictures, TPictureKind::SekCharacteristic);
  QXmlStreamReader xml(svg);
  QStringList texts;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
      texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  const QString all = texts.join(QLatin1Char('|'));
  EXPECT_TRUE(all.contains(QStringLiteral("F1 = 34,81 kN, l1 = 300,0 mm"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("F8 = 57,92 kN, l8 = 214,1 mm"))) << all.toStdString();
  static const QRegularExpression full_stop(QStringLiteral("\\d\\.\\d"));
  EXPECT_FALSE(all.contains(full_stop)) << all.toStdString();
}

// Each of the files the pictures are saved as.
struct TPictureRow {
  std::string name;
  TPictureInfo info;
};

std::vector<TPictureRow> PictureRows() {
  std::vector<TPictureRow> rows;
  for (const TPictureInfo& info : kPictures) rows.push_back({info.file_stem, info});
  return rows;
}

class DefaultCarPictureFile : public ::testing::TestWithParam<TPictureRow> {};

TEST_P(DefaultCarPictureFile, SvgFilesAreWellFormedWithTheirTitles) {
  const TDefaultCar& car = DefaultCar();
  const TPictureInfo& info = GetParam().info;
  const QByteArray svg = PictureSvg(car.pictures, info.kind);
  QXmlStreamReader xml(svg);
  QString root;
  QString title;
  int texts = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (root.isEmpty()) root = xml.name().toString();
    if (xml.name() == QLatin1String("title")) title = xml.readElementText();
    if (xml.name() == QLatin1String("text")) ++texts;
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(root, QStringLiteral("svg"));
  const bool sek = std::string(info.file_stem).starts_with("sek");
  EXPECT_TRUE(title.startsWith(QString::fromUtf8(sek ? "Sekundár – " : "Primár – "))) << title.toStdString();
  EXPECT_GT(texts, 10);
}

INSTANTIATE_TEST_SUITE_P(PicturesOfTheDefaultCar, DefaultCarPictureFile, ::testing::ValuesIn(PictureRows()),
                         TRowByName());

}  // namespace
}  // namespace kerunda
