#include "checks/lateral.h"

#include <cmath>
#include <numbers>

namespace kerunda {

namespace {

constexpr double kPiD = std::numbers::pi;

double Fourth(double x) { return x * x * x * x; }

// (tan u / u − 1) / u², which the stiffness needs near u = κL/2 = 0 where
// tan u / u − 1 loses its digits: below 0.1 its Taylor series, whose next
// term is below 1e-15 of the sum.
double TanExcess(double u) {
  const double u2 = u * u;
  if (u < 0.1)
    return 1.0 / 3 + u2 * (2.0 / 15 + u2 * (17.0 / 315 + u2 * (62.0 / 2835 + u2 * (1382.0 / 155925 +
                                                                                  u2 * 21844.0 / 6081075))));
  return (std::tan(u) / u - 1) / u2;
}

}  // namespace

double BendingRigidity(const TCoilSection& x, double E, double G, double L) {
  return 2 * E * G / (E + 2 * G) * Fourth(x.d) * L / (32 * x.n * x.D);
}

double ShearRigidity(const TCoilSection& x, double E, double L) {
  return E * Fourth(x.d) * L / (8 * x.n * x.D * x.D * x.D);
}

double LateralLoadParameter(const TCoilSection& x, double E, double G, double F, double L) {
  const double B = BendingRigidity(x, E, G, L);
  const double S = ShearRigidity(x, E, L);
  return std::sqrt(F * (1 + F / S) / B) * L;
}

std::optional<double> LateralStiffness(const TCoilSection& x, double E, double G, double F, double L) {
  if (!(L > 0) || !(F >= 0)) return std::nullopt;
  const double B = BendingRigidity(x, E, G, L);
  const double S = ShearRigidity(x, E, L);
  const double shear = 1 + F / S;
  const double kappa_l = std::sqrt(F * shear / B) * L;
  if (!(kappa_l < 2 * kPiD)) return std::nullopt;
  // F / (2 (1 + F/S) tan(κL/2)/κ − L) with the F taken out of the
  // denominator, which is then L/S + (1 + F/S)² L³ g / (4B) with
  // g = (tan u / u − 1) / u²: one expression from F = 0 (g = 1/3, the
  // plain column 1 / (L/S + L³/(12B))) to κL just below 2π.
  const double k = 1 / (L / S + shear * shear * L * L * L * TanExcess(kappa_l / 2) / (4 * B));
  if (!std::isfinite(k)) return std::nullopt;
  return k;
}

double LateralOffsetStress(const TCoilSection& x, double F, double L, double k, double s) {
  const double M = (F * s + k * s * L) / 2;
  // 8 D F / (π d³) · (1 + 2M / (F D)) multiplied out, which holds at F = 0 too.
  return 8 * (x.D * F + 2 * M) / (kPiD * x.d * x.d * x.d);
}

double FreePitch(double d, double l0, double solid_length, double nc) {
  return d + (l0 - solid_length) / nc;
}

double DiameterGrowthAtSolid(double m, double d, double D) {
  return 0.1 * (m * m - 0.8 * m * d - 0.2 * d * d) / D;
}

}  // namespace kerunda
