#include "checks/text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "calc/numbers.h"
#include "checks/quantities.h"
#include "messages/messages.h"

namespace kerunda {

namespace {

constexpr std::string_view kWarnedMark = " !";
constexpr std::string_view kUnwarnedMark = "  ";

// Characters as a terminal counts them: the texts hold Czech letters and a
// few Greek ones, each one column wide.
std::size_t Width(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A table whose first two columns (name, unit) are left-aligned and whose
// figures are right-aligned, two blanks between columns.
class TTextTable {
 public:
  void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }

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

std::string StageHeading(TStage stage) {
  for (const TSpringInfo& spring : kSprings)
    if (spring.stage == stage) return spring.stage_heading;
  return {};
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
  springs.Add(stage_row);
  springs.Add(role_row);
  for (const TQuantityInfo& q : kSpringQuantities) {
    std::vector<std::string> row = {q.name, q.display.unit};
    for (const TSpringChecks& c : checks.springs)
      row.push_back(Marked(QuantityText(c, q), QuantityWarned(c, q)));
    springs.Add(std::move(row));
    // The wheel's frequency beside the springs' own, to compare them at a glance.
    if (q.value == &TSpringChecks::surge_frequency) {
      std::vector<std::string> wheel = {kWheelFrequency.name, kWheelFrequency.display.unit};
      for (std::size_t i = 0; i < checks.springs.size(); ++i)
        wheel.push_back(
            Marked(FormatFigure(checks.wheel_frequency, kWheelFrequency.display), false));
      springs.Add(std::move(wheel));
    }
  }
  springs.AppendTo(out);

  out += '\n';
  TTextTable stages;
  stages.Add({messages::kChecksStagesHeading, messages::kChecksUnitHeading,
              StageHeading(TStage::Secondary) + std::string(kUnwarnedMark),
              StageHeading(TStage::Primary) + std::string(kUnwarnedMark)});
  for (const TStageQuantityInfo& q : kStageQuantities) {
    std::vector<std::string> row = {q.name, q.display.unit};
    for (TStage stage : {TStage::Secondary, TStage::Primary}) {
      const TStageChecks& s = checks.Stage(stage);
      row.push_back(Marked(FormatFigure(s.*q.value, q.display),
                           s.nest_mass_differs && q.value == &TStageChecks::nest_mass));
    }
    stages.Add(std::move(row));
  }
  stages.AppendTo(out);

  // The nest in the bogie: the springs sideways, the stages and the car.
  out += '\n';
  out += messages::kLateralHeading;
  out += "\n\n";
  TTextTable lateral;
  lateral.Add(stage_row);
  lateral.Add(role_row);
  for (const TQuantityInfo& q : kLateralQuantities) {
    std::vector<std::string> row = {q.name, q.display.unit};
    for (const TSpringChecks& c : checks.springs)
      row.push_back(Marked(QuantityText(c, q), QuantityWarned(c, q)));
    lateral.Add(std::move(row));
  }
  lateral.AppendTo(out);
  out += '\n';
  TTextTable lateral_stages;
  lateral_stages.Add({messages::kChecksStagesHeading, messages::kChecksUnitHeading,
                      StageHeading(TStage::Secondary) + std::string(kUnwarnedMark),
                      StageHeading(TStage::Primary) + std::string(kUnwarnedMark)});
  for (const TStageQuantityInfo& q : kStageLateralQuantities) {
    std::vector<std::string> row = {q.name, q.display.unit};
    for (TStage stage : {TStage::Secondary, TStage::Primary}) {
      const TStageChecks& s = checks.Stage(stage);
      row.push_back(Marked(StageQuantityText(s, q), StageQuantityWarned(s, q)));
    }
    lateral_stages.Add(std::move(row));
  }
  for (const TCarFigureInfo& f : kLateralFrequencies)
    lateral_stages.Add({f.figure.name, f.figure.display.unit, Marked(CarFigureText(checks, f), false)});
  lateral_stages.AppendTo(out);
  for (const std::string& note : LateralOffsetNotes(checks)) out += note + "\n";

  out += '\n';
  out += messages::kChecksWarningsHeading;
  out += '\n';
  bool any = false;
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    for (TCheckWarning w : checks.springs[i].warnings) {
      const TWarningInfo& info = WarningInfo(w);
      out += SpringLabel(kSprings[i]) + ": " + info.explanation + "\n";
      any = true;
    }
  }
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
