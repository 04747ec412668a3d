/*
 * Tests the on-screen name keyboard by running it in a scene of its own, driven by the scripted
 * harness. Direction buttons move a highlight through a neighbour table, B types the highlighted
 * key and X erases. A touch selects and types the key whose rectangle it falls in, and desktop
 * keys type directly while text entry is on. Each test enters the "keyboard test" scene and steps
 * 60 frames so the keyboard has slid in. '?' stands for "no key highlighted" throughout.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>

#include <memory>
#include <string>
#include <vector>

#include "Scene.h"
#include "ScriptedPlay.h"
#include "view/Keyboard.h"

using tovi::Button;

namespace {

// A bare screen that owns a keyboard, so it runs in the real loop without the
// high score screen around it.
class KeyboardScene : public tovi::Scene {
public:
    // scripted::enter finds this scene by this name.
    KeyboardScene() : tovi::Scene("keyboard test") {}
    void load() override
    {
        // The name is limited to 14 characters, as the overflow test shows. load builds a fresh
        // keyboard, and the table-driven tests re-enter the scene for each case, expecting empty
        // text and no highlight.
        keyboard.reset(new Keyboard(14));
        // Starts the slide in from below the screen.
        keyboard->activate();
    }
    void unload() override { keyboard.reset(); }
    void update() override { keyboard->update(); }
    void draw() override { keyboard->draw(); }

    std::unique_ptr<Keyboard> keyboard;
};

// Created once and kept for the whole run. The fixture reaches the current keyboard through it.
KeyboardScene* const keyboardScene = new KeyboardScene();

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        scripted::enter("keyboard test");
        harness::steps(60);  // slid in
    }
    // Valid only while the scene is loaded, because unload resets the pointer.
    Keyboard& keyboard() { return *keyboardScene->keyboard; }
    char selected()
    {
        const Key* key = keyboard().getSelectedKey();
        return key ? key->getChar() : '?';
    }
    // Moves given as letters: r(ight), u(p), l(eft), d(own).
    void moves(const std::string& path)
    {
        // The order matches the letters of "ruld" used in the lookup below.
        const Button byLetter[] = {Button::Right, Button::Up, Button::Left, Button::Down};
        for (char m : path)
            harness::press(byLetter[std::string("ruld").find(m)]);
    }
    // Characters typed on a desktop keyboard, all queued for one step: letters
    // with the character SDL reports ('\b' is Backspace, '\n' Return).
    void type(const std::string& characters)
    {
        for (char c : characters) {
            if (c == '\b')
                harness::keyTap(SDLK_BACKSPACE);
            else if (c == '\n')
                harness::keyTap(SDLK_RETURN, '\r');
            else
                harness::keyTap(std::tolower(static_cast<unsigned char>(c)), static_cast<std::uint16_t>(c));
        }
        // Everything queued above is handled in this single step.
        harness::steps(1);
    }
    void tapKey(char character)
    {
        for (const auto& key : keyboard().getKeys()) {
            if (key->getChar() == character) {
                // Taps 5 pixels inside the key's top-left corner, so the tap lands within its
                // rectangle.
                scripted::tap(static_cast<int>(key->getPosition().x) + 5, static_cast<int>(key->getPosition().y) + 5);
                return;
            }
        }
        FAIL() << "no key " << character;
    }

    scripted::Session session;
};

}  // namespace

TEST_F(KeyboardTest, DirectionsFollowTheNeighbourTable)
{
    struct Case {
        std::string moves;
        char expected;
    };
    const std::vector<Case> cases = {
        {"r", 'Q'},
        {"u", 'Q'},
        {"l", 'Q'},
        {"d", 'Q'},
        {"rrrr", 'R'},
        {"ru", 'Q'},
        {"rl", 'Q'},
        {"rrrrrrrrrr", 'P'},
        {"rrrrrrrrrrr", 'P'},
        {"rrrrrrrrrru", 'P'},
        {"ddddr", Key::Finish},
        {"ddddrr", Key::Finish},
        {"ddddrd", Key::Finish},
        {"ddrrrrrrrr", 'L'},
        {"ddrrrrrrrrd", Key::Erase},
        {"ddrrrrrrrrdd", Key::Finish},
        {"ddrrrrrrrrdu", 'L'},
        {"ddrrrrrrrrdl", 'M'},
        {"dddd", ' '},
        {"ddddu", 'B'},
        {"dddl", 'Z'},
        {"ddrrrrrrrd", 'M'},
        {"ddddrl", ' '},
    };
    // Re-entering resets the keyboard, so each path starts from no highlight.
    for (const Case& c : cases) {
        scripted::enter("keyboard test");
        harness::steps(60);
        moves(c.moves);
        EXPECT_EQ(selected(), c.expected) << c.moves;
        EXPECT_EQ(keyboard().getText(), "") << "moving types nothing";
    }
}

TEST_F(KeyboardTest, EachPressActsOnceAndTheDiagonalMovesLeft)
{
    // Thirty steps of holding Right count as one press, so the highlight only appears on Q.
    harness::hold(Button::Right);
    harness::steps(30);
    EXPECT_EQ(selected(), 'Q') << "holding moves one key only";
    // B is added while Right is still held.
    harness::hold(Button::Right | Button::B);
    harness::steps(5);
    EXPECT_EQ(keyboard().getText(), "") << "a second button while one is held does nothing";
    harness::releaseAll();
    harness::steps(2);
    moves("r");
    EXPECT_EQ(selected(), 'W');
    // The diagonal up-left sets both bits; left is later in the order and wins
    // (W's upper neighbour is W itself, so a move up would stay).
    harness::holdJoystickButton(1, true);
    harness::steps(2);
    harness::releaseAll();
    harness::steps(2);
    EXPECT_EQ(selected(), 'Q');
}

// Presses B with no key highlighted.
TEST_F(KeyboardTest, TypingErasingAndFinishing)
{
    harness::press(Button::B);
    EXPECT_EQ(keyboard().getText(), "") << "B with nothing highlighted";
    // The first move highlights Q, and the second goes down to A.
    moves("dd");  // A
    harness::press(Button::B);
    moves("dd");  // Z, then the space bar
    harness::press(Button::B);
    tapKey('C');
    EXPECT_EQ(keyboard().getText(), "A C");
    harness::press(Button::X);
    EXPECT_EQ(keyboard().getText(), "A ");
    // Only "A" is left, so the last three presses find nothing to erase.
    for (int i = 0; i < 4; ++i)
        harness::press(Button::X);
    EXPECT_EQ(keyboard().getText(), "") << "erasing an empty name leaves it empty";
    tapKey('O');
    tapKey('K');
    tapKey(Key::Erase);
    EXPECT_EQ(keyboard().getText(), "O");
    EXPECT_FALSE(keyboard().isDone());
    tapKey(Key::Finish);
    EXPECT_TRUE(keyboard().isDone());
    EXPECT_EQ(keyboard().getText(), "O");
}

TEST_F(KeyboardTest, AFifteenthCharacterShowsForTenStepsThenGoes)
{
    // Fills all fourteen places.
    for (int i = 0; i < 14; ++i)
        tapKey('M');
    ASSERT_EQ(keyboard().getText(), std::string(14, 'M'));
    // The point (15, 125) lies within Q's rectangle, as the touch cases show.
    harness::pointerMove(15, 125);  // Q
    harness::pointerPress();
    harness::steps(1);
    // The fifteenth character is shown but never joins the text.
    EXPECT_EQ(keyboard().getShownText(), std::string(14, 'M') + "Q");
    EXPECT_EQ(keyboard().getText(), std::string(14, 'M'));
    // With the step above, this makes ten frames of showing it.
    harness::steps(9);
    EXPECT_EQ(keyboard().getShownText().size(), 15u) << "still shown in the tenth frame";
    harness::steps(1);
    EXPECT_EQ(keyboard().getShownText(), std::string(14, 'M'));
    harness::pointerRelease();
    harness::steps(1);
    // One X removes an M, which confirms that the Q was never stored.
    harness::press(Button::X);
    EXPECT_EQ(keyboard().getText(), std::string(13, 'M'));
}

TEST_F(KeyboardTest, TouchesHitKeysByTheirRectangles)
{
    struct Case {
        int x;
        int y;
        char typed;  // 0: nothing
    };
    const std::vector<Case> cases = {
        {12, 120, 'Q'},
        {39, 147, 'Q'},
        {40, 130, 0},
        {41, 130, 0},
        {42, 130, 'W'},
        {57, 210, ' '},
        {234, 237, ' '},
        {150, 215, ' '},
        {56, 215, 0},
        {100, 238, 0},
        {235, 215, 0},
        {236, 215, 0},
        {237, 215, Key::Finish},
        {309, 237, Key::Finish},
        {310, 215, 0},
        {301, 185, Key::Erase},
        {302, 185, 0},
        {5, 5, 0},
    };
    for (const Case& c : cases) {
        scripted::enter("keyboard test");
        harness::steps(60);
        harness::pointerMove(c.x, c.y);
        harness::pointerPress();
        harness::steps(1);
        const bool finished = keyboard().isDone();
        const std::string text = keyboard().getText();
        if (c.typed == 0) {
            EXPECT_EQ(selected(), '?') << c.x << "," << c.y;
            EXPECT_EQ(text, "") << c.x << "," << c.y;
        } else {
            EXPECT_EQ(selected(), c.typed) << c.x << "," << c.y;
            EXPECT_EQ(finished, c.typed == Key::Finish) << c.x << "," << c.y;
            // Finish and Erase, tapped on an empty name, leave the text empty.
            EXPECT_EQ(text, c.typed == Key::Finish || c.typed == Key::Erase ? "" : std::string(1, c.typed))
                << c.x << "," << c.y;
        }
        harness::steps(5);
        // Five more steps with the touch held must not type the key again.
        EXPECT_EQ(keyboard().getText(), text) << "a held touch types once";
        harness::pointerRelease();
        harness::steps(1);
        EXPECT_EQ(selected(), '?') << "lifting the finger removes the highlight";
    }
}

TEST_F(KeyboardTest, InputHeldFromBeforeIsIgnoredUntilReleased)
{
    // The button and the touch are held before the scene is entered, and are still held when it
    // starts.
    harness::hold(Button::Down);
    harness::pointerMove(15, 125);
    harness::pointerPress();
    harness::steps(1);
    scripted::enter("keyboard test");
    harness::steps(20);
    EXPECT_EQ(selected(), '?');
    EXPECT_EQ(keyboard().getText(), "");
    harness::pointerRelease();
    harness::releaseAll();
    harness::steps(2);
    // The pointer is still at (15, 125), so a fresh press types Q.
    harness::pointerPress();
    harness::steps(1);
    EXPECT_EQ(keyboard().getText(), "Q");
}

TEST_F(KeyboardTest, SlidesInTakesInputAndSlidesAllTheWayOut)
{
    scripted::enter("keyboard test");
    // Just after entering, the offset has only started falling from 240, the fully hidden
    // position.
    EXPECT_LT(keyboard().getSlideOffset(), 240.0f);
    EXPECT_GT(keyboard().getSlideOffset(), 200.0f);
    harness::press(Button::Right);
    EXPECT_EQ(selected(), 'Q') << "input is taken while sliding in";
    harness::steps(60);
    EXPECT_LT(keyboard().getSlideOffset(), 1.0f);

    keyboard().deactivate();
    harness::steps(1);
    // One step after deactivating, the keyboard has started back down.
    EXPECT_GT(keyboard().getSlideOffset(), 10.0f);
    harness::press(Button::B);
    EXPECT_EQ(keyboard().getText(), "") << "a keyboard on its way out takes no input";
    harness::steps(200);
    // After 200 steps it rests at exactly 240.
    EXPECT_EQ(keyboard().getSlideOffset(), 240.0f) << "fully below the screen, so no longer drawn";
}

TEST_F(KeyboardTest, TypingOnADesktopKeyboard)
{
    struct Case {
        std::vector<std::string> steps;  // what is typed in each step
        std::string text;
        bool done;
        char highlighted;
    };
    const std::vector<Case> cases = {
        {{"q", "a"}, "QA", false, 'A'},
        {{"Qa"}, "QA", false, 'A'},    // two in one step both count
        {{"a1b2"}, "AB", false, 'B'},  // no digits on the keyboard
        {{"a b"}, "A B", false, 'B'},
        {{"ab", "\b"}, "A", false, Key::Erase},
        {{"\b"}, "", false, Key::Erase},
        {{"ok", "\n"}, "OK", true, Key::Finish},
        {{"abcdefghijklmn", "o"}, "ABCDEFGHIJKLMN", false, 'O'},
    };
    for (const Case& c : cases) {
        scripted::enter("keyboard test");
        harness::steps(60);
        for (const std::string& step : c.steps)
            type(step);
        // Waits out any overflow display, so the last case shows fourteen letters while O stays
        // highlighted.
        harness::steps(Keyboard::OverflowSteps + 1);
        EXPECT_EQ(keyboard().getShownText(), c.text) << c.steps.back();
        EXPECT_EQ(keyboard().isDone(), c.done) << c.steps.back();
        EXPECT_EQ(selected(), c.highlighted) << c.steps.back();
    }
}

// Space, Backspace and Return are also B and X: while the keyboard types,
// they type only, so a highlighted key is not typed with them.
TEST_F(KeyboardTest, TypingKeysDoNotAlsoPressTheirButtons)
{
    const tovi::Application& application = tovi::Application::instance();
    // Text entry is on while the keyboard is active.
    EXPECT_TRUE(application.isTextEntry());
    moves("r");  // Q
    // With Q highlighted, Space types a space only and does not also act as B to type Q.
    type(" ");
    harness::steps(2);
    EXPECT_EQ(keyboard().getText(), " ");
    type("ab");
    type("\b");
    harness::steps(2);
    EXPECT_EQ(keyboard().getText(), " A") << "one erase";
    type("\n");
    harness::steps(2);
    EXPECT_TRUE(keyboard().isDone());
    EXPECT_EQ(keyboard().getText(), " A");

    keyboard().deactivate();
    // Deactivating turns text entry off at once, before the slide out finishes.
    EXPECT_FALSE(application.isTextEntry());
    harness::steps(1);
    type("c");
    EXPECT_EQ(keyboard().getShownText(), " A") << "a keyboard on its way out takes no typing";
}
