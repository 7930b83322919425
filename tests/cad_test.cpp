// The springs' CAD files read back the way a CAD program reads them: each
// STEP file by Open CASCADE (its solids, their names, validity, size, volume
// and hand), each DXF drawing by dxflib (its layers, dimensions and texts),
// for the default car and two random ones.

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/coil.h"
#include "cad/dxf.h"
#include "cad/export.h"
#include "cad/solid.h"
#include "cad/step.h"
#include "checks/ordersheet.h"
#include "core/commands.h"
#include "messages/report.h"
#include "messages/cad.h"
#include "params/table.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {

// The default car and two drawn at random (the first two of a fixed seed
// that find their springs), so that other diameters, coils and lengths
// are modelled too.
std::vector<std::string> RandomCar(std::mt19937_64& rng) {
  auto whole = [&rng](long lo, long hi) { return std::to_string(std::uniform_int_distribution<long>(lo, hi)(rng)); };
  return {"sezeni=" + whole(0, 120),         "stani=" + whole(0, 150),
          "m_prazdna_skrin_bez_sek=" + whole(800, 6000) + "0", "m_cel_podvozek=" + whole(300, 1200) + "0",
          "m_dvojkoli=" + whole(80, 200) + "0", "max_v=" + whole(40, 250),
          "prim_n_pruzin=" + whole(2, 8),     "sek_n_pruzin=" + whole(2, 8),
          "prim_l1=" + whole(120, 450),       "sek_l1=" + whole(120, 450),
          "prim_d=" + whole(120, 400),        "sek_d=" + whole(120, 400),
          "naprav=" + whole(1, 6),            "m_h2o=" + whole(0, 150) + "0"};
}

std::vector<std::vector<std::string>> Designs() {
  std::vector<std::vector<std::string>> designs = {DefaultParameterLines()};
  std::mt19937_64 rng(31);
  while (designs.size() < 3) {
    std::vector<std::string> car = RandomCar(rng);
    TCommandCore core('.');
    core.OpenBytes(JoinTextLines(car));
    if (core.Calculate().ok()) designs.push_back(car);
  }
  return designs;
}

struct TCalculated {
  TCommandCore core{'.'};
  explicit TCalculated(const std::vector<std::string>& lines) {
    core.OpenBytes(JoinTextLines(lines));
    EXPECT_TRUE(core.Calculate().ok());
  }
  const TSuspensionDesign& Design() const { return *core.ResultDesign(); }
};

std::tm Moment() {
  std::tm t{};
  t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 24, t.tm_hour = 9, t.tm_min = 30;
  return t;
}

std::string Utf8(const TCollection_ExtendedString& text) {
  std::string out(static_cast<std::size_t>(text.LengthOfCString()) + 1, '\0');
  char* buffer = out.data();
  out.resize(static_cast<std::size_t>(text.ToUTF8CString(buffer)));
  return out;
}

// What a STEP file holds: each part's name and shape, and the names of the
// assemblies.
struct TStepContents {
  bool read = false;
  std::vector<std::pair<std::string, TopoDS_Shape>> parts;
  std::vector<std::string> assemblies;
  std::string header;  // the bytes up to ENDSEC
};

TStepContents ReadStep(const std::string& bytes) {
  TStepContents contents;
  contents.header = bytes.substr(0, bytes.find("ENDSEC;"));
  std::istringstream in(bytes);
  STEPCAFControl_Reader reader;
  reader.SetNameMode(Standard_True);
  if (reader.ChangeReader().ReadStream("spring.step", in) != IFSelect_RetDone) return contents;
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
  if (!reader.Transfer(document)) return contents;
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  TDF_LabelSequence labels;
  shapes->GetShapes(labels);
  for (const TDF_Label& label : labels) {
    Handle(TDataStd_Name) name;
    const std::string text = label.FindAttribute(TDataStd_Name::GetID(), name) ? Utf8(name->Get()) : "";
    if (XCAFDoc_ShapeTool::IsAssembly(label))
      contents.assemblies.push_back(text);
    else
      contents.parts.emplace_back(text, XCAFDoc_ShapeTool::GetShape(label));
  }
  XCAFApp_Application::GetApplication()->Close(document);
  contents.read = true;
  return contents;
}

int Solids(const TopoDS_Shape& shape) {
  int n = 0;
  for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) ++n;
  return n;
}

// The angle about the axis of the wire's centre at height z: the centroid
// of a thin horizontal slice.
double AngleAt(const TopoDS_Shape& solid, double z, double reach) {
  const TopoDS_Shape slab = BRepPrimAPI_MakeBox(gp_Pnt(-reach, -reach, z - 0.5), gp_Pnt(reach, reach, z + 0.5)).Shape();
  GProp_GProps props;
  BRepGProp::VolumeProperties(BRepAlgoAPI_Common(solid, slab).Shape(), props);
  const gp_Pnt c = props.CentreOfMass();
  return std::atan2(c.Y(), c.X());
}

// The solid's width along x and y, from a fine grid of points of the
// wire's surface between the seats: the kernel's own box of the exact
// surfaces falls short of a swept surface's extremes, a mesh's is wider by
// its tolerance.
std::pair<double, double> Widths(const TopoDS_Shape& solid, double length) {
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (TopExp_Explorer it(solid, TopAbs_FACE); it.More(); it.Next()) {
    const TopoDS_Face& face = TopoDS::Face(it.Current());
    BRepAdaptor_Surface surface(face);
    // The ground ends: their edges lie on the wire's surface, and their
    // parameter box reaches beyond them.
    if (surface.GetType() == GeomAbs_Plane) continue;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    const int nu = 1500, nv = 1500;
    for (int i = 0; i <= nu; ++i)
      for (int j = 0; j <= nv; ++j) {
        const gp_Pnt p = surface.Value(u0 + (u1 - u0) * i / nu, v0 + (v1 - v0) * j / nv);
        if (p.Z() < 0 || p.Z() > length) continue;
        x0 = std::min(x0, p.X()), x1 = std::max(x1, p.X()), y0 = std::min(y0, p.Y()), y1 = std::max(y1, p.Y());
      }
  }
  return {x1 - x0, y1 - y0};
}

// One solid against the spring it stands for at `length` mm.
void ExpectTheSpring(const TopoDS_Shape& solid, const TSpring& spring, bool outer, double length) {
  ASSERT_EQ(Solids(solid), 1);
  EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid());

  const double De = (spring.D + spring.d) * 1000, d = spring.d * 1000, D = spring.D * 1000;
  const auto [x_width, y_width] = Widths(solid, length);
  EXPECT_NEAR(x_width, De, 0.05);
  EXPECT_NEAR(y_width, De, 0.05);
  // In z the ends are planes, where the kernel's box is exact.
  Bnd_Box box;
  BRepBndLib::AddOptimal(solid, box, Standard_False, Standard_False);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  EXPECT_NEAR(z0, 0, 0.05);
  EXPECT_NEAR(z1, length, 0.05);

  // The wire of ncelk flat turns, pi^2/4 d^2 D ncelk, less what grinding
  // takes: with the wire's centre starting a quarter wire below the seat and
  // rising a wire a turn, the seat cuts into it for three quarters of a turn,
  // taking on average 0.28 of the section's area over 0.75 turn at each end,
  // 0.56 turn in all. That is 4.5 % of a spring of 12.5 turns but 16 % of one
  // of 3.5, so the flat wire alone is no 10 % bound for the short springs.
  // The turns' rise, a few tenths of a percent of length, is what remains.
  GProp_GProps props;
  BRepGProp::VolumeProperties(solid, props);
  const double flat = std::numbers::pi * std::numbers::pi / 4 * d * d * D;
  EXPECT_LT(props.Mass(), flat * spring.ncelk);
  EXPECT_NEAR(props.Mass() / (flat * (spring.ncelk - 0.56)), 1.0, 0.025);
  ::testing::Test::RecordProperty(outer ? "outer_volume_share" : "inner_volume_share",
                                  std::to_string(props.Mass() / (flat * spring.ncelk)));

  // An eighth of an active turn higher, the wire has turned 45 degrees:
  // anticlockwise seen from above for a right-hand spring.
  const double pitch = (length - d) / spring.nc;
  double turned = AngleAt(solid, length / 2 + pitch / 8, De) - AngleAt(solid, length / 2, De);
  turned = std::remainder(turned, 2 * std::numbers::pi) * 180 / std::numbers::pi;
  EXPECT_NEAR(turned, outer ? 45 : -45, 5);
}

std::string DesignName(const ::testing::TestParamInfo<int>& design) {
  return design.param == 0 ? std::string("DefaultCar") : "Random" + std::to_string(design.param);
}

class CadStepTest : public ::testing::TestWithParam<int> {};

TEST_P(CadStepTest, EverySpringAndNestReadsBackAsTheSolidsItStandsFor) {
  const TCalculated car(Designs()[static_cast<std::size_t>(GetParam())]);
  const TSuspensionDesign& design = car.Design();
  int progress_calls = 0;
  const TCadFiles files = StepFiles(car.core, Moment(), [&](int done, int total) {
    EXPECT_EQ(done, ++progress_calls);
    EXPECT_EQ(total, 8);
  });
  ASSERT_EQ(files.error, "");
  EXPECT_EQ(progress_calls, 8);
  std::map<std::string, std::string> by_name(files.files.begin(), files.files.end());
  ASSERT_EQ(by_name.size(), 6u);

  for (const TSpringInfo& spring : kSprings) {
    const TSpring& s = design.*spring.member;
    const std::string name = messages::CadSpringName(StageKey(spring.stage), spring.outer);
    SCOPED_TRACE(name);
    const TStepContents free = ReadStep(by_name[CadFileStem(spring) + ".step"]);
    ASSERT_TRUE(free.read);
    ASSERT_EQ(free.parts.size(), 1u);
    EXPECT_EQ(free.parts[0].first, name);
    EXPECT_TRUE(free.assemblies.empty());
    ExpectTheSpring(free.parts[0].second, s, spring.outer, s.l0 * 1000);
  }
  for (TStage stage : {TStage::Secondary, TStage::Primary}) {
    SCOPED_TRACE(StageKey(stage));
    const TStepContents nest = ReadStep(by_name[CadNestStem(stage) + ".step"]);
    ASSERT_TRUE(nest.read);
    EXPECT_EQ(nest.assemblies, std::vector<std::string>{messages::CadNestName(StageKey(stage))});
    ASSERT_EQ(nest.parts.size(), 2u);
    for (const auto& [name, shape] : nest.parts) {
      SCOPED_TRACE(name);
      bool found = false;
      for (const TSpringInfo& spring : kSprings)
        if (spring.stage == stage && name == messages::CadSpringName(StageKey(stage), spring.outer)) {
          found = true;
          ExpectTheSpring(shape, design.*spring.member, spring.outer, PlateLengths(design, stage).empty * 1000);
        }
      EXPECT_TRUE(found);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, CadStepTest, ::testing::Values(0, 1, 2),
                         DesignName);

TEST(CadStep, TheSameDesignAndMomentGiveTheSameBytesWithTheTitleRowsInTheHeader) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.push_back("vypracoval=Ing. Jana Dvořáková");
  lines.push_back("kontroloval=Ing. Petr O'Neill");
  lines.push_back("projekt=Vůz Bmz");
  lines.push_back("cislo_vykresu=K-2024-017");
  // The table is kept in the code page of the file.
  TCommandCore core('.');
  ASSERT_TRUE(core.OpenBytes(JoinTextLines(lines)).ok());
  // A UTF-8 table read as Windows-1250 would spell the names otherwise:
  // the header is checked for what the core reads.
  const TDesignProperties properties = ReadDesignProperties(core.Lines());
  ASSERT_TRUE(core.Calculate().ok());
  const TCadFiles first = StepFilesOf(*core.ResultDesign(), properties, Moment(), {});
  const TCadFiles second = StepFilesOf(*core.ResultDesign(), properties, Moment(), {});
  ASSERT_EQ(first.error, "");
  ASSERT_EQ(first.files.size(), second.files.size());
  for (std::size_t i = 0; i < first.files.size(); ++i) {
    EXPECT_EQ(first.files[i].first, second.files[i].first);
    EXPECT_TRUE(first.files[i].second == second.files[i].second) << first.files[i].first;
  }
  const std::string header = ReadStep(first.files[0].second).header;
  EXPECT_NE(header.find("FILE_NAME('sek-vnejsi.step','2026-12-24T09:30:00',"), std::string::npos) << header;
  EXPECT_NE(header.find("'" + StepString(properties.author) + "'"), std::string::npos) << header;
  EXPECT_NE(header.find("'Kerunda "), std::string::npos) << header;
  // The checker authorises the file; a quote in a name is doubled.
  EXPECT_NE(header.find("'Ing. Petr O''Neill');"), std::string::npos) << header;
  // Nothing beyond ASCII in the file: the letters are encoded.
  for (const auto& [name, bytes] : first.files)
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << name;
}

TEST(CadStep, StepStringEncodesLettersBeyondAscii) {
  EXPECT_EQ(StepString("sek vnější"), "sek vn\\X2\\011B\\X0\\j\\X2\\016100ED\\X0\\");
  EXPECT_EQ(StepString("plain 'text'"), "plain 'text'");
  EXPECT_EQ(StepString("\xF0\x9F\x94\xA9"), "\\X2\\D83DDD29\\X0\\");  // beyond the first plane: a surrogate pair
}

TEST(CadStep, ASpringTheKernelCannotBuildIsNamedAndNoFileIsGiven) {
  TCalculated car(DefaultParameterLines());
  TSuspensionDesign design = car.Design();
  // Active turns whose pitch is less than the wire: they would cut into
  // each other.
  design.prim_inner.l0 = design.prim_inner.d * (design.prim_inner.nc + 0.5);
  const TCadFiles files = StepFilesOf(design, {}, Moment(), {});
  EXPECT_TRUE(files.files.empty());
  EXPECT_EQ(files.error, messages::CadSpringFailed("prim vnitřní", messages::kCadCoilsTouch));

  TCoilPath nothing;
  EXPECT_EQ(MakeSpringSolid(nothing).error, messages::kCadBadDimensions);
  EXPECT_TRUE(MakeSpringSolid(nothing).shape.IsNull());
}

TEST(CadStep, ACoreWithoutResultsGivesNoFiles) {
  TCommandCore core('.');
  EXPECT_EQ(StepFiles(core, Moment(), {}).error, messages::kCadNotCalculated);
  EXPECT_EQ(DxfFiles(core).error, messages::kCadNotCalculated);
}

TEST(CadCoil, ThePitchChangesSmoothlyAndTheEndsStayWhereTheDrawingsHaveThem) {
  TCalculated car(DefaultParameterLines());
  const TSpring& s = car.Design().sek_outer;
  const TCoilPath path = CoilPathOf(s, true, s.l0);
  const double d = s.d * 1000, L = s.l0 * 1000;
  // A quarter wire below the seat at the start, above the top at the end.
  EXPECT_NEAR(path.Height(0), -d / 4, 1e-9);
  EXPECT_NEAR(path.Height(path.total_turns), L + d / 4, 1e-9);
  // Closed: pitch d in the end turns, the free pitch in the middle.
  const double h = 1e-4;
  auto pitch = [&](double t) { return (path.Height(t + h) - path.Height(t - h)) / (2 * h); };
  EXPECT_NEAR(pitch(0.2), d, 1e-6);
  EXPECT_NEAR(pitch(path.total_turns / 2), (L - d) / s.nc, 1e-6);
  // No kink anywhere: the pitch never jumps between neighbouring points.
  for (double t = 0.01; t < path.total_turns - 0.02; t += 0.01)
    EXPECT_LT(std::abs(pitch(t + 0.01) - pitch(t)), 0.05 * ((L - d) / s.nc - d)) << t;
  EXPECT_NE(path.Angle(0.25), CoilPathOf(s, false, s.l0).Angle(0.25));
}

// What a DXF drawing holds, as dxflib reads it.
struct TDxfContents : DL_CreationAdapter {
  std::set<std::string> layers;
  struct TDimension {
    std::string layer, text;
    double length = 0;
    bool diameter = false;
  };
  std::vector<TDimension> dimensions;
  std::vector<std::string> texts;
  std::map<std::string, int> entities_by_layer;

  void addLayer(const DL_LayerData& data) override { layers.insert(data.name); }
  void addLine(const DL_LineData&) override { ++entities_by_layer[attributes.getLayer()]; }
  void addArc(const DL_ArcData&) override { ++entities_by_layer[attributes.getLayer()]; }
  void addCircle(const DL_CircleData&) override { ++entities_by_layer[attributes.getLayer()]; }
  void addText(const DL_TextData& data) override {
    texts.push_back(data.text);
    ++entities_by_layer[attributes.getLayer()];
  }
  void addDimLinear(const DL_DimensionData& data, const DL_DimLinearData& e) override {
    dimensions.push_back({attributes.getLayer(), data.text, std::hypot(e.dpx2 - e.dpx1, e.dpy2 - e.dpy1), false});
  }
  void addDimDiametric(const DL_DimensionData& data, const DL_DimDiametricData& e) override {
    dimensions.push_back({attributes.getLayer(), data.text, std::hypot(e.dpx - data.dpx, e.dpy - data.dpy), true});
  }
  const TDimension* Dimension(const std::string& symbol) const {
    for (const TDimension& d : dimensions)
      if (d.text.starts_with(symbol + " = ")) return &d;
    return nullptr;
  }
};

class CadDxfTest : public ::testing::TestWithParam<int> {};

TEST_P(CadDxfTest, EveryDrawingHasItsLayersDimensionsAndData) {
  const TCalculated car(Designs()[static_cast<std::size_t>(GetParam())]);
  const TCadFiles files = DxfFiles(car.core);
  ASSERT_EQ(files.error, "");
  ASSERT_EQ(files.files.size(), 4u);
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    const TSpringInfo& spring = kSprings[i];
    const TSpring& s = car.Design().*spring.member;
    ASSERT_EQ(files.files[i].first, CadFileStem(spring) + ".dxf");
    SCOPED_TRACE(files.files[i].first);
    std::stringstream in(files.files[i].second);
    TDxfContents dxf;
    ASSERT_TRUE(DL_Dxf().in(in, &dxf));

    for (const char* layer : {messages::kCadLayerOutline, messages::kCadLayerCentre, messages::kCadLayerDimensions, messages::kCadLayerText})
      EXPECT_TRUE(dxf.layers.count(layer)) << layer;
    EXPECT_GT(dxf.entities_by_layer[messages::kCadLayerOutline], 20);
    EXPECT_EQ(dxf.entities_by_layer[messages::kCadLayerCentre], 1);

    ASSERT_EQ(dxf.dimensions.size(), 6u);
    for (const auto& d : dxf.dimensions) EXPECT_EQ(d.layer, messages::kCadLayerDimensions);
    const double L0 = s.l0 * 1000, De = (s.D + s.d) * 1000;
    const std::pair<const char*, double> measured[] = {
        {"L0", L0}, {"De", De}, {"D", s.D * 1000}, {"d", s.d * 1000},
        {"L1", PlateLengths(car.Design(), spring.stage).empty * 1000}};
    for (const auto& [symbol, value] : measured) {
      const auto* d = dxf.Dimension(symbol);
      ASSERT_NE(d, nullptr) << symbol;
      EXPECT_NEAR(d->length, value, 1e-6) << symbol;
      EXPECT_EQ(d->diameter, std::string(symbol) == "d") << symbol;
    }
    ASSERT_NE(dxf.Dimension("Lc max"), nullptr);
    // The figures as the dimension shows them, with the decimal comma.
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.1f", std::round(L0 * 10) / 10);
    std::string l0_text = shown;
    if (l0_text.ends_with(".0")) l0_text.resize(l0_text.size() - 2);
    std::replace(l0_text.begin(), l0_text.end(), '.', ',');
    EXPECT_EQ(dxf.Dimension("L0")->text, "L0 = " + l0_text);

    // The data, in Czech with the letters as DXF keeps them.
    auto has = [&](const std::string& utf8) {
      return std::any_of(dxf.texts.begin(), dxf.texts.end(),
                         [&](const std::string& t) { return t.find(DxfText(utf8)) != std::string::npos; });
    };
    EXPECT_TRUE(has(spring.outer ? "Smysl vinutí: pravý" : "Smysl vinutí: levý"));
    EXPECT_TRUE(has(std::string("Konce pružiny: ") + messages::kOrderEndsGround));
    EXPECT_TRUE(has("F1 / L1"));
    EXPECT_TRUE(has("F7 / L7"));
    EXPECT_TRUE(has("F8 / L8"));
    EXPECT_TRUE(has("Tuhost k"));
    EXPECT_TRUE(has("Materiál: neuvedeno"));
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, CadDxfTest, ::testing::Values(0, 1, 2),
                         DesignName);

TEST(CadDxf, DxfTextEscapesLettersBeyondAscii) {
  EXPECT_EQ(DxfText("Smysl vinutí"), "Smysl vinut\\U+00ED");
  EXPECT_EQ(DxfText("L0 = 429,5"), "L0 = 429,5");
}

}  // namespace
}  // namespace kerunda::testing
