// The platform of the browser build (emscripten): the page hosts the loop, its canvas is the screen.
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <string>

#include "Application.h"
#include "ColourKey.h"
#include "Platform.h"
#include "Rect.h"
#include "ResourceManager.h"

namespace tovi {

namespace {
// A picture that stood still this long (milliseconds) lets the page rest: the
// display's frames stop, and a pass runs every RestInterval until the picture
// changes or the player touches a key, the mouse, the screen or a pad.
constexpr double StillBeforeRest = 250.0;
constexpr double RestInterval = 250.0;
// Passes, and with them frames, run at most 30 times a second, on the display
// frame nearest each thirtieth of a second: every browser frame shown costs
// the browser far more than the game's pass, and the crates move less than a
// screen pixel in a thirtieth of a second, so a pass more often would mostly
// show the same pixels. A display frame this early still takes its turn; the
// display's frames come a little irregularly.
constexpr double PassInterval = 1000.0 / 30.0;
constexpr double PassSlack = 4.0;

bool resting = false;
long restTimer = 0;
double lastChange = 0.0;
double nextPass = 0.0;
std::uint64_t changedFrames = 0;
bool padConnected = false;

// The music is no part of the page's first download: the first picture
// would wait for it. Once that picture shows, the tracks are fetched into
// the file system beside the other media, and each plays as it arrives.
bool musicRequested = false;

void musicArrived(const char*) { ResourceManager::instance().loadMissingMusic(); }

// A track that cannot be fetched (offline before the page was kept) leaves
// the game silent, as a missing file does natively.
void musicMissing(const char*) {}

void fetchMusic()
{
    musicRequested = true;
    for (const ResourceManager::FileEntry& entry : ResourceManager::getCatalogue().music) {
        const std::string file = soundFile(entry.file);
        emscripten_async_wget(file.c_str(), ("/" + file).c_str(), musicArrived, musicMissing);
    }
}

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
        if (!musicRequested)
            fetchMusic();
    }
    return true;
}

bool stillLongEnough() { return emscripten_get_now() - lastChange >= StillBeforeRest; }

// A pass on the display frames that fall due, at most 30 a second.
void framePass()
{
    const double now = emscripten_get_now();
    if (now < nextPass - PassSlack)
        return;
    // On the grid of thirtieths while the frames keep up; after a stall the
    // grid starts again from now rather than catching up with quick passes.
    nextPass = now - nextPass > PassInterval ? now + PassInterval : nextPass + PassInterval;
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
    nextPass = lastChange;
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

// The media loads in slices of at most this many milliseconds, one task
// each, queued straight after one another (an immediate, not a timeout,
// which the browser would hold back a few milliseconds): a phone, several
// times slower, still answers a tap between two.
constexpr double LoadSlice = 10.0;

void startAfterLoading()
{
    Application& application = Application::instance();
    if (!application.startLoop())
        return;
    lastChange = emscripten_get_now();
    nextPass = lastChange;
    emscripten_run_script("Module.pallettoRunning = true");
    // The page calls framePass on every display frame (0: the browser's
    // animation frames), which runs a pass on those due.
    emscripten_set_main_loop(framePass, 0, 0);
}

void loadSlice(void*)
{
    const double end = emscripten_get_now() + LoadSlice;
    if (ResourceManager::instanceLoadedStepwise().loadSome([end]() { return emscripten_get_now() < end; }))
        startAfterLoading();
    else
        emscripten_set_immediate(loadSlice, nullptr);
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

// From the first pad on, the game reads the browser's pads (Input asks
// padsMayBePresent): reading them before would set the browser polling for
// pads on every page.
EM_BOOL onPadConnected(int, const EmscriptenGamepadEvent*, void*)
{
    padConnected = true;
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
    emscripten_set_gamepadconnected_callback(nullptr, EM_TRUE, onPadConnected);
}

// Every picture of the browser's SDL is a canvas.
EM_JS(void, copyCanvas, (const SDL_Surface* source, const SDL_Surface* target, int x, int y, int w, int h),
      { SDL.surfaces[target].ctx.drawImage(SDL.surfaces[source].canvas, x, y, w, h, 0, 0, w, h); });

class BrowserPlatform : public Platform {
public:
    std::uint32_t ticks() override { return SDL_GetTicks(); }
    void sleep(std::uint32_t milliseconds) override { SDL_Delay(milliseconds); }

    bool pollEvent(SDL_Event& event) override { return SDL_PollEvent(&event) != 0; }
    // No handheld in a browser: pads are read by their events.
    bool isJoystickButtonDown(_SDL_Joystick*, int) override { return false; }
    bool padsMayBePresent() override { return padConnected; }

    // The page mounts its persistent folder here and fills it before the
    // first pass (tools/web/index.html).
    std::string dataPath(const std::string& name) override { return "/save/" + name; }
    std::string configPath(const std::string& name) override { return dataPath(name); }
    void written() override { emscripten_run_script("Module.pallettoSave && Module.pallettoSave()"); }

    void hostLoop(Application&) override
    {
        listenForInput();
        ResourceManager::instanceLoadedStepwise();
        // Returning from main keeps the runtime alive; the media loads in
        // tasks of their own, then the loop starts (startAfterLoading).
        emscripten_set_immediate(loadSlice, nullptr);
    }
    // Every pass may show a frame: framePass spaces the passes.
    std::uint32_t frameSpacing() override { return 0; }

    // The page's canvas is the only driver, and always shown.
    bool showsPicture(std::string&) override { return true; }
    // The browser's screen is the page's canvas, which every draw repaints.
    bool drawsRepaint() override { return true; }

    // The browser's mixer has no fades: a fade-out halts the track at once,
    // and a track simply starts.
    void startMusic(_Mix_Music* music, int loops) override { Mix_PlayMusic(music, loops); }
};

}  // namespace

Platform& buildPlatform()
{
    static BrowserPlatform platform;
    return platform;
}

SDL_Surface* screenPicture(SDL_Surface* decoded)
{
    // A browser canvas has no colour keys and no 16-bit screen: the key
    // becomes alpha by the same 16-bit rule, so the same pixels vanish.
    if (!ColourKey::toAlpha(decoded)) {
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    return decoded;
}

bool copyPicture(SDL_Surface* source, const Rect& area, SDL_Surface* picture)
{
    // The browser's SDL follows a blit onto a picture by reading all its
    // pixels back into memory, with a warning. A copy is only drawn, never
    // read, so the canvases alone are copied.
    copyCanvas(source, picture, area.x, area.y, area.w, area.h);
    return true;
}

bool musicFadingOut() { return false; }

std::string soundFile(const std::string& path)
{
    // media/NAME.wav is played from media/web/NAME.ogg.
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos || dot < slash)
        return path;
    return path.substr(0, slash) + "/web" + path.substr(slash, dot - slash) + ".ogg";
}

}  // namespace tovi
