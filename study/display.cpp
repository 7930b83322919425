#include "study/display.h"

#include <array>

#include "calc/numbers.h"
#include "checks/quantities.h"
#include "checks/settings.h"
#include "messages/messages.h"
#include "messages/studywindow.h"
#include "params/methods.h"
#include "params/rows.h"
#include "params/rules.h"
#include "protocol/results.h"
#include "study/csv.h"

namespace kerunda {

namespace {

constexpr int kNestMassDecimals = kStageQuantities[0].display.decimals;
static_assert(std::string_view(kStageQuantities[0].key) == "nest_mass");

constexpr std::array<TStudyFigureLook, kStudyFigures> MakeLooks() {
  std::array<TStudyFigureLook, kStudyFigures> looks{};
  for (std::size_t i = 0; i < kStudyFigures; ++i) looks[i] = {text::kStudyFigureNames[i], "", kAsCalculated};
  for (std::size_t i = 0; i < 4; ++i) {
    looks[i].unit = "m";
    looks[i].decimals = kDiameterDecimals;
    looks[i + 4].unit = "m";
    looks[i + 4].decimals = kWireDecimals;
    looks[i + 8].decimals = kCoilsDecimals;
  }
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
  // As the checks show them, in SI units: 619677 N/m, 0.0288 m, 0.817 Hz.
  set(TStudyFigure::kSekLateralStiffness, "N/m", 0);
  set(TStudyFigure::kPrimLateralStiffness, "N/m", 0);
  set(TStudyFigure::kSekNestClearanceSolid, "m", 4);
  set(TStudyFigure::kPrimNestClearanceSolid, "m", 4);
  set(TStudyFigure::kFLateralLoaded, "Hz", 3);
  return looks;
}

constexpr std::array<TStudyFigureLook, kStudyFigures> kLooks = MakeLooks();
static_assert(kSummaryKeys[0] == "k_ratio" && kSummaryKeys[5] == "k_result" && kSummaryKeys[6] == "f_loaded" &&
              kSummaryKeys[7] == "f_empty" && kSummaryKeys[8] == "f_bogie" &&
              kSummaryKeys[9] == "max_buffer_displacement");

constexpr TStudyFigureLook kSpringMass = {text::kStudySpringMass, "kg", kNestMassDecimals};

std::optional<TStudyFigure> FigureOfKey(std::string_view column) {
  for (std::size_t i = 0; i < kStudyFigures; ++i)
    if (column == kStudyFigureKeys[i]) return static_cast<TStudyFigure>(i);
  return std::nullopt;
}

}  // namespace

const char* StudyOutcomeText(TVariantOutcome outcome) {
  switch (outcome) {
    case TVariantOutcome::Ok: return text::kStudyOutcomeOk;
    case TVariantOutcome::NoCombination: return text::kStudyOutcomeNoCombination;
    case TVariantOutcome::Error: return text::kStudyOutcomeError;
    case TVariantOutcome::NotRun: break;
  }
  return text::kStudyOutcomeNotRun;
}

std::vector<std::string> StudyQuantityColumns() {
  std::vector<std::string> columns(kStudyFigureKeys.begin(), kStudyFigureKeys.end());
  columns.emplace_back("spring_mass");
  return columns;
}

const TStudyFigureLook* StudyColumnLook(std::string_view column) {
  if (const std::optional<TStudyFigure> figure = FigureOfKey(column)) return &StudyFigureLook(*figure);
  if (column == "spring_mass") return &kSpringMass;
  return nullptr;
}

const TStudyFigureLook& StudyFigureLook(TStudyFigure figure) { return kLooks[static_cast<std::size_t>(figure)]; }

std::string StudyFigureTitle(const TStudyFigureLook& look) { return text::WithUnit(look.name, look.unit); }

std::string StudyColumnTitle(const TStudyPlan& plan, std::size_t column) {
  if (column < plan.axes.size()) return StudyAxisTitle(plan.axes[column]);
  const std::vector<std::string> columns = StudyCsvColumns(plan);
  if (column >= columns.size()) return {};
  const std::string& key = columns[column];
  if (const TStudyFigureLook* look = StudyColumnLook(key)) return StudyFigureTitle(*look);
  struct TCaption {
    const char* key;
    const char* caption;
  };
  static constexpr TCaption kCaptions[] = {
      {"method", text::kStudyColumnMethod},       {"outcome", text::kStudyColumnOutcome},
      {"message", text::kStudyColumnMessage},     {"passes", text::kStudyColumnPasses},
      {"warnings", text::kStudyColumnWarnings},   {"red_limits", text::kStudyColumnRedLimits},
      {"conforming", text::kStudyColumnConforming},
  };
  for (const TCaption& c : kCaptions)
    if (key == c.key) return c.caption;
  return key;
}

std::string StudyFigureText(const TStudyFigureLook& look, double value, char separator) {
  return FormatNumber(RoundAsShown(value, look.decimals), separator);
}

std::string StudyCellText(const TStudyResult& result, std::size_t i, std::size_t column, char separator) {
  const TStudyPlan& plan = result.plan;
  const TVariantRecord& record = result.records[i];
  const std::size_t keys = plan.axes.size();
  if (column == keys) return MethodDisplayName(plan.MethodOf(result.VariantOf(i)));
  if (column == keys + 1) return StudyOutcomeText(record.outcome);
  if (column == keys + 2) return result.MessageOf(record);
  const std::optional<double> value = StudyColumnValue(result, i, column);
  if (!value) return {};
  const std::vector<std::string> columns = StudyCsvColumns(plan);
  const std::string& key = columns[column];
  if (key == "conforming") return *value != 0 ? text::kStudyYes : text::kStudyNo;
  if (const TStudyFigureLook* look = StudyColumnLook(key)) return StudyFigureText(*look, *value, separator);
  // The varied values as the row holds them, the counts whole.
  return FormatNumber(*value, separator);
}

std::string StudyRowTitle(std::string_view key) {
  for (const TParameterRow& row : kParameterTable)
    if (key == row.key) return text::WithUnit(row.name, row.unit);
  if (const TSettingRow* row = SettingRowOf(key)) return text::WithUnit(row->name, row->unit);
  return std::string(key);
}

std::string StudyAxisTitle(const TStudyAxis& axis) { return StudyRowTitle(axis.key); }

std::string StudyDurationText(double seconds, char separator) {
  if (seconds >= 120) return FormatNumber(RoundHalfEven(seconds / 60.0L)) + " min";
  return FormatNumber(RoundToDecimals(seconds, 1), separator) + " s";
}

TStudyFigureMarks StudyFigureMarks(std::string_view column, const TDesignRules& rules) {
  TStudyFigureMarks marks;
  if (column == kStudyFigureKeys[static_cast<std::size_t>(TStudyFigure::kKRatio)]) {
    marks.band_low = rules.stiffness_ratio_min;
    marks.band_high = rules.stiffness_ratio_max;
  } else if (column == kStudyFigureKeys[static_cast<std::size_t>(TStudyFigure::kFEmpty)] ||
             column == kStudyFigureKeys[static_cast<std::size_t>(TStudyFigure::kFLoaded)]) {
    marks.red_below = kMinFrequency;
    marks.red_above = kMaxFrequency;
  } else if (column == kStudyFigureKeys[static_cast<std::size_t>(TStudyFigure::kMaxBufferDisplacement)]) {
    marks.red_above = kBufferDisplacementLimit;
  }
  return marks;
}

TDesignRules StudyBaseRules(const TStudyPlan& plan) {
  const TRulesRead read = ReadRules(plan.base, plan.separator);
  return read.rules ? read.rules->values : TDesignRules{};
}

}  // namespace kerunda
