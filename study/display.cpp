/*
 * Turns a study's columns and cells into the Czech text the windows show. A table of looks (name,
 * unit, decimals) is built at compile time in the order of kStudyFigureKeys; a column key is
 * resolved to its place there, and titles and cell texts follow from the look found. Numbers come
 * through StudyColumnValue, so a table cell and the CSV start from the same value and differ only
 * in rounding. Chart marks and red cells both take their limits from the summary's figure of the
 * same key.
 */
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
#include "protocol/quantities.h"
#include "study/csv.h"

namespace kerunda {

namespace {

// The Czech name of a figure by its key; null for none.
constexpr const char* FigureName(std::string_view key) {
  // Searched by key, so the names may stand in another order than the figures.
  for (const messages::TStudyFigureName& n : messages::kStudyFigureNames)
    if (key == n.key) return n.name;
  return nullptr;
}
// The two conditions work together: each key must find a name, and the equal count leaves no room
// for a name without a figure as long as the keys differ. A null name would otherwise reach the
// titles.
static_assert([] {
  for (const char* key : kStudyFigureKeys)
    if (FigureName(key) == nullptr) return false;
  return messages::kStudyFigureNames.size() == kStudyFigures;
}(), "every figure of a study has its Czech name");

// A spring's figure, "sek_outer.D", as the grid shows it; a summary's as the
// summary does; a stage's figure of the checks, "sek.nest_mass", as the
// checks window does.
constexpr std::array<TStudyFigureLook, kStudyFigures> MakeLooks() {
  std::array<TStudyFigureLook, kStudyFigures> looks{};
  for (std::size_t i = 0; i < kStudyFigures; ++i) {
    const std::string_view key = kStudyFigureKeys[i];
    // The part after the first dot: "sek_outer.D" gives "D". Without a dot, find returns npos and
    // npos + 1 wraps to 0, so the whole key is kept.
    const std::string_view field = key.substr(key.find('.') + 1);
    const char* name = FigureName(key);
    // The fallback: no unit and no rounding stay in place when none of the lookups below finds the
    // key.
    looks[i] = {name, "", kAsCalculated};
    // The order of the tests matters. A summary figure is matched by its whole key first; from
    // kFirstCheckFigure on only the stage quantities are searched, so a check's field is never
    // taken for a spring's field of the same name.
    if (const TSummaryFigure* summary = SummaryFigureOfKey(key)) {
      looks[i] = {name, summary->unit, summary->decimals};
    } else if (i >= kFirstCheckFigure) {
      for (const TStageQuantityInfo& q : kStageQuantities)
        if (field == q.key) looks[i] = {name, q.display.unit, q.display.decimals};
    } else if (const TSpringFigure* spring = SpringFigureOfKey(field)) {
      looks[i] = {name, spring->unit, spring->decimals};
    }
  }
  // The lateral figures as the checks show them, in SI units: 619677 N/m,
  // 0.0288 m, 0.817 Hz.
  const auto set = [&looks](TStudyFigure figure, const char* unit, int decimals) {
    // Only unit and decimals are replaced; the name found in the loop stays.
    looks[static_cast<std::size_t>(figure)].unit = unit;
    looks[static_cast<std::size_t>(figure)].decimals = decimals;
  };
  set(TStudyFigure::kSekLateralStiffness, "N/m", 0);
  set(TStudyFigure::kPrimLateralStiffness, "N/m", 0);
  set(TStudyFigure::kSekNestClearanceSolid, "m", 4);
  set(TStudyFigure::kPrimNestClearanceSolid, "m", 4);
  set(TStudyFigure::kFLateralLoaded, "Hz", 3);
  return looks;
}

// Static storage, so the pointers and references handed out to its entries stay valid as long as
// the program runs.
constexpr std::array<TStudyFigureLook, kStudyFigures> kLooks = MakeLooks();

// The springs' mass, as the checks show a stage's.
constexpr TStudyFigureLook kSpringMass = {messages::kStudySpringMass, kStageQuantities[2].display.unit,
                                          kStageQuantities[2].display.decimals};
// kSpringMass takes its unit and decimals by position 2; reordering the stage quantities stops the
// build here instead of changing the display.
static_assert(std::string_view(kStageQuantities[2].key) == "stage_mass");

// The place of the key becomes the enumerator, so TStudyFigure and kStudyFigureKeys must keep the
// same order.
std::optional<TStudyFigure> FigureOfKey(std::string_view column) {
  for (std::size_t i = 0; i < kStudyFigures; ++i)
    if (column == kStudyFigureKeys[i]) return static_cast<TStudyFigure>(i);
  return std::nullopt;
}

}  // namespace

const char* StudyOutcomeText(TVariantOutcome outcome) {
  switch (outcome) {
    case TVariantOutcome::Ok: return messages::kStudyOutcomeOk;
    case TVariantOutcome::NoCombination: return messages::kStudyOutcomeNoCombination;
    case TVariantOutcome::Error: return messages::kStudyOutcomeError;
    // Leaves the switch for the return below, which also answers a value that is no enumerator.
    // With no default label, a compiler can warn when a new outcome is not handled.
    case TVariantOutcome::NotRun: break;
  }
  return messages::kStudyOutcomeNotRun;
}

// spring_mass is no TStudyFigure, so it is appended by hand and StudyColumnLook tests for it
// separately.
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

std::string StudyFigureTitle(const TStudyFigureLook& look) { return messages::WithUnit(look.name, look.unit); }

// The varied keys come first among the columns, so they are answered from the axes without
// building the column list. With two axes, columns 0 and 1 are axis titles and column 2 is
// "method". A column past the end gives an empty title.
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
      {"method", messages::kStudyColumnMethod},       {"outcome", messages::kStudyColumnOutcome},
      {"message", messages::kStudyColumnMessage},     {"passes", messages::kStudyColumnPasses},
      {"warnings", messages::kStudyColumnWarnings},   {"red_limits", messages::kStudyColumnRedLimits},
      {"conforming", messages::kStudyColumnConforming},
  };
  for (const TCaption& c : kCaptions)
    if (key == c.key) return c.caption;
  // A key with neither a look nor a caption serves as its own title.
  return key;
}

std::string StudyFigureText(const TStudyFigureLook& look, double value, char separator) {
  return FormatNumber(RoundAsShown(value, look.decimals), separator);
}

// `i` must be an index of result.records. The three text columns follow the varied keys (2, 3 and
// 4 with two axes) and are answered first, because StudyColumnValue gives numbers only.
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
  // Conforming is a number in the CSV, so it has to be caught before the plain number at the end
  // would print it.
  if (key == "conforming") return *value != 0 ? messages::kStudyYes : messages::kStudyNo;
  if (const TStudyFigureLook* look = StudyColumnLook(key)) return StudyFigureText(*look, *value, separator);
  // The varied values as the row holds them, the counts whole.
  return FormatNumber(*value, separator);
}

// The parameter table is asked first, then the settings; a parameter's name wins if both know the
// key.
std::string StudyRowTitle(std::string_view key) {
  for (const TParameterRow& row : kParameterTable)
    if (key == row.key) return messages::WithUnit(row.name, row.unit);
  if (const TSettingRow* row = SettingRowOf(key)) return messages::WithUnit(row->name, row->unit);
  return std::string(key);
}

std::string StudyAxisTitle(const TStudyAxis& axis) { return StudyRowTitle(axis.key); }

std::string StudyDurationText(double seconds, char separator) {
  // The limit is tested on the unrounded seconds, so 119.96 still shows as seconds although it
  // rounds to 120. Halves of a minute go to the even one: 150 s is 2.5 and shows "2 min", 210 s is
  // 3.5 and shows "4 min". Whole minutes need no separator.
  if (seconds >= 120) return FormatNumber(RoundHalfEven(seconds / 60.0L)) + " min";
  return FormatNumber(RoundToDecimals(seconds, 1), separator) + " s";
}

// The two tests are independent: a column can get the band, the red limits, both or neither, and
// what is not set stays empty.
TStudyFigureMarks StudyFigureMarks(std::string_view column, const TDesignRules& rules) {
  TStudyFigureMarks marks;
  if (column == kStudyFigureKeys[static_cast<std::size_t>(TStudyFigure::kKRatio)]) {
    marks.band_low = rules.stiffness_ratio_min;
    marks.band_high = rules.stiffness_ratio_max;
  }
  if (const TSummaryFigure* figure = SummaryFigureOfKey(column)) {
    marks.red_below = figure->limits.low;
    marks.red_above = figure->limits.high;
  }
  return marks;
}

// The summary figure holds the limits and the study figure finds the value in the record, so both
// must exist for the key. The && chain keeps an empty study_figure from being dereferenced and
// compares figures of Ok records only.
bool StudyCellRed(const TStudyResult& result, std::size_t i, std::string_view column) {
  const TVariantRecord& record = result.records[i];
  const TSummaryFigure* figure = SummaryFigureOfKey(column);
  const std::optional<TStudyFigure> study_figure = FigureOfKey(column);
  return record.outcome == TVariantOutcome::Ok && figure != nullptr && study_figure &&
         Outside(*figure, record.Figure(*study_figure));
}

// The rules are taken as a whole: when ReadRules gives none, all of them fall back to the
// defaults, including those whose rows could be read.
TDesignRules StudyBaseRules(const TStudyPlan& plan) {
  const TRulesRead read = ReadRules(plan.base, plan.separator);
  return read.rules ? read.rules->values : TDesignRules{};
}

}  // namespace kerunda
