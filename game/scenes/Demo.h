// The menu's demo: the shipped replay of a game played well, shown while the menu is left alone.
#pragma once

#include <string>

#include "rules/Random.h"

// The shipped demo, in the working folder beside media/ and levels/; written
// by tools/demogen.
constexpr const char* DemoPath = "demo/demo.replay";
// How long the menu waits, with nothing done, before it shows the demo.
constexpr float DemoIdleSeconds = 20.0f;

// Starts and ends the demo; the replay plays through GameRecording's watching.
class Demo {
public:
    Demo() = default;
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;
    virtual ~Demo() = default;

    // Reads the demo at path and starts it: the game scene shows its first
    // level as the demo, the player's input ends it, and so does its end, on
    // returnScene. False, with nothing changed, when there is no demo to show:
    // no file (why is then ""), a file that is no replay, one with no input or
    // one made on other levels than those installed (why says so).
    bool start(const std::string& path, const std::string& returnScene, std::string& why);
    // After a demo: the play generator gets back the state it had before, so
    // the games played after a demo do not all draw the same crates. The menu
    // calls it as it loads.
    void stop();
    bool isRunning() const { return running; }

private:
    Random::State playState{};
    bool running = false;
};
