#pragma once
// How far a running study has come: the share done, the pace so far and the
// time the rest takes at that pace. The batch tool's progress line and the
// window's progress bar tell the same figures.

#include <optional>
#include <string>

#include "study/study.h"

namespace kerunda {

struct TStudyPace {
  int percent = 0;                      // of the run's variants done, rounded down
  std::optional<double> per_second;     // variants a second; once some are done
  std::optional<double> seconds_left;   // at that pace; while some are left
};

// The pace of a run that has taken `seconds` so far.
TStudyPace StudyPace(const TStudyProgress& progress, double seconds);

// A time as a clock reads it, to the second: "45 s", "12 min 05 s",
// "3 h 20 min" (the units read alike in Czech and English).
std::string StudyClockText(double seconds);

}  // namespace kerunda
