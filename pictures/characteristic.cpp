#include "pictures/characteristic.h"

#include <algorithm>
#include <cmath>

namespace kerunda {

namespace {

constexpr double kMm = 1000;      // m to mm
constexpr double kKn = 0.001;     // N to kN

struct TSpringOfStage {
  const TSpring& spring;
  const TSpringChecks& checks;
};

TSpringOfStage SpringOf(const TSuspensionDesign& design, const TChecks& checks, TStage stage,
                        bool outer) {
  for (std::size_t i = 0; i < kSprings.size(); ++i)
    if (kSprings[i].stage == stage && kSprings[i].outer == outer)
      return {design.*kSprings[i].member, checks.springs[i]};
  return {design.sek_outer, checks.springs[0]};  // every stage has both springs
}

// Where a spring's line ends: the shorter of the two solid lengths, so that
// both marks lie on it.
double LineEnd(const TSpringOfStage& s) {
  return std::min(s.spring.l9, s.checks.solid_length) * kMm;
}

// The spring's force at a plate distance, zero above its free length.
double ForceAt(const TSpring& spring, double length_mm) {
  const double deflection = spring.l0 * kMm - length_mm;
  return deflection > 0 ? spring.k * deflection / kMm * kKn : 0;
}

TCharacteristicLine SpringLine(TCurve curve, const TSpringOfStage& s) {
  const double end = LineEnd(s);
  return {curve, {{s.spring.l0 * kMm, 0}, {end, ForceAt(s.spring, end)}}};
}

}  // namespace

const TCharacteristicLine& TCharacteristic::Line(TCurve curve) const {
  return lines[static_cast<std::size_t>(curve)];
}

const TWorkingPoint& TCharacteristic::Point(TCurve curve, TLoadCase load) const {
  for (const TWorkingPoint& p : points)
    if (p.curve == curve && p.load == load) return p;
  return points.front();  // MakeCharacteristic gives every pair
}

TCharacteristic MakeCharacteristic(const TSuspensionDesign& design, const TChecks& checks,
                                   TStage stage) {
  const TSpringOfStage outer = SpringOf(design, checks, stage, true);
  const TSpringOfStage inner = SpringOf(design, checks, stage, false);

  TCharacteristic c;
  c.stage = stage;
  c.lines[0] = SpringLine(TCurve::Outer, outer);
  c.lines[1] = SpringLine(TCurve::Inner, inner);

  // The nest: the plate meets the longer spring first, then both carry,
  // until the first of them goes solid.
  const double first_free = std::max(outer.spring.l0, inner.spring.l0) * kMm;
  const double second_free = std::min(outer.spring.l0, inner.spring.l0) * kMm;
  const double nest_end = std::max(LineEnd(outer), LineEnd(inner));
  auto nest_force = [&](double length) {
    return ForceAt(outer.spring, length) + ForceAt(inner.spring, length);
  };
  TCharacteristicLine& nest = c.lines[2];
  nest.curve = TCurve::Nest;
  nest.points.push_back({first_free, 0});
  if (second_free < first_free && second_free > nest_end)
    nest.points.push_back({second_free, nest_force(second_free)});
  nest.points.push_back({nest_end, nest_force(nest_end)});

  // The working points as the design states them. The nest stands at the
  // outer spring's lengths and carries both springs' forces.
  struct Load {
    TLoadCase load;
    double TSpring::*length;
    double TSpring::*force;
  };
  constexpr Load kLoads[] = {{TLoadCase::Empty, &TSpring::l1, &TSpring::F1},
                             {TLoadCase::Loaded, &TSpring::l7, &TSpring::F7},
                             {TLoadCase::Dynamic, &TSpring::l8, &TSpring::F8}};
  for (const Load& l : kLoads) {
    const TSpring& o = outer.spring;
    const TSpring& i = inner.spring;
    c.points.push_back({TCurve::Outer, l.load, {o.*l.length * kMm, o.*l.force * kKn}});
    c.points.push_back({TCurve::Inner, l.load, {i.*l.length * kMm, i.*l.force * kKn}});
    c.points.push_back(
        {TCurve::Nest, l.load, {o.*l.length * kMm, (o.*l.force + i.*l.force) * kKn}});
  }

  for (const auto& [curve, s] : {std::pair{TCurve::Outer, outer}, std::pair{TCurve::Inner, inner}}) {
    const double l9 = s.spring.l9 * kMm;
    const double lc = s.checks.solid_length * kMm;
    c.solid_marks.push_back({curve, TSolidKind::Calculation, {l9, ForceAt(s.spring, l9)}});
    c.solid_marks.push_back({curve, TSolidKind::Checks, {lc, ForceAt(s.spring, lc)}});
  }
  c.bands[0] = {TCurve::Outer, outer.checks.solid_length * kMm,
                (outer.checks.solid_length + outer.checks.min_gap_sum_dynamic) * kMm};
  c.bands[1] = {TCurve::Inner, inner.checks.solid_length * kMm,
                (inner.checks.solid_length + inner.checks.min_gap_sum_dynamic) * kMm};

  // The axes hold every line, point and band.
  double low = first_free;
  double high = first_free;
  double top = 0;
  for (const TCharacteristicLine& line : c.lines)
    for (const TChartPoint& p : line.points) {
      low = std::min(low, p.length);
      high = std::max(high, p.length);
      top = std::max(top, p.force);
    }
  for (const TWorkingPoint& p : c.points) {
    low = std::min(low, p.at.length);
    high = std::max(high, p.at.length);
    top = std::max(top, p.at.force);
  }
  for (const TReserveBand& b : c.bands) {
    low = std::min(low, b.from);
    high = std::max(high, b.to);
  }
  // A little room beyond the outermost marks, so none sits on the frame.
  const double span = high - low;
  c.length_axis = NiceAxis(low - 0.03 * span, high + 0.02 * span, 14);
  c.force_axis = NiceAxis(0, top * 1.08, 8);
  return c;
}

}  // namespace kerunda
