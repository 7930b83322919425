/*
 * Builds the file names of the CAD export and loads the module that makes those files on the first
 * request. The two stem functions feed both name lists. CadExport searches near the running
 * program, asks the module's entry point for its function table by version, and keeps that table
 * for later calls. In a build without the module, CadExportBuilt returns false and CadExport
 * always throws.
 */
#include "core/cad_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

#include "kerunda_version.h"
#include "messages/errors.h"

namespace kerunda {

std::string CadFileStem(const TSpringInfo& spring) {
  return std::string(StageKey(spring.stage)) + (spring.outer ? "-vnejsi" : "-vnitrni");
}

std::string CadNestStem(TStage stage) { return std::string(StageKey(stage)) + "-hnizdo"; }

std::vector<std::string> StepFileNames() {
  std::vector<std::string> names;
  for (const TSpringInfo& spring : kSprings) names.push_back(CadFileStem(spring) + ".step");
  // Nests get a STEP file but no drawing, so DxfFileNames has no such loop.
  for (TStage stage : {TStage::Secondary, TStage::Primary}) names.push_back(CadNestStem(stage) + ".step");
  return names;
}

std::vector<std::string> DxfFileNames() {
  std::vector<std::string> names;
  for (const TSpringInfo& spring : kSprings) names.push_back(CadFileStem(spring) + ".dxf");
  return names;
}

#ifdef KERUNDA_CAD_MODULE

bool CadExportBuilt() { return true; }

const TCadExport& CadExport() {
  // Set only after a full success: a failed call leaves it null, and the next call searches again.
  static const TCadExport* loaded = nullptr;
  if (loaded != nullptr) return *loaded;
  namespace fs = std::filesystem;
  std::error_code error;
  // The link leads to the running binary whatever the working directory or argv[0].
  const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  std::string failure = "no " KERUNDA_CAD_MODULE " beside " + folder.string();
  // Installed: the library folder. In the build tree the programs, tests
  // and benchmarks each have their folder beside the batch tool's.
  for (const fs::path& candidate : {folder / KERUNDA_CAD_MODULE, folder / KERUNDA_CAD_MODULE_DIR / KERUNDA_CAD_MODULE,
                                    folder / ".." / "cli" / KERUNDA_CAD_MODULE}) {
    // An unreadable candidate is passed over, but one that is readable and then fails ends the
    // search, so the error reported is its own.
    if (::access(candidate.c_str(), R_OK) != 0) continue;
    void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      failure = ::dlerror();
      break;
    }
    const auto entry = reinterpret_cast<TCadEntry>(::dlsym(module, kCadEntry));
    const TCadExport* cad = entry != nullptr ? entry(KERUNDA_VERSION) : nullptr;
    if (cad == nullptr) {
      failure = candidate.string() + " is not the CAD module of Kerunda " KERUNDA_VERSION;
      break;
    }
    loaded = cad;
    return *loaded;
  }
  throw KerundaError("cannot load the CAD module: " + failure);
}

#else

bool CadExportBuilt() { return false; }
const TCadExport& CadExport() { throw KerundaError("this Kerunda was built without the CAD export (Open CASCADE, dxflib)"); }

#endif

}  // namespace kerunda
