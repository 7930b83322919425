#pragma once
// The springs' CAD files (STEP solids, DXF drawings) come from a module of
// their own, loaded only when they are asked for: Open CASCADE is large, and
// neither a plain run of the batch tool nor the window's start should pay
// for loading it. The window and the batch tool load the same module.

#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/commands.h"

namespace kerunda {

struct TCadFiles {
  std::vector<std::pair<std::string, std::string>> files;  // file name, bytes
  std::string error;  // when not empty, there are no files
};

// Called on the caller's thread after each solid is made: how many of how many.
using TCadProgress = std::function<void(int done, int total)>;

struct TCadExport {
  // The STEP files of the core's last successful Calculate: each spring free
  // (sek-vnejsi.step ...) and each nest at its installed length
  // (sek-hnizdo.step, prim-hnizdo.step), the header dated `moment`.
  TCadFiles (*step_files)(const TCommandCore& core, const std::tm& moment, const TCadProgress& progress);
  // The drawing of each spring (sek-vnejsi.dxf ...).
  TCadFiles (*dxf_files)(const TCommandCore& core);
};

// The file stem of a spring, "sek-vnejsi", and of a nest, "sek-hnizdo".
std::string CadFileStem(const TSpringInfo& spring);
std::string CadNestStem(TStage stage);
// The names the two kinds of files take, in the order they are made.
std::vector<std::string> StepFileNames();
std::vector<std::string> DxfFileNames();

inline constexpr const char* kCadEntry = "kerunda_cad";
using TCadEntry = const TCadExport* (*)(const char* version);

// Whether this build has the module at all.
bool CadExportBuilt();
// The module beside the program (the build tree) or in its library folder
// once installed, loaded on the first call. Throws KerundaError when it
// cannot be loaded.
const TCadExport& CadExport();

}  // namespace kerunda
