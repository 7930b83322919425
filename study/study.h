#pragma once
// The variant study: the Calculate of one parameter table repeated over one
// or two varied parameters and one or more coefficient methods, on all
// cores. Each variant is exactly the Calculate of a table whose varied rows
// hold FormatNumber of the value, on a fresh design state, so a variant put
// into the window's table calculates to the same last bit. Per variant only
// the figures an engineer compares designs by are kept, so a million
// variants fit in some 170 MB.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/settings.h"
#include "study/workers.h"

namespace kerunda {

inline constexpr std::size_t kMaxStudyVariants = 1'000'000;
inline constexpr std::size_t kMaxStudyAxes = 2;

// A varied parameter as the engineer types it: key, from, to and step.
struct TStudyRangeText {
  std::string key;
  std::string from;
  std::string to;
  std::string step;
};

// One varied parameter, checked: its row and the values it takes.
struct TStudyAxis {
  int row = 0;  // 1-based row of kParameterTable
  std::string key;
  double from = 0;
  double step = 0;
  // The value of every variant along the axis, as its row's text reads.
  std::vector<double> values;

  std::size_t Count() const { return values.size(); }
  // The text the varied row holds at position i: FormatNumber of the value.
  std::string Text(std::size_t i, char separator) const;
};

// Where a variant stands in the study: variants run the methods in turn,
// within a method the first parameter, within that the second.
struct TVariantPlace {
  std::size_t method = 0;  // index into TStudyPlan::methods
  std::size_t first = 0;   // index along axes[0]
  std::size_t second = 0;  // index along axes[1]; 0 with one axis
};

struct TStudyPlan {
  std::vector<std::string> base;  // the parameter table the variants start from
  std::vector<TStudyAxis> axes;   // one or two
  std::vector<int> methods;       // drop-down items; kNoItem keeps the fresh state's method
  char separator = '.';           // the varied rows' texts and their conversion
  // The check settings of the base's rows after the 14th, the same for every
  // variant; nothing, with the row's conversion text, when one is no number.
  std::optional<TCheckSettings> check_settings;
  std::string checks_error;

  std::size_t VariantCount() const;
  TVariantPlace PlaceOf(std::size_t variant) const;
  int MethodOf(std::size_t variant) const { return methods[PlaceOf(variant).method]; }
  // The value of an axis (0 or 1) in a variant.
  double ValueOf(std::size_t variant, std::size_t axis) const;
  // The variant's table: the base with the varied rows' values replaced by
  // the texts the variant calculates, written with `separator`.
  std::vector<std::string> VariantLines(std::size_t variant, char separator) const;
  std::vector<std::string> VariantLines(std::size_t variant) const {
    return VariantLines(variant, separator);
  }
};

// Checks the ranges and lays out the variants before anything runs. Rows 9
// to 12 (installed lengths, outer diameters) are whole millimetres: their
// from and step must be whole numbers within the 32-bit range.
// Throws KerundaError with the text of the first fault: a key that is no
// parameter, a parameter varied twice, not one or two ranges, no method, a
// from, to or step that is no number, a step of 0, a range that does not
// reach its end, more than kMaxStudyVariants variants.
TStudyPlan PlanStudy(std::vector<std::string> base, const std::vector<TStudyRangeText>& ranges,
                     std::vector<int> methods, char separator = '.');

enum class TVariantOutcome : std::uint8_t {
  NotRun,         // cancelled before it began
  Ok,             // calculated
  NoCombination,  // no fitting spring combination
  Error,          // an error ended its Calculate
};

// The figures kept of a variant, in the order of the CSV's columns. The
// springs' in kSprings order, D then d then nc; the checks' last.
enum class TStudyFigure : int {
  kSekOuterD, kSekInnerD, kPrimOuterD, kPrimInnerD,
  kSekOuterWire, kSekInnerWire, kPrimOuterWire, kPrimInnerWire,
  kSekOuterCoils, kSekInnerCoils, kPrimOuterCoils, kPrimInnerCoils,
  kKRatio, kKResult, kFEmpty, kFLoaded, kFBogie, kMaxBufferDisplacement,
  kSekNestMass, kPrimNestMass,
};
inline constexpr std::size_t kStudyFigures = 20;
inline constexpr std::size_t kFirstCheckFigure = static_cast<std::size_t>(TStudyFigure::kSekNestMass);
inline constexpr std::array<const char*, kStudyFigures> kStudyFigureKeys = {
    "sek_outer.D",  "sek_inner.D",  "prim_outer.D",  "prim_inner.D",
    "sek_outer.d",  "sek_inner.d",  "prim_outer.d",  "prim_inner.d",
    "sek_outer.nc", "sek_inner.nc", "prim_outer.nc", "prim_inner.nc",
    "k_ratio",      "k_result",     "f_empty",       "f_loaded",
    "f_bogie",      "max_buffer_displacement",
    "sek.nest_mass", "prim.nest_mass",
};

// What a study keeps of one variant.
struct TVariantRecord {
  // In TStudyFigure order; zero unless Ok, and the checks' zero too when the
  // settings are no numbers.
  std::array<double, kStudyFigures> figures{};
  std::int32_t passes = 0;     // passes of the balance loop begun
  std::uint16_t message = 0;   // index into TStudyResult::messages, 0 for none
  TVariantOutcome outcome = TVariantOutcome::NotRun;
  std::uint8_t warnings = 0;   // check warnings of the four springs together

  double Figure(TStudyFigure figure) const { return figures[static_cast<std::size_t>(figure)]; }
};

struct TStudyResult {
  TStudyPlan plan;
  std::vector<TVariantRecord> records;  // in variant order
  // The distinct message texts, "" first: the no combination box's text, or
  // an error's (without the error box's full stop).
  std::vector<std::string> messages;
  bool cancelled = false;
  unsigned threads = 0;

  const std::string& MessageOf(const TVariantRecord& record) const {
    return messages[record.message];
  }
  // The checks' figures and warnings are known for an Ok variant.
  bool HasChecks(const TVariantRecord& record) const {
    return record.outcome == TVariantOutcome::Ok && plan.check_settings.has_value();
  }
};

// The names of the outcomes in the CSV: ok, no_combination, error, not_run.
const char* OutcomeName(TVariantOutcome outcome);

// One variant, calculated on the calling thread.
TVariantRecord CalculateVariant(const TStudyPlan& plan, std::size_t variant, std::string& message);

struct TStudyProgress {
  std::size_t done = 0;
  std::size_t total = 0;
};

// A study running on its own threads. The owner's thread polls it, cancels
// it and takes its result; the calculation never blocks that thread.
class TStudyRun {
 public:
  // Starts at once on `threads` threads (0: one per core).
  explicit TStudyRun(TStudyPlan plan, unsigned threads = 0);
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
  // begun before a Cancel as NotRun.
  std::shared_ptr<const TStudyResult> Wait();
  unsigned Threads() const { return workers_->Threads(); }

 private:
  std::uint16_t MessageIndex(const std::string& text);

  std::shared_ptr<TStudyResult> result_;
  std::mutex messages_mutex_;
  std::unique_ptr<TIndexWorkers> workers_;
};

// The whole study, waited for.
std::shared_ptr<const TStudyResult> RunStudy(TStudyPlan plan, unsigned threads = 0);

}  // namespace kerunda
