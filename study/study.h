#pragma once
// The variant study: the Calculate of one parameter table repeated over up
// to six varied rows and one or more coefficient methods, on all cores. Each
// variant is exactly the Calculate of a table whose varied rows hold
// FormatNumber of the value, on a fresh design state, so a variant put into
// the window's table calculates to the same last bit. Per variant only the
// figures an engineer compares designs by are kept, so a million variants
// fit in some 200 MB.
//
// For the window and the batch tool alike:
//   PlanStudy            checks the ranges and lays out the variants;
//   TStudyPlan::PlaceOf  a variant's method and position along every axis,
//     and VariantAt      back;
//   TStudyPlan::ApplyVariant  sets a variant's varied rows in a table (the
//                        main window's table, or the base for a file);
//   TStudyResult::FigureOf / HasFigure   the one answer to "does this
//                        variant have this figure, and which";
//   study/ranking.h      the conforming filter and the ranking.

#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calc/reuse.h"
#include "checks/settings.h"
#include "params/table.h"
#include "study/workers.h"
#include "textio/tablelines.h"

namespace kerunda {

class TChecksReuse;
class TStudyMapAccumulator;

// A run that keeps every row holds them all; one that keeps only its ranked
// best N (N up to kMaxStudyTop) holds N a thread, so it may run far more.
inline constexpr std::size_t kMaxStudyVariants = 1'000'000;
inline constexpr std::size_t kMaxRankedStudyVariants = 10'000'000'000;
inline constexpr std::size_t kMaxStudyTop = 100'000;
inline constexpr std::size_t kMaxStudyAxes = 6;

// A varied parameter as the engineer types it: key, from, to and step.
struct TStudyRangeText {
  std::string key;
  std::string from;
  std::string to;
  std::string step;
};

// One varied parameter, checked: its row and the values it takes.
struct TStudyAxis {
  // 1-based row of kParameterTable; 0 for a row kept after the 14th (a rule
  // or a check setting), found there by its key, appended when missing.
  int row = 0;
  std::string key;
  double from = 0;
  double step = 0;
  // The value of every variant along the axis, as its row's text reads.
  std::vector<double> values;

  // The texts of the values with the plan's separator, written once for an
  // axis of up to kKeptAxisTexts values rather than for every variant.
  std::vector<std::string> texts;
  char texts_separator = '.';
  static constexpr std::size_t kKeptAxisTexts = 65536;

  std::size_t Count() const { return values.size(); }
  // The text the varied row holds at position i: FormatNumber of the value.
  std::string Text(std::size_t i, char separator) const;
};

// Where a variant stands in the study: variants run the methods in turn,
// within a method the first axis, within that the second, and so on (the
// last axis changes fastest).
struct TVariantPlace {
  std::size_t method = 0;  // index into TStudyPlan::methods
  // at[a]: index along axes[a]; 0 beyond the plan's axes.
  std::array<std::size_t, kMaxStudyAxes> at{};

  bool operator==(const TVariantPlace&) const = default;
};

// The K-th of N contiguous, near-equal blocks of a study's variant order,
// 1 <= K <= N: variants floor((K-1)V/N) up to floor(KV/N).
struct TStudyShard {
  std::size_t index = 1;  // K
  std::size_t count = 1;  // N

  bool operator==(const TStudyShard&) const = default;
};

// The variants a run calculates: [first, first + count) of the full order.
struct TVariantBlock {
  std::size_t first = 0;
  std::size_t count = 0;
};

struct TStudyPlan {
  TTableLines base;              // the parameter table the variants start from
  std::vector<TStudyAxis> axes;   // one to kMaxStudyAxes
  std::vector<int> methods;       // drop-down items; kNoItem keeps the fresh state's method
  char separator = '.';           // the varied rows' texts and their conversion
  // The check settings of the rows after the 14th, of the first variant
  // (every variant's, unless a setting row is varied); nothing, with the
  // row's conversion text, when one is no number.
  std::optional<TCheckSettings> check_settings;
  std::string checks_error;
  // The variants this run calculates; all of them unless it is a shard.
  TVariantBlock block;
  // What a variant's Calculate reads of the base: its first 14 lines and,
  // after them, the first line of every row kept by key. A variant copies
  // only these, however many lines the base holds.
  TTableLines compact;

  // Every variant of the full study, shard or not.
  std::size_t VariantCount() const;
  TVariantPlace PlaceOf(std::size_t variant) const;
  std::size_t VariantAt(const TVariantPlace& place) const;
  int MethodOf(std::size_t variant) const { return methods[PlaceOf(variant).method]; }
  // The value of an axis in a variant.
  double ValueOf(std::size_t variant, std::size_t axis) const;
  // Sets the variant's varied rows in `lines` to the texts it calculates,
  // written with `separator`. A row kept by key is appended when missing; a
  // table shorter than 14 rows keeps its length (its Calculate fails with
  // the list index error, as the window's would).
  void ApplyVariant(std::size_t variant, TTableLines& lines, char separator) const;
  // The variant's table: the base with ApplyVariant.
  TTableLines VariantLines(std::size_t variant, char separator) const;
  TTableLines VariantLines(std::size_t variant) const {
    return VariantLines(variant, separator);
  }
  // What the variant's Calculate reads: `compact` with ApplyVariant. Its
  // Calculate and checks give the bits of VariantLines' own.
  TTableLines CalculatedLines(std::size_t variant) const;
  // Some axis is a row kept after the 14th.
  bool VariesKeptRows() const;
  // The table is the base or one of its variants: it differs from the base
  // at most in the varied rows, the coefficient row and the property rows
  // (title block, material), none of which the study took from the base.
  bool HoldsBase(const TTableLines& lines) const;
};

// The keys an axis can vary, in table order: the 14 rows, then the rows kept
// after them (the design rules', then the check settings').
const std::vector<std::string>& StudyAxisKeys();

// Sets the row of a key a study can vary to `text` as ApplyVariant does: one
// of the 14 rows in place, a row kept after them by key. False for a key
// that is neither.
bool SetVariedRow(TTableLines& lines, std::string_view key, const std::string& text);

// Checks the ranges and lays out the variants before anything runs. Rows 9
// to 12 (installed lengths, outer diameters) are whole millimetres: their
// from and step must be whole numbers within the 32-bit range.
// Throws TKerundaError with the text of the first fault: a key that is no
// parameter, a parameter varied twice, not one to six ranges, no method, a
// from, to or step that is no number, a step of 0, a range that does not
// reach its end, neighbouring values that read alike, more than `most`
// variants in the run (the shard's own, for a shard), a shard that is no K
// of N.
TStudyPlan PlanStudy(TTableLines base, const std::vector<TStudyRangeText>& ranges,
                     std::vector<int> methods, char separator = '.', TStudyShard shard = {},
                     std::size_t most = kMaxStudyVariants);

enum class TVariantOutcome : std::uint8_t {
  NotRun,         // cancelled before it began
  Ok,             // calculated
  NoCombination,  // no fitting spring combination
  Error,          // an error ended its Calculate
};

// The figures kept of a variant, in the order of the CSV's columns. The
// springs' in kSprings order, D then d then nc; the checks' last, those of
// the nest in the bogie (from kFirstLateralFigure) after the conforming
// column, where they came to the CSV.
enum class TStudyFigure : int {
  kSekOuterD, kSekInnerD, kPrimOuterD, kPrimInnerD,
  kSekOuterWire, kSekInnerWire, kPrimOuterWire, kPrimInnerWire,
  kSekOuterCoils, kSekInnerCoils, kPrimOuterCoils, kPrimInnerCoils,
  kKRatio, kKResult, kFEmpty, kFLoaded, kFBogie, kMaxBufferDisplacement,
  kSekNestMass, kPrimNestMass,
  // The stages' lateral stiffness loaded (N/m) and the nests' clearance at
  // solid length (m), the car's lateral frequency loaded (Hz); NaN where the
  // checks give none.
  kSekLateralStiffness, kPrimLateralStiffness, kSekNestClearanceSolid, kPrimNestClearanceSolid,
  kFLateralLoaded,
};
inline constexpr std::size_t kStudyFigures = static_cast<std::size_t>(TStudyFigure::kFLateralLoaded) + 1;
inline constexpr std::size_t kFirstCheckFigure = static_cast<std::size_t>(TStudyFigure::kSekNestMass);
inline constexpr std::size_t kFirstLateralFigure = static_cast<std::size_t>(TStudyFigure::kSekLateralStiffness);

// Each figure's name in the CSV's heading, "sek_outer.D" the grid's figure D
// of that spring, "k_ratio" the summary's, "sek.nest_mass" a stage's figure
// of the checks.
struct TStudyFigureKey {
  TStudyFigure figure;
  const char* key;
};
inline constexpr std::array<TStudyFigureKey, kStudyFigures> kStudyFigureKeyTable = {{
    {TStudyFigure::kSekOuterD, "sek_outer.D"},
    {TStudyFigure::kSekInnerD, "sek_inner.D"},
    {TStudyFigure::kPrimOuterD, "prim_outer.D"},
    {TStudyFigure::kPrimInnerD, "prim_inner.D"},
    {TStudyFigure::kSekOuterWire, "sek_outer.d"},
    {TStudyFigure::kSekInnerWire, "sek_inner.d"},
    {TStudyFigure::kPrimOuterWire, "prim_outer.d"},
    {TStudyFigure::kPrimInnerWire, "prim_inner.d"},
    {TStudyFigure::kSekOuterCoils, "sek_outer.nc"},
    {TStudyFigure::kSekInnerCoils, "sek_inner.nc"},
    {TStudyFigure::kPrimOuterCoils, "prim_outer.nc"},
    {TStudyFigure::kPrimInnerCoils, "prim_inner.nc"},
    {TStudyFigure::kKRatio, "k_ratio"},
    {TStudyFigure::kKResult, "k_result"},
    {TStudyFigure::kFEmpty, "f_empty"},
    {TStudyFigure::kFLoaded, "f_loaded"},
    {TStudyFigure::kFBogie, "f_bogie"},
    {TStudyFigure::kMaxBufferDisplacement, "max_buffer_displacement"},
    {TStudyFigure::kSekNestMass, "sek.nest_mass"},
    {TStudyFigure::kPrimNestMass, "prim.nest_mass"},
    {TStudyFigure::kSekLateralStiffness, "sek.lateral_stiffness"},
    {TStudyFigure::kPrimLateralStiffness, "prim.lateral_stiffness"},
    {TStudyFigure::kSekNestClearanceSolid, "sek.nest_clearance_solid"},
    {TStudyFigure::kPrimNestClearanceSolid, "prim.nest_clearance_solid"},
    {TStudyFigure::kFLateralLoaded, "f_lateral_loaded"},
}};
static_assert([] {
  for (std::size_t i = 0; i < kStudyFigures; ++i)
    if (static_cast<std::size_t>(kStudyFigureKeyTable[i].figure) != i || kStudyFigureKeyTable[i].key == nullptr)
      return false;
  return true;
}(), "each figure's key stands at its figure's place");

// The keys by figure, in TStudyFigure order.
inline constexpr std::array<const char*, kStudyFigures> kStudyFigureKeys = [] {
  std::array<const char*, kStudyFigures> keys{};
  for (std::size_t i = 0; i < kStudyFigures; ++i) keys[i] = kStudyFigureKeyTable[i].key;
  return keys;
}();

// What a study keeps of one variant.
struct TVariantRecord {
  // In TStudyFigure order; zero unless Ok, and the checks' zero too when the
  // settings are no numbers.
  std::array<double, kStudyFigures> figures{};
  double spring_mass = 0;      // kg, every spring of both stages; with the checks
  std::int32_t passes = 0;     // passes of the balance loop begun
  // Index into TStudyResult::messages, 0 for none: wide enough for a
  // distinct text in every variant of the largest run.
  std::uint32_t message = 0;
  TVariantOutcome outcome = TVariantOutcome::NotRun;
  std::uint8_t warnings = 0;   // check warnings of the four springs and both stages together
  std::uint8_t red_limits = 0;  // summary values shown red; when Ok
  bool checked = false;         // the checks ran: Ok, and the settings are numbers

  double Figure(TStudyFigure figure) const { return figures[static_cast<std::size_t>(figure)]; }
};

struct TStudyResult {
  TStudyPlan plan;
  // In variant order: records[i] is variant plan.block.first + i. A run
  // that kept only its ranked rows holds those, in ranked order, and
  // `variants` tells whose they are.
  std::vector<TVariantRecord> records;
  std::vector<std::size_t> variants;
  // The distinct message texts, "" first: the no combination box's text, or
  // an error's (without the error box's full stop).
  std::vector<std::string> messages;
  bool cancelled = false;
  unsigned threads = 0;
  // Stage passes of the balance loop reused and sized, over all threads.
  std::uint64_t stage_passes_reused = 0;
  std::uint64_t stage_passes_sized = 0;
  // Passes of the balance loop told by the stiffnesses the thread kept of
  // its stages' tracks alone, and the passes counted in all.
  std::uint64_t passes_balanced = 0;
  std::uint64_t passes = 0;
  // Nests whose checks a thread had kept, and nests checked, over all
  // threads.
  std::uint64_t nests_reused = 0;
  std::uint64_t nests_checked = 0;
  // The memory a thread's reuse takes, its kept checks included.
  std::size_t reuse_bytes = 0;

  const std::string& MessageOf(const TVariantRecord& record) const {
    return messages[record.message];
  }
  // The checks' figures and warnings are known for an Ok variant whose
  // settings rows are numbers.
  bool HasChecks(const TVariantRecord& record) const {
    return record.outcome == TVariantOutcome::Ok && record.checked;
  }
  // Whether the record has the figure: every figure for an Ok variant, the
  // checks' ones only when the settings are numbers, and a lateral one only
  // where the checks give it.
  bool HasFigure(const TVariantRecord& record, TStudyFigure figure) const {
    const auto i = static_cast<std::size_t>(figure);
    if (i < kFirstCheckFigure) return record.outcome == TVariantOutcome::Ok;
    return HasChecks(record) && !std::isnan(record.figures[i]);
  }
  std::optional<double> FigureOf(const TVariantRecord& record, TStudyFigure figure) const {
    if (!HasFigure(record, figure)) return std::nullopt;
    return record.Figure(figure);
  }
  // Ok, no red summary mark and no spring warning of the checks.
  bool Conforming(const TVariantRecord& record) const {
    return HasChecks(record) && record.red_limits == 0 && record.warnings == 0;
  }
  // The variant of records[i].
  std::size_t VariantOf(std::size_t i) const { return variants.empty() ? plan.block.first + i : variants[i]; }
  // Only the ranked rows were kept: records are in ranked order.
  bool Ranked() const { return ranked; }
  bool ranked = false;
};

// The names of the outcomes in the CSV: ok, no_combination, error, not_run.
const char* OutcomeName(TVariantOutcome outcome);

// One variant of the full order, calculated on the calling thread; with
// `reuse`, the stage passes of the thread's earlier variants are reused
// where their inputs are the same bits, and with `checks` the checks of
// their nests (the same record either way).
TVariantRecord CalculateVariant(const TStudyPlan& plan, std::size_t variant, std::string& message,
                                TStageReuse* reuse = nullptr, TChecksReuse* checks = nullptr);

// What a thread reads once of its study's table: the unvaried rows' inputs,
// the varied rows' values as their cells convert, and the settings (rules
// and check settings) of the varied setting rows' values it met last. A
// variant then reads only its varied rows' values: the same record as
// CalculateVariant gives from its lines. A table whose unvaried rows do not
// all convert, or that has fewer than 14 rows, is read line by line.
class TVariantReader {
 public:
  explicit TVariantReader(const TStudyPlan& plan);
  TVariantRecord Calculate(std::size_t variant, std::string& message, TStageReuse* reuse = nullptr,
                           TChecksReuse* checks = nullptr);

 private:
  struct TAxisValue {
    bool read = false;
    bool converts = false;
    TInputValue value;
  };
  const TAxisValue& ValueAt(std::size_t axis, std::size_t at);
  const TDesignSettings& SettingsAt(const TVariantPlace& place, std::size_t variant);

  const TStudyPlan& plan_;
  bool reads_ = false;
  std::array<TInputValue, kParameterRows> base_{};
  // The axes of rows 1 to 14, and of the rows after them.
  std::vector<std::size_t> input_axes_;
  std::vector<std::size_t> setting_axes_;
  // Each input axis's values as they convert, where it has up to
  // TStudyAxis::kKeptAxisTexts of them; else its last one.
  std::vector<std::vector<TAxisValue>> values_;
  std::vector<std::pair<std::size_t, TAxisValue>> last_value_;
  // The settings of the setting axes' places met, a few hundred at most,
  // and some of them by their places' hash.
  std::map<std::array<std::size_t, kMaxStudyAxes>, TDesignSettings> settings_;
  std::array<std::pair<std::array<std::size_t, kMaxStudyAxes>, const TDesignSettings*>, 64> recent_settings_{};
};

// What a run keeps of its rows (see study/ranking.h): the conforming ones,
// sorted by a numeric column (ties keep the variant order, rows without the
// figure go last), the first N.
struct TStudyRanking {
  bool conforming = false;  // only rows whose conforming column is 1
  std::string column;       // the column sorted by; empty keeps the variant order
  bool maximize = false;    // largest first; else smallest first
  std::optional<std::size_t> top;  // at most this many rows

  bool Sorts() const { return !column.empty(); }
  // Anything but every row in variant order.
  bool Selects() const { return conforming || Sorts() || top.has_value(); }
};

struct TStudyProgress {
  std::size_t done = 0;
  std::size_t total = 0;
};

// A study running on its own threads. The owner's thread polls it, cancels
// it and takes its result; the calculation never blocks that thread.
class TStudyRun {
 public:
  // Starts at once on `threads` threads (0: one per core), over the plan's
  // block of variants.
  explicit TStudyRun(TStudyPlan plan, unsigned threads = 0);
  // Keeps only the ranked rows, streaming: each thread holds the best
  // *ranking.top of the variants it ran, and Wait merges them in variant
  // order, so the result is the ranking of every row, ties and all, held in
  // memory bounded by the top and the threads. The ranking must have a top
  // and, if it sorts, a numeric column of the plan (RankColumn).
  // With `map` (made for the same plan), every variant run is counted into
  // it as well, so the map covers the variants the ranking drops; it is
  // complete once Wait returns.
  TStudyRun(TStudyPlan plan, const TStudyRanking& ranking, unsigned threads = 0,
            std::shared_ptr<TStudyMapAccumulator> map = nullptr);
  // Cancels and waits for the variants begun.
  ~TStudyRun();
  TStudyRun(const TStudyRun&) = delete;
  TStudyRun& operator=(const TStudyRun&) = delete;

  TStudyProgress Progress() const;
  // No variant begins from now on; the ones begun finish (each takes what
  // one Calculate takes).
  void Cancel();
  bool Finished() const { return workers_->Finished(); }
  // Waits until Finished and hands over the result: every variant, those not
  // begun before a Cancel as NotRun; for a ranked run the ranked rows of the
  // variants that ran. Throws std::bad_alloc when memory ran out on the way
  // (no partial result passes for the study).
  std::shared_ptr<const TStudyResult> Wait();
  unsigned Threads() const { return workers_->Threads(); }
  // The map as far as the threads have handed it over, into `into` (a copy
  // of the run's map made before it started), while the run goes on. Copied
  // a bounded part at a time under the threads' lock, so a large map never
  // holds them up for long. Nothing without a map.
  void CopyMap(TStudyMapAccumulator& into);

 private:
  struct TWorker;
  TStageReuse* Reuse(unsigned worker);
  TChecksReuse* ChecksReuse(unsigned worker);
  void Start(unsigned threads);
  // Calculates variant i of the block and keeps it; throws std::bad_alloc.
  void KeepVariant(std::size_t i, unsigned worker);
  std::uint32_t MessageIndex(const std::string& text);
  void MergeRanked();
  // Hands a thread's map entries to the map.
  void FlushMap(TWorker& worker);

  std::shared_ptr<TStudyResult> result_;
  std::optional<TStudyRanking> ranking_;
  std::size_t rank_column_ = 0;
  std::mutex messages_mutex_;
  std::unordered_map<std::string, std::uint32_t> message_index_;
  std::shared_ptr<TStudyMapAccumulator> map_;
  std::mutex map_mutex_;
  std::atomic<bool> out_of_memory_{false};
  std::vector<std::unique_ptr<TWorker>> worker_state_;
  bool merged_ = false;
  // Last: its threads are joined before anything they use goes.
  std::unique_ptr<TIndexWorkers> workers_;
};

// The whole study, waited for.
std::shared_ptr<const TStudyResult> RunStudy(TStudyPlan plan, unsigned threads = 0);

}  // namespace kerunda
