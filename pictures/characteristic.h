#pragma once
// The force-length characteristic of one stage: the outer spring, the inner
// spring and the duplex nest they form between the same two plates, as
// straight lines from the free length down to the solid length, with the
// working points of the empty car, the loaded car and the maximum dynamic
// force, the two solid lengths and the band that the dynamic minimum gap
// reserve keeps free above the solid length. Plain numbers in mm and kN,
// computed from the design state and its checks; the painting is apart.

#include <array>
#include <vector>

#include "calc/design.h"
#include "checks/checks.h"
#include "pictures/ticks.h"

namespace kerunda {

enum class TCurve { Outer, Inner, Nest };

struct TChartPoint {
  double length = 0;  // mm
  double force = 0;   // kN
};

// A polyline from the longest free length towards the solid length: one
// segment for a spring, two for the nest (only the longer spring carries
// until the plate reaches the shorter one).
struct TCharacteristicLine {
  TCurve curve = TCurve::Nest;
  std::vector<TChartPoint> points;  // lengths falling, forces rising
};

enum class TLoadCase { Empty, Loaded, Dynamic };  // F1 at l1, F7 at l7, F8 at l8

struct TWorkingPoint {
  TCurve curve = TCurve::Nest;
  TLoadCase load = TLoadCase::Empty;
  TChartPoint at;
};

enum class TSolidKind { Calculation, Checks };  // l9 of the calculation, Lc of the checks

struct TSolidMark {
  TCurve curve = TCurve::Outer;
  TSolidKind kind = TSolidKind::Calculation;
  TChartPoint at;  // on the spring's own line
};

// Lengths between the checks' solid length Lc and Lc plus the minimum gap
// sum for dynamic load: where l8 must not lie.
struct TReserveBand {
  TCurve curve = TCurve::Outer;
  double from = 0;  // mm, Lc
  double to = 0;    // mm, Lc + Sa
};


struct TCharacteristic {
  TStage stage = TStage::Secondary;
  std::array<TCharacteristicLine, 3> lines;  // outer, inner, nest
  std::vector<TWorkingPoint> points;         // F1, F7, F8 of the outer, the inner and the nest
  std::vector<TSolidMark> solid_marks;       // l9 and Lc of the outer and the inner spring
  std::array<TReserveBand, 2> bands;         // outer, inner
  // The length axis is drawn falling from left to right, as the spring is
  // compressed: max at the left, so the forces rise to the right.
  TAxis length_axis;
  TAxis force_axis;
  char separator = '.';  // of the decimals in its texts

  const TCharacteristicLine& Line(TCurve curve) const;
  // The point of a curve and load case.
  const TWorkingPoint& Point(TCurve curve, TLoadCase load) const;
};

// The characteristic of `stage` of a design that calculated, with the checks
// of that design.
TCharacteristic MakeCharacteristic(const TSuspensionDesign& design, const TChecks& checks,
                                   TStage stage);


}  // namespace kerunda
