// The menu through the real program: it opens with "Play" highlighted, so the
// first B (or Return) plays.
#include <SDL.h>
#include <gtest/gtest.h>

#include "Application.h"
#include "Button.h"
#include "Journey.h"
#include "scenes/SceneMenu.h"

using tovi::Button;
using tovi::mask;

namespace {

void expectOnePressToPlay(bool keyboard)
{
    int menuCalls = 0;
    // -2 matches no real selection, so a menu that was never reached cannot pass the check against
    // 0.
    int selectionOnArrival = -2;
    bool playing = false;
    journey::Journey journey(
        [&](journey::Journey& j) {
            const std::string scene = j.scene();
            if (scene == "splash") {
                keyboard ? j.key(SDLK_RETURN, '\r') : j.press(mask(Button::A));
            } else if (scene == "menu") {
                auto* menu = dynamic_cast<SceneMenu*>(tovi::Application::instance().getCurrentScene());
                // Only the first visit to the menu presses. Later visits just wait a frame, and
                // each one raises menuCalls, which the check at the end counts as a failure.
                if (++menuCalls == 1) {
                    selectionOnArrival = menu->getSelection();
                    keyboard ? j.key(SDLK_RETURN, '\r') : j.press(mask(Button::B));
                } else {
                    j.wait(1);
                }
            } else if (scene == "game") {
                playing = true;
                // Once the game scene appears, a pushed SDL_QUIT ends the run so journey.run can
                // return.
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        },
        !keyboard);
    EXPECT_EQ(journey.run(5000), 0);
    EXPECT_EQ(selectionOnArrival, 0) << "the menu opens with \"Play\" highlighted";
    EXPECT_TRUE(playing) << "one press plays";
    EXPECT_EQ(menuCalls, 1) << "the menu took more than one press";
}

TEST(ControlsJourney, OnThePadOneBPlays) { expectOnePressToPlay(false); }

TEST(ControlsJourney, OnTheKeyboardOneReturnPlays) { expectOnePressToPlay(true); }

}  // namespace
