#pragma once
// The duplex nest of one stage drawn to scale: the outer and the inner
// spring standing on one plate, once free (each at its own l0) and once
// under the maximum force (at l8), with the dimension lines of D, d, l0, l8
// and the radial clearance. Plain numbers in millimetres of the spring
// ("scene units"), x across the axis, y up from the lower plate; the
// painting is apart.
//
// Each spring is a helix of ncelk turns: three quarters of a closed turn at
// each end (pitch d, ground flat where it meets the plate) and nc active
// turns between them. Then the solid length is (nc + 1) d, the calculation's
// l9, and the active pitch at a length l is (l - d) / nc, the calculation's
// t8 at l8.

#include <string>
#include <vector>

#include "calc/design.h"

namespace kerunda {

// More turns than the calculation's coil search can give (25 active and the
// end turns); a drawing of a coil beyond it is left empty.
inline constexpr double kMaxDrawnTurns = 100;

struct TCoilDrawing {
  bool outer = true;
  // Duplex nests are coiled in opposite hands, so that the inner spring's
  // coils cannot slip between the outer one's.
  bool right_hand = true;
  double mean_diameter = 0;  // D, mm
  double wire = 0;           // d, mm
  double active_turns = 0;   // nc
  double end_turns = 0.75;   // closed turns at each end
  double total_turns = 0;    // nc + 2 end turns: the design's ncelk
  double length = 0;         // between the plates, mm
  double pitch = 0;          // of the active turns, mm

  // The height of the wire's centre line after `turn` turns from the lower
  // end (0 to total_turns). It starts a quarter wire below the plate: the
  // ground end.
  double Height(double turn) const;
  // The wire's centre line across the axis at `turn`: x from the axis, and z
  // towards the viewer (positive: the front half of the turn).
  double X(double turn) const;
  double Z(double turn) const;
  // The centres where the wire crosses the section plane on the right of the
  // axis (x = +D/2), bottom to top, each with some of the wire between the
  // plates.
  std::vector<double> SectionHeights() const;
  double OutsideRadius() const { return (mean_diameter + wire) / 2; }
  double InsideRadius() const { return (mean_diameter - wire) / 2; }
};

enum class TDimensionSide { Left, Right, Top, Bottom };

// A dimension line: the distance between two points of the scene, drawn
// beside the nest on `side`, `level` steps away from it (0 the nearest).
// Horizontal dimensions measure x, vertical ones y.
struct TDimension {
  std::string text;  // "D = 232"
  double from = 0;   // mm: x of a horizontal, y of a vertical dimension
  double to = 0;
  // Where the extension lines start: y of a horizontal dimension, x of a
  // vertical one, in mm.
  double base = 0;
  TDimensionSide side = TDimensionSide::Top;
  int level = 0;
  double Value() const { return to - from; }
};

// One nest at one state: both springs on the lower plate at y = 0, the upper
// plate on the longer one.
struct TNestState {
  const char* caption = "";
  TCoilDrawing outer;
  TCoilDrawing inner;
  double plate_gap = 0;        // mm, the longer spring's length
  double plate_thickness = 0;  // mm
  double plate_half_width = 0; // mm from the axis
  std::vector<TDimension> dimensions;
};

struct TNestPicture {
  TStage stage = TStage::Secondary;
  TNestState free;    // each spring at its l0
  TNestState loaded;  // both at l8
  double radial_clearance = 0;  // mm between the outer spring's inside and the inner one's outside
  char separator = '.';         // of the decimals in its texts
};

TCoilDrawing MakeCoil(const TSpring& spring, bool outer, double length_m);
// Its texts with `separator` before the decimals: "." as the results, "," on
// the report's Czech pages.
TNestPicture MakeNestPicture(const TSuspensionDesign& design, TStage stage, char separator = '.');

// A length in mm for a dimension: one decimal, none when it is whole.
std::string MillimetreText(double mm, char separator = '.');

}  // namespace kerunda
