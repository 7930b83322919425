#include "study/study.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <new>

#include "calc/numbers.h"
#include "checks/checks.h"
#include "checks/reuse.h"
#include "core/calculation.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/study.h"
#include "params/methods.h"
#include "params/properties.h"
#include "params/rows.h"
#include "params/rules.h"
#include "params/table.h"
#include "protocol/quantities.h"
#include "study/csv.h"
#include "study/map.h"
#include "study/ranking.h"

namespace kerunda {

namespace {

// The rows the engineer types whole millimetres into.
bool IsWholeRow(int row) { return kParameterTable[static_cast<std::size_t>(row - 1)].whole != nullptr; }

// The rows kept after the 14th that a study can vary: the design rules'
// rows and the check settings' rows.
std::vector<std::string> KeptRowKeys() {
  std::vector<std::string> keys;
  for (const TSettingRow& row : kSettingRows) keys.emplace_back(row.key);
  return keys;
}

bool IsKeptRowKey(std::string_view key) {
  static const std::vector<std::string> keys = KeptRowKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// LineKey without building a string, for scanning a long table.
std::string_view KeyOfLine(std::string_view line) {
  const std::size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

std::string ParameterKeyList() {
  std::string keys;
  for (const std::string& key : StudyAxisKeys()) {
    if (!keys.empty()) keys += ", ";
    keys += key;
  }
  return keys;
}

// 1,000,000
std::string WithThousands(std::size_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}

// A full study beyond this is no grid a cluster gets through; below it the
// count and the shards' bounds stay exact in 64 bits.
constexpr std::size_t kMaxFullStudyVariants = 1'000'000'000'000'000'000;

double RangeNumber(const std::string& key, const char* what, const std::string& text) {
  double value = 0;
  bool overflow = false;
  if (!TryTextToReal(text, '.', value, overflow)) throw TKerundaError(messages::StudyNotANumber(key, what, text));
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
  if (axis.row == 0 && !IsKeptRowKey(range.key))
    throw TKerundaError(messages::StudyUnknownParameter(range.key, ParameterKeyList()));

  const double from = RangeNumber(range.key, "from", range.from);
  const double to = RangeNumber(range.key, "to", range.to);
  const double step = RangeNumber(range.key, "step", range.step);
  if (step == 0) throw TKerundaError(messages::StudyStepZero(range.key));

  // A fractional installed length or diameter would fail every variant's
  // Calculate with the same conversion error: say so once, before the run.
  if (axis.row != 0 && IsWholeRow(axis.row)) {
    if (!IsWhole(from)) throw TKerundaError(messages::StudyNotWhole(range.key, "from", range.from));
    if (!IsWhole(step)) throw TKerundaError(messages::StudyNotWhole(range.key, "step", range.step));
    if (from < kIntMin || from > kIntMax) throw TKerundaError(messages::StudyWholeOutOfRange(range.key, range.from));
    if (to < kIntMin || to > kIntMax) throw TKerundaError(messages::StudyWholeOutOfRange(range.key, range.to));
  }

  // Steps counted in extended precision; the end is reached when the last
  // value's text is the end's text, so 0 to 1 in steps of 0.1 ends at "1".
  const long double steps = (static_cast<long double>(to) - from) / step;
  const auto never = [&range] {
    return TKerundaError(messages::StudyNeverReachesEnd(range.key, range.from, range.to, range.step));
  };
  if (steps <= -0.5L) throw never();
  // One axis lays out all its values, shard or not.
  if (steps >= static_cast<long double>(kMaxStudyVariants))
    throw TKerundaError(messages::StudyTooManyVariants("study", WithThousands(kMaxStudyVariants)));
  const auto n = static_cast<std::size_t>(std::llround(steps));
  if (FormatNumber(from + static_cast<double>(n) * step) != FormatNumber(to)) {
    if (steps < 0) throw never();
    const double last = from + static_cast<double>(std::floor(steps)) * step;
    throw TKerundaError(messages::StudyMissesEnd(range.key, range.from, range.to, range.step, FormatNumber(last)));
  }
  axis.from = from;
  axis.step = step;
  checked.count = n + 1;
  return checked;
}

}  // namespace

std::string TStudyAxis::Text(std::size_t i, char separator) const {
  if (separator == texts_separator && i < texts.size()) return texts[i];
  return FormatNumber(from + static_cast<double>(i) * step, separator);
}

std::size_t TStudyPlan::VariantCount() const {
  std::size_t count = methods.size();
  for (const TStudyAxis& axis : axes) count *= axis.Count();
  return count;
}

TVariantPlace TStudyPlan::PlaceOf(std::size_t variant) const {
  TVariantPlace place;
  for (std::size_t a = axes.size(); a-- > 0;) {
    place.at[a] = variant % axes[a].Count();
    variant /= axes[a].Count();
  }
  place.method = variant;
  return place;
}

std::size_t TStudyPlan::VariantAt(const TVariantPlace& place) const {
  std::size_t variant = place.method;
  for (std::size_t a = 0; a < axes.size(); ++a) variant = variant * axes[a].Count() + place.at[a];
  return variant;
}

double TStudyPlan::ValueOf(std::size_t variant, std::size_t axis) const {
  return axes[axis].values[PlaceOf(variant).at[axis]];
}

namespace {

void SetRow(TTableLines& lines, int row, std::string_view key, const std::string& text) {
  if (row != 0) {
    const auto index = static_cast<std::size_t>(row - 1);
    if (index < lines.size()) lines.Set(index, LineWithValue(lines[index], text));
    return;
  }
  // Rows after the 14th are written as the settings windows write them.
  SetSettingRowText(lines, key, text);
}

}  // namespace

const std::vector<std::string>& StudyAxisKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    for (const TParameterRow& row : kParameterTable) all.emplace_back(row.key);
    for (std::string& key : KeptRowKeys()) all.push_back(std::move(key));
    return all;
  }();
  return keys;
}

bool SetVariedRow(TTableLines& lines, std::string_view key, const std::string& text) {
  const int row = ParameterRowOf(std::string(key).c_str());
  if (row == 0 && !IsKeptRowKey(key)) return false;
  SetRow(lines, row, key, text);
  return true;
}

void TStudyPlan::ApplyVariant(std::size_t variant, TTableLines& lines, char text_separator) const {
  const TVariantPlace place = PlaceOf(variant);
  for (std::size_t a = 0; a < axes.size(); ++a)
    SetRow(lines, axes[a].row, axes[a].key, axes[a].Text(place.at[a], text_separator));
}

bool TStudyPlan::HoldsBase(const TTableLines& lines) const {
  // Both tables with the first variant's values and one coefficient row:
  // what is left is what the study took from its base.
  TTableLines table = lines;
  TTableLines start = base;
  for (TTableLines* t : {&table, &start}) {
    ApplyVariant(0, *t, separator);
    WriteCoefficientRow(*t, kNoItem);
  }
  return !DifferBeyondProperties(table, start);
}

TTableLines TStudyPlan::VariantLines(std::size_t variant, char text_separator) const {
  TTableLines lines = base;
  ApplyVariant(variant, lines, text_separator);
  return lines;
}

bool TStudyPlan::VariesKeptRows() const {
  return std::any_of(axes.begin(), axes.end(), [](const TStudyAxis& axis) { return axis.row == 0; });
}

TTableLines TStudyPlan::CalculatedLines(std::size_t variant) const {
  TTableLines lines = compact;
  ApplyVariant(variant, lines, separator);
  return lines;
}

TStudyPlan PlanStudy(TTableLines base, const std::vector<TStudyRangeText>& ranges,
                     std::vector<int> methods, char separator, TStudyShard shard, std::size_t most) {
  if (ranges.empty() || ranges.size() > kMaxStudyAxes) throw TKerundaError(messages::StudyAxisCount(ranges.size()));
  if (methods.empty()) throw TKerundaError(messages::kStudyNoMethod);
  if (shard.index < 1 || shard.index > shard.count)
    throw TKerundaError(messages::StudyBadShard(std::to_string(shard.index) + "/" + std::to_string(shard.count)));

  TStudyPlan plan;
  std::vector<std::size_t> counts;
  for (const TStudyRangeText& range : ranges) {
    for (const TStudyAxis& earlier : plan.axes)
      if (earlier.key == range.key) throw TKerundaError(messages::StudyParameterTwice(range.key));
    TCheckedRange checked = CheckRange(range);
    plan.axes.push_back(std::move(checked.axis));
    counts.push_back(checked.count);
  }
  // Counted before any value is laid out, so that a huge study costs nothing.
  long double total = static_cast<long double>(methods.size());
  for (std::size_t count : counts) total *= static_cast<long double>(count);
  const std::string_view what = shard.count > 1 ? "shard" : "study";
  if (total > static_cast<long double>(kMaxFullStudyVariants))
    throw TKerundaError(messages::StudyTooManyVariants("study", WithThousands(kMaxFullStudyVariants)));
  std::size_t variants = methods.size();
  for (std::size_t count : counts) variants *= count;
  // Exact in 128 bits: K V / N for V up to 10^18 and N up to 2^64.
  const auto bound = [variants, &shard](std::size_t k) {
    return static_cast<std::size_t>(static_cast<unsigned __int128>(variants) * k / shard.count);
  };
  plan.block.first = bound(shard.index - 1);
  plan.block.count = bound(shard.index) - plan.block.first;
  if (plan.block.count > most) throw TKerundaError(messages::StudyTooManyVariants(what, WithThousands(most)));

  for (std::size_t a = 0; a < plan.axes.size(); ++a) {
    TStudyAxis& axis = plan.axes[a];
    axis.values.reserve(counts[a]);
    std::string previous;
    for (std::size_t i = 0; i < counts[a]; ++i) {
      std::string text = axis.Text(i, '.');
      if (i > 0 && text == previous)
        throw TKerundaError(messages::StudyValuesReadAlike(axis.key, FormatNumber(axis.step), text));
      axis.values.push_back(TextToReal(text, '.'));
      previous = std::move(text);
    }
    if (counts[a] <= TStudyAxis::kKeptAxisTexts) {
      axis.texts_separator = separator;
      axis.texts.reserve(counts[a]);
      for (std::size_t i = 0; i < counts[a]; ++i) axis.texts.push_back(axis.Text(i, separator));
    }
  }
  plan.methods = std::move(methods);
  plan.separator = separator;

  // Only the 14 rows and the first row of each kept key reach a variant.
  // Copied out of the base as lines of their own, so that a variant's copy
  // shares nothing with the other threads'.
  plan.compact = base.Head(kParameterRows);
  if (base.size() > static_cast<std::size_t>(kParameterRows)) {
    std::vector<std::string_view> seen;
    const auto end = base.end();
    for (auto line = base.At(kParameterRows); line != end; ++line) {
      const std::string_view key = KeyOfLine(*line);
      if (key.empty() || !IsKeptRowKey(key) || std::find(seen.begin(), seen.end(), key) != seen.end())
        continue;
      seen.push_back(key);
      plan.compact.push_back(std::string(*line));
    }
  }
  plan.base = std::move(base);
  // The unvaried rows' settings; a varied setting row is a number in every
  // variant, so the first variant's answer is every variant's.
  TCheckSettingsRead settings = ReadCheckSettings(plan.CalculatedLines(0), separator);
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

namespace {

// Where the study's figures of the design come from: "sek_outer.D" is the
// grid's figure D of that spring, "k_ratio" the summary's figure.
struct TStudyDesignFigure {
  const TSpringInfo* spring = nullptr;
  const TSpringFigure* figure = nullptr;
  double TSuspensionDesign::*summary = nullptr;

  double Of(const TSuspensionDesign& s) const { return summary != nullptr ? s.*summary : figure->value(s, *spring); }
};
constexpr auto kStudyDesignFigures = [] {
  std::array<TStudyDesignFigure, kFirstCheckFigure> figures{};
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const std::string_view key = kStudyFigureKeys[i];
    if (const TSummaryFigure* summary = SummaryFigureOfKey(key)) {
      figures[i].summary = summary->member;
      continue;
    }
    const std::size_t dot = key.find('.');
    for (const TSpringInfo& spring : kSprings)
      if (key.substr(0, dot) == spring.key) figures[i].spring = &spring;
    figures[i].figure = SpringFigureOfKey(key.substr(dot + 1));
  }
  return figures;
}();
static_assert([] {
  for (const TStudyDesignFigure& f : kStudyDesignFigures)
    if (f.summary == nullptr && (f.spring == nullptr || f.figure == nullptr)) return false;
  return true;
}(), "every study figure of the design names a summary figure or a spring's figure");

}  // namespace

namespace {

// The record of a calculated variant: its figures, and its checks with the
// settings it reads.
TVariantRecord RecordOf(const TCalcRun& run, const TSuspensionDesign& state,
                        const std::optional<TCheckSettings>& settings, std::string& message,
                        TChecksReuse* reuse) {
  TVariantRecord record;
  record.passes = run.counters.passes;
  message.clear();
  switch (run.kind) {
    case TOutcomeKind::Ok: {
      record.outcome = TVariantOutcome::Ok;
      auto& f = record.figures;
      for (std::size_t i = 0; i < kStudyDesignFigures.size(); ++i) f[i] = kStudyDesignFigures[i].Of(state);
      int red = 0;
      for (const TSummaryFigure& figure : kSummaryFigures) red += Outside(figure, state.*figure.member) ? 1 : 0;
      record.red_limits = static_cast<std::uint8_t>(red);
      if (settings) {
        record.checked = true;
        // Made only without a reuse: an empty TChecks is a kilobyte and a
        // half to clear.
        std::optional<TChecks> alone;
        const TChecks& checks = reuse != nullptr ? reuse->Check(state, *settings, run.rules)
                                                 : alone.emplace(CheckSprings(state, *settings, run.rules));
        f[static_cast<std::size_t>(TStudyFigure::kSekNestMass)] = checks.sek.nest_mass;
        f[static_cast<std::size_t>(TStudyFigure::kPrimNestMass)] = checks.prim.nest_mass;
        record.spring_mass = static_cast<double>(static_cast<long double>(checks.sek.stage_mass) +
                                                 static_cast<long double>(checks.prim.stage_mass));
        const double none = std::numeric_limits<double>::quiet_NaN();
        f[static_cast<std::size_t>(TStudyFigure::kSekLateralStiffness)] = checks.sek.lateral_stiffness_loaded.value_or(none);
        f[static_cast<std::size_t>(TStudyFigure::kPrimLateralStiffness)] =
            checks.prim.lateral_stiffness_loaded.value_or(none);
        f[static_cast<std::size_t>(TStudyFigure::kSekNestClearanceSolid)] = checks.sek.nest_clearance_solid;
        f[static_cast<std::size_t>(TStudyFigure::kPrimNestClearanceSolid)] = checks.prim.nest_clearance_solid;
        f[static_cast<std::size_t>(TStudyFigure::kFLateralLoaded)] = checks.f_lateral_loaded.value_or(none);
        std::size_t warnings = checks.sek.warnings.size() + checks.prim.warnings.size() + checks.warnings.size();
        for (const TSpringChecks& spring : checks.springs) warnings += spring.warnings.size();
        record.warnings = static_cast<std::uint8_t>(warnings);
      }
      break;
    }
    case TOutcomeKind::NoCombination:
      record.outcome = TVariantOutcome::NoCombination;
      message = messages::kNoFittingPair;
      break;
    case TOutcomeKind::Error:
      record.outcome = TVariantOutcome::Error;
      message = run.error;
      break;
  }
  return record;
}

}  // namespace

TVariantRecord CalculateVariant(const TStudyPlan& plan, std::size_t variant, std::string& message,
                                TStageReuse* reuse, TChecksReuse* checks) {
  TSuspensionDesign state{};
  const TTableLines lines = plan.CalculatedLines(variant);
  const TCalcRun run = CalculateTable(lines, plan.MethodOf(variant), plan.separator, state, reuse);
  // A varied setting row gives each variant its own settings.
  return RecordOf(run, state,
                  plan.VariesKeptRows() ? ReadCheckSettings(lines, plan.separator).settings : plan.check_settings,
                  message, checks);
}

TVariantReader::TVariantReader(const TStudyPlan& plan) : plan_(plan) {
  for (std::size_t a = 0; a < plan.axes.size(); ++a) (plan.axes[a].row != 0 ? input_axes_ : setting_axes_).push_back(a);
  values_.resize(plan.axes.size());
  last_value_.assign(plan.axes.size(), {std::numeric_limits<std::size_t>::max(), TAxisValue{}});
  if (plan.compact.size() < static_cast<std::size_t>(kParameterRows)) return;
  // Rows after the 14th never hold an input, and the setting rows are read
  // from there on: the unvaried rows are the base's in every variant.
  for (std::size_t i = 0; i < kParameterTable.size(); ++i) {
    const auto varied = [&](std::size_t a) { return plan.axes[a].row == static_cast<int>(i) + 1; };
    if (std::any_of(input_axes_.begin(), input_axes_.end(), varied)) continue;
    try {
      base_[i] = ConvertInput(kParameterTable[i], LineValue(plan.compact[i]), plan.separator);
    } catch (const TKerundaError&) {
      return;
    }
  }
  for (std::size_t a : input_axes_)
    if (plan.axes[a].Count() <= TStudyAxis::kKeptAxisTexts) values_[a].resize(plan.axes[a].Count());
  reads_ = true;
}

const TVariantReader::TAxisValue& TVariantReader::ValueAt(std::size_t axis, std::size_t at) {
  std::vector<TAxisValue>& kept = values_[axis];
  TAxisValue& value = kept.empty() ? last_value_[axis].second : kept[at];
  if (kept.empty() && last_value_[axis].first != at) {
    last_value_[axis].first = at;
    value.read = false;
  }
  if (value.read) return value;
  const TStudyAxis& a = plan_.axes[axis];
  const TParameterRow& row = kParameterTable[static_cast<std::size_t>(a.row - 1)];
  try {
    value.value = ConvertInput(row, a.Text(at, plan_.separator), plan_.separator);
    value.converts = true;
  } catch (const TKerundaError&) {
    value.converts = false;
  }
  value.read = true;
  return value;
}

const TDesignSettings& TVariantReader::SettingsAt(const TVariantPlace& place, std::size_t variant) {
  std::array<std::size_t, kMaxStudyAxes> key{};
  std::size_t hash = 0;
  for (std::size_t i = 0; i < setting_axes_.size(); ++i) {
    key[i] = place.at[setting_axes_[i]];
    hash = hash * 31 + key[i];
  }
  // The settings met lately are found without walking the map.
  std::pair<std::array<std::size_t, kMaxStudyAxes>, const TDesignSettings*>& recent =
      recent_settings_[hash % recent_settings_.size()];
  if (recent.second != nullptr && recent.first == key) return *recent.second;
  auto found = settings_.find(key);
  if (found == settings_.end()) {
    if (settings_.size() >= 512) {
      settings_.clear();
      recent_settings_.fill({});
    }
    found = settings_.emplace(key, ReadDesignSettings(plan_.CalculatedLines(variant), plan_.separator)).first;
  }
  recent = {key, &found->second};
  return found->second;
}

TVariantRecord TVariantReader::Calculate(std::size_t variant, std::string& message, TStageReuse* reuse,
                                         TChecksReuse* checks) {
  if (!reads_) return CalculateVariant(plan_, variant, message, reuse, checks);
  const TVariantPlace place = plan_.PlaceOf(variant);
  std::array<TInputValue, kParameterRows> values = base_;
  for (std::size_t a : input_axes_) {
    const TAxisValue& value = ValueAt(a, place.at[a]);
    // A cell that fails to convert fails the variant as its lines tell.
    if (!value.converts) return CalculateVariant(plan_, variant, message, reuse, checks);
    values[static_cast<std::size_t>(plan_.axes[a].row - 1)] = value.value;
  }
  const TDesignSettings& settings = SettingsAt(place, variant);
  const int item = plan_.methods[place.method];
  TSuspensionDesign state{};
  const TCalcRun run = CalculateRead(
      settings, [&](TSuspensionDesign& s, const TDesignRules& rules) { StoreInputs(values, item, s, rules); }, state,
      reuse);
  // The settings after the 14th row are read as the variant's own lines read
  // them; unvaried, they are every variant's.
  return RecordOf(run, state, settings.checks.settings, message, checks);
}

// What one thread keeps of a ranked run: its best rows so far, as a heap
// whose top is the worst of them.
struct TStudyRun::TWorker {
  struct TKept {
    std::size_t variant = 0;
    double key = 0;
    bool keyed = false;
    TVariantRecord record;
  };
  std::vector<TKept> best;
  // The map's entries of the variants run since the last flush.
  std::vector<TStudyMapAccumulator::TEntry> map_entries;
  // Made by the thread's first variant; none where memory does not allow
  // it, and the thread calculates every variant on its own.
  std::unique_ptr<TStageReuse> reuse;
  bool reuse_tried = false;
  std::unique_ptr<TChecksReuse> checks;
  bool checks_tried = false;
  std::unique_ptr<TVariantReader> reader;
  std::uint64_t passes = 0;
};

namespace {

// The ranking's order of two kept rows: by the figure (rows without one
// last), then by the variant order, as a stable sort of every row gives it.
struct TRankedBefore {
  bool sorts = false;
  bool maximize = false;
  template <class T>
  bool operator()(const T& a, const T& b) const {
    if (sorts) {
      if (a.keyed != b.keyed) return a.keyed;
      if (a.keyed) {
        if (maximize ? a.key > b.key : a.key < b.key) return true;
        if (maximize ? b.key > a.key : b.key < a.key) return false;
      }
    }
    return a.variant < b.variant;
  }
};

}  // namespace

TStudyRun::TStudyRun(TStudyPlan plan, unsigned threads) : result_(std::make_shared<TStudyResult>()) {
  result_->plan = std::move(plan);
  result_->records.resize(result_->plan.block.count);
  Start(threads);
}

TStudyRun::TStudyRun(TStudyPlan plan, const TStudyRanking& ranking, unsigned threads,
                     std::shared_ptr<TStudyMapAccumulator> map)
    : result_(std::make_shared<TStudyResult>()), ranking_(ranking), map_(std::move(map)) {
  result_->plan = std::move(plan);
  result_->ranked = true;
  if (ranking.Sorts()) rank_column_ = RankColumn(StudyCsvColumns(result_->plan), ranking.column);
  Start(threads);
}

void TStudyRun::Start(unsigned threads) {
  result_->messages.emplace_back();
  const std::size_t count = result_->plan.block.count;
  result_->threads = TIndexWorkers::ThreadsFor(count, threads);
  for (unsigned t = 0; t < result_->threads; ++t) worker_state_.push_back(std::make_unique<TWorker>());
  // Neighbouring variants differ in the last axes only and share most of
  // their stage sizings: a thread takes them in long runs, so that the
  // first axis's stage is sized by few threads for each of its values, and
  // in shorter ones towards the end.
  constexpr std::size_t kRun = std::size_t{1} << 20;
  workers_ = std::make_unique<TIndexWorkers>(count, result_->threads, [this](std::size_t i, unsigned worker) {
    // Once memory has run out the study is lost: the rest is not begun.
    if (out_of_memory_.load(std::memory_order_relaxed)) return;
    try {
      KeepVariant(i, worker);
    } catch (const std::bad_alloc&) {
      // A variant without its figures or its text would be a wrong row.
      out_of_memory_.store(true, std::memory_order_relaxed);
    }
  }, kRun);
  result_->threads = workers_->Threads();
}

TStageReuse* TStudyRun::Reuse(unsigned worker) {
  TWorker& state = *worker_state_[worker];
  if (!state.reuse_tried) {
    state.reuse_tried = true;
    try {
      state.reuse = std::make_unique<TStageReuse>();
    } catch (const std::bad_alloc&) {
      state.reuse = nullptr;
    }
  }
  return state.reuse.get();
}

TChecksReuse* TStudyRun::ChecksReuse(unsigned worker) {
  TWorker& state = *worker_state_[worker];
  if (!state.checks_tried) {
    state.checks_tried = true;
    try {
      state.checks = std::make_unique<TChecksReuse>();
    } catch (const std::bad_alloc&) {
      state.checks = nullptr;
    }
  }
  return state.checks.get();
}

void TStudyRun::KeepVariant(std::size_t i, unsigned worker) {
  const std::size_t variant = result_->plan.block.first + i;
  TVariantRecord record;
  std::string message;
  try {
    std::unique_ptr<TVariantReader>& reader = worker_state_[worker]->reader;
    if (!reader) reader = std::make_unique<TVariantReader>(result_->plan);
    record = reader->Calculate(variant, message, Reuse(worker), ChecksReuse(worker));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    // A fault of this variant's own: it fails, the study goes on.
    record = TVariantRecord{};
    record.outcome = TVariantOutcome::Error;
    message = error.what();
  }
  if (!message.empty()) record.message = MessageIndex(message);
  worker_state_[worker]->passes += static_cast<std::uint64_t>(record.passes);
  if (!ranking_) {
    result_->records[i] = record;
    return;
  }
  if (map_) {
    // A thread takes the lock once for a batch of its variants, not for each.
    constexpr std::size_t kMapBatch = 1024;
    TWorker& state = *worker_state_[worker];
    if (state.map_entries.capacity() < kMapBatch) state.map_entries.reserve(kMapBatch);
    state.map_entries.push_back(map_->EntryOf(*result_, record, variant));
    if (state.map_entries.size() == kMapBatch) FlushMap(state);
  }
  if (ranking_->conforming && !result_->Conforming(record)) return;
  TWorker::TKept kept{variant, 0, false, record};
  if (ranking_->Sorts()) {
    const std::optional<double> key = StudyRecordValue(*result_, record, variant, rank_column_);
    kept.keyed = key && !std::isnan(*key);
    if (kept.keyed) kept.key = *key;
  }
  std::vector<TWorker::TKept>& best = worker_state_[worker]->best;
  const TRankedBefore before{ranking_->Sorts(), ranking_->maximize};
  if (best.size() < *ranking_->top) {
    best.push_back(kept);
    std::push_heap(best.begin(), best.end(), before);
  } else if (before(kept, best.front())) {
    std::pop_heap(best.begin(), best.end(), before);
    best.back() = kept;
    std::push_heap(best.begin(), best.end(), before);
  }
}

void TStudyRun::CopyMap(TStudyMapAccumulator& into) {
  if (!map_) return;
  // Some 1.5 MB at a time: a fraction of a millisecond under the lock.
  constexpr std::size_t kPart = 65536;
  for (std::size_t first = 0; first < map_->CellCount(); first += kPart) {
    const std::lock_guard<std::mutex> lock(map_mutex_);
    map_->CopyCells(into, first, kPart);
  }
}

void TStudyRun::FlushMap(TWorker& worker) {
  const std::lock_guard<std::mutex> lock(map_mutex_);
  for (const TStudyMapAccumulator::TEntry& entry : worker.map_entries) map_->Add(entry);
  worker.map_entries.clear();
}

void TStudyRun::MergeRanked() {
  std::vector<TWorker::TKept> all;
  for (const auto& worker : worker_state_) {
    all.insert(all.end(), worker->best.begin(), worker->best.end());
    worker->best = {};
  }
  const TRankedBefore before{ranking_->Sorts(), ranking_->maximize};
  std::sort(all.begin(), all.end(), before);
  if (all.size() > *ranking_->top) all.resize(*ranking_->top);
  result_->records.reserve(all.size());
  result_->variants.reserve(all.size());
  for (const TWorker::TKept& kept : all) {
    result_->records.push_back(kept.record);
    result_->variants.push_back(kept.variant);
  }
}

TStudyRun::~TStudyRun() { workers_.reset(); }

std::uint32_t TStudyRun::MessageIndex(const std::string& text) {
  static_assert(kMaxStudyVariants < std::numeric_limits<std::uint32_t>::max(),
                "every variant's own text has an index");
  const std::lock_guard<std::mutex> lock(messages_mutex_);
  std::vector<std::string>& messages = result_->messages;
  if (const auto found = message_index_.find(text); found != message_index_.end()) return found->second;
  const auto index = static_cast<std::uint32_t>(messages.size());
  messages.push_back(text);
  try {
    message_index_.emplace(text, index);
  } catch (...) {
    messages.pop_back();
    throw;
  }
  return index;
}

TStudyProgress TStudyRun::Progress() const { return {workers_->Done(), result_->plan.block.count}; }

void TStudyRun::Cancel() { workers_->RequestStop(); }

std::shared_ptr<const TStudyResult> TStudyRun::Wait() {
  workers_->Wait();
  if (out_of_memory_.load(std::memory_order_relaxed)) throw std::bad_alloc();
  result_->stage_passes_reused = 0;
  result_->stage_passes_sized = 0;
  result_->nests_reused = 0;
  result_->nests_checked = 0;
  for (const auto& worker : worker_state_) {
    result_->passes += worker->passes;
    std::size_t bytes = 0;
    if (worker->checks) {
      result_->nests_reused += worker->checks->reused;
      result_->nests_checked += worker->checks->checked;
      bytes += worker->checks->Bytes();
    }
    if (!worker->reuse) continue;
    result_->stage_passes_reused += worker->reuse->reused;
    result_->stage_passes_sized += worker->reuse->sized;
    result_->passes_balanced += worker->reuse->passes_balanced;
    result_->reuse_bytes = bytes + worker->reuse->Bytes();
  }
  result_->cancelled = workers_->Done() < result_->plan.block.count;
  if (ranking_ && !merged_) {
    if (map_)
      for (const auto& worker : worker_state_) FlushMap(*worker);
    MergeRanked();
    merged_ = true;
  }
  return result_;
}

std::shared_ptr<const TStudyResult> RunStudy(TStudyPlan plan, unsigned threads) {
  TStudyRun run(std::move(plan), threads);
  return run.Wait();
}

}  // namespace kerunda
