/*
 * Turns a calculated design into the bytes of its STEP and DXF files, held in memory as pairs of
 * file name and content. The STEP path starts the solids in parallel, collects them, then writes a
 * file for each free spring and an assembly for each stage. The DXF path works spring by spring
 * and gives up at the first failure. Both lean on the order of kSprings: its index also picks the
 * solids and the check results. A reported error comes with an empty file list, not a partial set.
 */
#include "cad/export.h"

#include <algorithm>
#include <future>
#include <optional>

#include "cad/dxf.h"
#include "cad/solid.h"
#include "cad/step.h"
#include "checks/checks.h"
#include "checks/display.h"
#include "checks/ordersheet.h"
#include "kerunda_version.h"
#include "messages/cad.h"
#include "messages/report.h"
#include "params/properties.h"

namespace kerunda {

namespace {

std::string NameOf(const TSpringInfo& spring) { return messages::CadSpringName(StageKey(spring.stage), spring.outer); }

// Starts from a fresh result, so files finished before the failure are dropped with the caller's
// own list.
TCadFiles Failed(std::string error) {
  TCadFiles files;
  files.error = std::move(error);
  return files;
}

// A figure as the order sheet shows it, with the decimal comma.
std::string Shown(double value_si, const TDisplay& display) {
  std::string text = FormatFigure(value_si, display);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// Coils come in quarters: up to two decimals, no trailing zeros.
std::string Coils(double n) {
  // Two fixed decimals first, then trimmed: 7.50 becomes "7,5" and 8.00 becomes "8".
  std::string text = FormatFigure(n, {"", 0, 2});
  // Zeros are trimmed only behind a decimal point, or 10 would shrink to 1.
  if (text.find('.') != std::string::npos) {
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
  }
  // The comma comes last because the trimming above looks for a point.
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// Each scale is a power of ten from SI, then the decimals: 0.2345 m is shown as 234,5 mm.
constexpr TDisplay kMm = {"mm", 3, 1};
constexpr TDisplay kKn = {"kN", -3, 2};
constexpr TDisplay kNPerMm = {"N/mm", -3, 1};
constexpr TDisplay kMpa = {"MPa", -6, 0};

// Without a unit no space is added at the end; the test points use this, as their values already
// hold two units.
std::string Row(const char* caption, const std::string& value, const char* unit = "") {
  std::string line = std::string(caption) + ": " + value;
  if (unit[0] != '\0') line += std::string(" ") + unit;
  return line;
}

}  // namespace

TCadFiles StepFiles(const TCommandCore& core, const std::tm& moment, const TCadProgress& progress) {
  if (!core.ResultDesign()) return Failed(messages::kCadNotCalculated);
  return StepFilesOf(*core.ResultDesign(), ReadDesignProperties(core.Lines()), moment, progress);
}

// Works in three passes: start the jobs, collect the solids, write the files. Progress is reported
// on the calling thread in job order, so a slow early job holds back the count of later ones
// already finished.
TCadFiles StepFilesOf(const TSuspensionDesign& design, const TDesignProperties& properties, const std::tm& moment,
                      const TCadProgress& progress) {
  // Every spring free and at its installed length: eight solids of their
  // own, made side by side.
  struct TJob {
    const TSpringInfo* spring;
    bool installed;
    std::future<TSpringSolid> solid;
  };
  std::vector<TJob> jobs;
  // The outer loop fixes the layout used below: with four springs, solids 0 to 3 are free and 4 to
  // 7 installed, in the order of kSprings.
  for (bool installed : {false, true})
    for (const TSpringInfo& spring : kSprings) {
      const TSpring& s = design.*spring.member;
      // A nest's two springs stand between the same two plates, the stage's
      // installed length apart.
      const TCoilPath path = CoilPathOf(s, spring.outer, installed ? PlateLengths(design, spring.stage).empty : s.l0);
      // The path is captured by copy because this loop's variable is gone while the thread still
      // runs. The async policy starts the work now instead of leaving it until get().
      jobs.push_back({&spring, installed, std::async(std::launch::async, [path] { return MakeSpringSolid(path); })});
    }
  std::vector<TSpringSolid> solids;
  std::string error;
  // Goes on after a failure, so each job is waited for and the progress still reaches its total;
  // the first error is the one kept.
  for (TJob& job : jobs) {
    solids.push_back(job.solid.get());
    if (error.empty() && !solids.back().error.empty())
      error = messages::CadSpringFailed(NameOf(*job.spring), solids.back().error);
    if (progress) progress(static_cast<int>(solids.size()), static_cast<int>(jobs.size()));
  }
  // One failed solid withholds the whole set, even when it is an installed one and the free
  // springs succeeded.
  if (!error.empty()) return Failed(error);

  TStepHeader header;
  header.moment = moment;
  header.properties = properties;
  header.system = "Kerunda " KERUNDA_VERSION;
  TCadFiles files;
  // The header is shared between the calls and just its file name changes, so the name inside each
  // file matches the name it is returned under.
  auto add = [&](const std::string& stem, const std::vector<TNamedSolid>& parts, const std::string& assembly) {
    header.file_name = stem + ".step";
    std::string bytes = StepBytes(parts, assembly, header);
    if (bytes.empty() && files.error.empty())
      files.error = messages::CadSpringFailed(parts.size() == 1 ? parts.front().name : assembly, messages::kCadKernelFailed);
    files.files.emplace_back(header.file_name, std::move(bytes));
  };
  // A lone part needs no assembly name: StepBytes names it after the spring.
  for (std::size_t i = 0; i < kSprings.size(); ++i) add(CadFileStem(kSprings[i]), {{NameOf(kSprings[i]), solids[i].shape}}, {});
  for (TStage stage : {TStage::Secondary, TStage::Primary}) {
    std::vector<TNamedSolid> nest;
    for (std::size_t i = 0; i < kSprings.size(); ++i)
      if (kSprings[i].stage == stage) nest.push_back({NameOf(kSprings[i]), solids[kSprings.size() + i].shape});
    // The nest takes the installed solids, from the second half of the list. They share one axis
    // and the seat at z = 0, so they need no placing.
    add(CadNestStem(stage), nest, messages::CadNestName(StageKey(stage)));
  }
  // A failed write does not stop the others, so the files made around it are removed here.
  if (!files.error.empty()) files.files.clear();
  return files;
}

TCadFiles DxfFiles(const TCommandCore& core) {
  if (!core.ResultDesign()) return Failed(messages::kCadNotCalculated);
  const TSuspensionDesign& design = *core.ResultDesign();
  const TDesignProperties properties = ReadDesignProperties(core.Lines());
  // The solid length of closed and ground ends needs no setting; the mass
  // and Rm follow the table's rows, as on the report's order sheets.
  const TChecks plain = CheckSprings(design, TCheckSettings{});
  const TChecksRun checks = CheckSpringsOfTable(design, core.ResultLines(), core.ConversionSeparator());

  TCadFiles files;
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    const TSpringInfo& info = kSprings[i];
    const TSpring& p = design.*info.member;
    TSpringSheet sheet;
    sheet.free = CoilPathOf(p, info.outer, p.l0);
    // Checked before drawing, so the user gets the coil's own fault rather than the general kernel
    // message.
    if (const char* fault = CoilPathFault(sheet.free)) return Failed(messages::CadSpringFailed(NameOf(info), fault));
    // The design is in metres and the sheet in millimetres; the product is taken in long double
    // and narrowed last.
    sheet.solid_length = static_cast<double>(plain.springs[i].solid_length * 1000.0L);
    const TMakerPoints points = MakerPoints(design, i);
    sheet.installed_length = static_cast<double>(points.empty.length * 1000.0L);
    sheet.title = std::string(messages::kOrderTitle) + " – " + messages::SpringTitle(info.stage_heading, info.role_heading);
    // The forces at the plates' lengths, as on the order sheet.
    auto point = [](const TTestPoint& t) { return Shown(t.force, kKn) + " kN / " + Shown(t.length, kMm) + " mm"; };
    // DxfBytes prints these one below another in this order.
    sheet.lines = {
        Row(messages::kOrderActiveCoils, Coils(p.nc)),
        Row(messages::kOrderTotalCoils, Coils(p.ncelk)),
        Row(messages::kOrderEndCoils, Coils(EndCoilsPerEnd(p))),
        Row(messages::kOrderDirection,
            std::string(info.outer ? messages::kOrderRightHand : messages::kOrderLeftHand) + messages::kOrderOppositeHands),
        Row(messages::kOrderEnds, messages::kOrderEndsGround),
        Row(messages::kOrderPoint1, point(points.empty)),
        Row(messages::kOrderTestPoint, point(points.loaded)),
        Row(messages::kOrderPoint8, point(points.f8)),
        Row(messages::kOrderRate, Shown(p.k, kNPerMm), "N/mm"),
        Row(messages::kOrderMaterial, properties.material.empty() ? messages::kOrderNotGiven : properties.material),
    };
    // Without check results the sheet is still made, just without its Rm and mass rows.
    if (checks.checks) {
      sheet.lines.push_back(Row(messages::kOrderRm, Shown(checks.checks->settings.Rm, kMpa), "MPa"));
      sheet.lines.push_back(Row(messages::kOrderMass, Shown(checks.checks->springs[i].mass, {"kg", 0, 2}), "kg"));
    }
    sheet.lines.push_back(messages::kCadDrawingScale);
    // An empty property is left out, so the column has no blank row.
    for (const std::string& row : {properties.project, properties.drawing_number})
      if (!row.empty()) sheet.lines.push_back(row);
    std::string bytes = DxfBytes(sheet);
    if (bytes.empty()) return Failed(messages::CadSpringFailed(NameOf(info), messages::kCadKernelFailed));
    files.files.emplace_back(CadFileStem(info) + ".dxf", std::move(bytes));
  }
  return files;
}

}  // namespace kerunda
