#include "cad/solid.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <cmath>

#include "messages/cad.h"

namespace kerunda {

namespace {

// Points of the centre line a turn: the cubic spline through them lies
// within a thousandth of a millimetre of the coil at the calculation's
// diameters, far inside any maker's tolerance.
constexpr int kPointsPerTurn = 24;

Handle(Geom_BSplineCurve) Spine(const TCoilPath& path) {
  const int count = static_cast<int>(std::ceil(path.total_turns * kPointsPerTurn)) + 1;
  Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, count);
  const double radius = path.mean_diameter / 2;
  for (int i = 0; i < count; ++i) {
    const double turn = path.total_turns * i / (count - 1);
    const double angle = path.Angle(turn);
    points->SetValue(i + 1, gp_Pnt(radius * std::cos(angle), radius * std::sin(angle), path.Height(turn)));
  }
  GeomAPI_Interpolate interpolate(points, Standard_False, 1e-7);
  interpolate.Perform();
  if (!interpolate.IsDone()) return {};
  return interpolate.Curve();
}

int SolidCount(const TopoDS_Shape& shape) {
  int solids = 0;
  for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) ++solids;
  return solids;
}

TopoDS_Shape FirstSolid(const TopoDS_Shape& shape) {
  TopExp_Explorer it(shape, TopAbs_SOLID);
  return it.More() ? it.Current() : TopoDS_Shape();
}

TopoDS_Shape Build(const TCoilPath& path) {
  const Handle(Geom_BSplineCurve) spine = Spine(path);
  if (spine.IsNull()) return {};
  const TopoDS_Wire spine_wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(spine));

  // The wire's round section at the lower end, square to the centre line.
  gp_Pnt start;
  gp_Vec tangent;
  spine->D1(spine->FirstParameter(), start, tangent);
  Handle(Geom_Circle) section = new Geom_Circle(gp_Ax2(start, gp_Dir(tangent)), path.wire / 2);
  const TopoDS_Wire profile = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(section));

  // The Frenet frame of a helix turns with it: the round section needs no
  // other guide, and the kernel sweeps it faster and more robustly than with
  // a fixed binormal.
  BRepOffsetAPI_MakePipeShell pipe(spine_wire);
  pipe.SetMode(Standard_True);
  pipe.Add(profile);
  pipe.Build();
  if (!pipe.IsDone() || !pipe.MakeSolid()) return {};

  // Ground flat: what lies between the seats.
  const double reach = path.OutsideDiameter();
  const TopoDS_Shape seats = BRepPrimAPI_MakeBox(gp_Pnt(-reach, -reach, 0), gp_Pnt(reach, reach, path.length)).Shape();
  BRepAlgoAPI_Common ground(pipe.Shape(), seats);
  if (!ground.IsDone() || ground.HasErrors()) return {};
  const TopoDS_Shape result = ground.Shape();
  if (SolidCount(result) != 1) return {};
  return FirstSolid(result);
}

// A solid the kernel made but that is not the spring: the boolean can give
// a valid solid that kept an end it should have cut away. (The box of the
// exact surfaces is reliable in z, where the ends are planes; across the
// axis it can fall short of the swept wire, which is right by its making.)
bool IsTheSpring(const TopoDS_Shape& solid, const TCoilPath& path) {
  if (!BRepCheck_Analyzer(solid).IsValid()) return false;
  Bnd_Box box;
  BRepBndLib::AddOptimal(solid, box, Standard_False, Standard_False);
  if (box.IsVoid()) return false;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  const double tolerance = 0.05;
  return std::abs(z0) < tolerance && std::abs(z1 - path.length) < tolerance;
}

}  // namespace

TSpringSolid MakeSpringSolid(const TCoilPath& path) {
  TSpringSolid made;
  if (const char* fault = CoilPathFault(path)) {
    made.error = fault;
    return made;
  }
  try {
    const TopoDS_Shape solid = Build(path);
    if (!solid.IsNull() && IsTheSpring(solid, path)) made.shape = solid;
  } catch (const Standard_Failure&) {
    made.shape.Nullify();
  }
  if (made.shape.IsNull()) made.error = messages::kCadKernelFailed;
  return made;
}

}  // namespace kerunda
