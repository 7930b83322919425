/*
 * Turns the sized springs of one stage into a to-scale picture of the nest, free and loaded, as
 * plain numbers in millimetres. MakeNestPicture looks up the stage's two springs, builds a state
 * for each load from two coils and the plates around them, then adds the dimension lines, whose
 * texts and end points come from those same coils. The coils answer geometry questions on demand
 * from their stored diameter, turns and pitch, so they must be filled by MakeCoil first.
 */
#include "pictures/nest.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "checks/display.h"
#include "checks/ordersheet.h"
#include "messages/messages.h"
#include "messages/report.h"

namespace kerunda {

namespace {

constexpr double kMm = 1000;

// The result refers into `design`, which must outlive it. The last return only serves a stage and
// position that kSprings does not list.
const TSpring& SpringOf(const TSuspensionDesign& design, TStage stage, bool outer) {
  for (const TSpringInfo& info : kSprings)
    if (info.stage == stage && info.outer == outer) return design.*info.member;
  return design.sek_outer;
}

// "D vnější = 232": the symbol, the spring it measures where both have one.
std::string Labelled(const std::string& symbol, double mm, char separator) {
  return symbol + " = " + MillimetreText(mm, separator);
}
std::string Of(const char* symbol, bool outer) {
  return std::string(symbol) + " " + (outer ? messages::kDimensionOuter : messages::kDimensionInner);
}

TNestState MakeState(const char* caption, const TSpring& outer, const TSpring& inner,
                     double outer_length_m, double inner_length_m) {
  TNestState state;
  state.caption = caption;
  state.outer = MakeCoil(outer, true, outer_length_m);
  state.inner = MakeCoil(inner, false, inner_length_m);
  // The plate rests on the longer spring; a shorter one ends below it, as can happen in the free
  // state.
  state.plate_gap = std::max(state.outer.length, state.inner.length);
  const double outside = state.outer.OutsideRadius();
  // 5 % of the outside diameter, at least 8 mm: an outside radius of 130 gives 13 mm, and the half
  // width below becomes 130 + 31 = 161 mm.
  state.plate_thickness = std::max(8.0, std::round(0.05 * 2 * outside));
  state.plate_half_width = outside + std::max(10.0, std::round(0.12 * 2 * outside));
  return state;
}

}  // namespace

// Piecewise linear: closed turns rise by one wire each, active turns by the pitch. With d = 40,
// 0.75 end turns, 5 active turns and pitch 60 it runs from -10 through 20 and 320 to 350, a
// quarter wire beyond each plate of a 340 mm spring. Turns out of range give the height of the
// nearer end.
double TCoilDrawing::Height(double turn) const {
  const double t = std::clamp(turn, 0.0, total_turns);
  const double start = -wire / 4;
  if (t <= end_turns) return start + wire * t;
  const double active_end = end_turns + active_turns;
  const double after_first = start + wire * end_turns;
  if (t <= active_end) return after_first + pitch * (t - end_turns);
  return after_first + pitch * active_turns + wire * (t - active_end);
}

// Turn 0 faces the viewer, where x is 0 and z is +D/2. The hand only mirrors x, so Z needs no such
// case.
double TCoilDrawing::X(double turn) const {
  const double x = mean_diameter / 2 * std::sin(2 * std::numbers::pi * turn);
  return right_hand ? x : -x;
}

double TCoilDrawing::Z(double turn) const {
  return mean_diameter / 2 * std::cos(2 * std::numbers::pi * turn);
}

std::vector<double> TCoilDrawing::SectionHeights() const {
  std::vector<double> heights;
  // Written as a negation so that a NaN turn count also gives an empty list; the upper limit
  // bounds the loop.
  if (!(total_turns > 0 && total_turns <= kMaxDrawnTurns)) return heights;
  // x = +D/2 a quarter turn after the front for a right-hand spring, three
  // quarters after it for a left-hand one.
  for (double turn = right_hand ? 0.25 : 0.75; turn <= total_turns + 1e-9; turn += 1) {
    const double h = Height(turn);
    // Keeps a section only if part of its circle lies between the plates. A right-hand coil's
    // first centre is at height 0, so its upper half still counts.
    if (h + wire / 2 > 0 && h - wire / 2 < length) heights.push_back(h);
  }
  return heights;
}

TCoilDrawing MakeCoil(const TSpring& spring, bool outer, double length_m) {
  TCoilDrawing coil;
  coil.outer = outer;
  coil.right_hand = outer;
  coil.mean_diameter = spring.D * kMm;
  coil.wire = spring.d * kMm;
  coil.active_turns = spring.nc;
  coil.end_turns = EndCoilsPerEnd(spring);
  coil.total_turns = spring.ncelk;
  coil.length = length_m * kMm;
  // Comes last because it needs the length and wire already in millimetres.
  coil.pitch = ActivePitch(spring, coil.length, coil.wire);
  return coil;
}

TNestPicture MakeNestPicture(const TSuspensionDesign& design, TStage stage, char separator) {
  const TSpring& outer = SpringOf(design, stage, true);
  const TSpring& inner = SpringOf(design, stage, false);

  TNestPicture picture;
  picture.stage = stage;
  picture.separator = separator;
  const char sep = separator;
  picture.free = MakeState(messages::kNestFree, outer, inner, outer.l0, inner.l0);
  picture.loaded = MakeState(messages::kNestLoaded, outer, inner, outer.l8, inner.l8);

  const TCoilDrawing& o = picture.free.outer;
  const TCoilDrawing& i = picture.free.inner;
  // Taken from the free coils but valid for the loaded state too, since MakeCoil gives a spring
  // the same diameters at either length.
  picture.radial_clearance = o.InsideRadius() - i.OutsideRadius();

  std::vector<TDimension>& free = picture.free.dimensions;
  free.push_back({Labelled(Of("l0", true), o.length, sep), 0, o.length, -o.OutsideRadius(),
                  TDimensionSide::Left, 0});
  free.push_back({Labelled(Of("l0", false), i.length, sep), 0, i.length, i.OutsideRadius(),
                  TDimensionSide::Right, 0});
  free.push_back({Labelled(Of("D", true), o.mean_diameter, sep), -o.mean_diameter / 2, o.mean_diameter / 2,
                  o.length, TDimensionSide::Top, 1});
  free.push_back({Labelled(Of("D", false), i.mean_diameter, sep), -i.mean_diameter / 2, i.mean_diameter / 2,
                  i.length, TDimensionSide::Top, 0});

  const TNestState& l = picture.loaded;
  std::vector<TDimension>& loaded = picture.loaded.dimensions;
  loaded.push_back({Labelled("l8", l.plate_gap, sep), 0, l.plate_gap, -l.outer.OutsideRadius(),
                    TDimensionSide::Left, 0});
  // This and the next two dimensions join end to end, from the inner wire's inside to the outer
  // wire's outside; separate levels keep their texts apart.
  loaded.push_back({Labelled(Of("d", false), i.wire, sep), i.InsideRadius(), i.OutsideRadius(), 0,
                    TDimensionSide::Bottom, 0});
  loaded.push_back({Labelled("s", picture.radial_clearance, sep), i.OutsideRadius(), o.InsideRadius(),
                    0, TDimensionSide::Bottom, 1});
  loaded.push_back({Labelled(Of("d", true), o.wire, sep), o.InsideRadius(), o.OutsideRadius(), 0,
                    TDimensionSide::Bottom, 2});
  return picture;
}

std::string MillimetreText(double mm, char separator) {
  std::string text = FormatFigure(mm, {"mm", 0, 1});
  // Must run before the separator is replaced, or ".0" would no longer match: "232.0" becomes
  // "232", while "17.5" with a comma becomes "17,5".
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

}  // namespace kerunda
