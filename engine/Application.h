// The program's run: SDL start-up, the fixed-step main loop and the scene registry.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>

#include "Input.h"
#include "InputRecord.h"
#include "RenderWindow.h"

struct SDL_KeyboardEvent;

namespace tovi {

class Animation;
class Platform;
class Scene;
class Timer;

class Application {
public:
    static Application& instance();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    bool init(int width_, int height_, int bitsPerPixel_, const std::string& caption_);
    void run();

    // run() hands the loop to the platform (Platform::hostLoop): startLoop()
    // followed by runPass() until it returns false, with the platform's rest
    // between passes. The split lets a host
    // that owns the loop (a browser, a test) drive the passes.
    bool startLoop();
    // The update steps that are due, then a frame if a step ran since the last
    // frame and the frame spacing allows one.
    bool runPass();
    // Milliseconds until the next pass has something to do: the next step is
    // due, or the frame spacing lets a frame show steps already run. 0: now.
    std::uint32_t getRestTime() const;

    // The machine the engine runs on: the build's own (buildPlatform) unless
    // a harness gives its own before init. Not owned; must outlive the run.
    void setPlatform(Platform& platform_);
    Platform& getPlatform() const { return *platform; }

    void setUpdateRate(float rate) { updateRate = rate; }
    // Runs the update steps this many times as often as the update rate says
    // (a replay watched faster); scenes still count 100 steps a second.
    void setSpeed(int speed_);
    int getSpeed() const { return speed; }
    float getUpdateRate() const { return updateRate; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getBitsPerPixel() const { return bitsPerPixel; }
    RenderWindow& getWindow() { return window; }
    Timer* getTimer() const { return timer; }
    int getVolume() const { return volume; }
    // A volume from 0 to 128 (clamped), applied to the mixer.
    void setVolume(int volume_);
    bool isRunning() const { return running; }
    // Timer time, in whole milliseconds, at which the next update step is due.
    std::uint64_t getNextStepTime() const { return stepDue(stepIndex); }
    // Shortest time between two frames in milliseconds; 0 lets every pass that
    // ran a step draw one, as the test harness needs. The platform's by default.
    void setFrameSpacing(std::uint32_t spacing) { frameSpacing = spacing; }
    // What the player did in this update step: the one thing scenes read of
    // the player's input.
    const InputRecord& getInput() const { return input; }
    // The buttons polled at the end of the last step (the next step's), from
    // the platform's events whatever an input feed gives the scenes.
    std::uint16_t getButtons() const { return inputUnit.getButtons(); }
    // A feed that sees, and may replace, every step's record (a replay, a
    // recorder); none (nullptr) lets the platform's input through. Not owned.
    void setInputFeed(InputFeed* feed) { inputFeed = feed; }
    InputFeed* getInputFeed() const { return inputFeed; }
    // Text entry and the kind of controls, kept by the input unit.
    void setTextEntry(bool on) { inputUnit.setTextEntry(on); }
    bool isTextEntry() const { return inputUnit.isTextEntry(); }
    Controls getControls() const { return inputUnit.getControls(); }
    void setPadLayout(const PadLayout& layout) { inputUnit.setPadLayout(layout); }
    int getJoystickCount() const { return inputUnit.getJoystickCount(); }
    // Closes the input unit and the window (SDL with it).
    void close();

    void registerScene(Scene* scene);
    // The scene startLoop shows first; the game names it as it registers its scenes.
    void setFirstScene(const std::string& name) { firstScene = name; }
    // The scene registered under the name, or none.
    Scene* findScene(const std::string& name) const;
    void changeScene(const std::string& name);
    Scene* getCurrentScene() const { return currentScene; }

    void addAnimation(Animation* animation);
    void removeAnimation(Animation* animation);
    const std::list<Animation*>& getAnimations() const { return animations; }

    // Draws the frame-rate read-out string; installed by the game's text code.
    using ReadoutDrawer = std::function<void(const std::string& text)>;
    void setReadoutDrawer(ReadoutDrawer drawer) { readoutDrawer = std::move(drawer); }
    float getFramesPerSecond() const { return fps; }

    // Called when the player has changed a setting worth keeping: the volume
    // (once the volume key is let go) or fullscreen.
    void setSettingsHook(std::function<void()> hook) { settingsHook = std::move(hook); }

    // Reads the step's events into the input unit and makes the step's record.
    void processEvents();
    void processMessages();
    // The input unit's poll at the end of a step.
    void pollButtons();
    void drawFrame();

private:
    Application();
    void runStep();
    std::uint64_t stepDue(std::uint64_t step) const;
    std::uint64_t catchUpLimit() const;
    bool frameAllowed(std::uint64_t now) const;
    void applyVolume();
    void volumeKeys();
    void settingsChanged();
    // F11 and Alt+Enter; true when the key was one of them.
    bool fullscreenKey(const SDL_KeyboardEvent& key);
    void updateReadout();

    Platform* platform;
    RenderWindow window;
    bool running;
    Timer* timer;
    float updateRate;
    int speed;
    int width;
    int height;
    int bitsPerPixel;
    int volume;
    std::string caption;
    Scene* currentScene;
    std::string firstScene;
    std::map<std::string, Scene*> scenes;
    std::list<Animation*> animations;
    Input inputUnit;
    InputRecord input;
    InputFeed* inputFeed;

    // Steps are counted, not summed up in float time: step k is due k minus
    // scheduleStep step lengths after scheduleTime (timer milliseconds).
    std::uint64_t stepIndex;
    std::uint64_t scheduleStep;
    std::uint64_t scheduleTime;
    bool stepsUndrawn;
    bool framesDrawn;
    std::uint64_t lastFrameTime;
    std::uint32_t frameSpacing;
    float fps;
    float lastTime;
    bool readoutTimed;
    ReadoutDrawer readoutDrawer;
    std::function<void()> settingsHook;
    bool volumeChanging;
};

}  // namespace tovi
