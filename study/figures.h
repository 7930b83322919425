#pragma once
// How the windows show a study's figures: by Czech name with the unit, and
// rounded as the main window's grid and summary round them, so a variant
// reads as it would after its own Calculate. Also the lines a chart of a
// figure draws: the stiffness ratio's target band and the summary's red
// limits.

#include <optional>
#include <string>

#include "calc/rules.h"
#include "study/study.h"

namespace kerunda {

struct TStudyFigureLook {
  const char* name;  // Czech
  const char* unit;  // SI, as the grid shows it; "" for a pure number
  int decimals;      // as protocol/results rounds it (kAsCalculated: not at all)
};

const TStudyFigureLook& StudyFigureLook(TStudyFigure figure);
// The mass of every spring of both stages, kept beside the figures.
const TStudyFigureLook& SpringMassLook();

// "Frekvence prázdného vozu [Hz]".
std::string StudyFigureTitle(const TStudyFigureLook& look);
// The figure rounded as shown, with `separator`.
std::string StudyFigureText(const TStudyFigureLook& look, double value, char separator);

// A varied parameter by Czech name and unit, "Zástavbová délka l1, sekundár
// [mm]"; a row without a Czech name by its key.
std::string StudyAxisTitle(const TStudyAxis& axis);

// A study's running time as the engineer reads it: seconds to one decimal
// ("0,4 s"), whole minutes from two minutes on ("3 min").
std::string StudyDurationText(double seconds, char separator);

// What a chart of the figure marks. The band is where the balance loop puts
// the stiffness ratio; a value below red_below or above red_above is shown
// red in the main window's summary.
struct TStudyFigureMarks {
  std::optional<double> band_low;
  std::optional<double> band_high;
  std::optional<double> red_below;
  std::optional<double> red_above;
};
TStudyFigureMarks StudyFigureMarks(TStudyFigure figure, const TDesignRules& rules);

}  // namespace kerunda
