/*
 * Turns a running study's counts into a percentage, a pace and a time left, and seconds into short
 * text.
 */
#include "study/progress.h"

#include <algorithm>
#include <cstdio>

namespace kerunda {

TStudyPace StudyPace(const TStudyProgress& progress, double seconds) {
  TStudyPace pace;
  // At least 1, so that an empty run gives 0 percent instead of a division by zero.
  const double total = static_cast<double>(std::max<std::size_t>(progress.total, 1));
  const double done = static_cast<double>(progress.done);
  pace.percent = static_cast<int>(100 * done / total);
  if (seconds > 0 && progress.done > 0) {
    pace.per_second = done / seconds;
    if (progress.done < progress.total) pace.seconds_left = (total - done) / *pace.per_second;
  }
  return pace;
}

std::string StudyClockText(double seconds) {
  // Rounded before the unit is chosen: 59.6 reads "1 min 00 s". A negative time reads "0 s".
  const auto s = static_cast<unsigned long long>(std::max(0.0, seconds) + 0.5);
  char text[48];
  if (s < 60)
    std::snprintf(text, sizeof text, "%llu s", s);
  else if (s < 3600)
    std::snprintf(text, sizeof text, "%llu min %02llu s", s / 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%llu h %02llu min", s / 3600, s / 60 % 60);
  return text;
}

}  // namespace kerunda
