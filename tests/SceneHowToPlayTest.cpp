/*
 * Drives the tutorial scene through the real update loop, checking how its pages turn and how it
 * hands over to the menu. The fixture opens the tutorial from the splash and runs one update.
 * Helpers press and release buttons until the scene has seen each change, so every press is
 * counted as new. Each test then checks the page index, the clicks played, the colour painted and
 * the scenes asked for. Forward inputs turn pages and Left turns back. Going past the last page
 * shows black for SceneHowToPlay::BlackSteps updates and then asks for the menu.
 */
#include <gtest/gtest.h>

#include "Application.h"
#include "Harness.h"
#include "MixerHold.h"
#include "ResourceManager.h"
#include "ScreenDriver.h"
#include "scenes/SceneHowToPlay.h"

using tovi::Button;

namespace {

// Page index reached by turning past the last page, which is 3. The tests read it as the black
// screen that leads back to the menu.
constexpr std::size_t PastEnd = 4;

class HowToPlay : public testing::Test {
protected:
    void SetUp() override
    {
        screens::startOnSplash();
        screens::enter("howtoplay");
        harness::steps(1);
    }

    // Throws rather than returning null, so a test that has left the tutorial fails with a message
    // instead of crashing.
    static SceneHowToPlay& tutorial()
    {
        auto* scene = dynamic_cast<SceneHowToPlay*>(tovi::Application::instance().getCurrentScene());
        if (!scene)
            throw std::runtime_error("the tutorial is not showing");
        return *scene;
    }
    static std::size_t page() { return tutorial().getCurrent(); }

    // Waits until the scene has seen both the press and the release, so the next press of the same
    // button counts as a new one.
    static void tap(Button b)
    {
        harness::holdUntilSeen(b);
        harness::releaseUntilSeen();
    }
};

TEST_F(HowToPlay, EachForwardInputTurnsOnePagePerPress)
{
    struct Case {
        const char* name;
        Button button;
        bool touch;
    };
    const Case cases[] = {
        {"B", Button::B, false},
        {"Select", Button::Select, false},
        {"Right", Button::Right, false},
        {"tap", Button::B, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens::enter("howtoplay");
        harness::steps(1);
        ASSERT_EQ(page(), 0u);
        for (std::size_t turned = 1; turned <= 2; ++turned) {
            // Stops sounds left over from earlier, so the count below sees only this turn's click.
            screens::silence();
            {
                MixerHold hold;  // the click lasts 50 ms
                if (c.touch)
                    screens::touch(100, 100);
                else
                    harness::holdUntilSeen(c.button);
                EXPECT_EQ(screens::soundsPlaying(), 1) << "a page turn clicks";
            }
            // Fifty more updates with the input still down must not turn a second page.
            harness::steps(50);
            EXPECT_EQ(page(), turned) << "held, it turns one page only";
            // A touch and a button are let go in different ways; each turn must end released, or
            // the next press would not be new.
            if (c.touch)
                screens::lift();
            else
                harness::releaseUntilSeen();
        }
    }
}

TEST_F(HowToPlay, LeftTurnsBackButNotBeforeThePageOne)
{
    screens::silence();
    // On the first page Left neither turns back nor clicks.
    tap(Button::Left);
    EXPECT_EQ(page(), 0u);
    EXPECT_EQ(screens::soundsPlaying(), 0);

    tap(Button::B);
    tap(Button::B);
    screens::silence();
    {
        MixerHold hold;
        tap(Button::Left);
        EXPECT_EQ(screens::soundsPlaying(), 1);
    }
    EXPECT_EQ(page(), 1u);
}

TEST_F(HowToPlay, ForwardWinsOverLeft)
{
    tap(Button::B);
    // From page 1, B and Left together turn forward to 2; holding both for 20 more updates changes
    // nothing.
    harness::holdUntilSeen(Button::B | Button::Left);
    EXPECT_EQ(page(), 2u);
    harness::steps(20);
    EXPECT_EQ(page(), 2u);
}

TEST_F(HowToPlay, TheButtonThatOpenedItMustBeReleasedFirst)
{
    // B is already down when the tutorial opens, so the scene must see it released before acting
    // on it.
    harness::holdUntilSeen(Button::B);
    screens::enter("howtoplay");
    harness::steps(20);
    EXPECT_EQ(page(), 0u);
    harness::releaseUntilSeen();
    tap(Button::B);
    EXPECT_EQ(page(), 1u);
}

TEST_F(HowToPlay, PastTheLastPageAQuarterSecondOfBlackThenTheMenu)
{
    for (int i = 0; i < 3; ++i)
        tap(Button::B);
    ASSERT_EQ(page(), 3u);
    screens::silence();
    harness::hold(Button::B);
    harness::steps(1);
    // Painting white first means the black check below can only pass if this update drew the black
    // screen itself.
    screens::paint(255, 255, 255);
    {
        MixerHold hold;
        harness::steps(1);  // this update turns past the last page
        EXPECT_EQ(screens::soundsPlaying(), 1);
    }
    EXPECT_EQ(page(), PastEnd);
    EXPECT_TRUE(screens::screenIs(0, 0, 0));
    harness::releaseUntilSeen();
    // Together with the updates already run, these leave the countdown one short: no request yet,
    // then the menu is asked for on the next update and shown on the one after.
    harness::steps(SceneHowToPlay::BlackSteps - 3);
    EXPECT_TRUE(screens::sceneRequests().empty());
    EXPECT_TRUE(screens::screenIs(0, 0, 0));
    harness::steps(1);
    EXPECT_EQ(screens::sceneRequests(), std::vector<std::string>{"menu"});
    harness::steps(1);
    EXPECT_EQ(harness::currentScene(), "menu");
}

TEST_F(HowToPlay, LeftOnTheBlackScreenBringsBackTheLastPageForGood)
{
    for (int i = 0; i < 4; ++i)
        tap(Button::B);
    ASSERT_EQ(page(), PastEnd);
    // Left on the black screen brings back the last page and stops the countdown, so 100 updates
    // later the tutorial is still showing.
    tap(Button::Left);
    EXPECT_EQ(page(), 3u);
    harness::steps(100);
    EXPECT_EQ(harness::currentScene(), "howtoplay");
    EXPECT_EQ(page(), 3u);
}

TEST_F(HowToPlay, StartOrXHeldKeepsTheScreenBlackUntilReleased)
{
    for (Button b : {Button::Start, Button::X}) {
        SCOPED_TRACE(tovi::mask(b));
        screens::enter("howtoplay");
        // Start or X jumps from the first page straight to the black screen.
        harness::holdUntilSeen(b);
        EXPECT_EQ(page(), PastEnd);
        // While the button stays down the countdown never runs out, however many updates pass.
        harness::steps(200);
        screens::paint(255, 255, 255);
        harness::steps(1);
        EXPECT_TRUE(screens::screenIs(0, 0, 0));
        EXPECT_EQ(harness::currentScene(), "howtoplay");
        // The last update that sees the button sets the countdown again;
        // the return is asked for on the 25th update after it.
        harness::releaseAll();
        harness::steps(1 + SceneHowToPlay::BlackSteps - 1);
        EXPECT_TRUE(screens::sceneRequests().empty());
        harness::steps(1);
        EXPECT_EQ(screens::sceneRequests(), std::vector<std::string>{"menu"});
        harness::steps(1);
        EXPECT_EQ(harness::currentScene(), "menu");
    }
}

TEST_F(HowToPlay, ASecondVisitStartsAtPageOne)
{
    tap(Button::B);
    tap(Button::B);
    screens::enter("menu");
    // Each visit starts fresh: page 0 and no black screen, whatever the last visit reached.
    screens::enter("howtoplay");
    EXPECT_EQ(page(), 0u);
    EXPECT_FALSE(tutorial().isPastEnd());
}

}  // namespace
