// kerunda-calc study --map run as a subprocess: the SVG is a well-formed
// picture whose cells hold the colours of the study library's map in their
// places, for the axes, column, ranking and streaming run asked for, beside
// the same CSV; a map over an axis or column the study has not is wrong
// usage, told before anything is written; the file's name follows the
// batch tool's rules for the files it writes.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/commands.h"
#include "params/methods.h"
#include "params/table.h"
#include "pictures/studymap.h"
#include "study/csv.h"
#include "study/map.h"
#include "study/ranking.h"
#include "study/study.h"
#include "tests/cli_support.h"
#include "tests/gui_support.h"
#include "tests/rows.h"

namespace kerunda::testing {
namespace {

// The SVG is drawn back here, without a display.
[[maybe_unused]] const ::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

class CliStudyMapTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    params_ = ParamFile(DefaultParameterLines(), "vuz.txt");
  }

  ToolRun Study(std::vector<std::string> args) {
    args.insert(args.begin(), "study");
    args.push_back(params_.string());
    return Run(std::move(args));
  }

  fs::path params_;
};

// The SVG drawn at its own size, as a viewer shows it.
std::optional<QImage> Rendered(const std::string& svg) {
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  std::optional<bool> svg_root;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && !svg_root) svg_root = xml.name() == QLatin1String("svg");
  }
  if (xml.hasError() || svg_root != true) return std::nullopt;
  QSvgRenderer renderer(QByteArray::fromStdString(svg));
  if (!renderer.isValid()) return std::nullopt;
  QImage image(kStudyPictureSize, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(kStudyPictureSize)));
  painter.end();
  return image;
}

// Three installed lengths by three spring counts (none fails, two and four
// fit), over two coil gaps where a third axis is asked for.
const std::vector<TStudyRangeText> kTwoAxes = {{"sek_l1", "280", "320", "20"}, {"sek_n_pruzin", "0", "4", "2"}};
const std::vector<TStudyRangeText> kThreeAxes = {
    {"sek_l1", "280", "320", "20"}, {"sek_n_pruzin", "0", "4", "2"}, {"mezera_f8", "10", "14", "4"}};

std::vector<std::string> VaryArgs(const std::vector<TStudyRangeText>& ranges) {
  std::vector<std::string> args;
  for (const TStudyRangeText& r : ranges) {
    args.push_back("--vary");
    args.push_back(r.key + "=" + r.from + ":" + r.to + ":" + r.step);
  }
  return args;
}

struct MapCase {
  const char* name;
  std::vector<TStudyRangeText> ranges;
  std::vector<std::string> args;      // after the --vary
  std::vector<std::string> map_args;  // after --map
  std::vector<int> methods;
  TStudyMapOptions options;  // what the map must show
  const char* column;
};

const std::vector<MapCase> kMapCases = {
    {"the window's start", kTwoAxes, {}, {}, {kNoItem}, {0, 1, {}, 0, false, false}, "f_empty"},
    {"axes swapped, the mass", kTwoAxes, {}, {"--map-axes", "sek_n_pruzin,sek_l1", "--map-column", "spring_mass"},
     {kNoItem}, {1, 0, {}, 0, false, false}, "spring_mass"},
    // The best of each cell over the coil gaps, from a run that keeps one row.
    {"ranked, streaming", kThreeAxes, {"--maximize", "f_loaded", "--top", "1"}, {}, {kNoItem},
     {0, 1, {}, 0, true, false}, "f_loaded"},
    // Longer installed lengths: some of these designs conform.
    {"conforming only, over the coil gap",
     {{"sek_l1", "300", "350", "25"}, {"prim_l1", "250", "300", "25"}, {"mezera_f8", "10", "14", "2"}},
     {"--coef", "wahl", "--conforming", "--minimize", "spring_mass"}, {"--map-axes", "mezera_f8,sek_l1"}, {cmWahl},
     {2, 0, {}, 0, false, true}, "spring_mass"},
    {"the first method of two", kTwoAxes, {"--coef", "sopwith,wahl"}, {"--map-column", "k_ratio"},
     {cmSopwith, cmWahl}, {0, 1, {}, 0, false, false}, "k_ratio"},
};

class CliStudyMapCells : public CliStudyMapTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(CliStudyMapCells, TheSvgHoldsTheLibrarysCellsInTheirPlacesBesideTheSameCsv) {
  const MapCase& c = GetParam();
  std::vector<std::string> args = VaryArgs(c.ranges);
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ToolRun plain = Study(args);
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  args.insert(args.end(), {"--map", "mapa"});
  args.insert(args.end(), c.map_args.begin(), c.map_args.end());
  const ToolRun mapped = Study(args);
  ASSERT_EQ(mapped.exit_code, 0) << mapped.err;
  EXPECT_EQ(mapped.out, plain.out);
  EXPECT_EQ(mapped.err, plain.err);
  // ".svg" forced on the name, as on the protocol's ".txt".
  ASSERT_TRUE(fs::exists(File("mapa.svg")));
  EXPECT_FALSE(fs::exists(File("mapa")));
  const std::optional<QImage> image = Rendered(ReadBytes(File("mapa.svg")));
  fs::remove(File("mapa.svg"));
  ASSERT_TRUE(image.has_value());

  TCommandCore core('.');
  ASSERT_TRUE(core.Open(params_.string()).ok());
  const std::shared_ptr<const TStudyResult> result = RunStudy(PlanStudy(core.Lines(), c.ranges, c.methods), 2);
  TStudyMapOptions options = c.options;
  options.column = RankColumn(StudyCsvColumns(result->plan), c.column);
  const TStudyMap map = BuildStudyMap(*result, options);
  const TStudyMapPicture picture = StudyMapPicture(result->plan, map, c.column, options, '.');
  const QRectF area = StudyPlotArea(QSizeF(kStudyPictureSize));
  std::size_t figures = 0;
  for (std::size_t i = 0; i < map.nx; ++i)
    for (std::size_t j = 0; j < map.ny; ++j) {
      const TStudyMapCell& cell = map.Cell(i, j);
      figures += cell.kind == TStudyMapCellKind::Figure;
      const QPoint centre = StudyMapCellRect(map, area, i, j).center().toPoint();
      EXPECT_EQ(image->pixelColor(centre), StudyMapCellColour(cell, picture.scale.low, picture.scale.high))
          << i << "," << j;
      // No spring: the calculation fails, whatever else varies.
      const bool springs_varied = c.ranges[1].key == "sek_n_pruzin";
      const std::size_t springs = c.options.x == 1 ? i : c.options.y == 1 ? j : 1;
      if (springs_varied && springs == 0) {
        EXPECT_EQ(image->pixelColor(centre), StudyErrorColour()) << i << "," << j;
      }
    }
  EXPECT_GT(figures, 0u);
  EXPECT_LT(figures, map.cells.size());
}

INSTANTIATE_TEST_SUITE_P(CliStudyMap, CliStudyMapCells, ::testing::ValuesIn(kMapCases), TRowByName());

struct WrongMapCase {
  const char* name;
  std::vector<std::string> args;  // after the two --vary
  std::string err;                // within standard error
};

const std::vector<WrongMapCase> kWrongMapCases = {
    {"unknown axis", {"--map", "m", "--map-axes", "sek_l1,vyska"},
     "'--map-axes': unknown parameter 'vyska' (the varied parameters: sek_l1, sek_n_pruzin)"},
    {"an axis not varied", {"--map", "m", "--map-axes", "prim_l1,sek_l1"},
     "'--map-axes': 'prim_l1' is not varied (the varied parameters: sek_l1, sek_n_pruzin)"},
    {"one axis twice", {"--map", "m", "--map-axes", "sek_l1,sek_l1"},
     "'--map-axes' takes two different parameters, not sek_l1 twice"},
    {"one axis only", {"--map", "m", "--map-axes", "sek_l1"}, "'--map-axes' takes two varied keys X,Y, not 'sek_l1'"},
    {"three axes", {"--map", "m", "--map-axes", "sek_l1,sek_n_pruzin,sek_l1"}, "'--map-axes' takes two varied keys"},
    {"an empty axis", {"--map", "m", "--map-axes", ",sek_l1"}, "'--map-axes' takes two varied keys"},
    {"unknown column", {"--map", "m", "--map-column", "f_nothing"},
     "'--map-column': 'f_nothing' is no numeric column of the study"},
    {"a column of texts", {"--map", "m", "--map-column", "outcome"},
     "'--map-column': 'outcome' is no numeric column of the study"},
    {"axes without a map", {"--map-axes", "sek_l1,sek_n_pruzin"}, "'--map-axes' is for '--map'"},
    {"a column without a map", {"--map-column", "f_loaded"}, "'--map-column' is for '--map'"},
    {"no file name", {"--map="}, "'--map' needs a file name"},
    {"standard output", {"--map", "-"}, "'--map -' would write to standard output"},
    {"standard output by name", {"--map", "/dev/stdout"}, "would write to standard output"},
    {"the table and the map in one file", {"--best", "m.svg", "--map", "m"},
     "'--best m.svg' and '--map m' would write the same file"},
};

class CliStudyMapUsage : public CliStudyMapTest, public ::testing::WithParamInterface<WrongMapCase> {};

TEST_P(CliStudyMapUsage, AMapOverWhatTheStudyHasNotIsWrongUsageToldBeforeAnythingIsWritten) {
  const WrongMapCase& c = GetParam();
  std::vector<std::string> args = VaryArgs(kTwoAxes);
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ToolRun run = Study(args);
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("try 'kerunda-calc study --help'"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  for (const char* name : {"m", "m.svg"}) EXPECT_FALSE(fs::exists(File(name))) << name;
}

INSTANTIATE_TEST_SUITE_P(CliStudyMap, CliStudyMapUsage, ::testing::ValuesIn(kWrongMapCases), TRowByName());

// A map needs two varied parameters.
TEST_F(CliStudyMapTest, AMapOfOneVariedParameterIsWrongUsage) {
  const ToolRun one = Study({"--vary", "sek_l1=280:320:20", "--map", "m"});
  EXPECT_EQ(one.exit_code, 64);
  EXPECT_NE(one.err.find("'--map' needs two varied parameters; the study varies only sek_l1"), std::string::npos)
      << one.err;
  EXPECT_EQ(one.out, "");
}

// The map's name as the batch tool's other files take theirs: a forced
// ".svg" never replaces another file, the name given does, and neither may
// be the parameter file read.
TEST_F(CliStudyMapTest, TheFilesNameFollowsTheRulesOfTheToolsOtherFiles) {
  const std::vector<std::string> vary = VaryArgs(kTwoAxes);
  auto study = [&](std::vector<std::string> args, const fs::path& file) {
    args.insert(args.begin(), vary.begin(), vary.end());
    args.insert(args.begin(), "study");
    args.push_back(file.string());
    return Run(args);
  };
  WriteBytes(File("stara.svg"), "old");
  const ToolRun forced = study({"--map", "stara"}, params_);
  EXPECT_EQ(forced.exit_code, 2);
  EXPECT_NE(forced.err.find("its name was not given"), std::string::npos) << forced.err;
  EXPECT_EQ(forced.out, "");
  EXPECT_EQ(ReadBytes(File("stara.svg")), "old");

  const ToolRun named = study({"--map", "stara.svg"}, params_);
  EXPECT_EQ(named.exit_code, 0) << named.err;
  EXPECT_TRUE(Rendered(ReadBytes(File("stara.svg"))).has_value());

  const fs::path svg_params = ParamFile(DefaultParameterLines(), "vuz.svg");
  const ToolRun parameter = study({"--map", "vuz"}, svg_params);
  EXPECT_EQ(parameter.exit_code, 2);
  EXPECT_NE(parameter.err.find("vuz.svg"), std::string::npos) << parameter.err;
  EXPECT_EQ(ReadBytes(svg_params), JoinTextLines(DefaultParameterLines()));

  const ToolRun folder = study({"--map", "nikde/mapa"}, params_);
  EXPECT_EQ(folder.exit_code, 2);
  EXPECT_FALSE(fs::exists(File("nikde")));
}

}  // namespace
}  // namespace kerunda::testing
