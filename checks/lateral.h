#pragma once
// A nest in the bogie: how stiff each spring is sideways, the stress an end
// offset adds, and how much the coils grow in diameter as they close. A
// secondary spring of a passenger bogie is a flexicoil: the body sways on it
// by tens of millimetres, so these are the figures the vehicle-dynamics
// model and the nest's fit need beside the vertical ones. Plain double
// precision, SI units, as the other checks.

#include <optional>

namespace kerunda {

// What the lateral figures of one spring read of it.
struct TCoilSection {
  double d = 0;  // wire diameter, m
  double D = 0;  // mean coil diameter, m
  double n = 0;  // active coils
};

// Haringx's column: the spring bends and shears, both rigidities in
// proportion to its current length L.
//   bending B = 2EG/(E+2G) · d⁴ L / (32 n D),  shear S = E d⁴ L / (8 n D³)
//   κ = √(F (1 + F/S) / B),  k_Q = F / (2 (1 + F/S) tan(κL/2)/κ − L)
double BendingRigidity(const TCoilSection& x, double E, double G, double L);
double ShearRigidity(const TCoilSection& x, double E, double L);
// κL, the column's load parameter: π where a lone spring sways, 2π where it
// buckles with both ends held parallel.
double LateralLoadParameter(const TCoilSection& x, double E, double G, double F, double L);

// The lateral stiffness of a spring at axial force F and length L with both
// ends held parallel, N/m. It is 1 / (L/S + L³/(12 B)) at F = 0, falls to 0
// at κL = π and is negative beyond; none from κL = 2π on (the spring has
// buckled), nor for a spring with no positive length or no finite figure.
std::optional<double> LateralStiffness(const TCoilSection& x, double E, double G, double F, double L);

// The corrected shear stress of a spring at F and L whose ends are offset
// sideways by s (the lateral stiffness k at F, L given): the end moment
// M = (F s + k s L) / 2 adds to the coil's torsion,
//   τ = 8 D F / (π d³) · (1 + 2M / (F D)).
double LateralOffsetStress(const TCoilSection& x, double F, double L, double k, double s);

// The free pitch m = d + (l0 − Lc) / nc, with Lc the solid length.
double FreePitch(double d, double l0, double solid_length, double nc);
// How much the outside diameter has grown at solid length, EN 13906-1:
// ΔDe = 0.1 (m² − 0.8 m d − 0.2 d²) / D.
double DiameterGrowthAtSolid(double m, double d, double D);

}  // namespace kerunda
