#include "Storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tovi {

#ifdef __EMSCRIPTEN__

// The page mounts its persistent folder here and fills it before the first
// pass (tools/web/index.html).
std::string Storage::path(const std::string& name) { return "/save/" + name; }

void Storage::written() { emscripten_run_script("Module.pallettoSave && Module.pallettoSave()"); }

#else

std::string Storage::path(const std::string& name) { return name; }

void Storage::written() {}

#endif

}  // namespace tovi
