/*
 * Gives a study's figures their names, units and rounding from a compile-time table indexed by
 * TStudyFigure, and makes titles, texts and chart marks from it. It reads no records: the caller
 * passes the value, and the look decides how it is rounded.
 */
#include "study/figures.h"

#include <array>

#include "calc/numbers.h"
#include "checks/quantities.h"
#include "messages/study.h"
#include "params/rows.h"
#include "protocol/results.h"

namespace kerunda {

namespace {

// Shared by both nest masses and the springs' total, so they round alike.
constexpr int kNestMassDecimals = kStageQuantities[0].display.decimals;

constexpr std::array<TStudyFigureLook, kStudyFigures> MakeLooks() {
  std::array<TStudyFigureLook, kStudyFigures> looks{};
  for (std::size_t i = 0; i < kStudyFigures; ++i) looks[i] = {text::kStudyFigureNames[i], "", kAsCalculated};
  // The first twelve figures are three runs of four: 0 to 3 diameters, 4 to 7 wires, 8 to 11 coil
  // counts, which keep the empty unit. Pass i = 1 fills figures 1, 5 and 9. TStudyFigure must keep
  // this order.
  for (std::size_t i = 0; i < 4; ++i) {
    looks[i].unit = "m";
    looks[i].decimals = kDiameterDecimals;
    looks[i + 4].unit = "m";
    looks[i + 4].decimals = kWireDecimals;
    looks[i + 8].decimals = kCoilsDecimals;
  }
  // Figures not set here or in the loop above stay without unit and unrounded.
  const auto set = [&looks](TStudyFigure figure, const char* unit, int decimals) {
    looks[static_cast<std::size_t>(figure)].unit = unit;
    looks[static_cast<std::size_t>(figure)].decimals = decimals;
  };
  set(TStudyFigure::kKRatio, "", kSummaryDecimals[0]);
  set(TStudyFigure::kKResult, "N/m", kSummaryDecimals[5]);
  set(TStudyFigure::kFLoaded, "Hz", kSummaryDecimals[6]);
  set(TStudyFigure::kFEmpty, "Hz", kSummaryDecimals[7]);
  set(TStudyFigure::kFBogie, "Hz", kSummaryDecimals[8]);
  set(TStudyFigure::kMaxBufferDisplacement, "m", kSummaryDecimals[9]);
  set(TStudyFigure::kSekNestMass, "kg", kNestMassDecimals);
  set(TStudyFigure::kPrimNestMass, "kg", kNestMassDecimals);
  return looks;
}

constexpr std::array<TStudyFigureLook, kStudyFigures> kLooks = MakeLooks();
// MakeLooks picks summary decimals by position. These checks tie each position to its key, so a
// reordered summary stops the build instead of rounding a figure with another's decimals.
static_assert(kSummaryKeys[0] == "k_ratio" && kSummaryKeys[5] == "k_result" && kSummaryKeys[6] == "f_loaded" &&
              kSummaryKeys[7] == "f_empty" && kSummaryKeys[8] == "f_bogie" &&
              kSummaryKeys[9] == "max_buffer_displacement");
static_assert(std::string_view(kStageQuantities[0].key) == "nest_mass");

constexpr TStudyFigureLook kSpringMass = {text::kStudySpringMass, "kg", kNestMassDecimals};

}  // namespace

const TStudyFigureLook& StudyFigureLook(TStudyFigure figure) { return kLooks[static_cast<std::size_t>(figure)]; }

const TStudyFigureLook& SpringMassLook() { return kSpringMass; }

std::string StudyFigureTitle(const TStudyFigureLook& look) { return text::WithUnit(look.name, look.unit); }

std::string StudyFigureText(const TStudyFigureLook& look, double value, char separator) {
  return FormatNumber(RoundAsShown(value, look.decimals), separator);
}

// Rows count from 1, so row 1 is kParameterTable[0]. The range test comes before the subtraction,
// which would wrap for row 0; a row outside the table shows its key.
std::string StudyAxisTitle(const TStudyAxis& axis) {
  if (axis.row >= 1 && axis.row <= kParameterRows) {
    const TParameterRow& row = kParameterTable[static_cast<std::size_t>(axis.row - 1)];
    return text::WithUnit(row.name, row.unit);
  }
  return axis.key;
}

std::string StudyDurationText(double seconds, char separator) {
  // From exactly 120 s on the text is in minutes ("2 min"); 119.5 s still reads in seconds with
  // one decimal.
  if (seconds >= 120) return FormatNumber(RoundHalfEven(seconds / 60.0L)) + " min";
  return FormatNumber(RoundToDecimals(seconds, 1), separator) + " s";
}

// The two frequencies share one range. The buffer displacement has an upper limit only, so
// red_below stays empty and a chart must test each mark by itself.
TStudyFigureMarks StudyFigureMarks(TStudyFigure figure, const TDesignRules& rules) {
  TStudyFigureMarks marks;
  switch (figure) {
    case TStudyFigure::kKRatio:
      marks.band_low = rules.stiffness_ratio_min;
      marks.band_high = rules.stiffness_ratio_max;
      break;
    case TStudyFigure::kFEmpty:
    case TStudyFigure::kFLoaded:
      marks.red_below = kMinFrequency;
      marks.red_above = kMaxFrequency;
      break;
    case TStudyFigure::kMaxBufferDisplacement:
      marks.red_above = kMaxBufferDisplacement;
      break;
    default:
      break;
  }
  return marks;
}

}  // namespace kerunda
