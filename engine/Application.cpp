#include "Application.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Animation.h"
#include "MessageQueue.h"
#include "Music.h"
#include "Platform.h"
#include "Scene.h"
#include "Timer.h"

namespace tovi {

namespace {
constexpr int MaxVolume = 128;
constexpr int StartVolume = 40;
// A pass runs at most this much missed time in steps. A loop further behind
// did not fall behind by drawing: the process stood still (a suspended
// handheld, a stopped process, a debugger). Played back, that time would
// deliver and lose crates the player never saw; the rest is dropped, and the
// steps go on from the moment the loop woke.
constexpr float MaxCatchUpSeconds = 1.0f;
// Before the first frame the loop catches up the whole media load: a few
// seconds on the handheld, run on the first screen, which only waits for a
// button. The bound only cuts a start that stood still far
// longer than any load (a handheld suspended while loading).
constexpr float MaxStartUpCatchUpSeconds = 30.0f;
}  // namespace

Application& Application::instance()
{
    static Application* application = new Application();
    return *application;
}

Application::Application()
    : platform(&buildPlatform()), running(false), timer(nullptr), updateRate(100.0f), speed(1), width(0), height(0),
      bitsPerPixel(0), volume(0), currentScene(nullptr), inputFeed(nullptr), stepIndex(0), scheduleStep(0),
      scheduleTime(0), stepsUndrawn(false), framesDrawn(false), lastFrameTime(0),
      frameSpacing(platform->frameSpacing()), fps(0.0f), lastTime(0.0f), readoutTimed(false), volumeChanging(false)
{
}

Application::~Application()
{
    close();
    animations.clear();
    scenes.clear();
    delete timer;
}

bool Application::init(int width_, int height_, int bitsPerPixel_, const std::string& caption_)
{
    delete timer;
    timer = new Timer(*platform);
    width = width_;
    height = height_;
    bitsPerPixel = bitsPerPixel_;
    caption = caption_;
    volume = StartVolume;
    input = InputRecord();
    if (!window.create(width, height, bitsPerPixel, caption, *platform))
        return false;
    inputUnit.open(*platform);
    return true;
}

void Application::close()
{
    if (!window.isOpen())
        return;
    inputUnit.close();
    window.close();
}

void Application::run() { platform->hostLoop(*this); }

void Application::setPlatform(Platform& platform_)
{
    platform = &platform_;
    frameSpacing = platform->frameSpacing();
    if (timer) {
        delete timer;
        timer = new Timer(*platform);
    }
}

bool Application::startLoop()
{
    if (!window.isOpen())
        return false;
    applyVolume();
    timer->reset();
    running = true;
    changeScene(firstScene);
    stepIndex = 0;
    scheduleStep = 0;
    scheduleTime = 0;
    stepsUndrawn = false;
    framesDrawn = false;
    return true;
}

bool Application::runPass()
{
    const std::uint64_t now = timer->getElapsedMilliseconds();
    const std::uint64_t limit = catchUpLimit();
    std::uint64_t run = 0;
    while (now >= stepDue(stepIndex)) {
        if (run == limit) {
            // The last step run stands for now; the rest are dropped.
            scheduleStep = stepIndex - 1;
            scheduleTime = now;
            break;
        }
        runStep();
        ++run;
    }
    stepsUndrawn = stepsUndrawn || run > 0;
    // Between steps nothing changes, so a frame would only repeat the last one.
    if (stepsUndrawn && frameAllowed(now)) {
        drawFrame();
        stepsUndrawn = false;
        framesDrawn = true;
        lastFrameTime = now;
    }
    return running;
}

void Application::runStep()
{
    platform->stepBegins();
    processEvents();
    processMessages();
    if (currentScene)
        currentScene->update();
    for (Animation* animation : animations)
        animation->update();
    ++stepIndex;
    inputUnit.watchJoysticks(stepIndex);
    pollButtons();
    volumeKeys();
    Music::startWaiting();
}

void Application::setSpeed(int speed_)
{
    if (speed_ < 1 || speed_ == speed)
        return;
    // The steps from now on follow the new pace; those run keep their times.
    if (timer && running) {
        scheduleStep = stepIndex;
        scheduleTime = std::max(timer->getElapsedMilliseconds(), stepDue(stepIndex));
    }
    speed = speed_;
}

std::uint64_t Application::stepDue(std::uint64_t step) const
{
    // Whole milliseconds, rounded up: the timer cannot show the step due before that.
    const double offset = static_cast<double>(step - scheduleStep) * 1000.0 / (static_cast<double>(updateRate) * speed);
    return scheduleTime + static_cast<std::uint64_t>(std::ceil(offset));
}

std::uint64_t Application::catchUpLimit() const
{
    const float seconds = framesDrawn ? MaxCatchUpSeconds : MaxStartUpCatchUpSeconds;
    return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(seconds * updateRate * static_cast<float>(speed)));
}

bool Application::frameAllowed(std::uint64_t now) const { return !framesDrawn || now - lastFrameTime >= frameSpacing; }

std::uint32_t Application::getRestTime() const
{
    const std::uint64_t now = timer->getElapsedMilliseconds();
    std::uint64_t wake = stepDue(stepIndex);
    if (stepsUndrawn)
        wake = std::min(wake, lastFrameTime + frameSpacing);
    if (wake <= now)
        return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(wake - now, std::numeric_limits<std::uint32_t>::max()));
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
    inputUnit.beginEvents();
    SDL_Event event;
    while (platform->pollEvent(event)) {
        switch (event.type) {
        case SDL_KEYDOWN:
            // Not play: the window's size is no part of the input record.
            if (!fullscreenKey(event.key))
                inputUnit.handle(event, window);
            break;
        case SDL_QUIT: running = false; break;
        case SDL_VIDEOEXPOSE:
            // The display lost the window's picture: the next frame sends it whole.
            window.resendWholeFrame();
            break;
        default: inputUnit.handle(event, window); break;
        }
    }
    input = inputUnit.getRecord();
    if (inputFeed)
        inputFeed->feed(stepIndex, input);
}

void Application::processMessages()
{
    MessageQueue& queue = MessageQueue::instance();
    while (queue.hasMessages(Channel::Application)) {
        const Message message = queue.front(Channel::Application);
        // Pop before acting: a scene's load may push onto this channel and
        // must find its message behind the one being handled.
        queue.pop(Channel::Application);
        if (message.is(MessageKind::ChangeScene))
            changeScene(message.getText());
        else if (message.is(MessageKind::Quit))
            running = false;
    }
}

void Application::pollButtons() { inputUnit.poll(); }

bool Application::fullscreenKey(const SDL_KeyboardEvent& key)
{
    const bool altEnter = key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT);
    if (key.keysym.sym != SDLK_F11 && !altEnter)
        return false;
    if (window.toggleFullscreen())
        settingsChanged();
    return true;
}

void Application::settingsChanged()
{
    if (settingsHook)
        settingsHook();
}

void Application::setVolume(int volume_)
{
    volume = std::clamp(volume_, 0, MaxVolume);
    applyVolume();
}

void Application::applyVolume()
{
    Mix_Volume(-1, volume);
    Mix_VolumeMusic(volume);
}

void Application::volumeKeys()
{
    // The platform's own keys, whatever a feed gives the scenes: the volume
    // is no part of play.
    const std::uint16_t buttons = inputUnit.getButtons();
    if (buttons & mask(Button::VolumeUp)) {
        volume = volume + 1 > MaxVolume ? MaxVolume : volume + 1;
        applyVolume();
    }
    if (buttons & mask(Button::VolumeDown)) {
        volume = volume - 1 < 0 ? 0 : volume - 1;
        applyVolume();
    }
    // Kept once the player lets go, not at every step of the change.
    const bool changing = (buttons & (mask(Button::VolumeUp) | mask(Button::VolumeDown))) != 0;
    if (volumeChanging && !changing)
        settingsChanged();
    volumeChanging = changing;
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
    if ((inputUnit.getButtons() & mask(Button::L)) && readoutDrawer)
        readoutDrawer("FPS: " + std::to_string(static_cast<int>(fps)));
}

}  // namespace tovi
