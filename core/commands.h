#pragma once
// The command core: the four commands of the program (Calculate, Open, Save,
// Export) over the one parameter table, the coefficient choice, the design
// state and the last results. The window and the batch tool are two thin
// callers of it; neither keeps a rule of its own.

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design.h"
#include "checks/checks.h"
#include "core/calculation.h"
#include "protocol/protocol.h"
#include "protocol/results.h"
#include "textio/tablelines.h"

namespace kerunda {

// What a command did, with the boxes in the order the engineer meets them.
struct TOutcome {
  TOutcomeKind kind = TOutcomeKind::Ok;
  std::vector<TMessage> messages;
  std::string error;  // the error's text (no full stop), when kind is Error

  bool ok() const { return kind == TOutcomeKind::Ok; }
};

// The outcome of a command that an error ended: one error box with `text`.
TOutcome ErrorOutcome(std::string text);

// What one successful Calculate gives, as one value: the table it read (with
// its diameters written back), the rules it sized with, the design state
// whose figures protocol/quantities.h describes with their units, decimals
// and limits, the texts of the grid and the summary, and the spring checks
// with the settings rows of that table. The window, the protocol, the
// report and the batch tool's JSON all show this one value.
struct TResults {
  // The inputs and the rows kept after them; shared with the table until an
  // edit needs a table of its own.
  std::shared_ptr<const TTableLines> lines;
  std::string file_path;  // the parameter file's, as FilePath() was then
  TSuspensionDesign design;
  TRuleSet rules;     // auto nest masses as used
  TResultsView view;  // its `lines` stay empty: `lines` holds them
  // The settings rows (rules and check settings) read with the separator
  // this Calculate converted with, each one's problem; Czech numbers with
  // the regional separator.
  std::vector<TSettingProblem> setting_problems;
  TChecksRun checks;  // with those settings rows
};

class TCommandCore {
 public:
  // `regional_separator`: the decimal separator of the engineer's regional
  // settings, read once at start-up.
  explicit TCommandCore(char regional_separator);

  // The parameter table's lines, row 1 first.
  const TTableLines& Lines() const { return *lines_; }
  void SetLines(TTableLines lines);
  // The value cell of a row (0-based index) as the engineer typed it.
  void SetValue(std::size_t index, const std::string& value);

  // The drop-down's selected item, kNoItem for none (free text typed).
  int CoefficientItem() const { return coefficient_item_; }
  void SetCoefficientItem(int item) { coefficient_item_ = item; }

  const TSuspensionDesign& Design() const { return state_; }
  // The last successful Calculate; nothing before the first.
  const std::optional<TResults>& Results() const { return results_; }
  // Its design state; null before the first.
  const TSuspensionDesign* ResultDesign() const { return results_ ? &results_->design : nullptr; }
  // The table as it stood after the last successful Calculate had written
  // its diameters back: the inputs (and the rule rows) of the results. Until
  // the first success, the table itself.
  const TTableLines& ResultLines() const { return results_ ? *results_->lines : *lines_; }
  // Whether the table has been changed since the results were calculated;
  // the property rows (title block, material) change no result and do not
  // count.
  bool TableDiffersFromResults() const;
  // The parameter file the results were calculated from, as FilePath() was
  // at that Calculate; empty before the first.
  const std::string& ResultFilePath() const;
  // The results belong to no table any more (a new design): nothing is
  // shown, exported or reported until the next Calculate.
  void ForgetResults();
  // Counters of the last Calculate.
  const TCalcContext& Counters() const { return counters_; }
  // The rules the last Calculate calculated with (auto nest masses as used)
  // and how many calculations it made; the defaults and 0 when its rules
  // could not be read.
  const TRuleSet& Rules() const { return rules_; }
  int Runs() const { return runs_; }
  // The rules of the last successful Calculate, which the protocol lists;
  // null before the first.
  const TRuleSet* ResultRules() const { return results_ ? &results_->rules : nullptr; }

  // The separator the next Calculate converts the table with: the regional
  // one until a calculation has run once, "." from then on. The results are
  // always written with "." (they exist only after a calculation), so a
  // value shown or written back reads again in every later Calculate.
  char ConversionSeparator() const { return separator_; }

  // Calculate: reads the table and the choice, calculates, and on success
  // keeps the results and writes changed outer diameters back into the table.
  TOutcome Calculate();
  // Open: the file's lines replace the table, and the design state starts
  // as in a fresh window, so that no coefficient method carries over from
  // the design before and a file calculates as the batch tool calculates
  // it. Only a regular file of at most
  // kMaxParameterFileBytes is read; a folder, a device, a pipe or a larger
  // file fails at once. On an error the table stays.
  TOutcome Open(const std::string& path);
  // The same from bytes already read (standard input).
  TOutcome OpenBytes(std::string bytes);
  // Save: the table to `path` with its extension forced to ".txt".
  TOutcome Save(const std::string& path);
  // Export: the protocol of the last successful Calculate, dated
  // `local_time`, to `path` (".txt").
  TOutcome Export(const std::string& path, const std::tm& local_time);
  // The protocol's 64 lines as Export writes them: the inputs, the method
  // and the results of the last successful Calculate, so that a protocol
  // never pairs edited inputs with older results. Throws TKerundaError.
  std::vector<std::string> ProtocolLines(const std::tm& local_time) const;
  // The same protocol as a document, for the report. Throws TKerundaError.
  TProtocol Protocol(const std::tm& local_time) const;

  // The parameter file last opened or saved, as its path was given; empty
  // for a table that came from standard input or the defaults.
  const std::string& FilePath() const { return file_path_; }
  // A new design from the defaults belongs to no file.
  void ForgetFilePath() { file_path_.clear(); }
  // Undo back across an Open gives the table its file again.
  void SetFilePath(std::string path) { file_path_ = std::move(path); }
  // The design state as a fresh window has it: no method carried over.
  void ForgetDesignState() { state_ = TSuspensionDesign{}; }

 private:
  // A parameter file may trail millions of lines after its rows: the table
  // and the inputs of the results share one copy of them until an edit
  // needs a table of its own.
  using TLines = std::shared_ptr<TTableLines>;
  TTableLines& OwnLines();

  TLines lines_;
  std::string file_path_;
  int coefficient_item_;
  char regional_separator_;
  char separator_;
  TSuspensionDesign state_;
  std::optional<TResults> results_;
  TCalcContext counters_;
  TRuleSet rules_;
  int runs_ = 0;
};

}  // namespace kerunda
