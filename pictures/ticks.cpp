/*
 * Picks round tick spacing for a chart axis and lists the tick values. NiceAxis widens the data
 * range to whole steps from NiceStep, and AxisTicks walks the result.
 */
#include "pictures/ticks.h"

#include <algorithm>
#include <cmath>

namespace kerunda {

double NiceStep(double span, int max_ticks) {
  if (!(span > 0) || !std::isfinite(span)) return 1;
  const double rough = span / std::max(1, max_ticks);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // A span of 7 with 5 intervals gives rough 1.4 and power 1, so factor 2 is the first to reach
  // it.
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= rough) return factor * power;
  return 10 * power;
}

TAxis NiceAxis(double low, double high, int max_ticks) {
  TAxis axis;
  axis.step = NiceStep(high - low, max_ticks);
  axis.min = std::floor(low / axis.step) * axis.step;
  axis.max = std::ceil(high / axis.step) * axis.step;
  if (axis.max <= axis.min) axis.max = axis.min + axis.step;
  return axis;
}

std::vector<double> AxisTicks(const TAxis& axis) {
  std::vector<double> ticks;
  if (!(axis.step > 0) || !std::isfinite(axis.max - axis.min)) return ticks;
  const long n = std::lround((axis.max - axis.min) / axis.step);
  // A step far below the span would give millions of ticks: none instead.
  if (n < 0 || n > 1000) return ticks;
  for (long i = 0; i <= n; ++i) ticks.push_back(axis.min + static_cast<double>(i) * axis.step);
  return ticks;
}

int TickDecimals(double step) {
  if (!(step > 0) || !std::isfinite(step)) return 0;
  // The 1e-9 keeps a step such as 0.001 from flooring to -4 when its logarithm lands just under
  // -3.
  return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

}  // namespace kerunda
