#pragma once
// The figures a calculated car is read by, each described once: its key,
// where the design state keeps it, its unit, how the grid and the summary
// round it, how the report shows it and the limits outside which it is
// marked red. The grid and the protocol, the report, the batch tool's JSON,
// the study's columns and the windows all go through these two tables:
//
//   kSpringFigures     the 24 rows of the grid, one figure of each spring
//   kSummaryFigures    the 10 figures of the summary, of the car or a stage
//   LimitSide / Outside / LimitExplanation   the red marks

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calc/design.h"
#include "checks/display.h"
#include "messages/report.h"
#include "messages/results.h"

namespace kerunda {

// How the grid and the summary round what they show: to a number of
// decimals, to a whole number (0), or not at all (kAsCalculated). The study
// rounds its figures so too.
inline constexpr int kAsCalculated = -1;
double RoundAsShown(double value, int decimals);

// The values a figure may take before it is marked red, compared as the
// doubles the design state stores: a value standing exactly on a limit is
// inside.
struct TLimits {
  std::optional<double> low;
  std::optional<double> high;

  bool Any() const { return low || high; }
};

// A figure of each of the four springs: a row of the grid below its two
// heading rows.
struct TSpringFigure {
  const char* key;      // the spring's field, "D", "F8"; "end_coils" for the end coils
  const char* heading;  // first column of the grid and the protocol
  const char* name;     // Czech, in the report: messages::kResultRowNames by key
  const char* unit;     // the grid's: SI, forces in kN; "" for a pure number
  bool kilo;            // a force kept in N that the grid shows in kN
  int decimals;         // the grid's rounding
  TDisplay report;      // the report's unit and decimals
  bool coils;           // counted in quarter coils: the report drops trailing zeros
  bool pair;            // belongs to the stage's pair: shown under the inner spring only
  double (*value)(const TSuspensionDesign& s, const TSpringInfo& spring);
};

// A figure of the car, or of one stage: a field of the summary.
struct TSummaryFigure {
  std::string_view key;  // the design state's name of it, in the JSON and the CSV
  double TSuspensionDesign::*member;
  const char* unit;  // as the summary and the protocol show it; "" for a pure number
  int decimals;      // the summary's rounding
  TDisplay report;   // the report's unit and decimals
  TLimits limits;    // none for most
};

namespace figures {

// The report's units: lengths in mm to 0.1, forces in kN, stresses in MPa,
// stiffnesses in N/mm.
inline constexpr TDisplay kMm = {"mm", 3, 1};
inline constexpr TDisplay kKn = {"kN", -3, 2};
inline constexpr TDisplay kMpa = {"MPa", -6, 0};
inline constexpr TDisplay kNPerMm = {"N/mm", -3, 1};
inline constexpr TDisplay kHz = {"Hz", 0, 2};
inline constexpr TDisplay kRatio = {"", 0, 3};
inline constexpr TDisplay kCoilCount = {"", 0, 2};

template <double TSpring::*member>
double Field(const TSuspensionDesign& s, const TSpringInfo& spring) {
  return (s.*spring.member).*member;
}
// The installed length as typed, in metres: the springs' own l1 may have
// moved when a pair was equalised.
double InstalledLength(const TSuspensionDesign& s, const TSpringInfo& spring);
double Clearance(const TSuspensionDesign& s, const TSpringInfo& spring);
double EndCoils(const TSuspensionDesign& s, const TSpringInfo& spring);

}  // namespace figures

inline constexpr std::array<TSpringFigure, 24> kSpringFigures = [] {
  using namespace figures;
  std::array<TSpringFigure, 24> rows{{
      {"l1", "l1", nullptr, "m", false, kAsCalculated, kMm, false, false, InstalledLength},
      {"D", "D", nullptr, "m", false, 3, kMm, false, false, Field<&TSpring::D>},
      {"vule", messages::kGridClearance, nullptr, "m", false, 3, kMm, false, true, Clearance},
      {"d", messages::kGridWireDiameter, nullptr, "m", false, kAsCalculated, kMm, false, false, Field<&TSpring::d>},
      {"F8", "F8", nullptr, "kN", true, 2, kKn, false, false, Field<&TSpring::F8>},
      {"C", "C", nullptr, "", false, 3, kRatio, false, false, Field<&TSpring::C>},
      {"koeficient", messages::kGridCoefficient, nullptr, "", false, 3, kRatio, false, false, Field<&TSpring::koeficient>},
      {"tau8", "tau8", nullptr, "Pa", false, 0, kMpa, false, false, Field<&TSpring::tau8>},
      {"F1", "F1", nullptr, "kN", true, 2, kKn, false, false, Field<&TSpring::F1>},
      {"F7", "F7", nullptr, "kN", true, 2, kKn, false, false, Field<&TSpring::F7>},
      {"nc", messages::kGridActiveCoils, nullptr, "", false, kAsCalculated, kCoilCount, true, false, Field<&TSpring::nc>},
      // Every spring is drawn with 1.5 end coils; two decimals show them so.
      {"end_coils", messages::kGridEndCoils, nullptr, "", false, 2, kCoilCount, true, false, EndCoils},
      {"ncelk", "ncelk", nullptr, "", false, kAsCalculated, kCoilCount, true, false, Field<&TSpring::ncelk>},
      {"k", "k", nullptr, "N/m", false, 0, kNPerMm, false, false, Field<&TSpring::k>},
      {"z1", "z1", nullptr, "m", false, 3, kMm, false, false, Field<&TSpring::z1>},
      {"z7", "z7", nullptr, "m", false, 3, kMm, false, false, Field<&TSpring::z7>},
      {"z8", "z8", nullptr, "m", false, 3, kMm, false, false, Field<&TSpring::z8>},
      {"l9", "l9", nullptr, "m", false, 3, kMm, false, false, Field<&TSpring::l9>},
      {"l0", "l0", nullptr, "m", false, 3, kMm, false, false, Field<&TSpring::l0>},
      {"l7", "l7", nullptr, "m", false, 3, kMm, false, false, Field<&TSpring::l7>},
      {"l8", "l8", nullptr, "m", false, 3, kMm, false, false, Field<&TSpring::l8>},
      {"t8", "t8", nullptr, "m", false, 3, kMm, false, false, Field<&TSpring::t8>},
      {"a8", "a8", nullptr, "m", false, 3, kMm, false, false, Field<&TSpring::a8>},
      {"pomer_k", messages::kGridStiffnessShare, nullptr, "", false, 3, kRatio, false, false, Field<&TSpring::pomer_k>},
  }};
  // The report's Czech name of each row by its key.
  for (TSpringFigure& row : rows)
    for (const messages::TResultRowName& n : messages::kResultRowNames)
      if (std::string_view(row.key) == n.key) row.name = n.name;
  return rows;
}();
static_assert([] {
  for (const TSpringFigure& f : kSpringFigures)
    if (f.name == nullptr) return false;
  return messages::kResultRowNames.size() == kSpringFigures.size();
}(), "every row of the grid has its Czech name");

// In the order of the summary's texts (TResultsView::summary, the JSON's
// "summary"). A passenger car rides well with its body's frequencies between
// 1.0 and 1.4 Hz; its buffers may move vertically by 70 mm at the most.
inline constexpr std::array<TSummaryFigure, 10> kSummaryFigures = [] {
  using namespace figures;
  using S = TSuspensionDesign;
  return std::array<TSummaryFigure, 10>{{
      {"k_ratio", &S::k_ratio, "", 3, kRatio, {}},
      {"sek_k_duplex", &S::sek_k_duplex, "N/m", 0, kNPerMm, {}},
      {"prim_k_duplex", &S::prim_k_duplex, "N/m", 0, kNPerMm, {}},
      {"sek_k_stage", &S::sek_k_stage, "N/m", 0, kNPerMm, {}},
      {"prim_k_stage", &S::prim_k_stage, "N/m", 0, kNPerMm, {}},
      {"k_result", &S::k_result, "N/m", 0, kNPerMm, {}},
      {"f_loaded", &S::f_loaded, "Hz", 3, kHz, {1.0, 1.4}},
      {"f_empty", &S::f_empty, "Hz", 3, kHz, {1.0, 1.4}},
      {"f_bogie", &S::f_bogie, "Hz", 3, kHz, {}},
      {"max_buffer_displacement", &S::max_buffer_displacement, "m", 3, kMm, {std::nullopt, 0.07}},
  }};
}();

// The figure of a key; the grid's by its spring field name, the summary's by
// its own. Null for a key of neither.
constexpr const TSpringFigure* SpringFigureOfKey(std::string_view key) {
  for (const TSpringFigure& f : kSpringFigures)
    if (f.key == key) return &f;
  return nullptr;
}
constexpr const TSummaryFigure* SummaryFigureOfKey(std::string_view key) {
  for (const TSummaryFigure& f : kSummaryFigures)
    if (f.key == key) return &f;
  return nullptr;
}
// The same for a key the caller knows to be there; throws std::invalid_argument otherwise.
const TSummaryFigure& SummaryFigure(std::string_view key);

// The grid's text of a figure of one spring: "" under an outer spring for a
// figure of the pair.
std::string GridText(const TSpringFigure& figure, const TSuspensionDesign& s, const TSpringInfo& spring);
// The summary's text of a figure.
std::string SummaryText(const TSummaryFigure& figure, const TSuspensionDesign& s);

// Which side of its limits a value lies, the reason its field is red; a
// figure without limits is always inside.
enum class TLimitSide { Inside, Above, Below };
TLimitSide LimitSide(const TLimits& limits, double value);
// Whether the figure's value is marked red: in the summary, the report, the
// JSON and the study alike.
bool Outside(const TSummaryFigure& figure, double value);
// The red field's explanation, in Czech with the limit and its unit (numbers
// with `separator`); empty for a value inside its limits.
std::string LimitExplanation(const TSummaryFigure& figure, double value, char separator);

}  // namespace kerunda
