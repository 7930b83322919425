#pragma once
// Round axis ticks for every chart: the characteristics here and the
// study's line charts. Plain numbers, no drawing.

#include <vector>

namespace kerunda {

struct TAxis {
  double min = 0;
  double max = 0;
  double step = 0;  // between ticks; min and max are multiples of it
};

// A step of 1, 2 or 5 times a power of ten that divides `span` into at most
// `max_ticks` intervals; 1 for a span that is not a positive finite number.
double NiceStep(double span, int max_ticks);

// The axis from the multiple of the step at or below `low` to the one at or
// above `high`, at least one step long.
TAxis NiceAxis(double low, double high, int max_ticks);

// The tick values from min to max.
std::vector<double> AxisTicks(const TAxis& axis);

// The decimals a tick's text needs at this step: 0 for 1, 2, 5, 10 …, 1
// for 0.5, 2 for 0.02.
int TickDecimals(double step);

}  // namespace kerunda
