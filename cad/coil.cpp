#include "cad/coil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "checks/ordersheet.h"
#include "messages/cad.h"

namespace kerunda {

namespace {

// The height gained by a smooth unit step of the pitch, centred at 0 and
// `width` turns wide: 0 before it, x after it. Its slope rises as
// u - sin(2 pi u) / (2 pi), so that the pitch and its rate of change are
// continuous: a smooth spine, and a sweep without creases.
long double BlendedRise(long double x, long double width) {
  const long double half = width / 2.0L;
  if (x <= -half) return 0.0L;
  if (x >= half) return x;
  const long double u = (x + half) / width;
  const long double pi = std::numbers::pi_v<long double>;
  return width * (u * u / 2.0L + (std::cos(2.0L * pi * u) - 1.0L) / (4.0L * pi * pi));
}

}  // namespace

double TCoilPath::Height(double turn) const {
  const long double t = std::clamp(turn, 0.0, total_turns);
  const long double d = wire;
  const long double e = end_turns;
  const long double extra = static_cast<long double>(active_pitch) - d;
  const long double rise = BlendedRise(t - e, blend_turns) - BlendedRise(t - e - active_turns, blend_turns);
  return static_cast<double>(-d / 4.0L + d * t + extra * rise);
}

double TCoilPath::Angle(double turn) const {
  const long double angle = 2.0L * std::numbers::pi_v<long double> * turn;
  return static_cast<double>(right_hand ? angle : -angle);
}

TCoilPath CoilPathOf(const TSpring& spring, bool outer, double length_m) {
  TCoilPath path;
  path.right_hand = outer;
  path.mean_diameter = static_cast<double>(spring.D * 1000.0L);
  path.wire = static_cast<double>(spring.d * 1000.0L);
  path.active_turns = spring.nc;
  path.end_turns = EndCoilsPerEnd(spring);
  path.total_turns = spring.ncelk;
  path.length = static_cast<double>(length_m * 1000.0L);
  path.active_pitch = ActivePitch(spring, path.length, path.wire);
  // Half a turn, or less where the end turns or the active ones are fewer.
  path.blend_turns = std::min({0.5, path.end_turns, path.active_turns / 2});
  return path;
}

const char* CoilPathFault(const TCoilPath& path) {
  // The calculation's coils lie far inside these bounds; a file with other
  // figures is refused rather than modelled into nonsense.
  if (!(path.wire > 0 && path.mean_diameter > path.wire && path.length > 0)) return messages::kCadBadDimensions;
  if (!(path.active_turns > 0 && path.end_turns > 0 && path.total_turns <= kMaxCadTurns)) return messages::kCadBadCoils;
  // Turns that would touch or cross each other make no solid.
  if (!(path.active_pitch > path.wire)) return messages::kCadCoilsTouch;
  return nullptr;
}

}  // namespace kerunda
