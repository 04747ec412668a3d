// Journeys through the real program: main's own start-up and loop, driven step by step like a replay.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace journey {

// One scripted input that takes some steps: buttons held and released, a tap,
// or keys of a desktop keyboard.
struct Action {
    enum Kind { Press, Tap, Wait, Keys, Move } kind;
    std::uint16_t buttons;
    int x;
    int y;
    int steps;
    std::deque<std::pair<int, std::uint16_t>> keys;
};

class Journey {
public:
    // The script is called at the start of every step (before the step reads
    // its input) while no queued action is still running; it queues actions
    // or lets the step pass. `joystick` false runs the program as on a
    // machine with no joystick at all: only the mouse or touch screen.
    Journey(std::function<void(Journey&)> script, bool joystick);

    // Runs the program's main with the seams installed, in a temporary working
    // directory that sees the real media/ and levels/. Returns main's status;
    // after maxSteps an SDL quit ends a journey that went astray.
    int run(std::uint64_t maxSteps);
    // The run folder's levels/ holds only the first count shipped levels
    // (call before run).
    void shipOnly(int count) { levelCount = count; }
    // The program's command line after its name (call before run).
    void setArguments(std::vector<std::string> arguments_) { arguments = std::move(arguments_); }

    // One press of the buttons, timed as harness::press.
    void press(std::uint16_t buttons);
    // Pointer moved to (x, y) and pressed in this step, released two steps later.
    void tap(int x, int y);
    // Keys pressed and released within one step, the way a quick tap on a
    // desktop keyboard arrives (several at once make a diagonal), then two
    // steps for the scenes to see them: SDL key symbols with their characters.
    void keys(std::deque<std::pair<int, std::uint16_t>> pressed);
    void key(int symbol, std::uint16_t character = 0) { keys({{symbol, character}}); }
    // Lets n steps pass.
    void wait(int n);
    // The mouse moved to (x, y) with no button down, then two steps.
    void move(int x, int y);

    // Called at the start of every step, before the script and also while a
    // queued action runs: for journeys that watch what each step brings.
    void watch(std::function<void(Journey&)> watcher_) { watcher = std::move(watcher_); }

    std::uint64_t step() const { return stepNumber; }
    std::string scene() const;
    const std::string& directory() const { return workDirectory; }

private:
    void onStep();

    std::function<void(Journey&)> script;
    std::function<void(Journey&)> watcher;
    bool joystick;
    std::deque<Action> queue;
    int actionStep = 0;
    std::uint64_t stepNumber = 0;
    std::uint64_t limit = 0;
    std::string workDirectory;
    int levelCount = 0;
    std::vector<std::string> arguments;
};

}  // namespace journey
