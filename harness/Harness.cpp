#include "Harness.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

#include "MessageQueue.h"
#include "Music.h"
#include "Platform.h"
#include "Scene.h"
#include "scenes/Messages.h"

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

// The event's type field is a byte in SDL 1.2 and wider in the browser's port.
using EventType = decltype(SDL_Event::type);

void pushMouse(EventType type, int x, int y)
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

// The harness's platform: the build's own, but for the clock (lockstep, or a
// test's own), the handheld's buttons (scripted) and the start of every step
// (counted, and scripted by a journey). Events are SDL's own queue, into
// which the harness pushes real events.
class ScriptedPlatform : public tovi::Platform {
public:
    std::function<std::uint32_t()> clock;
    std::function<void(std::uint32_t)> rest;
    bool joystickScripted = true;
    std::function<void(const tovi::Music&)> musicObserver;

    std::uint32_t ticks() override { return clock ? clock() : lockstepTicks(); }
    // Tests never wait in real time: a clock of the test's own comes with its
    // own sleep, which advances it, or none.
    void sleep(std::uint32_t milliseconds) override
    {
        if (rest)
            rest(milliseconds);
    }

    void stepBegins() override
    {
        ++stepsRun;
        if (stepScript)
            stepScript(stepsRun);
    }
    bool pollEvent(SDL_Event& event) override { return base().pollEvent(event); }
    bool isJoystickButtonDown(_SDL_Joystick* joystick, int button) override
    {
        if (joystickScripted)
            return heldJoystickButtons.count(button) != 0;
        return base().isJoystickButtonDown(joystick, button);
    }

    std::string dataPath(const std::string& name) override { return base().dataPath(name); }
    std::string configPath(const std::string& name) override { return base().configPath(name); }
    void written() override { base().written(); }

    void hostLoop(tovi::Application& application) override { base().hostLoop(application); }
    std::uint32_t frameSpacing() override { return base().frameSpacing(); }
    bool showsPicture(std::string& reason) override { return base().showsPicture(reason); }
    bool drawsRepaint() override { return base().drawsRepaint(); }

    void startMusic(_Mix_Music* music, int loops) override
    {
        // The track started is always the current one (Music::play makes it so).
        if (musicObserver && tovi::Music::getCurrent())
            musicObserver(*tovi::Music::getCurrent());
        base().startMusic(music, loops);
    }

private:
    static tovi::Platform& base() { return tovi::buildPlatform(); }
};

ScriptedPlatform& scripted()
{
    static ScriptedPlatform platform;
    return platform;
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
    tovi::Application::instance().setPlatform(scripted());
    // One frame after every step: the tests and the screenshot tool look at
    // the screen each step left, with no display to wait for.
    tovi::Application::instance().setFrameSpacing(0);
}

tovi::Platform& platform()
{
    installSeams();
    return scripted();
}

void setClock(std::function<std::uint32_t()> clock, std::function<void(std::uint32_t milliseconds)> sleep)
{
    installSeams();
    scripted().clock = std::move(clock);
    scripted().rest = std::move(sleep);
}

void scriptJoystick(bool scripted_)
{
    installSeams();
    scripted().joystickScripted = scripted_;
}

void setMusicStartObserver(std::function<void(const tovi::Music& track)> observer)
{
    installSeams();
    scripted().musicObserver = std::move(observer);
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

void holdUntilSeen(std::uint16_t buttonMask)
{
    hold(buttonMask);
    steps(PressHeldSteps);
}

void releaseUntilSeen()
{
    releaseAll();
    steps(PressReleasedSteps);
}

void press(std::uint16_t buttonMask)
{
    holdUntilSeen(buttonMask);
    releaseUntilSeen();
}

void holdJoystickButton(int button, bool down)
{
    if (down)
        heldJoystickButtons.insert(button);
    else
        heldJoystickButtons.erase(button);
}

void pointerMove(int x, int y) { pushMouse(static_cast<EventType>(SDL_MOUSEMOTION), x, y); }
void pointerPress() { pushMouse(static_cast<EventType>(SDL_MOUSEBUTTONDOWN), 0, 0); }
void pointerRelease() { pushMouse(static_cast<EventType>(SDL_MOUSEBUTTONUP), 0, 0); }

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

void dropMessages()
{
    MessageQueue& queue = MessageQueue::instance();
    for (int channel : {Channel::Application, Channel::Game, Channel::Highscore, Channel::Levels}) {
        while (queue.hasMessages(channel))
            queue.pop(channel);
    }
}

std::string currentScene()
{
    tovi::Scene* scene = app().getCurrentScene();
    return scene ? scene->getName() : std::string();
}

std::string absolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char* here = getcwd(nullptr, 0);
    const std::string absolute = std::string(here ? here : ".") + "/" + path;
    std::free(here);
    return absolute;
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
