#pragma once
// The batch tool's report and pictures (--pdf, --svg, and the study's
// --map). They need Qt, which
// doubles the start-up time of a run, and scripts run kerunda-calc thousands
// of times without them: so the drawing lives in a module of its own that
// the tool loads only when a run asks for it. The run itself (the options,
// the calculation, the files and the exit status) stays in the one process;
// the module only turns the core's last results into bytes.

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "core/commands.h"
#include "study/map.h"

namespace kerunda {

// What the module offers. It comes from the same build as the tool: the
// loader refuses a module of another version.
struct TDrawing {
  // The PDF report of the core's last successful Calculate, dated
  // `generated`; empty with `error` set when it cannot be made.
  std::string (*report_pdf)(const TCommandCore& core, const std::tm& generated, std::string& error);
  // The four pictures as SVG, by file name ("sek-charakteristika.svg", ...).
  std::vector<std::pair<std::string, std::string>> (*picture_files)(const TCommandCore& core);
  // Those files' names, known before anything is drawn.
  std::vector<std::string> (*picture_names)();
  // The study's map as SVG, as the study window paints it: `map` was made
  // with `options` over `plan`, of the numeric column `column_key`.
  std::string (*study_map_svg)(const TStudyPlan& plan, const TStudyMap& map, const std::string& column_key,
                               const TStudyMapOptions& options);
  // Ends Qt and removes what it needed (its runtime folder); before exit.
  void (*stop)();
};

// The name of the module's one entry point, and its version check.
inline constexpr const char* kDrawingEntry = "kerunda_drawing";
using TDrawingEntry = const TDrawing* (*)(const char* version);

// The module beside the tool (the build tree) or in its library folder once
// installed, loaded on the first call. Throws TKerundaError when it cannot be
// loaded.
const TDrawing& Drawing();
// Calls the module's stop when it was loaded.
void StopDrawing();

}  // namespace kerunda
