#include "LoopPlatform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "Application.h"
#include "Timer.h"

namespace tovi {

#ifdef __EMSCRIPTEN__
namespace {
// After Quit the page gets the screen back to show its end card; the runtime
// stays alive with nothing scheduled.
void browserPass()
{
    Application& application = Application::instance();
    if (application.runPass())
        return;
    emscripten_cancel_main_loop();
    application.getWindow().close();
    emscripten_run_script("Module.pallettoQuit && Module.pallettoQuit()");
}
}  // namespace

std::uint32_t displayFrameSpacing() { return 0; }

void hostLoop(Application&)
{
    // Returning from main keeps the runtime alive; the page calls the passes.
    emscripten_set_main_loop(browserPass, 0, 0);
}
#else
std::uint32_t displayFrameSpacing()
{
    constexpr std::uint32_t FramesPerSecond = 60;
    return (1000 + FramesPerSecond - 1) / FramesPerSecond;
}

void hostLoop(Application& application)
{
    while (application.runPass()) {
        const std::uint32_t rest = application.getRestTime();
        if (rest > 0)
            Timer::sleep(rest);
    }
    // Close audio and SDL before the process ends: SDL 1.2 over SDL2 keeps an
    // audio thread that crashes once the libraries are unloaded under it.
    application.getWindow().close();
}
#endif

}  // namespace tovi
