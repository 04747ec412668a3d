#include "Storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>

#include "Platform.h"

namespace tovi {

#ifdef __EMSCRIPTEN__

// The page mounts its persistent folder here and fills it before the first
// pass (tools/web/index.html).
std::string Storage::path(const std::string& name) { return "/save/" + name; }

void Storage::written() { emscripten_run_script("Module.pallettoSave && Module.pallettoSave()"); }

std::string Storage::configPath(const std::string& name) { return path(name); }

#else

std::string Storage::path(const std::string& name) { return name; }

std::string Storage::configPath(const std::string& name)
{
    if (isHandheld())
        return name;
    // Only an absolute $XDG_CONFIG_HOME counts; a relative one is ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/palletto/" + name;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config/palletto/" + name;
    return name;
}

void Storage::written() {}

#endif

}  // namespace tovi
