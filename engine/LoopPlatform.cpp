#include "LoopPlatform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>
#endif

#include "Application.h"
#include "Timer.h"

namespace tovi {

#ifdef __EMSCRIPTEN__
namespace {
// A picture that stood still this long (milliseconds) lets the page rest: the
// display's frames stop, and a pass runs every RestInterval until the picture
// changes or the player touches a key, the mouse or the screen.
constexpr double StillBeforeRest = 250.0;
constexpr double RestInterval = 100.0;

bool resting = false;
long restTimer = 0;
double lastChange = 0.0;
std::uint64_t changedFrames = 0;

void restingPass(void*);

// One pass; false once the game has quit. After Quit the page gets the screen
// back to show its end card; the runtime stays alive with nothing scheduled.
bool pass()
{
    Application& application = Application::instance();
    if (!application.runPass()) {
        emscripten_cancel_main_loop();
        application.close();
        emscripten_run_script("Module.pallettoQuit && Module.pallettoQuit()");
        return false;
    }
    const double now = emscripten_get_now();
    const std::uint64_t changed = application.getWindow().getChangedFrames();
    if (changed != changedFrames) {
        changedFrames = changed;
        lastChange = now;
    }
    return true;
}

bool stillLongEnough() { return emscripten_get_now() - lastChange >= StillBeforeRest; }

// A pass at the display's frame rate.
void framePass()
{
    if (!pass() || !stillLongEnough())
        return;
    emscripten_pause_main_loop();
    resting = true;
    restTimer = emscripten_set_timeout(restingPass, RestInterval, nullptr);
}

void wake()
{
    if (!resting)
        return;
    emscripten_clear_timeout(restTimer);
    resting = false;
    lastChange = emscripten_get_now();
    emscripten_resume_main_loop();
}

void restingPass(void*)
{
    if (!pass())
        return;
    if (stillLongEnough())
        restTimer = emscripten_set_timeout(restingPass, RestInterval, nullptr);
    else
        wake();
}

// Input wakes a resting page at once; the event itself still goes to SDL.
EM_BOOL onKey(int, const EmscriptenKeyboardEvent*, void*)
{
    wake();
    return EM_FALSE;
}

EM_BOOL onMouse(int, const EmscriptenMouseEvent*, void*)
{
    wake();
    return EM_FALSE;
}

EM_BOOL onTouch(int, const EmscriptenTouchEvent*, void*)
{
    wake();
    return EM_FALSE;
}

void listenForInput()
{
    const char* const page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, onKey);
    emscripten_set_mousedown_callback(page, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(page, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(page, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(page, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(page, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(page, nullptr, EM_TRUE, onTouch);
}
}  // namespace

std::uint32_t displayFrameSpacing() { return 0; }

void hostLoop(Application&)
{
    listenForInput();
    lastChange = emscripten_get_now();
    // Returning from main keeps the runtime alive; the page calls the passes,
    // one per display frame (0: the browser's animation frames).
    emscripten_set_main_loop(framePass, 0, 0);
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
    application.close();
}
#endif

}  // namespace tovi
