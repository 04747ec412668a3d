/*
 * Tests the HUD icons spawned when crates are scored or lost. scoreCrate adds the crate's points,
 * capped at INT_MAX, queues a Point cue and bursts stars from (160, 120) toward state.scoreEnd.
 * loseCrate raises lostCount, queues a Life cue and sends one life marker toward a slot.
 * updateIcons advances each icon's spring motion and removes stars that have arrived. Icons are
 * raw pointers in a std::list; the ones built by the local icon helper are deleted by each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "LevelFiles.h"
#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/Delivery.h"
#include "rules/Direction.h"
#include "rules/GameState.h"
#include "view/HudIcon.h"

namespace {

using tovi::Vector2f;

// Only kind, position and points are set; the position plays no part in where stars or markers
// start.
BoardObject crateAt(float x, float y, int points)
{
    BoardObject crate;
    crate.kind = Crate;
    crate.position = Vector2f(x, y);
    crate.points = points;
    return crate;
}

// The star count grows by one per 8 points on top of 4: 0 and 7 give 4, 8 gives 5, 75 gives 4 +
// 75/8 = 13. Each star's start velocity lies in [-2.5, 2.0] and its hold in [0, 40), and the holds
// must differ so the burst is staggered.
TEST(HudIcon, ScoredCrateSendsStarsToTheScoreText)
{
    const struct {
        int points;
        size_t stars;
    } cases[] = {{0, 4}, {7, 4}, {8, 5}, {75, 13}};
    for (const auto& c : cases) {
        levels::Board board(levels::text("BJ"), 9);
        board.state.score = 1000;
        board.state.scoreEnd = Vector2f(101.0f, 217.0f);
        scoreCrate(board.state, crateAt(9, 9, c.points));
        EXPECT_EQ(board.state.score, 1000 + c.points);
        EXPECT_EQ(board.state.cues, std::vector<Cue>{Cue::Point});
        ASSERT_EQ(board.state.icons.size(), c.stars) << c.points;
        std::set<int> holds;
        for (const HudIcon* star : board.state.icons) {
            EXPECT_EQ(star->kind, IconKind::Star);
            EXPECT_FLOAT_EQ(star->target.x, 101.0f);
            EXPECT_FLOAT_EQ(star->target.y, 217.0f);
            EXPECT_FLOAT_EQ(star->position.x, 160.0f);
            EXPECT_FLOAT_EQ(star->position.y, 120.0f);
            for (float v : {star->velocity.x, star->velocity.y}) {
                EXPECT_GE(v, -2.5f);
                EXPECT_LE(v, 2.0f);
                // v * 2 must be a whole number, so each velocity component is a multiple of 0.5.
                EXPECT_FLOAT_EQ(v * 2.0f, static_cast<float>(static_cast<int>(v * 2.0f)));
            }
            EXPECT_GE(star->hold, 0);
            EXPECT_LT(star->hold, 40);
            holds.insert(star->hold);
        }
        EXPECT_GT(holds.size(), 1u) << "stars should not all start together";
    }
}

// INT_MAX - 10 plus 25 would overflow; the score stops at INT_MAX instead, and a second crate
// leaves it there.
TEST(HudIcon, TheScoreStopsAtTheLargestInt)
{
    levels::Board board(levels::text("BJ"), 9);
    board.state.score = std::numeric_limits<int>::max() - 10;
    scoreCrate(board.state, crateAt(9, 9, 25));
    EXPECT_EQ(board.state.score, std::numeric_limits<int>::max());
    scoreCrate(board.state, crateAt(9, 9, 25));
    EXPECT_EQ(board.state.score, std::numeric_limits<int>::max());
}

// The marker waits out a hold of 100 with no velocity, starting at (160, 115). With lostCount at 2
// its target x is 256, which is 220 + 2 × 18, the third of the slots laid out by addLifeSlots. The
// crate's 50 points are not added.
TEST(HudIcon, LostCrateMarkerFliesToTheNextSlot)
{
    levels::Board board(levels::text("BJ"));
    board.state.lostCount = 2;
    loseCrate(board.state, crateAt(9, 9, 50));
    EXPECT_EQ(board.state.lostCount, 3);
    EXPECT_EQ(board.state.score, 0);
    EXPECT_EQ(board.state.cues, std::vector<Cue>{Cue::Life});
    ASSERT_EQ(board.state.icons.size(), 1u);
    const HudIcon& marker = *board.state.icons.front();
    EXPECT_EQ(marker.kind, IconKind::LifeMarker);
    EXPECT_FLOAT_EQ(marker.target.x, 320.0f - 64.0f);
    EXPECT_FLOAT_EQ(marker.target.y, 240.0f - 12.0f);
    EXPECT_FLOAT_EQ(marker.position.x, 160.0f);
    EXPECT_FLOAT_EQ(marker.position.y, 115.0f);
    EXPECT_EQ(marker.hold, 100);
    EXPECT_FLOAT_EQ(marker.velocity.lengthSquared(), 0.0f);
}

// Returns a heap icon the caller must delete; only kind, position, target and hold are set.
HudIcon* icon(bool star, Vector2f position, Vector2f target, int hold = 0)
{
    HudIcon* i = new HudIcon;
    i->kind = star ? IconKind::Star : IconKind::LifeMarker;
    i->position = position;
    i->target = target;
    i->hold = hold;
    return i;
}

// One update from (0, 0) toward (100, 0): the star gains 0.2 of velocity, damped by 0.95 to 0.19,
// and moves that far. The marker goes straight to a velocity of 0.85 and moves 0.85, a much firmer
// pull.
TEST(HudIcon, SpringsPullStarsSoftlyAndMarkersFirmly)
{
    std::list<HudIcon*> icons = {icon(true, Vector2f(0, 0), Vector2f(100, 0)),
                                 icon(false, Vector2f(0, 0), Vector2f(100, 0))};
    updateIcons(icons);
    EXPECT_FLOAT_EQ(icons.front()->velocity.x, 0.2f * 0.95f);
    EXPECT_FLOAT_EQ(icons.front()->position.x, 0.19f);
    EXPECT_FLOAT_EQ(icons.back()->velocity.x, 0.85f);
    EXPECT_FLOAT_EQ(icons.back()->position.x, 0.85f);
    for (HudIcon* i : icons)
        delete i;
}

// While hold is above zero the spring adds nothing. Velocity (-2, 1) is only damped to (-1.9,
// 0.95) and still moves the star, though the target at x = 200 would otherwise have pulled x
// upward. hold counts down by one per update.
TEST(HudIcon, HoldOnlyDampsTheBurst)
{
    HudIcon* star = icon(true, Vector2f(0, 0), Vector2f(200, 0), 2);
    star->velocity = Vector2f(-2.0f, 1.0f);
    std::list<HudIcon*> icons = {star};
    updateIcons(icons);
    EXPECT_EQ(star->hold, 1);
    EXPECT_FLOAT_EQ(star->velocity.x, -1.9f);
    EXPECT_FLOAT_EQ(star->position.y, 0.95f);
    delete star;
}

// The first star, 9 pixels from its target, is removed on the first update. The second, about 67
// pixels away, stays until it arrives. The marker does not move during the first 99 updates (1 +
// 98), then settles exactly on (256, 228): plain EXPECT_EQ shows it snaps to the target. Once the
// second star has arrived, only the marker is left.
TEST(HudIcon, StarsVanishOnArrivalAndMarkersSettle)
{
    std::list<HudIcon*> icons = {icon(true, Vector2f(100, 100), Vector2f(109, 100)),
                                 icon(true, Vector2f(100, 100), Vector2f(130, 160)),
                                 icon(false, Vector2f(100, 100), Vector2f(256, 228), 100)};
    updateIcons(icons);
    ASSERT_EQ(icons.size(), 2u) << "a star within 10 pixels goes at once";
    HudIcon* marker = icons.back();
    for (int i = 0; i < 98; ++i)
        updateIcons(icons);
    EXPECT_FLOAT_EQ(marker->position.x, 100.0f) << "a marker sits out its hold";
    for (int i = 0; i < 2000; ++i)
        updateIcons(icons);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(marker->position.x, 256.0f);
    EXPECT_EQ(marker->position.y, 228.0f);
    delete marker;
}

// Five slots at y = 240, x from 220 in steps of 18 up to 292. After 50 updates the last one is
// still there, so slots do not drift or vanish like stars.
TEST(HudIcon, LifeSlotsLineTheBottomRightAndStay)
{
    levels::Board board(levels::text("BJ"));
    addLifeSlots(board.state);
    ASSERT_EQ(board.state.icons.size(), 5u);
    float x = 220.0f;
    for (const HudIcon* slot : board.state.icons) {
        EXPECT_FLOAT_EQ(slot->position.x, x);
        EXPECT_FLOAT_EQ(slot->position.y, 240.0f);
        x += 18.0f;
    }
    for (int i = 0; i < 50; ++i)
        updateIcons(board.state.icons);
    EXPECT_FLOAT_EQ(board.state.icons.back()->position.x, 292.0f);
    EXPECT_FLOAT_EQ(board.state.icons.back()->position.y, 240.0f);
}

}  // namespace
