#pragma once
// Helical compression spring mechanics. Every argument and every result is a
// double; each expression is evaluated in x87 extended precision and the
// result rounded to double. A zero divisor ends the calculation with the
// arithmetic fault it raises (see fpu.h).

#include "calc/design.h"

namespace kerunda {

// Shear modulus of the spring steel, Pa.
inline constexpr long double kShearModulus = 7.85e10L;
inline constexpr long double kPi = 3.141592653589793238462643383279502884L;

// C = D / d
double SpringIndex(double D, double d);
// Force on this spring of a duplex pair: F d_this^2 / (d_this^2 + d_other^2).
double LoadShare(double F, double d_this, double d_other);
// Corrected shear stress 8 F D k / (pi d^3).
double ShearStress(double F, double D, double d, double k);
// Stress correction coefficient at index C by the chosen method; 1 for no
// correction and for any value outside the four methods.
double CorrectionCoefficient(double C, TCoefficientMethod method);
// The UIC coefficient, clamped to [1.15, 1.35].
double UicCoefficient(double C);
// G d^4 / (8 D^3 n)
double SpringStiffness(double d, double D, double n);
// Gap between adjacent coils under the maximum force, (l0 - (n+1) d - z8) / n.
double CoilGap(double l0, double n, double d, double z8);

}  // namespace kerunda
