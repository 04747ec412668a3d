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

}  // namespace
