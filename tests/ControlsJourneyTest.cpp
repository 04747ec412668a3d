// The menu through the real program: B with nothing highlighted highlights
// "Play", as a direction press does, and the next B plays.
#include <SDL.h>
#include <gtest/gtest.h>

#include "Application.h"
#include "Button.h"
#include "Journey.h"
#include "scenes/SceneMenu.h"

using tovi::Button;
using tovi::mask;

namespace {

void expectBAloneToPlay(bool keyboard)
{
    int menuCalls = 0;
    int selectionAfterFirstB = -2;
    bool playing = false;
    journey::Journey journey(
        [&](journey::Journey& j) {
            const std::string scene = j.scene();
            const auto confirm = [&] { keyboard ? j.key(SDLK_RETURN, '\r') : j.press(mask(Button::B)); };
            if (scene == "splash") {
                keyboard ? j.key(SDLK_RETURN, '\r') : j.press(mask(Button::A));
            } else if (scene == "menu") {
                auto* menu = dynamic_cast<SceneMenu*>(tovi::Application::instance().getCurrentScene());
                ++menuCalls;
                if (menuCalls == 2)
                    selectionAfterFirstB = menu->getSelection();
                if (menuCalls <= 2)
                    confirm();
                else
                    j.wait(1);
            } else if (scene == "game") {
                playing = true;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        },
        !keyboard);
    EXPECT_EQ(journey.run(5000), 0);
    EXPECT_EQ(selectionAfterFirstB, 0) << "the first B highlights \"Play\"";
    EXPECT_TRUE(playing) << "the second B plays";
    EXPECT_EQ(menuCalls, 2) << "the menu took more than two presses";
}

TEST(ControlsJourney, OnThePadBHighlightsPlayAndThenPlays) { expectBAloneToPlay(false); }

TEST(ControlsJourney, OnTheKeyboardReturnHighlightsPlayAndThenPlays) { expectBAloneToPlay(true); }

}  // namespace
