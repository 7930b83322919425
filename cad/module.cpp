// The CAD module: the springs' STEP solids and DXF drawings, loaded by the
// window and the batch tool only when they are asked for.

#include <cstring>

#include "cad/export.h"
#include "kerunda_version.h"

namespace {

constexpr kerunda::TCadExport kCad = {kerunda::StepFiles, kerunda::DxfFiles};

}  // namespace

extern "C" __attribute__((visibility("default"))) const kerunda::TCadExport* kerunda_cad(const char* version) {
  return std::strcmp(version, KERUNDA_VERSION) == 0 ? &kCad : nullptr;
}
