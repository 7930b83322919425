#pragma once
// How the windows show a study: every column of its CSV by Czech name with
// the unit, every cell as text with the regional separator, the figures
// rounded as the main window's grid and summary round them (so a variant
// reads as it would after its own Calculate), and the lines a chart of a
// figure draws: the stiffness ratio's target band and the summary's red
// limits. The CSV and the batch tool keep the keys and the full digits.
//
//   StudyColumnLook / StudyColumnTitle   a column's name, unit and rounding
//   StudyCellText                        a cell as the table shows it
//   StudyAxisTitle, StudyRowTitle        a varied row by name and unit
//   StudyFigureMarks                     the band and the red limits

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/rules.h"
#include "study/study.h"

namespace kerunda {

// A numeric column that is a figure of the design: its Czech name, its unit
// (SI, as the grid shows it; "" for a pure number) and its decimals (as
// the grid and the summary round it; kAsCalculated: not at all).
struct TStudyFigureLook {
  const char* name;
  const char* unit;
  int decimals;
};

// The look of a column of StudyCsvColumns: the figures and spring_mass have
// one, the others (keys, texts, counts) none.
const TStudyFigureLook* StudyColumnLook(std::string_view column);
const TStudyFigureLook& StudyFigureLook(TStudyFigure figure);

// "Frekvence prázdného vozu [Hz]"; a varied row by its name and unit; the
// other columns by their Czech captions.
std::string StudyColumnTitle(const TStudyPlan& plan, std::size_t column);
std::string StudyFigureTitle(const TStudyFigureLook& look);

// The text of column `column` of records[i]: a figure rounded as shown, a
// count whole, conforming as "ano" or "ne", with `separator`; "" where the
// CSV leaves the field empty.
std::string StudyCellText(const TStudyResult& result, std::size_t i, std::size_t column, char separator);
// An outcome as the table names it: "ok", "bez kombinace", "chyba",
// "nespočteno".
const char* StudyOutcomeText(TVariantOutcome outcome);
// The numeric columns a study is pictured and ranked by: the figures, then
// the springs' mass.
std::vector<std::string> StudyQuantityColumns();
// A figure rounded as shown, with `separator`.
std::string StudyFigureText(const TStudyFigureLook& look, double value, char separator);

// A row a study can vary by Czech name and unit, "Zástavbová délka l1,
// sekundár [mm]"; a key that names no row stays as it is.
std::string StudyRowTitle(std::string_view key);
std::string StudyAxisTitle(const TStudyAxis& axis);

// A study's running time as the engineer reads it: seconds to one decimal
// ("0,4 s"), whole minutes from two minutes on ("3 min").
std::string StudyDurationText(double seconds, char separator);

// What a chart of a column marks. The band is where the balance loop puts
// the stiffness ratio; a value below red_below or above red_above is shown
// red in the main window's summary.
struct TStudyFigureMarks {
  std::optional<double> band_low;
  std::optional<double> band_high;
  std::optional<double> red_below;
  std::optional<double> red_above;
};
TStudyFigureMarks StudyFigureMarks(std::string_view column, const TDesignRules& rules);
// Whether the cell of records[i] in `column` is red: a summary figure of an
// Ok variant outside its limits, as the main window marks it.
bool StudyCellRed(const TStudyResult& result, std::size_t i, std::string_view column);
// The rules of the study's base table; the defaults where a rule row is no
// number (each variant's Calculate tells that itself).
TDesignRules StudyBaseRules(const TStudyPlan& plan);

}  // namespace kerunda
