// The real program, from main, played through the front-end screens by a scripted replay.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Application.h"
#include "Button.h"
#include "Harness.h"
#include "Scene.h"

int programMain(int argc, char** argv);

namespace {

using tovi::Button;
using tovi::mask;

// From step `step` on, hold `buttons`; a pointer event, if any, arrives in that step.
enum class Pointer { None, Press, Release };
struct Event {
    int step;
    std::uint16_t buttons;
    Pointer pointer;
    int x;
    int y;
};

// Splash, menu (opening on "Play"), how-to-play to its end, back to the menu,
// "Quit" by touch, credits, where a tap does nothing and Start ends the program.
const Event Replay[] = {
    {5, mask(Button::A), Pointer::None, 0, 0},
    {10, 0, Pointer::None, 0, 0},
    {20, mask(Button::Down), Pointer::None, 0, 0},
    {24, 0, Pointer::None, 0, 0},
    {28, mask(Button::Down), Pointer::None, 0, 0},
    {32, 0, Pointer::None, 0, 0},
    {42, mask(Button::B), Pointer::None, 0, 0},
    {45, 0, Pointer::None, 0, 0},
    {50, 0, Pointer::Press, 160, 120},
    {55, 0, Pointer::Release, 160, 120},
    {60, mask(Button::Right), Pointer::None, 0, 0},
    {65, 0, Pointer::None, 0, 0},
    {70, mask(Button::Select), Pointer::None, 0, 0},
    {75, 0, Pointer::None, 0, 0},
    {80, mask(Button::B), Pointer::None, 0, 0},
    {85, 0, Pointer::None, 0, 0},
    {150, 0, Pointer::Press, 60, 220},
    {155, 0, Pointer::Release, 60, 220},
    {300, 0, Pointer::Press, 160, 120},
    {305, 0, Pointer::Release, 160, 120},
    {320, mask(Button::Start), Pointer::None, 0, 0},
};

std::uint16_t held = 0;
int stepsRun = 0;
std::vector<std::string> scenesSeen;

void pushPointer(const Event& event)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // In window pixels, as a real pointer reports them on a scaled window.
    const tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    motion.motion.x = static_cast<Uint16>(window.displayX(event.x));
    motion.motion.y = static_cast<Uint16>(window.displayY(event.y));
    SDL_PushEvent(&motion);
    SDL_Event button{};
    button.type = event.pointer == Pointer::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&button);
}

void playStep()
{
    ++stepsRun;
    // A replay that no longer ends the program stops here instead of hanging.
    if (stepsRun == 2000) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    for (const Event& event : Replay) {
        if (event.step != stepsRun)
            continue;
        held = event.buttons;
        if (event.pointer != Pointer::None)
            pushPointer(event);
    }
    // The scene that this step's update will see is the one left by the last step.
    const tovi::Scene* scene = tovi::Application::instance().getCurrentScene();
    const std::string name = scene ? scene->getName() : "";
    if (scenesSeen.empty() || scenesSeen.back() != name)
        scenesSeen.push_back(name);
}

TEST(FrontEndJourney, StartsOnTheSplashAndEndsFromTheCreditsWithStatusZero)
{
    harness::installSeams();
    harness::setStepScript([](std::uint64_t) {
        playStep();
        harness::hold(held);
    });

    char name[] = "palletto";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(programMain(1, argv), 0);

    const std::vector<std::string> expected = {"splash", "menu", "howtoplay", "menu", "credits"};
    EXPECT_EQ(scenesSeen, expected);
    // Start is held from step 320 and read in the next step; the quit it asks
    // for ends the loop in the step after.
    EXPECT_EQ(stepsRun, 322);
}

}  // namespace
