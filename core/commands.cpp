/*
 * Keeps one parameter table and the results last calculated from it, and runs the commands on
 * both. Calculate reads the table, writes changed rows back and stores a TResults; the protocol
 * functions then quote that snapshot, not the table as edited since. Table and results can share
 * one block of lines, so edits to single rows go through OwnLines, which copies a shared block
 * first. Calculate, Open, Save and Export turn a TKerundaError into an outcome, while
 * ProtocolLines and Protocol let it through.
 */
#include "core/commands.h"

#include <algorithm>
#include <exception>

#include "calc/numbers.h"
#include "core/output.h"
#include "messages/errors.h"
#include "params/methods.h"
#include "params/properties.h"
#include "params/table.h"
#include "protocol/protocol.h"
#include "textio/files.h"
#include "textio/ioerrors.h"
#include "textio/textlines.h"

namespace kerunda {

TOutcome ErrorOutcome(std::string text) {
  TOutcome outcome;
  outcome.kind = TOutcomeKind::Error;
  // Copied here and moved on the next line; in the opposite order the message could lose its text.
  outcome.messages.push_back({true, text});
  outcome.error = std::move(text);
  return outcome;
}

TCommandCore::TCommandCore(char regional_separator)
    : lines_(std::make_shared<TTableLines>(DefaultParameterLines())),
      coefficient_item_(kNoItem),
      regional_separator_(regional_separator),
      separator_(regional_separator) {}

void TCommandCore::SetLines(TTableLines lines) { lines_ = std::make_shared<TTableLines>(std::move(lines)); }

TTableLines& TCommandCore::OwnLines() {
  // After a successful Calculate the table and the results both hold the block, a count of 2: the
  // first edit copies it and later ones write in place. Without the copy an edit would alter the
  // inputs of the results.
  if (lines_.use_count() > 1) lines_ = std::make_shared<TTableLines>(*lines_);
  return *lines_;
}

bool TCommandCore::TableDiffersFromResults() const {
  // The same pointer means no edit since the results, which saves comparing the lines. With
  // different blocks the content decides, so a value typed back to what it was counts as no
  // change.
  return results_ && lines_ != results_->lines && DifferBeyondProperties(*lines_, *results_->lines);
}

void TCommandCore::ForgetResults() { results_.reset(); }

const std::string& TCommandCore::ResultFilePath() const {
  static const std::string none;
  return results_ ? results_->file_path : none;
}

namespace {

// The parameter rows at the head of a table: all that the results and the
// protocol quote or rewrite. A shorter table is taken whole, so its errors
// name its own length.
std::vector<std::string> ParameterRows(const TTableLines& lines) { return lines.Head(kParameterRows).Strings(); }

}  // namespace

void TCommandCore::SetValue(std::size_t index, const std::string& value) {
  // An index past the end of a short table is ignored.
  if (index < lines_->size()) {
    TTableLines& lines = OwnLines();
    lines.Set(index, LineWithValue(lines[index], value));
  }
}

TOutcome TCommandCore::Calculate() {
  // Kept because separator_ may change below, while the settings rows must be read as the inputs
  // were.
  const char converted_with = separator_;
  TCalcRun run = CalculateTable(*lines_, coefficient_item_, converted_with, state_);
  counters_ = run.counters;
  rules_ = run.rules;
  runs_ = run.runs;
  // Depends only on the inputs having converted, so the switch also happens when no combination
  // was found.
  if (run.calculation_started) separator_ = kResultSeparator;

  TOutcome outcome;
  outcome.kind = run.kind;
  outcome.messages = std::move(run.messages);
  outcome.error = std::move(run.error);
  // results_ is untouched on this path, so the protocol still shows the last success.
  if (outcome.kind != TOutcomeKind::Ok) return outcome;
  try {
    // The write-back touches parameter rows only; the lines after them stay
    // shared, as read.
    TResultsView view = ShowResults(state_, ParameterRows(*lines_));
    // Comparing first means that a write-back which changes nothing makes no copy of the table.
    for (std::size_t i = 0; i < view.lines.size(); ++i)
      if (view.lines[i] != (*lines_)[i]) OwnLines().Set(i, view.lines[i]);
    view.lines = {};
    TResults results;
    // Taken after the write-back, so table and results hold the same block and
    // TableDiffersFromResults starts out false.
    results.lines = lines_;
    results.file_path = file_path_;
    results.design = state_;
    results.rules = rules_;
    results.view = std::move(view);
    // The settings rows as the calculation read its rule rows.
    const TSettingsRead settings = ReadSettings(*lines_, converted_with, regional_separator_);
    results.setting_problems = settings.problems;
    results.checks = CheckSpringsOfSettings(state_, settings, rules_);
    // Assigned last, so an exception in any step above leaves the previous results whole.
    results_ = std::move(results);
  } catch (const TKerundaError& error) {
    return ErrorOutcome(error.what());
  }
  return outcome;
}

TOutcome TCommandCore::Open(const std::string& path) {
  try {
    SetLines(SplitTextLines(ReadWholeFile(path)));
  } catch (const TKerundaError& error) {
    return ErrorOutcome(error.what());
  }
  // Only the design state is reset. The last results stay, and TableDiffersFromResults now
  // compares them with the opened table.
  ForgetDesignState();
  file_path_ = path;
  return {};
}

TOutcome TCommandCore::OpenBytes(std::string bytes) {
  SetLines(SplitTextLines(std::move(bytes)));
  ForgetDesignState();
  file_path_.clear();
  return {};
}

TOutcome TCommandCore::Save(const std::string& path) {
  try {
    const std::string saved = ForceTxtExtension(path);
    ReplaceFileContents(saved, JoinTextLines(*lines_));
    // Reached only once the write has succeeded, and it records the path with the forced
    // extension, which is the file really written.
    file_path_ = saved;
  } catch (const TFileWriteError& error) {
    return ErrorOutcome(SaveErrorText(error));
  } catch (const TKerundaError& error) {
    return ErrorOutcome(error.what());
  }
  return {};
}

std::vector<std::string> TCommandCore::ProtocolLines(const std::tm& local_time) const {
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function.
  return kerunda::ProtocolLines(Protocol(local_time));
}

TProtocol TCommandCore::Protocol(const std::tm& local_time) const {
  TProtocolSource source;
  source.lines = ParameterRows(ResultLines());
  // Before the first success the method comes from the current state, and the grid, summary and
  // rules keep their defaults.
  source.coefficient_method = results_ ? results_->design.coefficient_method : state_.coefficient_method;
  if (results_) {
    source.grid = results_->view.grid;
    source.summary = results_->view.summary;
    source.rules = DifferingRules(results_->rules);
  }
  source.generated = ProtocolTimestamp(local_time);
  return BuildProtocol(source);
}

TOutcome TCommandCore::Export(const std::string& path, const std::tm& local_time) {
  std::string bytes;
  try {
    // All bytes are built before the file is touched, so a protocol that cannot be built leaves an
    // existing file as it was.
    bytes = ProtocolBytes(ProtocolLines(local_time));
  } catch (const TKerundaError& error) {
    return ErrorOutcome(error.what());
  }
  return WriteGeneratedFile(ForceTxtExtension(path), bytes, TGeneratedKind::Protocol);
}

}  // namespace kerunda
