// Joystick buttons and keys into the button mask, typed characters, pointer events, the timer and the window's life
// cycle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "Harness.h"
#include "Music.h"
#include "Platform.h"
#include "ProbeScene.h"
#include "Screen.h"
#include "Sound.h"
#include "SoundBuffer.h"
#include "Timer.h"

using tovi::Button;

namespace tovi {
// Field by field: gtest would print the bytes, padding included.
void PrintTo(const InputRecord& record, std::ostream* out)
{
    *out << "{buttons " << record.buttons << ", pointer " << record.pointerX << "," << record.pointerY
         << (record.pointerDown ? " down" : " up") << ", typed \"" << record.typed << "\""
         << (record.focusLost ? ", focus lost}" : "}");
}
}  // namespace tovi

namespace {
// Releases everything, holds exactly the given joystick buttons and polls once. No events are
// processed, so the mask comes only from the polled button state.
std::uint16_t maskAfterHolding(std::initializer_list<int> joystickButtons)
{
    harness::app();
    harness::releaseAll();
    for (int b : joystickButtons)
        harness::holdJoystickButton(b, true);
    tovi::Application::instance().pollButtons();
    return tovi::Application::instance().getButtons();
}

// Reads the queued events and polls, as one update step does.
std::uint16_t readInput()
{
    // Events are processed before polling, so keys queued by the harness are in the mask this call
    // returns.
    tovi::Application& application = tovi::Application::instance();
    application.processEvents();
    application.pollButtons();
    return application.getButtons();
}

// One probe scene is shared by every test in this file. Tests switch to it with changeScene("input
// probe") and watch each update through onUpdate, which they clear again when done.
ProbeScene* const inputProbe = new ProbeScene("input probe");
}  // namespace

// Each plain button sets one bit: 0x1 Right, 0x2 Up, 0x4 Left, 0x8 Down. The diagonals set two: 7
// gives Right|Up, 1 Up|Left, 3 Left|Down, 5 Right|Down. Buttons 18 and 19 set nothing.
TEST(Input, JoystickButtonsMapOntoTheMask)
{
    const struct {
        int joystickButton;
        std::uint16_t bits;
    } cases[] = {
        {6, 0x0001},  {0, 0x0002}, {2, 0x0004}, {4, 0x0008},  {13, 0x0010}, {15, 0x0020}, {12, 0x0040},
        {14, 0x0080}, {8, 0x0100}, {9, 0x0200}, {10, 0x0400}, {11, 0x0800}, {17, 0x1000}, {16, 0x2000},
        {7, 0x0003},  {1, 0x0006}, {3, 0x000C}, {5, 0x0009},  {18, 0x0000}, {19, 0x0000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maskAfterHolding({c.joystickButton}), c.bits) << "button " << c.joystickButton;
    EXPECT_EQ(maskAfterHolding({}), 0);
}

// isButtonDown is true when any bit of its argument is held, so Up alone satisfies Right | Up.
TEST(Input, DiagonalSetsBothDirectionsAndTestsMatchAnyBit)
{
    tovi::InputRecord held;
    held.buttons = maskAfterHolding({7});
    EXPECT_TRUE(held.isButtonDown(Button::Right));
    EXPECT_TRUE(held.isButtonDown(Button::Up));
    EXPECT_FALSE(held.isButtonDown(Button::Left));
    held.buttons = maskAfterHolding({0});
    EXPECT_TRUE(held.isButtonDown(Button::Right | Button::Up));
    // A diagonal never clears a direction held on its own.
    EXPECT_EQ(maskAfterHolding({2, 7}), 0x0007);
}

// The press takes its position from the last motion, not from the button event. The first press,
// before any motion, reports (0, 0). After a move to (60, 90), the pushed event's own (200, 10) is
// ignored.
TEST(Input, PointerPressReportsThePositionOfTheLastMotion)
{
    harness::app();
    harness::start();
    const tovi::InputRecord& input = tovi::Application::instance().getInput();
    harness::pointerPress();
    harness::steps(1);
    EXPECT_TRUE(input.pointerDown);
    EXPECT_EQ(input.pointerX, 0);
    EXPECT_EQ(input.pointerY, 0);
    harness::pointerRelease();
    harness::pointerMove(60, 90);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 200;
    press.button.y = 10;
    SDL_PushEvent(&press);
    harness::steps(1);
    EXPECT_TRUE(input.pointerDown);
    EXPECT_EQ(input.pointerX, 60);
    EXPECT_EQ(input.pointerY, 90);
    harness::pointerRelease();
    harness::steps(1);
    EXPECT_FALSE(input.pointerDown);
}

// Each key's bit shows on the step it is pressed and holds while the key is down. Return, keypad
// Enter and Space share 0x0010, Escape and P share 0x0100, and keys with no button give 0.
TEST(Input, KeysMapOntoTheMaskWhileHeld)
{
    const struct {
        SDLKey key;
        std::uint16_t bits;
    } cases[] = {
        {SDLK_RIGHT, 0x0001},  {SDLK_UP, 0x0002},        {SDLK_LEFT, 0x0004},     {SDLK_DOWN, 0x0008},
        {SDLK_RETURN, 0x0010}, {SDLK_KP_ENTER, 0x0010},  {SDLK_SPACE, 0x0010},    {SDLK_ESCAPE, 0x0100},
        {SDLK_p, 0x0100},      {SDLK_BACKSPACE, 0x0080}, {SDLK_PLUS, 0x2000},     {SDLK_KP_PLUS, 0x2000},
        {SDLK_EQUALS, 0x2000}, {SDLK_MINUS, 0x1000},     {SDLK_KP_MINUS, 0x1000}, {SDLK_TAB, 0x0400},
        {SDLK_a, 0x0000},      {SDLK_F1, 0x0000},
    };
    harness::app();
    harness::releaseAll();
    // An opening read drains events left over from earlier tests, so the first case starts clean.
    readInput();
    for (const auto& c : cases) {
        harness::keyDown(c.key);
        EXPECT_EQ(readInput(), c.bits) << "key " << c.key;
        EXPECT_EQ(readInput(), c.bits) << "key " << c.key << " still held";
        harness::keyUp(c.key);
        EXPECT_EQ(readInput(), 0) << "key " << c.key << " released";
    }
}

TEST(Input, KeysAddToTheJoysticksButtons)
{
    harness::app();
    harness::releaseAll();
    readInput();
    harness::holdJoystickButton(0, true);  // Up
    harness::keyDown(SDLK_RETURN);
    harness::keyDown(SDLK_SPACE);
    EXPECT_EQ(readInput(), 0x0012);
    // Two keys stand for B: it stays held until both are let go.
    harness::keyUp(SDLK_RETURN);
    EXPECT_EQ(readInput(), 0x0012);
    harness::keyUp(SDLK_SPACE);
    EXPECT_EQ(readInput(), 0x0002);
    // A key gives no bit that the joystick clears, nor clears one it sets.
    harness::keyDown(SDLK_UP);
    // Releasing the pad's Up while the Up key is still down keeps 0x0002.
    harness::holdJoystickButton(0, false);
    EXPECT_EQ(readInput(), 0x0002);
    harness::keyUp(SDLK_UP);
    EXPECT_EQ(readInput(), 0);
}

// A press and its release queued within one step, as a quick tap or click
// arrives: the scenes see it in exactly one update.
TEST(Input, APressReleasedWithinOneStepCountsOnce)
{
    const struct {
        const char* input;
        std::function<void()> tap;
        std::function<bool()> down;
        std::vector<bool> seen;
    } cases[] = {
        // The pointer is read at the start of the step that uses it.
        {"pointer",
         [] {
             harness::pointerPress();
             harness::pointerRelease();
         },
         [] { return tovi::Application::instance().getInput().pointerDown; },
         {true, false, false}},
        // Buttons are polled at the end of a step, for the next one.
        {"key",
         [] { harness::keyTap(SDLK_RETURN); },
         [] { return tovi::Application::instance().getInput().isButtonDown(Button::B); },
         {false, true, false}},
        // The handheld's B is its button 13; a desktop pad's is its bottom button, 0.
        {"joystick button",
         [] {
             const int b = tovi::isHandheld() ? 13 : 0;
             harness::joystickEvent(b, true);
             harness::joystickEvent(b, false);
         },
         [] { return tovi::Application::instance().getInput().isButtonDown(Button::B); },
         {false, true, false}},
        // The handheld's diagonal button 7; a desktop pad's hat pushed up and right.
        {"diagonal",
         [] {
             if (tovi::isHandheld()) {
                 harness::joystickEvent(7, true);
                 harness::joystickEvent(7, false);
                 return;
             }
             for (Uint8 position : {Uint8(SDL_HAT_RIGHTUP), Uint8(SDL_HAT_CENTERED)}) {
                 SDL_Event hat{};
                 hat.type = SDL_JOYHATMOTION;
                 hat.jhat.type = SDL_JOYHATMOTION;
                 hat.jhat.value = position;
                 SDL_PushEvent(&hat);
             }
         },
         [] { return tovi::Application::instance().getInput().isButtonDown(Button::Right); },
         {false, true, false}},
    };
    // The two settling steps let the scene change and the release take effect before any tap is
    // measured.
    harness::app();
    harness::start();
    tovi::Application::instance().changeScene("input probe");
    harness::releaseAll();
    harness::steps(2);
    for (const auto& c : cases) {
        std::vector<bool> seen;
        // onUpdate records, once per update, what the scenes would see.
        inputProbe->onUpdate = [&] { seen.push_back(c.down()); };
        c.tap();
        harness::steps(3);
        inputProbe->onUpdate = nullptr;
        EXPECT_EQ(seen, c.seen) << c.input;
    }
}

// The record is what a replay keeps: records equal in every field play alike,
// and a difference in any one field makes them differ.
TEST(Input, RecordsDifferInEachOfTheirFields)
{
    // A default record is the baseline; each lambda changes one field away from its default.
    const tovi::InputRecord plain;
    const std::function<void(tovi::InputRecord&)> changes[] = {
        [](tovi::InputRecord& r) { r.buttons = tovi::mask(Button::Select); },
        [](tovi::InputRecord& r) { r.pointerX = -1; },
        [](tovi::InputRecord& r) { r.pointerY = 240; },
        [](tovi::InputRecord& r) { r.pointerDown = true; },
        [](tovi::InputRecord& r) { r.typed = "\b"; },
        [](tovi::InputRecord& r) { r.focusLost = true; },
    };
    // Each change is applied to its own fresh record, so a failure names the one field that == or
    // != ignored.
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        tovi::InputRecord changed;
        changes[i](changed);
        EXPECT_NE(changed, plain) << "field " << i;
        tovi::InputRecord copy = changed;
        EXPECT_EQ(copy, changed) << "field " << i;
    }
}

// A feed sees every step's record, in step order, before the scenes; what it
// leaves there is what they read, whatever the platform's events said.
TEST(Input, AFeedSeesEveryStepsRecordAndGivesTheScenesWhatItLeaves)
{
    // Records the step number and a copy of the record before any replacement, so seen holds what
    // the platform produced.
    struct Feed : tovi::InputFeed {
        std::vector<std::uint64_t> steps;
        std::vector<tovi::InputRecord> seen;
        std::function<void(tovi::InputRecord&)> replace;
        void feed(std::uint64_t step, tovi::InputRecord& record) override
        {
            steps.push_back(step);
            seen.push_back(record);
            if (replace)
                replace(record);
        }
    } feed;
    tovi::Application& application = harness::app();
    harness::start();
    application.changeScene("input probe");
    harness::releaseAll();
    harness::steps(2);
    std::vector<tovi::InputRecord> read;
    inputProbe->onUpdate = [&] { read.push_back(application.getInput()); };
    // The feed is attached after the settling steps, so its three calls are the three steps below,
    // numbered one after another.
    application.setInputFeed(&feed);

    harness::keyTap(SDLK_RETURN);
    harness::pointerMove(10, 20);
    harness::pointerPress();
    harness::steps(3);
    ASSERT_EQ(feed.seen.size(), 3u);
    EXPECT_EQ(read, feed.seen) << "a feed that changes nothing lets the platform's records through";
    EXPECT_EQ(feed.steps[1], feed.steps[0] + 1);
    EXPECT_EQ(feed.steps[2], feed.steps[0] + 2);
    // In the first step the pointer is down at the (10, 20) the move gave it. The Return tap shows
    // in the second step.
    EXPECT_TRUE(feed.seen[0].pointerDown);
    EXPECT_EQ(feed.seen[0].pointerX, 10);
    EXPECT_EQ(feed.seen[0].pointerY, 20);
    EXPECT_TRUE(feed.seen[1].isButtonDown(Button::B)) << "polled at the end of the step the tap was read in";

    tovi::InputRecord given;
    given.buttons = tovi::mask(Button::A);
    given.pointerX = 300;
    given.typed = "x";
    // From here on, every record the scenes read is the one given here, whatever the platform
    // produced.
    feed.replace = [&given](tovi::InputRecord& record) { record = given; };
    read.clear();
    harness::pointerRelease();
    harness::keyTap(SDLK_ESCAPE);
    harness::steps(2);
    EXPECT_EQ(read, std::vector<tovi::InputRecord>(2, given));
    // Escape maps to 0x0100, Start: the feed still sees the platform's own record before replacing
    // it.
    EXPECT_TRUE(feed.seen.back().isButtonDown(Button::Start)) << "the platform's own record, seen by the feed";

    // The feed and probe handler are removed, then two steps run, so tests that follow read
    // platform input again.
    application.setInputFeed(nullptr);
    inputProbe->onUpdate = nullptr;
    harness::steps(2);
}

// With text entry on, typing keys produce characters and no buttons. Tracing the list: Q and a
// come from their characters; the second a, with character 0, still types 'a'; Backspace gives
// '\b'; Return and keypad Enter each give '\n'. The character 0xE9, Escape, Up, Tab, minus and F1
// type nothing. Escape, Up, Tab and minus set their button bits instead, and Space sets none.
TEST(Input, TextEntryTypesWithTheTypingKeysAndKeepsTheOthersAsButtons)
{
    harness::app();
    harness::releaseAll();
    tovi::Application& application = tovi::Application::instance();
    // Held before text entry starts, Space is released during it.
    harness::keyDown(SDLK_SPACE);
    EXPECT_EQ(readInput(), 0x0010);
    application.setTextEntry(true);
    // Space was pressed before text entry started, and its release during text entry still clears
    // bit 0x0010.
    harness::keyUp(SDLK_SPACE);
    EXPECT_EQ(readInput(), 0) << "the release still counts";

    const struct {
        SDLKey key;
        std::uint16_t character;
    } keys[] = {
        {SDLK_q, 'Q'},       {SDLK_a, 'a'},       {SDLK_a, 0},         {SDLK_1, '1'},      {SDLK_SPACE, ' '},
        {SDLK_p, 'p'},       {SDLK_BACKSPACE, 0}, {SDLK_RETURN, '\r'}, {SDLK_KP_ENTER, 0}, {SDLK_WORLD_73, 0xE9},
        {SDLK_ESCAPE, 0x1B}, {SDLK_UP, 0},        {SDLK_TAB, '\t'},    {SDLK_MINUS, '-'},  {SDLK_F1, 0},
    };
    for (const auto& k : keys)
        harness::keyTap(k.key, k.character);
    EXPECT_EQ(readInput(), 0x0100 | 0x0002 | 0x0400 | 0x1000) << "Escape, Up, Tab and - stay buttons";
    // All the characters tapped since the last read arrive together in this one step's record.
    EXPECT_EQ(application.getInput().typed, "Qaa1 p\b\n\n");
    EXPECT_EQ(readInput(), 0);
    EXPECT_EQ(application.getInput().typed, "") << "each step has its own characters";

    // With text entry off, q and Space type nothing, and Space sets its button bit again.
    application.setTextEntry(false);
    harness::keyTap(SDLK_q, 'q');
    harness::keyTap(SDLK_SPACE, ' ');
    EXPECT_EQ(readInput(), 0x0010);
    EXPECT_EQ(application.getInput().typed, "");
}

// The clock starts 256 ms before the 32-bit tick count wraps, so adding 1500 gives 1244. Unsigned
// subtraction, 1244 − 0xFFFFFF00 modulo 2^32, still comes to 1500 ms, which is 1.5 s.
TEST(Timer, ElapsedTimeIsSecondsSinceResetAcrossTickWrapAround)
{
    std::uint32_t ms = 0xFFFFFF00u;
    harness::setClock([&ms] { return ms; });
    tovi::Timer timer(harness::platform());
    EXPECT_EQ(timer.getElapsedTime(), 0.0f);
    ms += 1500;  // wraps past zero
    EXPECT_FLOAT_EQ(timer.getElapsedTime(), 1.5f);
    timer.reset();
    EXPECT_EQ(timer.getElapsedTime(), 0.0f);
    harness::setClock(nullptr);
}

TEST(RenderWindow, OpensAndClosesOnce)
{
    // The dummy drivers let the window open without a real display or sound card. They are set
    // before create, since SDL reads them when it starts up.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    tovi::RenderWindow window;
    EXPECT_FALSE(window.isOpen());
    ASSERT_TRUE(window.create(320, 240, 16, "Palletto"));
    ASSERT_NE(window.getScreen(), nullptr);
    EXPECT_EQ(window.getScreen()->w, 320);
    EXPECT_EQ(window.getScreen()->h, 240);
    EXPECT_EQ(window.getScreen()->format->BitsPerPixel, 16);
    char* caption = nullptr;
    SDL_WM_GetCaption(&caption, nullptr);
    EXPECT_STREQ(caption, "Palletto");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK),
              static_cast<Uint32>(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER), 0u) << "its thread would wake every millisecond";
    window.close();
    EXPECT_FALSE(window.isOpen());
    // A second close is allowed and leaves the window closed.
    window.close();
    EXPECT_FALSE(window.isOpen());
}

TEST(RenderWindow, ClearFillsTheScreenWithTheColourModulo256)
{
    harness::app();
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    // 256 + 255 = 511, which modulo 256 is 255, so the screen shows (255, 0, 255).
    window.clear(256 + 255, 0, 255);
    EXPECT_EQ(screen::pixel(160, 240 / 2), screen::mapped(255, 0, 255));
}

// Without a usable sound device the window opens all the same; sounds and
// music then fail to load and play nothing.
TEST(RenderWindow, OpensWithoutASoundDevice)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // An unknown driver name makes audio fail to start while video still opens.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    tovi::RenderWindow window;
    ASSERT_TRUE(window.create(320, 240, 16, "Palletto"));
    EXPECT_FALSE(window.hasSound());
    tovi::SoundBuffer buffer;
    EXPECT_FALSE(buffer.load(std::string(PALLETTO_RUN_DIR) + "/media/snd_crate.wav"));
    // Playing from the failed buffer and the unloaded music must do nothing: isCurrent stays
    // false.
    tovi::Sound(&buffer).play();
    tovi::Music music;
    EXPECT_FALSE(music.load(std::string(PALLETTO_RUN_DIR) + "/media/music_menu.wav"));
    music.play();
    EXPECT_FALSE(music.isCurrent());
    window.close();
    EXPECT_FALSE(window.isOpen());

    // After reopening with a working driver, the same buffer object loads, so a failed load does
    // not spoil it for later use.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(window.create(320, 240, 16, "Palletto"));
    EXPECT_TRUE(window.hasSound());
    EXPECT_TRUE(buffer.load(std::string(PALLETTO_RUN_DIR) + "/media/snd_crate.wav"));
    window.close();
}
