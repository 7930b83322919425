// Pictures of the default car's CAD files to look at. A STEP nest read back
// by Open CASCADE, meshed and drawn in an axonometric view with flat shading
// (Qt's painter, painter's algorithm), and a DXF drawing read back by dxflib
// and drawn with its layers' colours.
//
//   cad_screenshot [FOLDER]   (writes sek-hnizdo-step.png, prim-vnejsi-step.png, sek-vnejsi-dxf.png)

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "cad/export.h"
#include "core/commands.h"
#include "tools/shots.h"

using namespace kerunda;

namespace {

// One projected triangle: p in view millimetres with y already turned downwards for Qt, depth the
// mean of its corners and growing away from the viewer, light from 0 to 1, part the number of the
// solid it belongs to.
struct TTriangle {
  QPointF p[3];
  double depth;
  double light;
  int part;
};

// Reads the STEP text, meshes it, projects each triangle to the view plane and paints them back to
// front. False when the reader refuses the bytes, nothing is left to draw or the picture is not
// saved.
bool RenderStep(kerunda::tools::TShots& shots, const std::string& bytes, const QString& png) {
  std::istringstream in(bytes);
  STEPControl_Reader reader;
  if (reader.ReadStream("nest.step", in) != IFSelect_RetDone) return false;
  reader.TransferRoots();
  const TopoDS_Shape shape = reader.OneShape();
  // The mesh object is not used again: its constructor stores the triangles in the faces of shape,
  // where BRep_Tool::Triangulation finds them. Chords stay within 0.3 of the surface, an absolute
  // length, and 0.2 rad between neighbouring segments.
  BRepMesh_IncrementalMesh mesh(shape, 0.3, Standard_False, 0.2);
  // Seen from the front, a little from above and from the right.
  const double yaw = 30 * std::numbers::pi / 180, pitch = 20 * std::numbers::pi / 180;
  // Turns by yaw about Z, then tilts by pitch. The point (0, 100, 0) gives x -50, up 29.6 and
  // depth 81.4: what lies further back appears higher.
  auto view = [&](const gp_Pnt& p) {
    const double x = p.X() * std::cos(yaw) - p.Y() * std::sin(yaw);
    const double y = p.X() * std::sin(yaw) + p.Y() * std::cos(yaw);
    const double up = p.Z() * std::cos(pitch) + y * std::sin(pitch);
    const double depth = y * std::cos(pitch) - p.Z() * std::sin(pitch);
    return std::array<double, 3>{x, up, depth};
  };
  std::vector<TTriangle> triangles;
  // The bounds start inside out, so the first corner replaces all four.
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  int part = 0;
  // Walking solid by solid numbers the parts, which later picks the colour; a face outside every
  // solid is not visited.
  for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next(), ++part)
    for (TopExp_Explorer it(solid.Current(), TopAbs_FACE); it.More(); it.Next()) {
      const TopoDS_Face& face = TopoDS::Face(it.Current());
      TopLoc_Location location;
      const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, location);
      if (tri.IsNull()) continue;
      const bool reversed = face.Orientation() == TopAbs_REVERSED;
      // Open CASCADE numbers triangles and their nodes from 1.
      for (int i = 1; i <= tri->NbTriangles(); ++i) {
        int a, b, c;
        tri->Triangle(i).Get(a, b, c);
        // A triangulation follows the surface, not the face; swapping two corners of a reversed
        // face gives its triangles the winding of the face.
        if (reversed) std::swap(b, c);
        std::array<double, 3> v[3];
        const int idx[3] = {a, b, c};
        // Nodes are stored in the face's own coordinates; without its location, a placed part
        // would be drawn at the origin of its definition.
        for (int k = 0; k < 3; ++k) v[k] = view(tri->Node(idx[k]).Transformed(location.Transformation()));
        // The normal in view space: its component towards the viewer and
        // the light from the upper left.
        const double ux = v[1][0] - v[0][0], uy = v[1][1] - v[0][1], uz = v[1][2] - v[0][2];
        const double wx = v[2][0] - v[0][0], wy = v[2][1] - v[0][1], wz = v[2][2] - v[0][2];
        double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
        const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A triangle without area has no normal, and the division below would be by zero.
        if (n <= 0) continue;
        nx /= n, ny /= n, nz /= n;
        if (nz > 0) continue;  // facing away
        const double light = std::clamp(0.25 + 0.75 * (-0.4 * nx + 0.5 * ny - 0.77 * nz), 0.0, 1.0);
        TTriangle t;
        for (int k = 0; k < 3; ++k) {
          t.p[k] = QPointF(v[k][0], -v[k][1]);
          x0 = std::min(x0, v[k][0]), x1 = std::max(x1, v[k][0]);
          y0 = std::min(y0, -v[k][1]), y1 = std::max(y1, -v[k][1]);
        }
        t.depth = (v[0][2] + v[1][2] + v[2][2]) / 3;
        t.light = light;
        t.part = part;
        triangles.push_back(t);
      }
    }
  // Must come before the scale is worked out: with no triangle the bounds are still inside out.
  if (triangles.empty()) return false;
  // Farthest first, so that nearer triangles paint over them. The order rests on one mean depth
  // per triangle, which is why a fine mesh matters here too.
  std::sort(triangles.begin(), triangles.end(), [](const TTriangle& a, const TTriangle& b) { return a.depth > b.depth; });
  QImage image(900, 1100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The tighter side decides, leaving at least 40 px around: a view of 200 by 300 mm allows 4.1
  // and 3.4, so 3.4 is taken.
  const double scale = std::min(820 / (x1 - x0), 1020 / (y1 - y0));
  // Puts the middle of the bounds at (450, 550). The shift is in pixels and so has to precede the
  // scaling.
  painter.translate(450 - scale * (x0 + x1) / 2, 550 - scale * (y0 + y1) / 2);
  painter.scale(scale, scale);
  const QColor colours[] = {QColor(70, 110, 170), QColor(190, 120, 50)};
  for (const TTriangle& t : triangles) {
    const QColor base = colours[t.part % 2];
    const QColor c = QColor::fromRgbF(base.redF() * t.light, base.greenF() * t.light, base.blueF() * t.light);
    // Width 0 is a cosmetic pen, one pixel at whatever scale; in the fill's colour it covers the
    // seams antialiasing leaves between neighbours.
    painter.setPen(QPen(c, 0));
    painter.setBrush(c);
    painter.drawPolygon(t.p, 3);
  }
  painter.end();
  std::printf("%zu triangles:\n", triangles.size());
  return shots.Save(image, png);
}

// dxflib's entities, kept to be drawn.
struct TDrawing : DL_CreationAdapter {
  // What the numbers mean depends on kind. Line: ends (a, b) and (c, d). Circle and Arc: centre
  // (a, b), radius c, and for an arc the angles d to e in degrees. Text: position (a, b), height
  // c. Dimension: two points (a, b) and (c, d), then (e, f) on the dimension line or at a
  // diameter's text, with g as its angle. RenderDxf reads them by the same scheme.
  struct TItem {
    enum Kind { Line, Arc, Circle, Text, Dimension } kind;
    std::string layer;
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
    std::string text;
  };
  std::vector<TItem> items;
  // dxflib sets attributes before it calls an add method, so the layer is that of the entity at
  // hand. Entities without an override here are dropped by the adapter's empty methods.
  void addLine(const DL_LineData& l) override {
    items.push_back({TItem::Line, attributes.getLayer(), l.x1, l.y1, l.x2, l.y2, 0, 0, 0, 0, {}});
  }
  void addArc(const DL_ArcData& a) override {
    items.push_back({TItem::Arc, attributes.getLayer(), a.cx, a.cy, a.radius, a.angle1, a.angle2, 0, 0, 0, {}});
  }
  void addCircle(const DL_CircleData& c) override {
    items.push_back({TItem::Circle, attributes.getLayer(), c.cx, c.cy, c.radius, 0, 0, 0, 0, 0, {}});
  }
  void addText(const DL_TextData& t) override {
    items.push_back({TItem::Text, attributes.getLayer(), t.ipx, t.ipy, t.height, 0, 0, 0, 0, 0, t.text});
  }
  void addDimLinear(const DL_DimensionData& d, const DL_DimLinearData& e) override {
    items.push_back({TItem::Dimension, attributes.getLayer(), e.dpx1, e.dpy1, e.dpx2, e.dpy2, d.dpx, d.dpy, e.angle, 0, d.text});
  }
  // The angle -1 marks a diameter for RenderDxf; a linear dimension must therefore come with an
  // angle of 0 or more.
  void addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData& e) override {
    items.push_back({TItem::Dimension, attributes.getLayer(), d.dpx, d.dpy, e.dpx, e.dpy, d.mpx, d.mpy, -1, 0, d.text});
  }
};

// Turns each \U+XXXX into its character, so \U+00E1 becomes á. Other bytes are read as Latin-1,
// one character each, and a sequence cut short at the end is copied as it stands. Four characters
// that do not begin with a hex digit make std::stoul throw.
QString Unescaped(const std::string& dxf) {
  QString out;
  for (std::size_t i = 0; i < dxf.size(); ++i) {
    if (dxf.compare(i, 3, "\\U+") == 0 && i + 7 <= dxf.size()) {
      out += QChar(static_cast<char16_t>(std::stoul(dxf.substr(i + 3, 4), nullptr, 16)));
      // Six here and one from the loop skip the seven characters of the sequence.
      i += 6;
    } else {
      out += QLatin1Char(dxf[i]);
    }
  }
  return out;
}

bool RenderDxf(kerunda::tools::TShots& shots, const std::string& bytes, const QString& png) {
  std::stringstream in(bytes);
  TDrawing drawing;
  if (!DL_Dxf().in(in, &drawing)) return false;
  // Model space, mm: x -250 .. 450, y -40 .. 480, at 2 px a mm.
  QImage image(1400, 1040, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double px = 2;
  // Turns y upwards: (100, 200) lands on pixel (700, 560). The painter itself is not scaled, so
  // pen widths and font sizes stay in pixels, and radii have to be multiplied by px by hand.
  auto at = [&](double x, double y) { return QPointF(500 + px * x, 960 - px * y); };
  auto pen = [&](const std::string& layer) {
    if (layer == "OSY") return QPen(Qt::red, 1, Qt::DashDotLine);
    if (layer == "KOTY") return QPen(Qt::blue, 1);
    return QPen(Qt::black, layer == "OBRYS" ? 1.6 : 1);
  };
  QFont font(QStringLiteral("DejaVu Sans"));
  for (const TDrawing::TItem& it : drawing.items) {
    p.setPen(pen(it.layer));
    switch (it.kind) {
      case TDrawing::TItem::Line: p.drawLine(at(it.a, it.b), at(it.c, it.d)); break;
      case TDrawing::TItem::Circle: p.drawEllipse(at(it.a, it.b), px * it.c, px * it.c); break;
      case TDrawing::TItem::Arc: {
        // The top left corner takes b + c, since at() turns y over.
        const QRectF box(at(it.a - it.c, it.b + it.c), at(it.a + it.c, it.b - it.c));
        // DXF arcs run counterclockwise from d to e, possibly through 0: from 350 to 10 the
        // difference is -340, which the loop makes 20.
        double span = it.e - it.d;
        while (span < 0) span += 360;
        // Qt counts in sixteenths of a degree, also counterclockwise from three o'clock, so the
        // angles need no change of sign.
        p.drawArc(box, static_cast<int>(it.d * 16), static_cast<int>(span * 16));
        break;
      }
      case TDrawing::TItem::Text:
        font.setPixelSize(static_cast<int>(px * it.c * 1.3));
        // The painter keeps its own copy of the font, so a new size takes effect only when set
        // again.
        p.setFont(font);
        p.drawText(at(it.a, it.b), Unescaped(it.text));
        break;
      case TDrawing::TItem::Dimension: {
        // The kept item has no text height for a dimension, so 3.5 mm is assumed: 9 px after
        // truncation.
        font.setPixelSize(static_cast<int>(px * 3.5 * 1.3));
        p.setFont(font);
        // Three cases by g: negative is a diameter, above 1 vertical, the rest horizontal. The
        // text is drawn as stored; no length is measured here.
        if (it.g < 0) {  // diameter: the line across and its text
          p.drawLine(at(it.a, it.b), at(it.c, it.d));
          p.drawText(at(it.e, it.f), Unescaped(it.text));
        } else if (std::abs(it.g) > 1) {  // vertical, the line through x = e
          p.drawLine(at(it.a, it.b), at(it.e, it.b));
          p.drawLine(at(it.c, it.d), at(it.e, it.d));
          p.drawLine(at(it.e, it.b), at(it.e, it.d));
          p.save();
          // Moves the origin 1.5 mm left of the line's middle and turns it, so the text reads
          // upwards, starting 30 px below the middle. Without the restore every later item would
          // be drawn turned.
          p.translate(at(it.e - 1.5, (it.b + it.d) / 2));
          p.rotate(-90);
          p.drawText(QPointF(-30, 0), Unescaped(it.text));
          p.restore();
        } else {  // horizontal, the line through y = f
          p.drawLine(at(it.a, it.b), at(it.a, it.f));
          p.drawLine(at(it.c, it.d), at(it.c, it.f));
          p.drawLine(at(it.a, it.f), at(it.c, it.f));
          p.drawText(at((it.a + it.c) / 2 - 12, it.f + 1.5), Unescaped(it.text));
        }
        break;
      }
    }
  }
  p.end();
  std::printf("%zu entities:\n", drawing.items.size());
  return shots.Save(image, png);
}

}  // namespace

int main(int argc, char* argv[]) {
  return kerunda::tools::RunShots(argc, argv, {kerunda::tools::TScreen::Drawing}, [](kerunda::tools::TShots& shots) {
    const std::unique_ptr<TCommandCore> core = kerunda::tools::CalculatedDefaultCar();
    if (!core) return false;
    // A zeroed time instead of the clock's, so the time handed to StepFiles is the same on every
    // run.
    std::tm moment{};
    const TCadFiles step = StepFiles(*core, moment, {});
    const TCadFiles dxf = DxfFiles(*core);
    if (!step.error.empty() || !dxf.error.empty()) return false;
    bool ok = true;
    // The render call stands before && ok, so one failed picture does not keep the others from
    // being made.
    for (const auto& [name, bytes] : step.files)
      if (name == "sek-hnizdo.step" || name == "prim-vnejsi.step")
        ok = RenderStep(shots, bytes, QString::fromStdString(name).replace(".step", "-step.png")) && ok;
    for (const auto& [name, bytes] : dxf.files)
      if (name == "sek-vnejsi.dxf") ok = RenderDxf(shots, bytes, QStringLiteral("sek-vnejsi-dxf.png")) && ok;
    return ok;
  });
}
