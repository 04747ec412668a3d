#include "Harness.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

#include "Scene.h"
#include "Timer.h"

namespace harness {

namespace {
constexpr std::uint32_t ClockBase = 1000;
std::set<int> heldJoystickButtons;
std::uint64_t stepsRun = 0;
std::function<void(std::uint64_t)> stepScript;

struct ButtonNumber {
    std::uint16_t bit;
    int joystickButton;
};
constexpr ButtonNumber Numbers[] = {
    {0x0001, 6},  {0x0002, 0}, {0x0004, 2}, {0x0008, 4},  {0x0010, 13}, {0x0020, 15}, {0x0040, 12},
    {0x0080, 14}, {0x0100, 8}, {0x0200, 9}, {0x0400, 10}, {0x0800, 11}, {0x1000, 17}, {0x2000, 16},
};

// Keeps the timer at the moment the next step is due, so each pass of the loop
// runs exactly one step, and the loop never has a reason to rest.
bool restarting = false;

std::uint32_t lockstepTicks()
{
    tovi::Application& application = tovi::Application::instance();
    // The timer is reset before the loop starts, or restarts: that is time zero.
    if (!application.isRunning() || restarting)
        return ClockBase;
    return ClockBase + static_cast<std::uint32_t>(application.getNextStepTime());
}

void pushMouse(Uint8 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.type = type;
        // In window pixels, as a real pointer reports them on a scaled window.
        const tovi::RenderWindow& window = tovi::Application::instance().getWindow();
        event.motion.x = static_cast<Uint16>(window.displayX(x));
        event.motion.y = static_cast<Uint16>(window.displayY(y));
    } else {
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&event);
}
}  // namespace

void installSeams()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Headless unless the caller names a driver: the journeys are also run in a
    // real X server (tests/x11_journeys.sh).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tovi::Timer::setClock(lockstepTicks);
    tovi::Input::setJoystickReader([](int button) { return heldJoystickButtons.count(button) != 0; });
    // One frame after every step: the tests and the screenshot tool look at
    // the screen each step left, with no display to wait for.
    tovi::Application::instance().setFrameSpacing(0);
    tovi::Application::instance().setStepHook([] {
        ++stepsRun;
        if (stepScript)
            stepScript(stepsRun);
    });
}

void setStepScript(std::function<void(std::uint64_t step)> script) { stepScript = std::move(script); }

tovi::Application& app()
{
    static bool opened = false;
    tovi::Application& application = tovi::Application::instance();
    if (!opened) {
        installSeams();
        // A journey's main may have opened the window already.
        if (!application.getWindow().isOpen() && !application.init(320, 240, 16, "Palletto"))
            throw std::runtime_error("could not open the headless window");
        application.setUpdateRate(100.0f);
        opened = true;
    }
    return application;
}

void start()
{
    tovi::Application& application = app();
    restarting = true;
    application.startLoop();
    restarting = false;
}

void steps(int n)
{
    tovi::Application& application = app();
    for (int i = 0; i < n; ++i)
        application.runPass();
}

std::uint64_t stepCount() { return stepsRun; }

void hold(std::uint16_t buttonMask)
{
    for (const ButtonNumber& entry : Numbers) {
        if (buttonMask & entry.bit)
            heldJoystickButtons.insert(entry.joystickButton);
        else
            heldJoystickButtons.erase(entry.joystickButton);
    }
}

void releaseAll() { heldJoystickButtons.clear(); }

void holdJoystickButton(int button, bool down)
{
    if (down)
        heldJoystickButtons.insert(button);
    else
        heldJoystickButtons.erase(button);
}

void pointerMove(int x, int y) { pushMouse(SDL_MOUSEMOTION, x, y); }
void pointerPress() { pushMouse(SDL_MOUSEBUTTONDOWN, 0, 0); }
void pointerRelease() { pushMouse(SDL_MOUSEBUTTONUP, 0, 0); }

void keyDown(int key, std::uint16_t character)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = static_cast<SDLKey>(key);
    event.key.keysym.unicode = character;
    SDL_PushEvent(&event);
}

void keyUp(int key)
{
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(key);
    SDL_PushEvent(&event);
}

void keyTap(int key, std::uint16_t character)
{
    keyDown(key, character);
    keyUp(key);
}

void joystickEvent(int button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

std::string currentScene()
{
    tovi::Scene* scene = app().getCurrentScene();
    return scene ? scene->getName() : std::string();
}

std::string enterTempRunDir()
{
    char pattern[] = "/tmp/palletto-run-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir)
        throw std::runtime_error("mkdtemp failed");
    const std::string path = dir;
    const std::string runDir = PALLETTO_RUN_DIR;
    if (symlink((runDir + "/media").c_str(), (path + "/media").c_str()) != 0 ||
        symlink((runDir + "/levels").c_str(), (path + "/levels").c_str()) != 0 ||
        symlink((runDir + "/demo").c_str(), (path + "/demo").c_str()) != 0 || chdir(path.c_str()) != 0)
        throw std::runtime_error("could not prepare " + path);
    return path;
}

}  // namespace harness
