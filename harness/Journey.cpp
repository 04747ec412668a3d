/*
 * Runs the program's own main under the harness seams and feeds it scripted input one step at a
 * time. run sets up the seams, a temporary working directory and, if asked, a trimmed levels/
 * folder, then hands the command line to programMain. From then on, the step script calls onStep
 * at the start of every update step. onStep asks the watcher and, when no action is queued, the
 * script, then plays the front action's part for that step.
 */
#include "Journey.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Application.h"
#include "Harness.h"
#include "RenderWindow.h"
#include "Scene.h"

int programMain(int argc, char** argv);

namespace journey {

Journey::Journey(std::function<void(Journey&)> script_, bool joystick_)
    : script(std::move(script_)), joystick(joystick_)
{
}

int Journey::run(std::uint64_t maxSteps)
{
    limit = maxSteps;
    harness::installSeams();
    if (!joystick)
        harness::scriptJoystick(false);  // no scripted pad: the dummy driver has no joystick
    // The lambda captures this, so the Journey must outlive the program's loop.
    harness::setStepScript([this](std::uint64_t) { onStep(); });
    workDirectory = harness::enterTempRunDir();
    // With levelCount 0 the levels/ link made by enterTempRunDir stays; otherwise it becomes a
    // real folder, e.g. shipOnly(2) links only 1.lvl and 2.lvl.
    if (levelCount > 0) {
        const std::string shipped = std::string(PALLETTO_RUN_DIR) + "/levels/";
        if (unlink("levels") != 0 || mkdir("levels", 0755) != 0)
            throw std::runtime_error("could not make an own levels/ folder");
        for (int n = 1; n <= levelCount; ++n) {
            const std::string name = std::to_string(n) + ".lvl";
            if (symlink((shipped + name).c_str(), ("levels/" + name).c_str()) != 0)
                throw std::runtime_error("could not link levels/" + name);
        }
    }
    std::vector<std::string> words = {"palletto"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings' buffers, so words must stay unchanged until programMain
    // returns.
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    return programMain(static_cast<int>(words.size()), argv.data());
}

void Journey::press(std::uint16_t buttons) { queue.push_back({Action::Press, buttons, 0, 0, harness::PressSteps, {}}); }

void Journey::tap(int x, int y) { queue.push_back({Action::Tap, 0, x, y, 3, {}}); }

void Journey::keys(std::deque<std::pair<int, std::uint16_t>> pressed)
{
    queue.push_back({Action::Keys, 0, 0, 0, 3, std::move(pressed)});
}

void Journey::wait(int n) { queue.push_back({Action::Wait, 0, 0, 0, n, {}}); }

void Journey::move(int x, int y) { queue.push_back({Action::Move, 0, x, y, 3, {}}); }

std::string Journey::scene() const
{
    const tovi::Scene* current = tovi::Application::instance().getCurrentScene();
    return current ? current->getName() : std::string();
}

void Journey::onStep()
{
    ++stepNumber;
    // On the step equal to the limit, only the quit event is pushed; the watcher and the script
    // are skipped for that step.
    if (stepNumber == limit) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return;
    }
    if (watcher)
        watcher(*this);
    if (queue.empty())
        script(*this);
    if (queue.empty())
        return;
    const Action& action = queue.front();
    switch (action.kind) {
    case Action::Press:
        // Without a joystick, a Press only waits out its steps.
        if (joystick)
            harness::hold(harness::pressHolds(action.buttons, actionStep));
        break;
    case Action::Tap:
        if (actionStep == 0) {
            harness::pointerMove(action.x, action.y);
            harness::pointerPress();
        } else if (actionStep == 2) {
            harness::pointerRelease();
        }
        break;
    case Action::Keys:
        if (actionStep == 0) {
            for (const auto& k : action.keys)
                harness::keyDown(k.first, k.second);
            for (const auto& k : action.keys)
                harness::keyUp(k.first);
        }
        break;
    case Action::Move:
        if (actionStep == 0)
            harness::pointerMove(action.x, action.y);
        break;
    case Action::Wait: break;
    }
    // A Press with PressSteps 4 holds its buttons in steps 0 and 1 (pressHolds), holds nothing in
    // steps 2 and 3, then leaves the queue.
    if (++actionStep >= action.steps) {
        queue.pop_front();
        actionStep = 0;
    }
}

}  // namespace journey
