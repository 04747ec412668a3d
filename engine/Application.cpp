#include "Application.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "Animation.h"
#include "MessageQueue.h"
#include "Scene.h"
#include "Timer.h"

namespace tovi {

namespace {
constexpr int MaxVolume = 128;
constexpr int StartVolume = 40;

// SDL joystick button numbers of the handheld, in the order of the mask bits.
struct ButtonMapping {
    Button bit;
    int joystickButton;
};
constexpr ButtonMapping ButtonTable[] = {
    {Button::Right, 6}, {Button::Up, 0},     {Button::Left, 2},        {Button::Down, 4},
    {Button::B, 13},    {Button::Y, 15},     {Button::A, 12},          {Button::X, 14},
    {Button::Start, 8}, {Button::Select, 9}, {Button::L, 10},          {Button::R, 11},
    {Button::VolumeDown, 17},                {Button::VolumeUp, 16},
};
// The pad's diagonals have no bits of their own: each sets its two directions.
constexpr ButtonMapping DiagonalTable[] = {
    {Button::Right | Button::Up, 7},
    {Button::Up | Button::Left, 1},
    {Button::Left | Button::Down, 3},
    {Button::Right | Button::Down, 5},
};
#ifdef __EMSCRIPTEN__
// One pass per display frame of the page. After Quit the page gets the screen
// back to show its end card; the runtime stays alive with nothing scheduled.
void browserPass()
{
    Application& application = Application::instance();
    if (application.runPass())
        return;
    emscripten_cancel_main_loop();
    application.getWindow().close();
    emscripten_run_script("Module.pallettoQuit && Module.pallettoQuit()");
}
#endif
}  // namespace

Application& Application::instance()
{
    static Application* application = new Application();
    return *application;
}

Application::Application()
    : running(false), timer(nullptr), updateRate(100.0f), width(0), height(0), bitsPerPixel(0), volume(0),
      currentScene(nullptr), buttons(0), nextUpdate(0.0f), fps(0.0f), lastTime(0.0f), readoutTimed(false)
{
}

Application::~Application()
{
    if (window.isOpen())
        window.close();
    animations.clear();
    scenes.clear();
    delete timer;
}

bool Application::init(int width_, int height_, int bitsPerPixel_, const std::string& caption_)
{
    delete timer;
    timer = new Timer();
    width = width_;
    height = height_;
    bitsPerPixel = bitsPerPixel_;
    caption = caption_;
    volume = StartVolume;
    buttons = 0;
    srand(static_cast<unsigned>(time(nullptr)));
    window.create(width, height, bitsPerPixel, caption);
    return window.isOpen();
}

void Application::run()
{
    if (!startLoop())
        return;
#ifdef __EMSCRIPTEN__
    // A browser page must hand control back after every pass; returning from
    // main keeps the runtime alive and the page calls the passes.
    emscripten_set_main_loop(browserPass, 0, 0);
#else
    while (runPass()) {
    }
    // Close audio and SDL before the process ends: SDL 1.2 over SDL2 keeps an
    // audio thread that crashes once the libraries are unloaded under it.
    window.close();
#endif
}

bool Application::startLoop()
{
    if (!window.isOpen())
        return false;
    applyVolume();
    timer->reset();
    running = true;
    changeScene("splash");
    nextUpdate = 0.0f;
    return true;
}

bool Application::runPass()
{
    const float now = timer->getElapsedTime();
    if (nextUpdate <= now) {
        do {
            if (stepHook)
                stepHook();
            processEvents();
            processMessages();
            if (currentScene)
                currentScene->update();
            for (Animation* animation : animations)
                animation->update();
            nextUpdate += 1.0f / updateRate;
            pollButtons();
            volumeKeys();
        } while (now >= nextUpdate);
    }
    drawFrame();
    return running;
}

void Application::registerScene(Scene* scene) { scenes[scene->getName()] = scene; }

Scene* Application::findScene(const std::string& name) const
{
    const auto found = scenes.find(name);
    return found == scenes.end() ? nullptr : found->second;
}

void Application::changeScene(const std::string& name)
{
    const auto found = scenes.find(name);
    if (found == scenes.end())
        return;
    if (currentScene)
        currentScene->unload();
    currentScene = found->second;
    currentScene->load();
}

void Application::addAnimation(Animation* animation)
{
    if (animation)
        animations.push_back(animation);
}

void Application::removeAnimation(Animation* animation)
{
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        if (*it == animation) {
            animations.erase(it);
            return;
        }
    }
}

void Application::processEvents()
{
    window.beginEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_MOUSEMOTION:
            window.setPointerPosition(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The press keeps the position of the last motion: touch screens
            // report the point with a motion event just before the press.
            window.pressPointer();
            break;
        case SDL_MOUSEBUTTONUP:
            window.releasePointer();
            break;
        case SDL_KEYDOWN:
            window.pressKey(event.key.keysym.sym, static_cast<std::uint16_t>(event.key.keysym.unicode));
            break;
        case SDL_KEYUP:
            window.releaseKey(event.key.keysym.sym);
            break;
        case SDL_JOYBUTTONDOWN:
            if (event.jbutton.which == 0)
                window.pressJoystickButton(event.jbutton.button);
            break;
        case SDL_QUIT:
            running = false;
            break;
        default:
            break;
        }
    }
}

void Application::processMessages()
{
    MessageQueue& queue = MessageQueue::instance();
    while (queue.hasMessages(Channel::Application)) {
        const Message message = queue.front(Channel::Application);
        // Pop before acting: a scene's load may push onto this channel and
        // must find its message behind the one being handled.
        queue.pop(Channel::Application);
        if (message.getKind() == MessageKind::ChangeScene)
            changeScene(message.getText());
        else if (message.getKind() == MessageKind::Quit)
            running = false;
    }
}

void Application::pollButtons()
{
    // A button pressed and let go between two polls still counts once.
    const std::uint32_t presses = window.takeJoystickPresses();
    const auto down = [this, presses](int button) {
        return window.isJoystickButtonDown(button) || (presses & (1u << button)) != 0;
    };
    for (const ButtonMapping& entry : ButtonTable) {
        if (down(entry.joystickButton))
            buttons = static_cast<std::uint16_t>(buttons | mask(entry.bit));
        else
            buttons = static_cast<std::uint16_t>(buttons & ~mask(entry.bit));
    }
    for (const ButtonMapping& entry : DiagonalTable) {
        if (down(entry.joystickButton))
            buttons = static_cast<std::uint16_t>(buttons | mask(entry.bit));
    }
    buttons = static_cast<std::uint16_t>(buttons | window.takeKeyButtons());
    window.setButtons(buttons);
}

void Application::applyVolume()
{
    Mix_Volume(-1, volume);
    Mix_VolumeMusic(volume);
}

void Application::volumeKeys()
{
    if (buttons & mask(Button::VolumeUp)) {
        volume = volume + 1 > MaxVolume ? MaxVolume : volume + 1;
        applyVolume();
    }
    if (buttons & mask(Button::VolumeDown)) {
        volume = volume - 1 < 0 ? 0 : volume - 1;
        applyVolume();
    }
}

void Application::drawFrame()
{
    if (currentScene)
        currentScene->draw();
    updateReadout();
    window.flip();
}

void Application::updateReadout()
{
    const float t = timer ? timer->getElapsedTime() : 0.0f;
    if (!readoutTimed) {
        // The first frame is measured against a moment one step earlier.
        lastTime = t - 0.01f;
        readoutTimed = true;
    }
    if (t > lastTime)
        fps = 0.95f * fps + 0.05f * (1.0f / (t - lastTime));
    lastTime = t;
    if ((buttons & mask(Button::L)) && readoutDrawer)
        readoutDrawer("FPS: " + std::to_string(static_cast<int>(fps)));
}

}  // namespace tovi
