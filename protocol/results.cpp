#include "protocol/results.h"

#include <stdexcept>

#include "calc/numbers.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/results.h"
#include "messages/windows.h"
#include "params/table.h"

namespace kerunda {

namespace {

std::string Decimals(double value, int n) { return FormatNumber(RoundAsShown(value, n)); }
std::string Whole(double value) { return FormatNumber(RoundAsShown(value, 0)); }
std::string Unrounded(double value) { return FormatNumber(value); }
// Forces are kept in N and shown in kN; the product is rounded to a double
// before its 2 decimals are taken.
std::string KiloNewtons(double force) {
  return Decimals(static_cast<double>(force * 0.001L), 2);
}

struct RowHeading {
  const char* name;
  const char* unit;
};

// Rows 2 to 25.
constexpr RowHeading kRowHeadings[] = {
    {"l1", "m"},    {"D", "m"},     {text::kGridClearance, "m"},  {text::kGridWireDiameter, "m"},
    {"F8", "kN"},   {"C", ""},      {text::kGridCoefficient, ""}, {"tau8", "Pa"},
    {"F1", "kN"},   {"F7", "kN"},   {text::kGridActiveCoils, ""}, {text::kGridEndCoils, ""},
    {"ncelk", ""},  {"k", "N/m"},   {"z1", "m"},    {"z7", "m"},
    {"z8", "m"},    {"l9", "m"},    {"l0", "m"},    {"l7", "m"},
    {"l8", "m"},    {"t8", "m"},    {"a8", "m"},    {text::kGridStiffnessShare, ""},
};
static_assert(std::size(kRowHeadings) == kGridRows - 2);

// The number of end coils every spring is drawn with.
constexpr long double kEndCoils = 1.5L;

// The outer diameter of one stage against the one typed into its row: a
// message and the whole millimetres written back when they differ.
using ChangedText = std::string (*)(std::string_view typed, std::string_view now);

void ReportChangedDiameter(std::int32_t typed_mm, double outer_D, std::size_t row,
                           ChangedText message, TResultsView& view) {
  const long double difference = static_cast<long double>(typed_mm) - outer_D * 1000.0L;
  if (RoundHalfEven(difference) == 0.0L) return;
  const std::size_t index = row - 1;
  if (index >= view.lines.size())
    throw KerundaError(text::ListIndexOutOfBounds(static_cast<long>(view.lines.size())));
  const std::string new_value = FormatNumber(RoundHalfEven(outer_D * 1000.0L));
  view.memo.push_back(message(LineValue(view.lines[index]), new_value));
  view.lines[index] = LineWithValue(view.lines[index], new_value);
}

}  // namespace

double RoundAsShown(double value, int decimals) {
  if (decimals < 0) return value;
  if (decimals == 0) return static_cast<double>(RoundHalfEven(value));
  return RoundToDecimals(value, decimals);
}

int SummaryDecimals(std::string_view key) {
  for (std::size_t i = 0; i < kSummaryKeys.size(); ++i)
    if (kSummaryKeys[i] == key) return kSummaryDecimals[i];
  return kAsCalculated;
}

const std::string& TResultsView::Summary(std::string_view key) const {
  for (std::size_t i = 0; i < kSummaryKeys.size(); ++i)
    if (kSummaryKeys[i] == key) return summary[i];
  throw std::invalid_argument("no summary quantity " + std::string(key));
}

TLimitSide BufferDisplacementSide(double max_buffer_displacement) {
  return max_buffer_displacement > kBufferDisplacementLimit ? TLimitSide::Above : TLimitSide::Inside;
}

TLimitSide FrequencySide(double f) {
  if (f < kMinFrequency) return TLimitSide::Below;
  if (f > kMaxFrequency) return TLimitSide::Above;
  return TLimitSide::Inside;
}

TRedLimits RedLimits(double max_buffer_displacement, double f_empty, double f_loaded) {
  TRedLimits red;
  red.max_buffer_displacement = BufferDisplacementSide(max_buffer_displacement) != TLimitSide::Inside;
  red.f_empty = FrequencySide(f_empty) != TLimitSide::Inside;
  red.f_loaded = FrequencySide(f_loaded) != TLimitSide::Inside;
  return red;
}

std::string LimitExplanation(std::string_view key, double value, char separator) {
  auto limit = [separator](double x, const char* unit) {
    return FormatNumber(x, separator) + " " + unit;
  };
  if (key == "max_buffer_displacement") {
    if (BufferDisplacementSide(value) == TLimitSide::Above)
      return text::AboveLimit(limit(kBufferDisplacementLimit, "m"));
    return {};
  }
  if (key == "f_empty" || key == "f_loaded") {
    switch (FrequencySide(value)) {
      case TLimitSide::Above: return text::AboveLimit(limit(kMaxFrequency, "Hz"));
      case TLimitSide::Below: return text::BelowLimit(limit(kMinFrequency, "Hz"));
      case TLimitSide::Inside: return {};
    }
  }
  return {};
}

TResultsView ShowResults(const TSuspensionDesign& s, const std::vector<std::string>& lines) {
  TResultsView view;
  auto& grid = view.grid;

  grid[0] = {"", "", "", "", "", ""};
  grid[1] = {"", "", "", "", "", "jednotka"};
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    grid[0][i + 1] = kSprings[i].stage_heading;
    grid[1][i + 1] = kSprings[i].role_heading;
  }
  for (int row = 2; row < kGridRows; ++row) {
    grid[row][0] = kRowHeadings[row - 2].name;
    grid[row][5] = kRowHeadings[row - 2].unit;
  }

  // The installed lengths as typed, in metres: the springs' own l1 may have
  // moved when a pair was equalised.
  const std::string sek_l1 = FormatNumber(s.sek_l1 * 0.001L);
  const std::string prim_l1 = FormatNumber(s.prim_l1 * 0.001L);
  grid[2][1] = sek_l1;
  grid[2][2] = sek_l1;
  grid[2][3] = prim_l1;
  grid[2][4] = prim_l1;
  // The clearance belongs to the pair; it stands under the inner spring.
  grid[4][2] = Decimals(s.sek_vule, 3);
  grid[4][4] = Decimals(s.prim_vule, 3);

  for (int i = 0; i < 4; ++i) {
    const TSpring& p = s.Spring(i);
    const int c = i + 1;
    grid[3][c] = Decimals(p.D, kDiameterDecimals);
    grid[5][c] = Decimals(p.d, kWireDecimals);
    grid[6][c] = KiloNewtons(p.F8);
    grid[7][c] = Decimals(p.C, 3);
    grid[8][c] = Decimals(p.koeficient, 3);
    grid[9][c] = Whole(p.tau8);
    grid[10][c] = KiloNewtons(p.F1);
    grid[11][c] = KiloNewtons(p.F7);
    grid[12][c] = Decimals(p.nc, kCoilsDecimals);
    grid[13][c] = FormatNumber(kEndCoils);
    grid[14][c] = Unrounded(p.ncelk);
    grid[15][c] = Whole(p.k);
    grid[16][c] = Decimals(p.z1, 3);
    grid[17][c] = Decimals(p.z7, 3);
    grid[18][c] = Decimals(p.z8, 3);
    grid[19][c] = Decimals(p.l9, 3);
    grid[20][c] = Decimals(p.l0, 3);
    grid[21][c] = Decimals(p.l7, 3);
    grid[22][c] = Decimals(p.l8, 3);
    grid[23][c] = Decimals(p.t8, 3);
    grid[24][c] = Decimals(p.a8, 3);
    grid[25][c] = Decimals(p.pomer_k, 3);
  }

  // In kSummaryKeys order.
  const std::array<double, 10> summary = {s.k_ratio,    s.sek_k_duplex, s.prim_k_duplex, s.sek_k_stage,
                                          s.prim_k_stage, s.k_result,   s.f_loaded,      s.f_empty,
                                          s.f_bogie,    s.max_buffer_displacement};
  for (std::size_t i = 0; i < summary.size(); ++i) view.summary[i] = Decimals(summary[i], kSummaryDecimals[i]);

  view.lines = lines;
  ReportChangedDiameter(s.prim_d, s.prim_outer.D, kPrimDiameterRow, text::PrimaryDiameterChanged,
                        view);
  ReportChangedDiameter(s.sek_d, s.sek_outer.D, kSekDiameterRow, text::SecondaryDiameterChanged,
                        view);

  view.red = RedLimits(s.max_buffer_displacement, s.f_empty, s.f_loaded);
  return view;
}

}  // namespace kerunda
