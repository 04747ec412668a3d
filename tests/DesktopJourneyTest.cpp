// The desktop window as a player meets it: a pointer to see, and a level that
// waits while the player is away in another window.
#include <SDL.h>
#include <gtest/gtest.h>

#include "Application.h"
#include "Button.h"
#include "Journey.h"
#include "Platform.h"
#include "scenes/SceneGame.h"

using tovi::Button;
using tovi::mask;

namespace {

SceneGame& game() { return *dynamic_cast<SceneGame*>(tovi::Application::instance().getCurrentScene()); }

// Level 1 is entered from the menu and played for a second; then the window
// gets an activation event, and the player stays away. Back, Start resumes.
struct AwayCase {
    const char* what;
    Uint8 lostState;
    bool pauses;
    int awaySteps;
};

// gtest would otherwise print the case's bytes, padding included, which memcheck rightly calls uninitialised.
void PrintTo(const AwayCase& away, std::ostream* out) { *out << away.what; }

struct AwayRoad {
    AwayCase away;
    bool pointerShown = false;
    int phase = 0;
    int stepsAway = 0;
    bool pausedAsExpected = true;
    int lostBefore = -1;
    int lostAfter = -1;
    bool resumed = false;
    bool menuDone = false;

    void operator()(journey::Journey& j)
    {
        const std::string scene = j.scene();
        if (scene == "splash") {
            pointerShown = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
            j.press(mask(Button::A));
        } else if (scene == "menu" && !menuDone) {
            menuDone = true;
            j.press(mask(Button::B));
        } else if (scene != "game") {
            return;
        } else if (phase == 0) {
            phase = 1;
            j.wait(100);
        } else if (phase == 1) {
            phase = 2;
            lostBefore = game().getState().lostCount;
            SDL_Event event{};
            event.type = SDL_ACTIVEEVENT;
            event.active.gain = 0;
            event.active.state = away.lostState;
            SDL_PushEvent(&event);
            // The event is read at the start of the next step, and acted on in its update.
            j.wait(1);
        } else if (stepsAway < away.awaySteps) {
            pausedAsExpected = pausedAsExpected && game().isPaused() == away.pauses;
            ++stepsAway;
        } else if (phase == 2) {
            phase = 3;
            lostAfter = game().getState().lostCount;
            if (away.pauses)
                j.press(mask(Button::Start));
        } else if (phase == 3) {
            phase = 4;
            resumed = !game().isPaused();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
};

class DesktopJourney : public testing::TestWithParam<AwayCase> {};

TEST_P(DesktopJourney, TheLevelWaitsWhileThePlayerIsInAnotherWindow)
{
    AwayRoad road{GetParam()};
    journey::Journey journey([&road](journey::Journey& j) { road(j); }, true);
    ASSERT_EQ(journey.run(20000), 0);
    EXPECT_EQ(road.pointerShown, !tovi::isHandheld()) << "the system pointer over the window";
    EXPECT_EQ(road.stepsAway, road.away.awaySteps);
    EXPECT_TRUE(road.pausedAsExpected);
    if (road.away.pauses) {
        EXPECT_EQ(road.lostAfter, road.lostBefore) << "no crate was lost while the player was away";
    }
    EXPECT_TRUE(road.resumed) << "playing after the player's Start";
}

// 45 seconds away lost 4 of 5 lives before the level paused itself.
INSTANTIATE_TEST_SUITE_P(Away, DesktopJourney,
                         testing::Values(AwayCase{"AnotherWindow", SDL_APPINPUTFOCUS, true, 4500},
                                         AwayCase{"Minimised", SDL_APPACTIVE | SDL_APPINPUTFOCUS, true, 4500},
                                         AwayCase{"Hidden", SDL_APPACTIVE, true, 4500},
                                         AwayCase{"PointerLeftOnly", SDL_APPMOUSEFOCUS, false, 200}),
                         [](const testing::TestParamInfo<AwayCase>& param) { return std::string(param.param.what); });

}  // namespace
