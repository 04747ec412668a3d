/*
 * Drives the splash screen through the harness and checks its five text lines and what makes it
 * hand over to the menu. splash() reaches the live scene through the application's current scene
 * and throws if another scene is showing, so each test first calls screens::startOnSplash. Input
 * comes from harness holds and key taps and from screens touches. Time passes only through
 * harness::steps, so the tests can count exactly how many steps a response takes.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "Application.h"
#include "Harness.h"
#include "ScreenDriver.h"
#include "Version.h"
#include "scenes/SceneSplash.h"

using tovi::Button;

namespace {

SceneSplash& splash()
{
    // dynamic_cast gives null when there is no current scene or it is of another type, so the
    // helper throws instead of dereferencing null.
    auto* scene = dynamic_cast<SceneSplash*>(tovi::Application::instance().getCurrentScene());
    if (!scene)
        throw std::runtime_error("the splash screen is not showing");
    return *scene;
}

TEST(SceneSplash, ShowsItsLinesAgainOnEveryVisit)
{
    struct Expected {
        std::string text;
        int size;
        float x;
        float y;
    };
    screens::startOnSplash();
    // Two visits show that going to the menu and back rebuilds the lines with the same text and
    // positions.
    for (int visit = 0; visit < 2; ++visit) {
        const auto& texts = splash().getTexts();
        ASSERT_EQ(texts.size(), 5u);
        // The version line hugs the right edge whatever its measured width.
        const float versionX = 320.0f - 6.0f - static_cast<float>(texts[3]->getWidth());
        // The prompt's x uses integer division before the cast, so a width of 151 expects x 84,
        // not 84.5.
        const Expected expected[] = {
            {"Tovi Works Studios", Medium, 58.0f, 100.0f},
            {"presents", Small, 124.0f, 130.0f},
            {"a R.O.V.E. February 2010 entry", Small, 6.0f, 224.0f},
            {std::string("v") + PallettoVersion, Small, versionX, 224.0f},
            // How to go on, centred, in the words of the desktop's keyboard and mouse.
            {"PRESS ANY KEY OR CLICK", Small, static_cast<float>((320 - texts[4]->getWidth()) / 2), 162.0f},
        };
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(texts[i]->getText(), expected[i].text);
            EXPECT_EQ(texts[i]->getSize(), expected[i].size);
            EXPECT_FLOAT_EQ(texts[i]->getPosition().x, expected[i].x);
            EXPECT_FLOAT_EQ(texts[i]->getPosition().y, expected[i].y);
        }
        screens::enter("menu");
        screens::enter("splash");
    }
}

TEST(SceneSplash, HoldingAFromTheStartLeavesOnTheSecondStep)
{
    screens::startOnSplash();
    harness::hold(Button::A);
    // The first step's update sees the mask of no poll yet: nothing held.
    harness::steps(1);
    EXPECT_TRUE(screens::sceneRequests().empty());
    // On the second step the update sees A held and only queues a request for the menu; the switch
    // itself happens on the third step, which also empties the queue.
    harness::steps(1);
    EXPECT_EQ(screens::sceneRequests(), std::vector<std::string>{"menu"});
    harness::steps(1);
    EXPECT_EQ(harness::currentScene(), "menu");
    EXPECT_TRUE(screens::sceneRequests().empty());
}

TEST(SceneSplash, AnyButtonKeyOrTouchGoesOnTheVolumeDoesNot)
{
    struct Case {
        const char* name;
        std::uint16_t buttons;
        bool touch;
        int key;
        char character;
        bool goesOn;
    };
    // Each pad button except the volume pair, a touch, and key taps with their characters all lead
    // on; volume alone or no input at all must leave the splash showing.
    const Case cases[] = {
        {"B", tovi::mask(Button::B), false, 0, 0, true},
        {"Start", tovi::mask(Button::Start), false, 0, 0, true},
        {"Select", tovi::mask(Button::Select), false, 0, 0, true},
        {"A, X, Y", tovi::mask(Button::A | Button::X | Button::Y), false, 0, 0, true},
        {"Up", tovi::mask(Button::Up), false, 0, 0, true},
        {"Left", tovi::mask(Button::Left), false, 0, 0, true},
        {"L", tovi::mask(Button::L), false, 0, 0, true},
        {"R", tovi::mask(Button::R), false, 0, 0, true},
        {"touch", 0, true, 0, 0, true},
        {"the letter k", 0, false, SDLK_k, 'k', true},
        {"the digit 7", 0, false, SDLK_7, '7', true},
        {"Return", 0, false, SDLK_RETURN, '\r', true},
        {"volume", tovi::mask(Button::VolumeUp | Button::VolumeDown), false, 0, 0, false},
        {"nothing", 0, false, 0, 0, false},
    };
    screens::startOnSplash();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entering the splash again before each case resets it, whether or not the previous case
        // left.
        screens::enter("splash");
        if (c.touch)
            screens::touch(160, 120);
        else if (c.key)
            harness::keyTap(c.key, c.character);
        else if (c.buttons)
            harness::hold(c.buttons);
        // A case that must not go on has to still be on the splash after all 300 steps.
        harness::steps(300);
        EXPECT_EQ(harness::currentScene(), c.goesOn ? "menu" : "splash");
        // Input is cleared after each case so nothing held carries over into the next one.
        harness::releaseUntilSeen();
        screens::lift();
    }
}

}  // namespace
