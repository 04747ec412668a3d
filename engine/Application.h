// The program's run: SDL start-up, the fixed-step main loop and the scene registry.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>

#include "RenderWindow.h"

namespace tovi {

class Animation;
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

    // run() is startLoop() followed by runPass() until it returns false. The
    // split lets a host that owns the loop (a browser, a test) drive the passes.
    bool startLoop();
    bool runPass();

    void setUpdateRate(float rate) { updateRate = rate; }
    float getUpdateRate() const { return updateRate; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getBitsPerPixel() const { return bitsPerPixel; }
    RenderWindow& getWindow() { return window; }
    Timer* getTimer() const { return timer; }
    int getVolume() const { return volume; }
    bool isRunning() const { return running; }
    // Timer time, in seconds, at which the next update step is due.
    float getNextUpdate() const { return nextUpdate; }
    std::uint16_t getButtons() const { return buttons; }

    void registerScene(Scene* scene);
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

    // Called at the start of every update step; lets a harness script input per step.
    void setStepHook(std::function<void()> hook) { stepHook = std::move(hook); }

    void processEvents();
    void processMessages();
    void pollButtons();
    void drawFrame();

private:
    Application();
    void applyVolume();
    void volumeKeys();
    void updateReadout();

    RenderWindow window;
    bool running;
    Timer* timer;
    float updateRate;
    int width;
    int height;
    int bitsPerPixel;
    int volume;
    std::string caption;
    Scene* currentScene;
    std::map<std::string, Scene*> scenes;
    std::list<Animation*> animations;
    std::uint16_t buttons;

    float nextUpdate;
    float fps;
    float lastTime;
    bool readoutTimed;
    ReadoutDrawer readoutDrawer;
    std::function<void()> stepHook;
};

}  // namespace tovi
