#include <gtest/gtest.h>

#include "support/GameSession.h"
#include "support/ReactionPlayer.h"

namespace {

using harness::Controls;

class ReactionPlayer : public testing::Test {
protected:
    void SetUp() override { harness::openGameRun(false); }
};

// Level 10 has four switches around a loop: the d-pad player must steer the
// cursor between them. A reaction of 0.4 s wins it on every seed the sweep
// uses; four seconds is too slow for its first switch.
TEST_F(ReactionPlayer, WinsWithinItsReactionTimeAndLosesBeyondIt)
{
    for (Controls controls : {Controls::Touch, Controls::Pad}) {
        const char* name = controls == Controls::Touch ? "touch" : "d-pad";
        for (unsigned seed = 1; seed <= 5; ++seed) {
            const harness::ReactionResult result = harness::playWithReaction(10, seed, 40, controls);
            EXPECT_TRUE(result.won) << name << ", seed " << seed << ": lost " << result.lost << " after "
                                    << result.steps << " steps";
            EXPECT_GT(result.actions, 0);
        }
        const harness::ReactionResult slow = harness::playWithReaction(10, 1, 400, controls);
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
    for (Controls controls : {Controls::Touch, Controls::Pad}) {
        const char* name = controls == Controls::Touch ? "touch" : "d-pad";
        for (int reaction : {0, 40, 100}) {
            for (unsigned seed = 1; seed <= 3; ++seed) {
                const harness::ReactionResult result = harness::playWithReaction(2, seed, reaction, controls);
                EXPECT_GT(result.actions, 0);
                EXPECT_EQ(result.missed, 0) << name << ", reaction " << reaction << ", seed " << seed << ": "
                                            << result.missed << " of " << result.actions << " actions";
            }
        }
    }
}

}  // namespace
