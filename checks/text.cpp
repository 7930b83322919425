/*
 * Lays the checks out as plain text. ChecksText builds one table after another, AddRows fills
 * those of figures from lists of row descriptions through CheckRowCells, and AppendTo measures the
 * columns and appends the lines to the one output string. The figures come first, then the
 * warnings under their heading, then the settings. Column headings and cells are matched by
 * position alone, so both must follow the same order of springs and stages.
 */
#include "checks/text.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "calc/numbers.h"
#include "checks/quantities.h"
#include "checks/rows.h"
#include "messages/messages.h"

namespace kerunda {

namespace {

constexpr std::string_view kWarnedMark = " !";
// As wide as the warned mark, so in a right-aligned column "12.5 !" and "7.0  " keep their last
// digits in line.
constexpr std::string_view kUnwarnedMark = "  ";

// Characters as a terminal counts them: the texts hold Czech letters and a
// few Greek ones, each one column wide.
std::size_t Width(std::string_view s) {
  // Counts the bytes that do not continue a UTF-8 character (10xxxxxx): "Vnější" has 9 bytes and 6
  // columns.
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A table whose first two columns (name, unit) are left-aligned and whose
// figures are right-aligned, two blanks between columns.
class TTextTable {
 public:
  void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }

  // Two passes: the first finds each column's width over the whole table, so the padding in the
  // second cannot go below zero. Rows may differ in length.
  void AppendTo(std::string& out) const {
    std::vector<std::size_t> widths;
    for (const auto& row : rows_) {
      if (widths.size() < row.size()) widths.resize(row.size(), 0);
      for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
    }
    for (const auto& row : rows_) {
      std::string line;
      for (std::size_t i = 0; i < row.size(); ++i) {
        const std::string pad(widths[i] - Width(row[i]), ' ');
        if (i > 0) line += "  ";
        line += i < 2 ? row[i] + pad : pad + row[i];
      }
      // Drops the blanks left by padding and by the unwarned mark. On a blank line the search
      // gives npos, npos + 1 is 0 and the whole line is erased.
      line.erase(line.find_last_not_of(' ') + 1);
      out += line;
      out += '\n';
    }
  }

 private:
  std::vector<std::vector<std::string>> rows_;
};

std::string Marked(const std::string& figure, bool warned) {
  return figure + std::string(warned ? kWarnedMark : kUnwarnedMark);
}

// Each row its name, unit and cells; a cell a warning concerns followed by " !".
void AddRows(TTextTable& table, const TChecks& checks, std::span<const TCheckRow> rows) {
  for (const TCheckRow& row : rows) {
    std::vector<std::string> line = {row.name, row.display.unit};
    for (const TCheckCell& cell : CheckRowCells(checks, row)) line.push_back(Marked(cell.text, cell.Warned()));
    table.Add(std::move(line));
  }
}

// Takes the heading from the first spring of the stage, or gives an empty text when kSprings has
// none.
std::string StageHeading(TStage stage) {
  for (const TSpringInfo& spring : kSprings)
    if (spring.stage == stage) return spring.stage_heading;
  return {};
}

// The heading of a table of the stages side by side.
std::vector<std::string> StagesHeadingRow() {
  std::vector<std::string> row = {messages::kChecksStagesHeading, messages::kChecksUnitHeading};
  // The mark's two blanks put the heading's last letter above the last digit of the figures.
  for (TStage stage : kCheckStages) row.push_back(StageHeading(stage) + std::string(kUnwarnedMark));
  return row;
}

std::string SpringLabel(const TSpringInfo& spring) {
  std::string role = spring.role_heading;
  // "Vnější" -> "vnější": the role headings begin with an ASCII capital.
  if (!role.empty() && role[0] >= 'A' && role[0] <= 'Z')
    role[0] = static_cast<char>(role[0] - 'A' + 'a');
  return std::string(spring.stage_heading) + ", " + role;
}

}  // namespace

std::string ChecksText(const TChecks& checks) {
  std::string out;
  out += messages::kChecksTitle;
  out += "\n\n";

  TTextTable springs;
  std::vector<std::string> stage_row = {messages::kChecksQuantityHeading, messages::kChecksUnitHeading};
  std::vector<std::string> role_row = {"", ""};
  for (const TSpringInfo& spring : kSprings) {
    stage_row.push_back(std::string(spring.stage_heading) + std::string(kUnwarnedMark));
    role_row.push_back(std::string(spring.role_heading) + std::string(kUnwarnedMark));
  }
  // Passed as copies, because the lateral table below starts with the same two heading rows.
  springs.Add(stage_row);
  springs.Add(role_row);
  AddRows(springs, checks, kSpringCheckRows);
  springs.AppendTo(out);

  out += '\n';
  TTextTable stages;
  stages.Add(StagesHeadingRow());
  AddRows(stages, checks, kStageCheckRows);
  stages.AppendTo(out);

  // The nest in the bogie: the springs sideways, the stages and the car.
  out += '\n';
  out += messages::kLateralHeading;
  out += "\n\n";
  TTextTable lateral;
  lateral.Add(stage_row);
  lateral.Add(role_row);
  AddRows(lateral, checks, kLateralSpringCheckRows);
  lateral.AppendTo(out);
  out += '\n';
  TTextTable lateral_stages;
  lateral_stages.Add(StagesHeadingRow());
  AddRows(lateral_stages, checks, kLateralStageCheckRows);
  // A car row has one figure, which lands in the first stage column.
  AddRows(lateral_stages, checks, kCarCheckRows);
  lateral_stages.AppendTo(out);
  for (const std::string& note : LateralOffsetNotes(checks)) out += note + "\n";

  out += '\n';
  out += messages::kChecksWarningsHeading;
  out += '\n';
  // Set by each of the four loops below; while it stays false, the text for no warnings is
  // printed.
  bool any = false;
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    for (TCheckWarning w : checks.springs[i].warnings) {
      const TWarningInfo& info = WarningInfo(w);
      out += SpringLabel(kSprings[i]) + ": " + info.explanation + "\n";
      any = true;
    }
  }
  // A flag of the stage and not an entry in its warnings, so it needs its own loop.
  for (TStage stage : {TStage::Secondary, TStage::Primary}) {
    if (!checks.Stage(stage).nest_mass_differs) continue;
    out += StageHeading(stage) + ": " + messages::kCheckNestMassDiffers + "\n";
    any = true;
  }
  for (TStage stage : {TStage::Secondary, TStage::Primary}) {
    for (TStageWarning w : checks.Stage(stage).warnings) {
      out += StageHeading(stage) + ": " + StageWarningInfo(w).explanation + "\n";
      any = true;
    }
  }
  for (TCarWarning w : checks.warnings) {
    out += CarWarningText(checks, w) + "\n";
    any = true;
  }
  if (!any) {
    out += messages::kChecksNoWarnings;
    out += '\n';
  }

  out += '\n';
  TTextTable settings;
  settings.Add({messages::kChecksSettingsHeading, messages::kChecksUnitHeading, ""});
  for (const TSettingRow& s : kCheckSettings)
    settings.Add({s.name, s.unit, CheckSettingText(checks.settings, s)});
  settings.AppendTo(out);
  return out;
}

}  // namespace kerunda
