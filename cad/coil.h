#pragma once
// The centre line of one spring's wire as the CAD solid follows it, in
// millimetres, z up from the seat. The same coil as the drawings: three
// quarters of a closed turn at each end (pitch d, the wire's centre starting
// a quarter wire below the seat, so that grinding at z = 0 and at the length
// leaves a flat end) and the active turns at (L - d) / nc between them. A
// real spring has no kink where the pitch changes: the pitch blends from d
// to the active pitch over half a turn, and back, without changing the
// heights of the ends.

#include "calc/design.h"

namespace kerunda {

// More turns than the calculation's coil search gives; a coil beyond it is
// refused, as the drawings leave it empty.
inline constexpr double kMaxCadTurns = 100;

struct TCoilPath {
  bool right_hand = true;    // outer springs right-hand, inner left-hand
  double mean_diameter = 0;  // D, mm
  double wire = 0;           // d, mm
  double active_turns = 0;   // nc
  double end_turns = 0;      // closed turns at each end, (ncelk - nc) / 2
  double total_turns = 0;    // ncelk
  double length = 0;         // between the seats, mm
  double active_pitch = 0;   // mm
  double blend_turns = 0;    // the width of each pitch change, in turns

  // The wire centre's height after `turn` turns from the lower end.
  double Height(double turn) const;
  // Its angle about the axis, in radians: growing with the height for a
  // right-hand spring, falling for a left-hand one.
  double Angle(double turn) const;
  double OutsideDiameter() const { return mean_diameter + wire; }
};

// The coil of `spring` standing at `length_m` between its seats.
TCoilPath CoilPathOf(const TSpring& spring, bool outer, double length_m);

// What a coil must have for a sound solid; empty when it has it, else why
// not, in Czech.
const char* CoilPathFault(const TCoilPath& path);

}  // namespace kerunda
