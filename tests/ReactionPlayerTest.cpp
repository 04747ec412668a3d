#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Application.h"
#include "GameSession.h"
#include "Harness.h"
#include "ReactionPlayer.h"
#include "Sight.h"
#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/GameState.h"
#include "scenes/SceneGame.h"
#include "view/BoardPictures.h"

namespace {

using harness::Controls;
using harness::Player;

const Player Touch{Controls::Touch, false};
const Player Pad{Controls::Pad, false};

class ReactionPlayer : public testing::Test {
protected:
    void SetUp() override { harness::openGameRun(false); }
};

// Level 10 has four switches around a loop: the d-pad player must steer the
// cursor between them. A reaction of 0.25 s wins it on every seed the sweep
// uses, for all four players; four seconds is too slow for its first switch.
TEST_F(ReactionPlayer, WinsWithinItsReactionTimeAndLosesBeyondIt)
{
    for (const Player& player : harness::MeasuredPlayers) {
        const char* name = harness::playerName(player);
        for (unsigned seed = 1; seed <= 5; ++seed) {
            const harness::ReactionResult result = harness::playWithReaction(10, seed, 25, player);
            EXPECT_TRUE(result.won) << name << ", seed " << seed << ": lost " << result.lost << " after "
                                    << result.steps << " steps";
            EXPECT_GT(result.actions, 0);
        }
        const harness::ReactionResult slow = harness::playWithReaction(10, 1, 400, player);
        EXPECT_FALSE(slow.won) << name;
        EXPECT_EQ(slow.lost, 1) << name << ": play stops at the first lost crate";
    }
}

// A column of three switches up a stair, each to a gate of its own: the
// cursor travels one or two switches between actions.
harness::LevelText stairColumn()
{
    harness::LevelText level;
    level.crateSpeed = 110000;
    level.crateInterval = 300;
    level.cratesPerTruck = 8;
    level.truckCount = 3;
    level.rows = {"..................", "..................", "..................", "........O.........",
                  "..................", "........CGBL......", ".........C........", ".........CGBR.....",
                  "..........C.......", "..........CGBJ....", "...........C......", "...........C......",
                  "...........W......"};
    return level;
}

// Every action ends with its switch turned. The d-pad player must not lose
// track of the cursor: while it holds a direction, the blink may already show
// the cursor on the new switch, and a belief moved on from there again ends a
// switch too far, so B is never pressed.
TEST(ReactionPlayerCursor, EveryActionTurnsTheSwitchItWasFor)
{
    harness::openGameRun(true);
    harness::writeLevel(2, stairColumn());
    for (const Player& player : harness::MeasuredPlayers) {
        const char* name = harness::playerName(player);
        // Seeds and reactions on which the cursor was lost; touch once, for its bookkeeping.
        const bool pad = player.controls == Controls::Pad;
        for (int reaction : {40, 100}) {
            for (unsigned seed : {1u, 3u}) {
                if (!pad && (reaction != 40 || seed != 1))
                    continue;
                const harness::ReactionResult result = harness::playWithReaction(2, seed, reaction, player);
                EXPECT_GT(result.actions, 0);
                EXPECT_EQ(result.missed, 0) << name << ", reaction " << reaction << ", seed " << seed << ": "
                                            << result.missed << " of " << result.actions << " actions";
            }
        }
    }
}

// Fitts' law as the model states it: 0.1 s, and 0.1 s for each bit of
// log2(distance / width + 1).
TEST(ReactionPlayerTouch, TravelTakesFittsTime)
{
    const struct {
        float distance;
        float width;
        int steps;
    } cases[] = {
        {0.0f, 30.0f, 10},   {30.0f, 30.0f, 20}, {90.0f, 30.0f, 30},
        {210.0f, 30.0f, 40}, {60.0f, 40.0f, 23}, {300.0f, 20.0f, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(harness::travelSteps(c.distance, c.width), c.steps) << c.distance << " / " << c.width;
}

// In the game, the switch turns when the finger lands: the reaction, then the
// travel from where the finger was (the middle of the screen at first, then
// the switch it last touched), which the picture's width along the way sets.
TEST(ReactionPlayerTouch, TheFingerTravelsFromWhereItLastTouched)
{
    harness::openGameRun(true);
    harness::writeLevel(2, stairColumn());
    const int reaction = 20;
    const harness::ReactionResult result = harness::playWithReaction(2, 1, reaction, Touch);
    ASSERT_GE(result.log.size(), 3u);
    const GameState& state = harness::gameScene().getState();
    const tovi::Application& app = tovi::Application::instance();
    tovi::Vector2f finger(static_cast<float>(app.getWidth()) / 2.0f, static_cast<float>(app.getHeight()) / 2.0f);
    for (const harness::Action& action : result.log) {
        ASSERT_GE(action.turned, 0);
        // Pressed as the finger lands, read by the game in the next step.
        EXPECT_EQ(action.turned - action.seen, reaction + action.travel + 1);
        const BoardObject* sw = nullptr;
        for (const BoardObject* candidate : state.switches)
            if (candidate->position.x == static_cast<float>(action.column) &&
                candidate->position.y == static_cast<float>(action.row))
                sw = candidate;
        ASSERT_NE(sw, nullptr);
        const tovi::Vector2f aim = boardToScreen(sw->position);
        const tovi::Vector2f way = aim - finger;
        const float width = way.length() > 0.0f ? harness::widthAlong(objectSprite(state, *sw), aim, way) : 1.0f;
        // The switch may show its other setting now, a picture a pixel or two wider or narrower.
        EXPECT_NEAR(action.travel, harness::travelSteps(way.length(), width), 1);
        // A switch's picture is 40 by 26 pixels.
        if (way.length() > 0.0f) {
            EXPECT_GE(width, 20.0f);
            EXPECT_LE(width, 41.0f);
        }
        finger = aim;
    }
}

// The d-pad player presses B only after it has watched the cursor land for
// 0.1 s; B then needs the scene's two steps to be read.
TEST(ReactionPlayerPad, WatchesTheCursorLandBeforeB)
{
    harness::openGameRun(true);
    harness::writeLevel(2, stairColumn());
    const harness::ReactionResult result = harness::playWithReaction(2, 1, 20, Pad);
    int moved = 0;
    for (const harness::Action& action : result.log) {
        ASSERT_GE(action.turned, 0);
        if (action.cursorLanded < 0)
            continue;
        ++moved;
        EXPECT_GE(action.turned - action.cursorLanded, harness::CursorLookSteps + 1);
        EXPECT_LE(action.turned - action.cursorLanded, harness::CursorLookSteps + 3);
    }
    EXPECT_GT(moved, 0);
}

// A truck that unloads onto the switch above it, and one that unloads onto
// two belts before it: the crates' colours are hidden under the truck's
// picture at first.
harness::LevelText switchAtTheTruck(int beltsBefore)
{
    harness::LevelText level;
    level.crateSpeed = 150000;
    level.crateInterval = 120;
    level.cratesPerTruck = 6;
    level.truckCount = 1;
    level.rows = {"..................", "..................", "..................", "..................",
                  "..................", "..................", "..................", "..................",
                  "..................", "..........K.......", "..................", "..........CGBL...."};
    for (int i = 0; i < beltsBefore; ++i)
        level.rows.push_back("...........C......");
    level.rows.push_back("...........W......");
    return level;
}

// The seen-colour rule works on the pictures as drawn: a crate born under the
// parked truck shows too little of itself, and shows it all once in the open.
TEST(ReactionPlayerSight, ACrateUnderTheTruckIsNotSeenUntilItComesOut)
{
    harness::openGameRun(true);
    harness::writeLevel(2, switchAtTheTruck(2));
    harness::enterGame(2, 0);
    const GameState& state = harness::gameScene().getState();
    const BoardObject* crate = nullptr;
    for (int step = 0; step < 2000 && !crate; ++step) {
        harness::steps(1);
        for (const BoardObject* object : state.objects)
            if (object->kind == Crate)
                crate = object;
    }
    ASSERT_NE(crate, nullptr);
    const BoardObject* truck = nullptr;
    for (const BoardObject* object : state.objects)
        if (object->kind == Truck)
            truck = object;
    ASSERT_NE(truck, nullptr);
    ASSERT_TRUE(truck->parked);
    EXPECT_LT(harness::shownShare(state, *crate), harness::SeenShare) << "born under the truck";
    // Out in the open on its way to the switch, all of it shows.
    float share = 0.0f;
    for (int step = 0; step < 300 && crate->position.y > 10.5f; ++step) {
        harness::steps(1);
        share = harness::shownShare(state, *crate);
        if (crate->position.y < 12.0f)
            break;
    }
    EXPECT_GT(share, 0.95f);
    // What hid the crate was the truck drawn after it, not the edge of the screen.
    const tovi::Rect place = objectSprite(state, *crate).getBounds();
    EXPECT_GE(place.x, 0);
    EXPECT_GE(place.y, 0);
    EXPECT_LE(place.x + place.w, 320);
    EXPECT_LE(place.y + place.h, 240);
}

// The visibility measure: where the truck unloads onto the switch, crates are
// seen only as they reach it; two belts before the switch give them time.
TEST(ReactionPlayerSight, MeasuresHowLongBeforeItsFirstSwitchACrateIsSeen)
{
    harness::openGameRun(true);
    harness::writeLevel(2, switchAtTheTruck(0));
    harness::writeLevel(3, switchAtTheTruck(2));
    const harness::Visibility hidden = harness::crateVisibility(2, 1);
    const harness::Visibility open = harness::crateVisibility(3, 1);
    EXPECT_EQ(hidden.crates, 6);
    EXPECT_EQ(open.crates, 6);
    EXPECT_LT(hidden.worstMargin, harness::SeenMarginSteps);
    EXPECT_EQ(hidden.worstColumn, 11);
    EXPECT_EQ(hidden.worstRow, 11);
    EXPECT_GT(hidden.late, 0);
    EXPECT_GE(open.worstMargin, harness::SeenMarginSteps);
    EXPECT_EQ(open.late, 0);
    // Two cells more of belt at 1.5 tiles a second: about 1.3 s more margin.
    EXPECT_NEAR(open.worstMargin - hidden.worstMargin, 133, 15);

    // A player who must see the colours measures the same margins in its own
    // play; one who is told them measures none.
    for (const Player& player : {Player{Controls::Touch, true}, Player{Controls::Pad, true}}) {
        EXPECT_NEAR(harness::playWithReaction(3, 1, 0, player).seenMargin, open.worstMargin, 5)
            << harness::playerName(player);
        EXPECT_NEAR(harness::playWithReaction(2, 1, 0, player).seenMargin, hidden.worstMargin, 5)
            << harness::playerName(player);
    }
    EXPECT_EQ(harness::playWithReaction(3, 1, 0, Touch).seenMargin, INT_MAX);
}

// Where the truck hides the crates until shortly before the switch, a player
// who must see a colour first needs to react faster than one who is told it.
TEST(ReactionPlayerSight, TheSeenColourPlayerNeedsAQuickerReactionWhereColoursShowLate)
{
    harness::openGameRun(true);
    harness::writeLevel(2, switchAtTheTruck(0));
    const struct {
        Controls controls;
        int reaction;
    } cases[] = {{Controls::Touch, 20}, {Controls::Pad, 32}};
    for (const auto& c : cases) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const Player told{c.controls, false};
            const Player seen{c.controls, true};
            EXPECT_TRUE(harness::playWithReaction(2, seed, c.reaction, told).won)
                << harness::playerName(told) << ", seed " << seed;
            EXPECT_FALSE(harness::playWithReaction(2, seed, c.reaction, seen).won)
                << harness::playerName(seen) << ", seed " << seed;
        }
    }
}

}  // namespace
