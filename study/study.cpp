#include "study/study.h"

#include <cmath>
#include <exception>
#include <limits>

#include "calc/numbers.h"
#include "checks/checks.h"
#include "core/calculation.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "params/rows.h"
#include "params/table.h"

namespace kerunda {

namespace {

// The rows the engineer types whole millimetres into.
bool IsWholeRow(int row) { return kParameterTable[static_cast<std::size_t>(row - 1)].whole != nullptr; }

std::string ParameterKeyList() {
  std::string keys;
  for (const TParameterRow& row : kParameterTable) {
    if (!keys.empty()) keys += ", ";
    keys += row.key;
  }
  return keys;
}

double RangeNumber(const std::string& key, const char* what, const std::string& text) {
  double value = 0;
  bool overflow = false;
  if (!TryTextToReal(text, '.', value, overflow)) throw KerundaError(text::StudyNotANumber(key, what, text));
  return value;
}

bool IsWhole(double x) { return std::isfinite(x) && std::trunc(x) == x; }

constexpr double kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();

// A range checked: its row, from, step and the number of values it takes.
struct TCheckedRange {
  TStudyAxis axis;
  std::size_t count = 0;
};

TCheckedRange CheckRange(const TStudyRangeText& range) {
  TCheckedRange checked;
  TStudyAxis& axis = checked.axis;
  axis.key = range.key;
  axis.row = ParameterRowOf(range.key.c_str());
  if (axis.row == 0) throw KerundaError(text::StudyUnknownParameter(range.key, ParameterKeyList()));

  const double from = RangeNumber(range.key, "from", range.from);
  const double to = RangeNumber(range.key, "to", range.to);
  const double step = RangeNumber(range.key, "step", range.step);
  if (step == 0) throw KerundaError(text::StudyStepZero(range.key));

  // A fractional installed length or diameter would fail every variant's
  // Calculate with the same conversion error: say so once, before the run.
  if (IsWholeRow(axis.row)) {
    if (!IsWhole(from)) throw KerundaError(text::StudyNotWhole(range.key, "from", range.from));
    if (!IsWhole(step)) throw KerundaError(text::StudyNotWhole(range.key, "step", range.step));
    if (from < kIntMin || from > kIntMax) throw KerundaError(text::StudyWholeOutOfRange(range.key, range.from));
    if (to < kIntMin || to > kIntMax) throw KerundaError(text::StudyWholeOutOfRange(range.key, range.to));
  }

  // Steps counted in extended precision; the end is reached when the last
  // value's text is the end's text, so 0 to 1 in steps of 0.1 ends at "1".
  const long double steps = (static_cast<long double>(to) - from) / step;
  const auto never = [&range] {
    return KerundaError(text::StudyNeverReachesEnd(range.key, range.from, range.to, range.step));
  };
  if (steps <= -0.5L) throw never();
  if (steps >= static_cast<long double>(kMaxStudyVariants))
    throw KerundaError(text::StudyTooManyVariants(FormatNumber(std::floor(steps) + 1), kMaxStudyVariants));
  const auto n = static_cast<std::size_t>(std::llround(steps));
  if (FormatNumber(from + static_cast<double>(n) * step) != FormatNumber(to)) {
    if (steps < 0) throw never();
    const double last = from + static_cast<double>(std::floor(steps)) * step;
    throw KerundaError(text::StudyMissesEnd(range.key, range.from, range.to, range.step, FormatNumber(last)));
  }
  axis.from = from;
  axis.step = step;
  checked.count = n + 1;
  return checked;
}

}  // namespace

std::string TStudyAxis::Text(std::size_t i, char separator) const {
  return FormatNumber(from + static_cast<double>(i) * step, separator);
}

std::size_t TStudyPlan::VariantCount() const {
  std::size_t count = methods.size();
  for (const TStudyAxis& axis : axes) count *= axis.Count();
  return count;
}

TVariantPlace TStudyPlan::PlaceOf(std::size_t variant) const {
  const std::size_t second = axes.size() > 1 ? axes[1].Count() : 1;
  const std::size_t per_method = axes[0].Count() * second;
  return {variant / per_method, variant % per_method / second, variant % second};
}

double TStudyPlan::ValueOf(std::size_t variant, std::size_t axis) const {
  const TVariantPlace place = PlaceOf(variant);
  return axes[axis].values[axis == 0 ? place.first : place.second];
}

std::vector<std::string> TStudyPlan::VariantLines(std::size_t variant, char text_separator) const {
  std::vector<std::string> lines = base;
  const TVariantPlace place = PlaceOf(variant);
  for (std::size_t a = 0; a < axes.size(); ++a) {
    const std::size_t index = static_cast<std::size_t>(axes[a].row - 1);
    // A table shorter than the row keeps its length: its Calculate fails
    // with the list index error, as the window's would.
    if (index < lines.size())
      lines[index] = LineWithValue(lines[index], axes[a].Text(a == 0 ? place.first : place.second, text_separator));
  }
  return lines;
}

TStudyPlan PlanStudy(std::vector<std::string> base, const std::vector<TStudyRangeText>& ranges,
                     std::vector<int> methods, char separator) {
  if (ranges.empty() || ranges.size() > kMaxStudyAxes) throw KerundaError(text::StudyAxisCount(ranges.size()));
  if (methods.empty()) throw KerundaError(text::kStudyNoMethod);

  TStudyPlan plan;
  std::vector<std::size_t> counts;
  for (const TStudyRangeText& range : ranges) {
    for (const TStudyAxis& earlier : plan.axes)
      if (earlier.key == range.key) throw KerundaError(text::StudyParameterTwice(range.key));
    TCheckedRange checked = CheckRange(range);
    plan.axes.push_back(std::move(checked.axis));
    counts.push_back(checked.count);
  }
  // Counted before any value is laid out, so that a huge study costs nothing.
  long double total = static_cast<long double>(methods.size());
  for (std::size_t count : counts) total *= static_cast<long double>(count);
  if (total > static_cast<long double>(kMaxStudyVariants))
    throw KerundaError(text::StudyTooManyVariants(FormatNumber(total), kMaxStudyVariants));

  for (std::size_t a = 0; a < plan.axes.size(); ++a) {
    TStudyAxis& axis = plan.axes[a];
    axis.values.reserve(counts[a]);
    for (std::size_t i = 0; i < counts[a]; ++i) axis.values.push_back(TextToReal(axis.Text(i, '.'), '.'));
  }
  plan.base = std::move(base);
  plan.methods = std::move(methods);
  plan.separator = separator;
  TCheckSettingsRead settings = ReadCheckSettings(plan.base, separator);
  plan.check_settings = settings.settings;
  plan.checks_error = std::move(settings.error);
  return plan;
}

const char* OutcomeName(TVariantOutcome outcome) {
  switch (outcome) {
    case TVariantOutcome::Ok: return "ok";
    case TVariantOutcome::NoCombination: return "no_combination";
    case TVariantOutcome::Error: return "error";
    case TVariantOutcome::NotRun: break;
  }
  return "not_run";
}

TVariantRecord CalculateVariant(const TStudyPlan& plan, std::size_t variant, std::string& message) {
  TVariantRecord record;
  TSuspensionDesign state{};
  const TCalcRun run = CalculateTable(plan.VariantLines(variant), plan.MethodOf(variant), plan.separator, state);
  record.passes = run.counters.passes;
  message.clear();
  switch (run.kind) {
    case TOutcomeKind::Ok: {
      record.outcome = TVariantOutcome::Ok;
      auto& f = record.figures;
      for (std::size_t i = 0; i < kSprings.size(); ++i) {
        const TSpring& spring = state.Spring(static_cast<int>(i));
        f[i] = spring.D;
        f[i + 4] = spring.d;
        f[i + 8] = spring.nc;
      }
      f[static_cast<std::size_t>(TStudyFigure::kKRatio)] = state.k_ratio;
      f[static_cast<std::size_t>(TStudyFigure::kKResult)] = state.k_result;
      f[static_cast<std::size_t>(TStudyFigure::kFEmpty)] = state.f_empty;
      f[static_cast<std::size_t>(TStudyFigure::kFLoaded)] = state.f_loaded;
      f[static_cast<std::size_t>(TStudyFigure::kFBogie)] = state.f_bogie;
      f[static_cast<std::size_t>(TStudyFigure::kMaxBufferDisplacement)] = state.max_buffer_displacement;
      if (plan.check_settings) {
        const TChecks checks = CheckSprings(state, *plan.check_settings);
        f[static_cast<std::size_t>(TStudyFigure::kSekNestMass)] = checks.sek.nest_mass;
        f[static_cast<std::size_t>(TStudyFigure::kPrimNestMass)] = checks.prim.nest_mass;
        std::size_t warnings = 0;
        for (const TSpringChecks& spring : checks.springs) warnings += spring.warnings.size();
        record.warnings = static_cast<std::uint8_t>(warnings);
      }
      break;
    }
    case TOutcomeKind::NoCombination:
      record.outcome = TVariantOutcome::NoCombination;
      message = text::kNoFittingPair;
      break;
    case TOutcomeKind::Error:
      record.outcome = TVariantOutcome::Error;
      message = run.error;
      break;
  }
  return record;
}

TStudyRun::TStudyRun(TStudyPlan plan, unsigned threads) : result_(std::make_shared<TStudyResult>()) {
  result_->plan = std::move(plan);
  result_->records.resize(result_->plan.VariantCount());
  result_->messages.emplace_back();
  result_->threads = TIndexWorkers::ThreadsFor(result_->records.size(), threads);
  workers_ = std::make_unique<TIndexWorkers>(result_->records.size(), result_->threads, [this](std::size_t v) {
    TVariantRecord record;
    std::string message;
    try {
      record = CalculateVariant(result_->plan, v, message);
    } catch (const std::exception& error) {
      // Out of memory while building a table: that variant fails, the
      // study goes on.
      record = TVariantRecord{};
      record.outcome = TVariantOutcome::Error;
      message = error.what();
    }
    if (!message.empty()) record.message = MessageIndex(message);
    result_->records[v] = record;
  });
}

TStudyRun::~TStudyRun() { workers_.reset(); }

std::uint16_t TStudyRun::MessageIndex(const std::string& text) {
  const std::lock_guard<std::mutex> lock(messages_mutex_);
  std::vector<std::string>& messages = result_->messages;
  for (std::size_t i = 0; i < messages.size(); ++i)
    if (messages[i] == text) return static_cast<std::uint16_t>(i);
  // Checked ranges leave a handful of distinct texts (the arithmetic faults,
  // a bad base row); the last index stands for any beyond what a record
  // names.
  constexpr std::size_t kMost = std::numeric_limits<std::uint16_t>::max();
  if (messages.size() > kMost) return static_cast<std::uint16_t>(kMost);
  messages.push_back(text);
  return static_cast<std::uint16_t>(messages.size() - 1);
}

TStudyProgress TStudyRun::Progress() const { return {workers_->Done(), result_->records.size()}; }

void TStudyRun::Cancel() { workers_->RequestStop(); }

std::shared_ptr<const TStudyResult> TStudyRun::Wait() {
  workers_->Wait();
  result_->cancelled = workers_->Done() < result_->records.size();
  return result_;
}

std::shared_ptr<const TStudyResult> RunStudy(TStudyPlan plan, unsigned threads) {
  TStudyRun run(std::move(plan), threads);
  return run.Wait();
}

}  // namespace kerunda
