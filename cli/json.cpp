/*
 * Turns a finished run, its design state, rules and checks into one JSON object and streams it to
 * an open file. The smaller builders return ordered values, so the order of the assignments is the
 * order of the keys in the output. RunJsonWithoutTable starts from the object ErrorJson makes and
 * fills in what the run has; WriteRunJson then prints that object key by key and puts the table's
 * lines in place of "params". Text reaches the file through TJsonWriter, which gathers it and
 * remembers a failed write until the end.
 */
#include "cli/json.h"

#include <algorithm>
#include <string_view>

#include "calc/design_fields.h"
#include "checks/quantities.h"
#include "checks/text.h"
#include "protocol/quantities.h"
#include "protocol/results.h"

namespace kerunda {

// The field list expands to one assignment per field, with the field's own name as the key.
// Renaming a field in the struct therefore changes what scripts read.
nlohmann::ordered_json SpringJson(const TSpring& x) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
#define KERUNDA_SPRING_JSON(f) j[#f] = x.f;
  KERUNDA_SPRING_FIELDS(KERUNDA_SPRING_JSON)
#undef KERUNDA_SPRING_JSON
  return j;
}

nlohmann::ordered_json StateJson(const TSuspensionDesign& s) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const TSpringInfo& spring : kSprings) j[spring.key] = SpringJson(s.*spring.member);
  j["coefficient_method"] = static_cast<int>(s.coefficient_method);
#define KERUNDA_DESIGN_JSON(f) j[#f] = s.f;
  KERUNDA_DESIGN_FIELDS(KERUNDA_DESIGN_JSON)
#undef KERUNDA_DESIGN_JSON
  return j;
}

namespace {

// A figure that may have no value: null then.
nlohmann::ordered_json OptionalJson(const std::optional<double>& value) {
  // Both branches must be of the JSON type, since a double and a nullptr have no common type for
  // the conditional.
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json ChecksJson(const TChecks& checks) {
  using nlohmann::ordered_json;
  ordered_json settings = ordered_json::object();
  for (const TSettingRow& s : kCheckSettings)
    settings[s.json_key] = OptionalJson(CheckSettingValue(checks.settings, s));

  ordered_json springs = ordered_json::array();
  // The index joins two parallel lists: checks.springs[i] must belong to kSprings[i], or figures
  // would appear under another spring's name.
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    const TSpringChecks& c = checks.springs[i];
    ordered_json spring = ordered_json::object();
    spring["spring"] = kSprings[i].key;
    for (const TQuantityInfo& q : kSpringQuantities) spring[q.key] = OptionalJson(QuantityValue(c, q));
    ordered_json warnings = ordered_json::array();
    for (TCheckWarning w : c.warnings) warnings.push_back(WarningInfo(w).code);
    spring["warnings"] = warnings;
    for (const TQuantityInfo& q : kLateralQuantities) spring[q.key] = OptionalJson(QuantityValue(c, q));
    springs.push_back(spring);
  }

  ordered_json stages = ordered_json::object();
  for (TStage stage : {TStage::Secondary, TStage::Primary}) {
    const TStageChecks& s = checks.Stage(stage);
    ordered_json j = ordered_json::object();
    // These members are written directly, without OptionalJson; the library prints a NaN or an
    // infinity as null.
    for (const TStageQuantityInfo& q : kStageQuantities) j[q.key] = s.*q.value;
    j["nest_mass_differs"] = s.nest_mass_differs;
    for (const TStageQuantityInfo& q : kStageLateralQuantities)
      j[q.key] = OptionalJson(StageQuantityValue(s, q));
    ordered_json warnings = ordered_json::array();
    for (TStageWarning w : s.warnings) warnings.push_back(StageWarningInfo(w).code);
    j["warnings"] = warnings;
    stages[StageKey(stage)] = j;
  }

  ordered_json j = ordered_json::object();
  j["settings"] = settings;
  j[kWheelFrequency.key] = checks.wheel_frequency;
  j["springs"] = springs;
  j["stages"] = stages;
  for (const TCarFigureInfo& f : kLateralFrequencies) {
    const std::optional<double>& value = checks.*f.value;
    j[f.figure.key] = OptionalJson(value);
  }
  ordered_json car_warnings = ordered_json::array();
  for (TCarWarning w : checks.warnings) car_warnings.push_back(CarWarningInfo(w).code);
  j["warnings"] = car_warnings;
  j["input_range_rows"] = checks.input_range_rows;
  return j;
}

nlohmann::ordered_json RulesJson(const TRuleSet& rules, int runs) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  nlohmann::ordered_json iterated = nlohmann::ordered_json::object();
  for (const TSettingRow& row : kRuleRows) {
    j[row.json_key] = SettingSiValue(row, rules.values.*row.rule);
    // Rows without an automatic flag are left out of "auto" altogether, not written as false.
    if (row.auto_flag != nullptr) iterated[row.json_key] = IsAuto(rules, row);
  }
  j["auto"] = iterated;
  j["runs"] = runs;
  return j;
}

nlohmann::ordered_json ChecksJson(const TChecksRun& run) {
  // The inner pair begins with a string, so the library reads the braces as an object with one
  // key. A reader has to look for "error" before the other keys, as none of them exist here.
  if (!run.checks) return {{"error", run.error}};
  return ChecksJson(*run.checks);
}

namespace {

// The library's default handler throws on invalid UTF-8. In WriteRunJson that could happen after
// part of the object had already been written.
constexpr auto kReplaceBadUtf8 = nlohmann::ordered_json::error_handler_t::replace;

// Pieces of text gathered into large writes.
class TJsonWriter {
 public:
  // The stream is borrowed and not closed here. There is no flush on destruction, so the user must
  // call Flush at the end or lose the last piece.
  explicit TJsonWriter(std::FILE* out) : out_(out) {}
  void Add(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kChunk) Flush();
  }
  bool Flush() {
    // After one failure ok_ stays false and the short circuit skips further writes, but the buffer
    // is still cleared, so a long table cannot pile up in memory. True means fwrite took every
    // byte; the stream itself is not flushed.
    ok_ = ok_ && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) == buffer_.size();
    buffer_.clear();
    return ok_;
  }

 private:
  static constexpr std::size_t kChunk = std::size_t{1} << 20;
  std::FILE* out_;
  std::string buffer_;
  bool ok_ = true;
};

// A line as nlohmann::json writes the string: printable ASCII without a
// quote or a backslash stands as it is, anything else is left to it.
void AddLineJson(TJsonWriter& writer, std::string_view line) {
  // Bytes from 0x80 up fail the test whether char is signed (negative, below 0x20) or unsigned
  // (not below 0x7f). An empty line counts as plain and gives "".
  const bool plain = std::all_of(line.begin(), line.end(), [](char c) {
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
  });
  if (plain) {
    writer.Add("\"");
    writer.Add(line);
    writer.Add("\"");
  } else {
    writer.Add(nlohmann::ordered_json(std::string(line)).dump(-1, ' ', false, kReplaceBadUtf8));
  }
}

// The object of a run, its "params" left null for WriteRunJson to fill.
nlohmann::ordered_json RunJsonWithoutTable(const TBatchRun& run, const TCommandCore& core,
                                           const std::string& error) {
  using nlohmann::ordered_json;
  // Calculated in this run: the core's results are those of this Calculate.
  const bool ok = run.outcome.ok() && core.Results().has_value();
  std::vector<std::string> messages;
  // Error messages are left out of this list; "error" carries the text passed in by the caller.
  for (const TMessage& m : run.outcome.messages)
    if (!m.error) messages.push_back(m.text);

  // Assigning to an existing key keeps its place, so successful and failed runs share one key
  // order: "checks" is set before "protocol" below, yet is printed after it.
  ordered_json j = ErrorJson(error);
  j["ok"] = ok;
  j["messages"] = messages;
  j["passes"] = core.Counters().passes;
  j["rules"] = core.Runs() > 0 ? RulesJson(core.Rules(), core.Runs()) : ordered_json(nullptr);
  j["state"] = StateJson(core.Design());
  if (ok) {
    const TResults& results = *core.Results();
    j["grid"] = results.view.grid;
    ordered_json summary = ordered_json::object();
    for (std::size_t i = 0; i < kSummaryFigures.size(); ++i)
      summary[std::string(kSummaryFigures[i].key)] = results.view.summary[i];
    j["summary"] = summary;
    // The figures with limits, the last of the summary first: the order the
    // "red" object has always had.
    ordered_json red = ordered_json::object();
    for (auto f = kSummaryFigures.rbegin(); f != kSummaryFigures.rend(); ++f)
      if (f->limits.Any()) red[std::string(f->key)] = Outside(*f, results.design.*f->member);
    j["red"] = red;
    j["memo"] = results.view.memo;
    j["checks"] = ChecksJson(results.checks);
  }
  // Without a protocol the null from ErrorJson stays, not an empty string.
  if (!run.protocol.empty()) j["protocol"] = run.protocol;
  return j;
}

}  // namespace

// The object without the table is complete before the first byte goes out; only the table is
// streamed.
bool WriteRunJson(std::FILE* out, const TBatchRun& run, const TCommandCore& core, const std::string& error) {
  const nlohmann::ordered_json j = RunJsonWithoutTable(run, core, error);
  TJsonWriter writer(out);
  writer.Add("{");
  bool first = true;
  for (const auto& [key, value] : j.items()) {
    if (!first) writer.Add(",");
    first = false;
    writer.Add(nlohmann::ordered_json(key).dump(-1, ' ', false, kReplaceBadUtf8));
    writer.Add(":");
    if (key != "params") {
      writer.Add(JsonText(value));
      continue;
    }
    // The null under "params" is never printed: a run without lines gives [], even when it failed.
    writer.Add("[");
    bool first_line = true;
    for (const std::string_view line : core.Lines()) {
      if (!first_line) writer.Add(",");
      first_line = false;
      AddLineJson(writer, line);
    }
    writer.Add("]");
  }
  writer.Add("}");
  // Sends what is left below the chunk size and also reports a failure of any earlier chunk.
  return writer.Flush();
}

nlohmann::ordered_json ErrorJson(const std::string& error) {
  using nlohmann::ordered_json;
  ordered_json j = ordered_json::object();
  j["format"] = kJsonFormat;
  j["ok"] = false;
  j["error"] = error.empty() ? ordered_json(nullptr) : ordered_json(error);
  j["messages"] = ordered_json::array();
  j["passes"] = 0;
  j["rules"] = nullptr;
  // Every key is present from the start, so scripts can look one up without testing whether it
  // exists.
  for (const char* key : {"state", "grid", "summary", "red", "memo", "params", "protocol", "checks"})
    j[key] = nullptr;
  return j;
}

std::string JsonText(const nlohmann::ordered_json& j) {
  // Texts from a file are valid UTF-8 after the code page conversion; a
  // path from the command line need not be, so bad bytes are replaced.
  return j.dump(-1, ' ', false, kReplaceBadUtf8);
}

}  // namespace kerunda
