#include "cli/drawing.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "kerunda_version.h"
#include "messages/errors.h"
#include "textio/cleanup.h"

namespace kerunda {

#ifdef KERUNDA_DRAWING_MODULE

namespace {

namespace fs = std::filesystem;

const TDrawing* loaded = nullptr;

// Qt wants a runtime folder and makes one (/tmp/runtime-USER, or whatever
// XDG_RUNTIME_DIR names) when the session has none. A tool that only writes
// files has no use for it: Qt then gets a private folder that ends with the
// run, and a caught signal removes it too.
struct TRuntimeFolder {
  std::string path;
  TTemporaryPath registration;
  ~TRuntimeFolder() { Remove(); }
  void Remove() {
    if (path.empty()) return;
    std::error_code error;
    fs::remove_all(path, error);
    registration.Release();
    path.clear();
  }
};
TRuntimeFolder runtime_folder;

bool UsableRuntimeFolder(const char* path) {
  struct stat st {};
  return path != nullptr && path[0] == '/' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700;
}

void ProvideRuntimeFolder() {
  if (UsableRuntimeFolder(::getenv("XDG_RUNTIME_DIR"))) return;
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "kerunda-runtime-XXXXXX").string();
  // Made and registered with the signals held: a signal in between would
  // leave the folder behind.
  const TSignalsHeld held;
  if (error || ::mkdtemp(pattern.data()) == nullptr) return;
  runtime_folder.path = pattern;
  runtime_folder.registration = TTemporaryPath(pattern, true);
  ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
}

fs::path OwnFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : self.parent_path();
}

}  // namespace

const TDrawing& Drawing() {
  if (loaded != nullptr) return *loaded;
  const fs::path folder = OwnFolder();
  std::string failure = "no " KERUNDA_DRAWING_MODULE " beside " + folder.string();
  for (const fs::path& candidate :
       {folder / KERUNDA_DRAWING_MODULE, folder / KERUNDA_DRAWING_MODULE_DIR / KERUNDA_DRAWING_MODULE}) {
    if (::access(candidate.c_str(), R_OK) != 0) continue;
    void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      failure = ::dlerror();
      break;
    }
    const auto entry = reinterpret_cast<TDrawingEntry>(::dlsym(module, kDrawingEntry));
    const TDrawing* drawing = entry != nullptr ? entry(KERUNDA_VERSION) : nullptr;
    if (drawing == nullptr) {
      failure = candidate.string() + " is not the drawing module of kerunda-calc " KERUNDA_VERSION;
      break;
    }
    ProvideRuntimeFolder();
    loaded = drawing;
    return *loaded;
  }
  throw TKerundaError("cannot load the drawing module: " + failure);
}

void StopDrawing() {
  if (loaded != nullptr) loaded->stop();
  runtime_folder.Remove();
}

#else

const TDrawing& Drawing() { throw TKerundaError("this kerunda-calc was built without the pictures (Qt)"); }
void StopDrawing() {}

#endif

}  // namespace kerunda
