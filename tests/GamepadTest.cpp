// Desktop gamepads: the layouts of common pads, the player's own layout file,
// and pad events fed into SDL's queue read by the real input routines.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "Application.h"
#include "GameSession.h"
#include "Gamepad.h"
#include "Harness.h"
#include "Platform.h"
#include "ResourceManager.h"
#include "scenes/SceneGame.h"

using tovi::Button;
using tovi::mask;

namespace {

TEST(Gamepad, CommonLayoutsPutConfirmAtTheBottomAndQuitOnTheButtonLabelledX)
{
    struct Case {
        const char* padName;
        int button;
        std::uint16_t bits;
    };
    // Each case maps a raw button number on a named pad to the handheld-style bits expected. An
    // unknown name gets the generic layout, where button 31 is bound to nothing and yields 0.
    const Case cases[] = {
        {"Microsoft X-Box 360 pad", 0, mask(Button::B)},
        {"Microsoft X-Box 360 pad", 2, mask(Button::X)},
        {"Microsoft X-Box 360 pad", 7, mask(Button::Start)},
        {"Microsoft X-Box 360 pad", 4, mask(Button::L)},
        {"Sony Interactive Entertainment Wireless Controller", 0, mask(Button::B)},
        {"Sony Interactive Entertainment Wireless Controller", 3, mask(Button::X)},
        {"Sony Interactive Entertainment Wireless Controller", 9, mask(Button::Start)},
        {"Sony PLAYSTATION(R)3 Controller", 2, mask(Button::Y)},
        {"Nintendo Switch Pro Controller", 2, mask(Button::X)},
        {"Nintendo Switch Pro Controller", 9, mask(Button::Start)},
        {"USB Gamepad", 0, mask(Button::B)},
        {"USB Gamepad", 9, mask(Button::Start)},
        {"USB Gamepad", 31, 0},
    };
    // buttons is indexed by the raw button number that SDL reports for the pad.
    for (const Case& c : cases)
        EXPECT_EQ(tovi::padLayoutFor(c.padName).buttons[c.button], c.bits) << c.padName << ", button " << c.button;
}

TEST(Gamepad, AnOwnLayoutFileIsReadOrRefusedWithItsLine)
{
    struct Case {
        const char* text;
        bool good;
        int button;
        std::uint16_t bits;
        const char* errorPart;
    };
    // The good cases cover CRLF line ends, '#' comment lines, an uppercase name, a repeated line,
    // two names on one button whose bits combine, and one name listing several buttons. "b=1"
    // leaves button 0 at 0, and the fifth case gives button 0 X alone, so a parsed file does not
    // merge with the starting layout. The bad cases cover an unknown name, a number out of range
    // or negative, an empty value, an empty item in a list, a missing '=' and a number that is too
    // large.
    const Case cases[] = {
        {"b=1\nx=0,3\n", true, 3, mask(Button::X), ""},
        {"# mine\r\nSTART=11\r\n\r\n", true, 11, mask(Button::Start), ""},
        {"b=1\nb=1\n", true, 1, mask(Button::B), ""},
        {"up=12\nleft=12\n", true, 12, mask(Button::Up) | mask(Button::Left), ""},
        {"b=1\nx=0,3\n", true, 0, mask(Button::X), ""},
        {"b=1\n", true, 0, 0, ""},
        {"b=1\njump=2\n", false, 0, 0, "line 2"},
        {"b=32\n", false, 0, 0, "line 1"},
        {"b=-1\n", false, 0, 0, "line 1"},
        {"b=\n", false, 0, 0, "line 1"},
        {"b=1,,2\n", false, 0, 0, "line 1"},
        {"b 1\n", false, 0, 0, "line 1"},
        {"b=123\n", false, 0, 0, "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The layout starts as the generic one, so a refused file can be checked against it and
        // must leave it unchanged.
        tovi::PadLayout layout = tovi::padLayoutFor("USB Gamepad");
        const tovi::PadLayout before = layout;
        std::string error;
        EXPECT_EQ(tovi::parsePadLayout(c.text, layout, error), c.good) << error;
        if (c.good) {
            EXPECT_EQ(layout.buttons[c.button], c.bits);
        } else {
            EXPECT_EQ(layout.buttons, before.buttons) << "a faulty file changes nothing";
            // The error text has to name the line that failed, as given in each case.
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

void pushButton(int pad, int button, bool down)
{
    // The zeroed event leaves every field that is not set here at 0. SDL_PushEvent copies the
    // event into SDL's queue, so a local event is enough.
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = static_cast<Uint8>(pad);
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void pushHat(int pad, int position)
{
    SDL_Event event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.type = SDL_JOYHATMOTION;
    event.jhat.which = static_cast<Uint8>(pad);
    // The value is a combination of SDL_HAT_* direction bits.
    event.jhat.value = static_cast<Uint8>(position);
    SDL_PushEvent(&event);
}

void pushAxis(int pad, int axis, int value)
{
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.which = static_cast<Uint8>(pad);
    event.jaxis.axis = static_cast<Uint8>(axis);
    // SDL axis values run from −32768 to 32767.
    event.jaxis.value = static_cast<Sint16>(value);
    SDL_PushEvent(&event);
}

// Reads the queued events and polls, as one update step does.
std::uint16_t readInput()
{
    tovi::Application& application = tovi::Application::instance();
    // Events are processed before pollButtons, so the buttons gathered in this step include the
    // events just queued.
    application.processEvents();
    application.pollButtons();
    return application.getButtons();
}

TEST(Gamepad, ButtonsHatAndStickOfAnyPadMoveAndActLikeTheHandheldsButtons)
{
    if (tovi::isHandheld())
        GTEST_SKIP() << "the handheld reads its own buttons in its own numbering";
    // Only pad events pushed by the helpers above feed the buttons read in this test.
    harness::app();
    // No scripted handheld buttons: only the pad events count.
    harness::scriptJoystick(false);
    struct Step {
        const char* what;
        std::function<void()> events;
        std::uint16_t seen;
    };
    // Each step queues its events and then reads once, so the expected masks depend on this order.
    // "held" shows that a press lasts from one read to the next without new events. Pad 3's button
    // 2 gives X, as pad 0's would. A stick at −30000 or 20000 steers, 3000 and −5000 count as
    // centred, and axis 2 is ignored.
    const Step steps[] = {
        {"bottom button down", [] { pushButton(0, 0, true); }, mask(Button::B)},
        {"held", [] {}, mask(Button::B)},
        {"let go", [] { pushButton(0, 0, false); }, 0},
        {"a second pad's X", [] { pushButton(3, 2, true); }, mask(Button::X)},
        {"let go", [] { pushButton(3, 2, false); }, 0},
        {"hat up", [] { pushHat(0, SDL_HAT_UP); }, mask(Button::Up)},
        {"hat up and left", [] { pushHat(0, SDL_HAT_LEFTUP); }, mask(Button::Up) | mask(Button::Left)},
        {"hat centred", [] { pushHat(0, SDL_HAT_CENTERED); }, 0},
        {"stick leaning left", [] { pushAxis(0, 0, -30000); }, mask(Button::Left)},
        {"and down", [] { pushAxis(0, 1, 20000); }, mask(Button::Left) | mask(Button::Down)},
        {"drifting back near the middle",
         [] {
             pushAxis(0, 0, 3000);
             pushAxis(0, 1, -5000);
         },
         0},
        {"the right stick does not steer", [] { pushAxis(0, 2, 32767); }, 0},
        {"Start tapped within one step",
         [] {
             // The press and release are both queued before a single read, yet the press is still
             // seen once; the next step clears it.
             pushButton(1, 7, true);
             pushButton(1, 7, false);
         },
         mask(Button::Start)},
        {"and gone in the next", [] {}, 0},
        {"a hat flicked within one step",
         [] {
             // A hat flicked right and back to centre before one read is seen like a tapped
             // button: present for this step, gone in the next.
             pushHat(0, SDL_HAT_RIGHT);
             pushHat(0, SDL_HAT_CENTERED);
         },
         mask(Button::Right)},
        {"and gone in the next", [] {}, 0},
    };
    for (const Step& step : steps) {
        step.events();
        EXPECT_EQ(readInput(), step.seen) << step.what;
    }
}

TEST(Gamepad, AnOwnLayoutReplacesTheUsualOne)
{
    if (tovi::isHandheld())
        GTEST_SKIP() << "the handheld reads its own buttons in its own numbering";
    harness::app();
    harness::scriptJoystick(false);
    tovi::PadLayout own;
    std::string error;
    // The file binds raw button 0 to Start and button 5 to B. The second read uses pad 2, which no
    // earlier event came from.
    ASSERT_TRUE(tovi::parsePadLayout("b=5\nstart=0\n", own, error)) << error;
    tovi::Application::instance().setPadLayout(own);
    pushButton(0, 0, true);
    EXPECT_EQ(readInput(), mask(Button::Start));
    pushButton(0, 0, false);
    pushButton(2, 5, true);
    EXPECT_EQ(readInput(), mask(Button::B)) << "every pad, also one not seen before";
}

// The pause banner names what the player last played with: the keys, or the
// pad's buttons (lettered as the handheld's) once a pad is used.
TEST(Gamepad, HintsNameThePadOnceItIsUsedAndTheKeysAgainAfterAKey)
{
    if (tovi::isHandheld())
        GTEST_SKIP() << "the handheld's hints always name its own buttons";
    harness::openGameRun(true);
    // Switches and a truck that takes its time.
    harness::LevelText board;
    board.rows = {"..................", "..................", "..................", "..................",
                  "..................", "..................", "........F..F......", "..................",
                  "..........F.......", "..................", "............F.....", "..................",
                  ".....J............"};
    board.truckCount = 5;
    harness::writeLevel(1, board);
    harness::scriptJoystick(false);
    harness::enterGame(1, 0);
    SceneGame& game = harness::gameScene();
    // Returns nullptr when there is no overlay, so the comparison below also works while the game
    // is not paused.
    const auto banner = [&game] { return game.getOverlay() ? game.getOverlay()->getImage() : nullptr; };
    // The images are compared by address, so the banner must be the same image object the resource
    // manager hands out.
    const auto picture = [](const char* name) { return &ResourceManager::instance().getImage(name); };
    const struct {
        const char* what;
        std::function<void()> press;
        std::function<void()> release;
        const char* shown;
    } cases[] = {
        {"Escape", [] { harness::keyDown(SDLK_ESCAPE); }, [] { harness::keyUp(SDLK_ESCAPE); }, "text paused keys"},
        {"the pad's Start", [] { pushButton(0, 7, true); }, [] { pushButton(0, 7, false); }, "text paused"},
        {"P", [] { harness::keyDown(SDLK_p); }, [] { harness::keyUp(SDLK_p); }, "text paused keys"},
    };
    // The controls start as the keyboard before any input arrives.
    EXPECT_EQ(tovi::Application::instance().getControls(), tovi::Controls::Keyboard);
    // Each case holds its control for 3 steps, releases it and waits 2 steps to pause, then
    // presses it again to unpause before the next case checks for no pause. The cases run in the
    // order Escape, pad Start, P, so the banner must switch to the pad and back to the keys.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(game.isPaused());
        c.press();
        harness::steps(3);
        c.release();
        harness::steps(2);
        ASSERT_TRUE(game.isPaused());
        EXPECT_EQ(banner(), picture(c.shown));
        // Play on with the same control.
        c.press();
        harness::steps(3);
        c.release();
        harness::steps(2);
    }
}

}  // namespace
