#include "cad/dxf.h"

#include <dxflib/dl_dxf.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <utility>

#include "cad/utf8.h"
#include "messages/cad.h"

namespace kerunda {

namespace {

const char* const kOutline = messages::kCadLayerOutline;
const char* const kCentre = messages::kCadLayerCentre;
const char* const kDims = messages::kCadLayerDimensions;
const char* const kTexts = messages::kCadLayerText;

constexpr double kTextHeight = 3.5;   // mm, the data lines
constexpr double kTitleHeight = 5;    // mm
constexpr double kDimText = 3.5;      // mm
constexpr double kDimGap = 12;        // mm between the spring and a dimension line

DL_Attributes On(const char* layer) { return DL_Attributes(layer, 256, -1, "BYLAYER", 1.0); }

// dxflib's constructor leaves the arrows' flags unset, and writes them.
DL_DimensionData Dimension(double dpx, double dpy, double mpx, double mpy, int type, const std::string& text,
                           double angle) {
  DL_DimensionData data(dpx, dpy, 0, mpx, mpy, 0, type, 5, 1, 1.0, text, "Standard", angle);
  data.arrow1Flipped = false;
  data.arrow2Flipped = false;
  return data;
}

struct TPoint {
  double x = 0, y = 0;
};

// A mm length as the dimensions show it: one decimal, none when whole;
// whatever the C locale's decimal point.
std::string Millimetres(double mm, char separator) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, std::round(mm * 10) / 10, std::chars_format::fixed, 1).ptr;
  std::string out(text, end);
  if (out.ends_with(".0")) out.resize(out.size() - 2);
  std::replace(out.begin(), out.end(), '.', separator);
  return out;
}

class TSheetWriter {
 public:
  TSheetWriter(DL_Dxf& dxf, DL_WriterA& dw) : dxf_(dxf), dw_(dw) {}

  void Line(TPoint a, TPoint b, const char* layer) {
    dxf_.writeLine(dw_, DL_LineData(a.x, a.y, 0, b.x, b.y, 0), On(layer));
  }
  // A segment kept to the band between the seats, 0 <= y <= top.
  void LineBetweenSeats(TPoint a, TPoint b, double top) {
    if (a.y > b.y) std::swap(a, b);
    if (b.y < 0 || a.y > top) return;
    auto at = [&](double y) {
      const double f = (y - a.y) / (b.y - a.y);
      return TPoint{a.x + f * (b.x - a.x), y};
    };
    if (a.y < 0) a = at(0);
    if (b.y > top) b = at(top);
    Line(a, b, kOutline);
  }
  void Arc(TPoint c, double r, double from_deg, double to_deg) {
    dxf_.writeArc(dw_, DL_ArcData(c.x, c.y, 0, r, from_deg, to_deg), On(kOutline));
  }
  void Circle(TPoint c, double r) { dxf_.writeCircle(dw_, DL_CircleData(c.x, c.y, 0, r), On(kOutline)); }
  void Text(TPoint at, double height, const std::string& utf8) {
    dxf_.writeText(dw_, DL_TextData(at.x, at.y, 0, at.x, at.y, 0, height, 1.0, 0, 0, 0, DxfText(utf8), "Standard", 0),
                   On(kTexts));
  }
  // A linear dimension between two points, its line through `line`, at
  // `angle` degrees (0 horizontal, 90 vertical).
  void Linear(TPoint from, TPoint to, TPoint line, double angle, const std::string& label) {
    const TPoint middle = angle == 0 ? TPoint{(from.x + to.x) / 2, line.y + kDimText * 0.8}
                                     : TPoint{line.x - kDimText * 0.8, (from.y + to.y) / 2};
    // The text along its dimension line; the line's angle goes to dxflib in
    // radians.
    const DL_DimensionData data = Dimension(line.x, line.y, middle.x, middle.y, 0, DxfText(label), 0);
    dxf_.writeDimLinear(dw_, data, DL_DimLinearData(from.x, from.y, 0, to.x, to.y, 0, angle * std::numbers::pi / 180, 0),
                        On(kDims));
  }
  void Diameter(TPoint a, TPoint b, const std::string& label) {
    const TPoint middle{b.x + 2 * kDimText, b.y + 2 * kDimText};
    const DL_DimensionData data = Dimension(a.x, a.y, middle.x, middle.y, 3, DxfText(label), 0);
    dxf_.writeDimDiametric(dw_, data, DL_DimDiametricData(b.x, b.y, 0, 2 * kDimText), On(kDims));
  }

 private:
  DL_Dxf& dxf_;
  DL_WriterA& dw_;
};

// The tables every reader expects, with the drawing's four layers and the
// centre line's dash-dot type.
void WriteTables(DL_Dxf& dxf, DL_WriterA& dw) {
  dw.sectionTables();
  dxf.writeVPort(dw);
  dw.tableLinetypes(4);
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  double centre[] = {12.0, -3.0, 2.0, -3.0};
  dxf.writeLinetype(dw, DL_LinetypeData("CENTER", "Center ____ _ ____ _", 0, 4, 20.0, centre));
  dw.tableEnd();
  dw.tableLayers(5);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", DL_Codes::black, 100, "CONTINUOUS", 1.0));
  dxf.writeLayer(dw, DL_LayerData(kOutline, 0), DL_Attributes("", DL_Codes::black, 50, "CONTINUOUS", 1.0));
  dxf.writeLayer(dw, DL_LayerData(kCentre, 0), DL_Attributes("", DL_Codes::red, 25, "CENTER", 1.0));
  dxf.writeLayer(dw, DL_LayerData(kDims, 0), DL_Attributes("", DL_Codes::blue, 25, "CONTINUOUS", 1.0));
  dxf.writeLayer(dw, DL_LayerData(kTexts, 0), DL_Attributes("", DL_Codes::black, 25, "CONTINUOUS", 1.0));
  dw.tableEnd();
  dw.tableStyle(1);
  dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dxf.writeDimStyle(dw, 2.5, 2.0, 1.0, 1.0, kDimText);
  dxf.writeBlockRecord(dw);
  dw.tableEnd();
  dw.sectionEnd();
  dw.sectionBlocks();
  for (const char* block : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
    dxf.writeBlock(dw, DL_BlockData(block, 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, block);
  }
  dw.sectionEnd();
}

// The free spring seen from the front: the wire's sections where it passes
// the outline on both sides, the front half of every turn between them as
// its two edges, all cut off at the ground ends, and the two seats.
void WriteSideView(TSheetWriter& out, const TCoilPath& coil) {
  const double r = coil.wire / 2;
  const double top = coil.length;
  const double radius = coil.mean_diameter / 2;
  // A section whose wire reaches past a seat is the flat ground end: an arc
  // and the chord along the seat.
  auto section = [&](TPoint c) {
    if (c.y - r >= 0 && c.y + r <= top) return out.Circle(c, r);
    if (c.y + r <= 0 || c.y - r >= top) return;
    const double deg = 180 / std::numbers::pi;
    if (c.y - r < 0) {
      const double a = std::asin(std::clamp(-c.y / r, -1.0, 1.0)) * deg;
      out.Arc(c, r, a, 180 - a);
      const double half = std::sqrt(std::max(0.0, r * r - c.y * c.y));
      out.Line({c.x - half, 0}, {c.x + half, 0}, kOutline);
    } else {
      const double a = std::asin(std::clamp((top - c.y) / r, -1.0, 1.0)) * deg;
      out.Arc(c, r, 180 - a, 360 + a);
      const double half = std::sqrt(std::max(0.0, r * r - (top - c.y) * (top - c.y)));
      out.Line({c.x - half, top}, {c.x + half, top}, kOutline);
    }
  };
  // The outline is crossed every half turn, at x = +R and x = -R alternately.
  for (double turn = 0; turn <= coil.total_turns + 1e-9; turn += 0.5)
    section({radius * std::cos(coil.Angle(turn)), coil.Height(turn)});
  // The front halves, seen: y = -R sin(angle) < 0 towards the viewer, who
  // looks along +y.
  const int steps = 16;
  for (double start = 0; start < coil.total_turns; start += 0.5) {
    const double mid = start + 0.25;
    if (std::sin(coil.Angle(mid)) > 0) continue;
    for (int k = 0; k < steps; ++k) {
      const double t0 = std::min(start + 0.5 * k / steps, coil.total_turns);
      const double t1 = std::min(start + 0.5 * (k + 1) / steps, coil.total_turns);
      const TPoint a{radius * std::cos(coil.Angle(t0)), coil.Height(t0)};
      const TPoint b{radius * std::cos(coil.Angle(t1)), coil.Height(t1)};
      // The wire's two edges, a half wire either side of its centre line.
      const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
      if (length <= 0) continue;
      const double nx = -dy / length * r, ny = dx / length * r;
      out.LineBetweenSeats({a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, top);
      out.LineBetweenSeats({a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, top);
    }
  }
  const double reach = coil.OutsideDiameter() / 2 + 10;
  out.Line({-reach, 0}, {reach, 0}, kOutline);
  out.Line({-reach, top}, {reach, top}, kOutline);
}

std::string Bytes(int fd) {
  std::string bytes;
  if (::lseek(fd, 0, SEEK_SET) != 0) return {};
  char buffer[65536];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  return n < 0 ? std::string() : bytes;
}

}  // namespace

std::string DxfText(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += c >= 0x20 ? static_cast<char>(c) : ' ';
      ++i;
      continue;
    }
    const unsigned code = NextCodePoint(utf8, i);
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\U+%04X", code);
    out += escape;
  }
  return out;
}

std::string DxfBytes(const TSpringSheet& sheet) {
  // dxflib writes to a named file only: a file in memory, never on a disk,
  // so nothing is left behind whatever ends the run.
  const int fd = ::memfd_create("kerunda-dxf", MFD_CLOEXEC);
  if (fd < 0) return {};
  struct TClose {
    int fd;
    ~TClose() { ::close(fd); }
  } closer{fd};
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  {
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1015));
    if (!dw) return {};
    dxf.writeHeader(*dw);
    // Millimetres, and the decimal comma of the dimensions.
    dw->dxfString(9, "$INSUNITS");
    dw->dxfInt(70, 4);
    dw->dxfString(9, "$MEASUREMENT");
    dw->dxfInt(70, 1);
    dw->dxfString(9, "$DIMDSEP");
    dw->dxfInt(70, static_cast<unsigned char>(sheet.separator));
    dw->sectionEnd();
    WriteTables(dxf, *dw);

    dw->sectionEntities();
    TSheetWriter out(dxf, *dw);
    const TCoilPath& coil = sheet.free;
    WriteSideView(out, coil);
    const double L0 = coil.length;
    const double outside = coil.OutsideDiameter() / 2;
    const double radius = coil.mean_diameter / 2;
    const char sep = sheet.separator;
    out.Line({0, -15}, {0, L0 + 15}, kCentre);

    // Lengths on the left, the solid and installed lengths at the seat's
    // end, diameters above and below.
    const double left = -outside - kDimGap;
    out.Linear({-outside, 0}, {-outside, L0}, {left - 2 * kDimGap, L0}, 90, "L0 = " + Millimetres(L0, sep));
    out.Linear({-outside, 0}, {-outside, sheet.installed_length}, {left - kDimGap, sheet.installed_length}, 90,
               "L1 = " + Millimetres(sheet.installed_length, sep));
    out.Linear({-outside, 0}, {-outside, sheet.solid_length}, {left, sheet.solid_length}, 90,
               "Lc max = " + Millimetres(sheet.solid_length, sep));
    out.Linear({-outside, L0}, {outside, L0}, {outside, L0 + kDimGap}, 0,
               "De = " + Millimetres(coil.OutsideDiameter(), sep));
    out.Linear({-radius, 0}, {radius, 0}, {radius, -kDimGap}, 0, "D = " + Millimetres(coil.mean_diameter, sep));
    // d on a whole section at mid-height on the right.
    double mid_turn = 0;
    for (double turn = 0; turn <= coil.total_turns; turn += 0.5)
      if (std::cos(coil.Angle(turn)) > 0 &&
          std::abs(coil.Height(turn) - L0 / 2) < std::abs(coil.Height(mid_turn) - L0 / 2))
        mid_turn = turn;
    const TPoint centre{radius, coil.Height(mid_turn)};
    const double r = coil.wire / 2, diagonal = r / std::numbers::sqrt2;
    out.Diameter({centre.x - diagonal, centre.y - diagonal}, {centre.x + diagonal, centre.y + diagonal},
                 "d = " + Millimetres(coil.wire, sep));

    // The data beside the view.
    const double column = outside + 3 * kDimGap + 20;
    double y = L0;
    out.Text({column, y}, kTitleHeight, sheet.title);
    y -= 2.2 * kTitleHeight;
    for (const std::string& line : sheet.lines) {
      out.Text({column, y}, kTextHeight, line);
      y -= 1.8 * kTextHeight;
    }
    dw->sectionEnd();
    dxf.writeObjects(*dw);
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    dw->close();
  }
  return Bytes(fd);
}

}  // namespace kerunda
