/*
 * Drives the main menu through the real loop, after opening it from the splash and running one
 * update. The pad moves a highlight over five items without wrapping. B or Select confirms the
 * highlighted item, and Start always opens the credits. Touches highlight the item under the
 * finger, with a click, and confirm it on lift. The tests also watch the menu music and the
 * messages queued for a new game. Held buttons and touches are released until seen, so every press
 * counts as new.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "Application.h"
#include "Harness.h"
#include "MixerHold.h"
#include "Music.h"
#include "ResourceManager.h"
#include "ScreenDriver.h"
#include "scenes/Messages.h"
#include "scenes/SceneMenu.h"
#include "view/MediaCatalogue.h"

using tovi::Button;

namespace {

class Menu : public testing::Test {
protected:
    void SetUp() override
    {
        screens::startOnSplash();
        screens::enter("menu");
        harness::steps(1);
    }

    // Returns -1 when no item is highlighted, and throws if another scene is showing.
    static int selection()
    {
        auto* menu = dynamic_cast<SceneMenu*>(tovi::Application::instance().getCurrentScene());
        if (!menu)
            throw std::runtime_error("the menu is not showing but " + harness::currentScene());
        return menu->getSelection();
    }

    // Presses and releases a button, so that the next press counts as a new one.
    static void tap(Button b)
    {
        harness::holdUntilSeen(b);
        harness::releaseUntilSeen();
    }

    // An empty request list to compare with sceneRequests, so a failure prints what was asked for.
    static std::vector<std::string> noScene() { return {}; }
};

TEST_F(Menu, PadMovesOneItemPerPressWithoutWrapping)
{
    EXPECT_EQ(selection(), 0) << "the menu opens with \"Play\" highlighted";
    tap(Button::Up);
    EXPECT_EQ(selection(), 0);

    // A held Down moves only one item, even across 100 updates.
    harness::holdUntilSeen(Button::Down);
    harness::steps(100);
    EXPECT_EQ(selection(), 1) << "a held button moves once";
    harness::releaseUntilSeen();
    // From item 1, three presses reach the last item; the fourth shows the highlight does not wrap
    // back to 0.
    for (int i = 0; i < 4; ++i)
        tap(Button::Down);
    EXPECT_EQ(selection(), 4) << "Quit, the last item, keeps the highlight";

    // Down wins when both are pressed together.
    tap(Button::Up);
    // Up first leaves item 3 highlighted, so landing on 4 shows that Down was taken.
    harness::holdUntilSeen(Button::Up | Button::Down);
    EXPECT_EQ(selection(), 4);
    EXPECT_TRUE(screens::sceneRequests().empty()) << "moving never opens anything";
}

TEST_F(Menu, OpensOnPlayEveryTimeAndOneBPlays)
{
    tap(Button::Down);
    tap(Button::Down);
    screens::enter("menu");
    EXPECT_EQ(selection(), 0) << "the menu opens on \"Play\" again, not where it was left";
    harness::holdUntilSeen(Button::B);
    EXPECT_EQ(screens::sceneRequests(), std::vector<std::string>{"game"});
}

TEST_F(Menu, ButtonsHeldWhenTheMenuOpensWaitForARelease)
{
    // Start would otherwise open the credits, so neither held button may act until both are
    // released.
    harness::holdUntilSeen(Button::Down | Button::Start);
    screens::enter("menu");
    harness::steps(50);
    EXPECT_EQ(selection(), 0);
    EXPECT_TRUE(screens::sceneRequests().empty());
    harness::releaseUntilSeen();
    tap(Button::Down);
    EXPECT_EQ(selection(), 1);
}

TEST_F(Menu, WithNothingHighlightedSelectDoesNothingAndBHighlightsPlay)
{
    // A touch beside the items takes the highlight away.
    screens::touch(200, 10);
    screens::lift();
    ASSERT_EQ(selection(), -1);
    tap(Button::Select);
    EXPECT_EQ(selection(), -1);
    EXPECT_EQ(screens::sceneRequests(), noScene());
    // B acts as a direction press: it highlights "Play" and opens nothing; a second B plays.
    tap(Button::B);
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(screens::sceneRequests(), noScene());
    harness::holdUntilSeen(Button::B);
    EXPECT_EQ(screens::sceneRequests(), std::vector<std::string>{"game"});
}

TEST_F(Menu, EachItemOpensItsScreenWithBOrSelect)
{
    struct Case {
        int downs;
        Button confirm;
        const char* scene;
    };
    // The item index equals the number of Down presses from the top; confirming alternates between
    // B and Select.
    const Case cases[] = {
        {0, Button::Select, "game"},      {1, Button::B, "levels"},  {2, Button::B, "howtoplay"},
        {3, Button::Select, "highscore"}, {4, Button::B, "credits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        screens::enter("menu");
        for (int i = 0; i < c.downs; ++i)
            tap(Button::Down);
        harness::holdUntilSeen(c.confirm);
        EXPECT_EQ(screens::sceneRequests(), std::vector<std::string>{c.scene});
        // Released before the next case, so its confirm press is seen as new.
        harness::releaseUntilSeen();
    }
}

TEST_F(Menu, StartOpensTheCreditsFromAnySelection)
{
    // Downs run to 5, one past the last item, so Start is also tried with the highlight held on
    // the last item.
    for (int downs = 0; downs <= 5; ++downs) {
        SCOPED_TRACE(downs);
        screens::enter("menu");
        for (int i = 0; i < downs; ++i)
            tap(Button::Down);
        harness::holdUntilSeen(Button::Start);
        EXPECT_EQ(screens::sceneRequests(), std::vector<std::string>{"credits"});
        // The request is seen at once, but the scene only switches on the following update.
        harness::steps(1);
        EXPECT_EQ(harness::currentScene(), "credits");
        harness::releaseUntilSeen();
    }
}

TEST_F(Menu, PlayStartsLevelOneWithNoScoreAndFadesTheMusicOut)
{
    tovi::Music& music = ResourceManager::instance().getMusic("menu");
    ASSERT_TRUE(music.isLoaded()) << "the menu music is missing from media/";
    // The menu track must already be playing before Play is chosen, or the fade check below proves
    // nothing.
    EXPECT_TRUE(music.isCurrent());
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    {
        MixerHold hold;  // the fade lasts 100 ms of real time
        harness::holdUntilSeen(Button::B);
        EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    }
    EXPECT_EQ(screens::sceneRequests(), std::vector<std::string>{"game"});
    // Starting a game queues exactly two messages on the Game channel, level 1 and then score 0,
    // in that order.
    const std::vector<Message> data = screens::waiting(Channel::Game);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_TRUE(data[0].is(GameMessage::Level));
    EXPECT_EQ(data[0].getValue(), 1);
    EXPECT_TRUE(data[1].is(GameMessage::Score));
    EXPECT_EQ(data[1].getValue(), 0);
    // Waits in real time for the fade to finish and the music to stop.
    EXPECT_TRUE(screens::waitFor([] { return Mix_PlayingMusic() == 0; }));
}

TEST_F(Menu, MusicRunsOnThroughTheTutorialWithoutRestarting)
{
    tovi::Music& music = ResourceManager::instance().getMusic("menu");
    ASSERT_TRUE(music.isLoaded()) << "the menu music is missing from media/";
    // Catalogue entry 1 must be the menu track; its file name is used to watch how far the mixer
    // has read into it.
    const std::string file = mediaCatalogue().music[1].file;
    ASSERT_EQ(mediaCatalogue().music[1].name, "menu");
    // Let the track play for a while (the mixer reads 4 KiB at a time), so
    // that starting it again would take its read position far back.
    long before = -1;
    // 16384 bytes is four of the mixer's 4 KiB reads, far enough that a restart would move the
    // position back.
    ASSERT_TRUE(screens::waitFor([&] { return (before = screens::musicReadPosition(file)) > 16384; }));

    for (int i = 0; i < 2; ++i)
        tap(Button::Down);
    harness::holdUntilSeen(Button::B);
    harness::steps(1);
    EXPECT_EQ(harness::currentScene(), "howtoplay");
    harness::releaseUntilSeen();
    // Start on the tutorial's first page jumps to its black screen; the 30 updates let that
    // countdown end and the menu return.
    harness::holdUntilSeen(Button::Start);
    harness::releaseUntilSeen();
    harness::steps(30);
    EXPECT_EQ(harness::currentScene(), "menu");

    EXPECT_TRUE(music.isCurrent());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // A read position at or past the earlier one shows the track kept playing rather than starting
    // over.
    EXPECT_GE(screens::musicReadPosition(file), before) << "the menu music started again";
}

TEST_F(Menu, TapSelectsWithAClickAndConfirmsOnLift)
{
    ASSERT_NE(ResourceManager::instance().getSoundBuffer("click").getChunk(), nullptr)
        << "the click sound is missing from media/";
    screens::silence();
    {
        MixerHold hold;  // the click lasts 50 ms
        // (60, 90) lies in the first band, which runs from y 79 to 110, so the touch highlights
        // item 0 and clicks straight away.
        screens::touch(60, 90);
        EXPECT_EQ(screens::soundsPlaying(), 1);
    }
    EXPECT_EQ(selection(), 0);
    harness::steps(20);
    EXPECT_EQ(screens::sceneRequests(), noScene()) << "nothing opens while the finger is down";
    screens::lift();
    EXPECT_EQ(screens::sceneRequests(), std::vector<std::string>{"game"});
}

TEST_F(Menu, TapsBesideTheItemsHighlightNothingSilently)
{
    struct Point {
        int x;
        int y;
    };
    // Each point lies just outside the bands: below the last row, right of x 104, left of x 18, or
    // above y 79.
    for (const Point p : {Point{60, 239}, Point{110, 90}, Point{17, 90}, Point{60, 78}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        // Moving down first gives the touch a highlight to clear.
        tap(Button::Down);
        screens::silence();
        screens::touch(p.x, p.y);
        EXPECT_EQ(selection(), -1) << "a touch elsewhere also clears the highlight";
        EXPECT_EQ(screens::soundsPlaying(), 0);
        screens::lift();
        EXPECT_EQ(screens::sceneRequests(), noScene());
    }
}

TEST_F(Menu, TapHitsEachBandToItsEdges)
{
    struct Case {
        int x;
        int y;
        int item;
    };
    // Bands are 32 pixels high from y = 79, between x = 18 and x = 104 inclusive;
    // the last one ends on the screen's last row.
    const Case cases[] = {{18, 79, 0},  {104, 110, 0}, {50, 111, 1}, {50, 174, 2},
                          {50, 175, 3}, {50, 206, 3},  {50, 207, 4}, {50, 238, 4}};
    // Band n covers y from 79 + 32n to 110 + 32n; for example, 174 is the last row of band 2 and
    // 175 the first of band 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        screens::touch(c.x, c.y);
        EXPECT_EQ(selection(), c.item);
        // Slide off before lifting, so that nothing opens.
        screens::slideTo(200, 10);
        screens::lift();
    }
    EXPECT_EQ(screens::sceneRequests(), noScene());
}

TEST_F(Menu, SlidingOffTheItemCancelsIt)
{
    // y 153 falls in band 2 (143 to 174). Sliding to 185 lands in band 3, yet the highlight is
    // cleared rather than moved.
    screens::touch(60, 79 + 32 * 2 + 10);
    EXPECT_EQ(selection(), 2);
    screens::slideTo(60, 79 + 32 * 3 + 10);
    EXPECT_EQ(selection(), -1);
    screens::slideTo(60, 79 + 32 * 2 + 10);
    EXPECT_EQ(selection(), -1) << "sliding back does not select again";
    screens::lift();
    // Lifting after the cancel opens nothing, even five updates later.
    harness::steps(5);
    EXPECT_EQ(screens::sceneRequests(), noScene());
    EXPECT_EQ(harness::currentScene(), "menu");
}

}  // namespace
