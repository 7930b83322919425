/*
 * Stateless spring formulas, each usable alone; computed results leave through Stored, which
 * throws on a pending fault, while the fixed coefficients are returned directly.
 */
#include "calc/formulas.h"

#include "calc/fpu.h"

namespace kerunda {

// Arguments are doubles; the arithmetic runs in long double and each result
// is rounded once, on return.

double SpringIndex(double D, double d) {
  return Stored(static_cast<long double>(D) / d);
}

double LoadShare(double F, double d_this, double d_other) {
  const long double t = static_cast<long double>(d_this) * d_this;
  const long double o = static_cast<long double>(d_other) * d_other;
  return Stored(F * t / (t + o));
}

double ShearStress(double F, double D, double d, double k) {
  const long double d3 = static_cast<long double>(d) * d * d;
  return Stored(8.0L * F * D * k / (kPi * d3));
}

double UicCoefficient(double C) {
  const long double c = C;
  // C = 10 gives 1.1 * (1 + 0.125 * 1.1) = 1.25125, kept as it is; C = 5 gives 1.43, cut to 1.35.
  const long double r = 1.1L * (1.0L + (5.0L / (4.0L * c)) * (1.0L + 1.0L / c));
  // The clamped returns bypass Stored, so the fault of C = 0 must be caught here, or its infinity
  // would come back as 1.35.
  CheckPendingFaults(r);
  if (r < 1.15L) return 1.15;
  if (r <= 1.35L) return Stored(r);
  return 1.35;
}

double CorrectionCoefficient(double C, TCoefficientMethod method) {
  const long double c = C;
  switch (method) {
    case cmWahl:
      return Stored((4.0L * c - 1.0L) / (4.0L * c - 4.0L) + 0.615L / c);
    case cmSopwith:
      return Stored((c + 0.2L) / (c - 1.0L));
    case cmUIC:
      return UicCoefficient(C);
    case cmNone:
    default:
      return 1.0;
  }
}

double SpringStiffness(double d, double D, double n) {
  const long double d4 = static_cast<long double>(d) * d * d * d;
  const long double D3 = static_cast<long double>(D) * D * D;
  return Stored(kShearModulus * d4 / (8.0L * D3 * n));
}

double CoilGap(double l0, double n, double d, double z8) {
  const long double nn = n;
  // Negative when n + 1 wire thicknesses and z8 together exceed l0; nothing is clamped here.
  return Stored((l0 - (nn + 1.0L) * d - z8) / nn);
}

}  // namespace kerunda
