#include <gtest/gtest.h>

#include "LevelFiles.h"
#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/Crate.h"
#include "rules/Direction.h"
#include "rules/GameState.h"

namespace {

// Runs the crate n steps, destroying it as the scene would; returns whether it left the board.
bool ride(levels::Board& board, BoardObject*& crate, int steps)
{
    for (int i = 0; i < steps; ++i) {
        if (updateCrate(board.state, crate)) {
            board.state.objects.remove(crate);
            delete crate;
            crate = nullptr;
            return true;
        }
    }
    return false;
}

TEST(Crate, MovesCrateSpeedTilesPerStep)
{
    levels::Board board(levels::text(levels::rows({"BBBBBBJ"})));
    board.state.crateSpeed = 0.02f;
    BoardObject* crate = board.placeCrate(0, 0, Blue);
    ASSERT_FALSE(ride(board, crate, 49));
    EXPECT_LT(crate->position.x, 0.99f);
    ASSERT_FALSE(ride(board, crate, 26));
    EXPECT_NEAR(crate->position.x, 1.5f, 1e-3f);
    EXPECT_EQ(crate->link, board.at(2, 0));
    EXPECT_EQ(board.at(2, 0)->link, crate);
    EXPECT_EQ(board.at(1, 0)->link, nullptr);
    EXPECT_EQ(board.at(0, 0)->link, nullptr);
}

TEST(Crate, CarriesTheRestOfAStepOverCellPoints)
{
    levels::Board board(levels::text(levels::rows({"BBBBBBJ"})));
    board.state.crateSpeed = 1.5f;
    BoardObject* crate = board.placeCrate(0, 0, Blue);
    ASSERT_FALSE(ride(board, crate, 1));
    EXPECT_FLOAT_EQ(crate->position.x, 1.5f);
    EXPECT_EQ(crate->link, board.at(2, 0));

    board.state.crateSpeed = 1.0f;
    crate->position.x = 2.25f;
    crate->link = board.at(3, 0);
    board.at(2, 0)->link = nullptr;
    board.at(3, 0)->link = crate;
    ASSERT_FALSE(ride(board, crate, 1));
    EXPECT_FLOAT_EQ(crate->position.x, 3.25f);
    EXPECT_FLOAT_EQ(crate->position.y, 0.0f);
}

TEST(Crate, DoesNotMoveWithoutSpeed)
{
    levels::Board board(levels::text(levels::rows({"BBJ"})));
    board.state.crateSpeed = -0.5f;
    BoardObject* crate = board.placeCrate(0, 0, Blue);
    crate->position.x = -0.5f;
    ASSERT_FALSE(ride(board, crate, 10));
    EXPECT_FLOAT_EQ(crate->position.x, -0.5f);
}

TEST(Crate, QueuesBehindABlockedCrateWithoutOverlap)
{
    levels::Board board(levels::text(levels::rows({"BBBBBBJ"})));
    board.state.crateSpeed = 0.3f;
    BoardObject blocker;
    board.at(5, 0)->link = &blocker;
    BoardObject* front = board.placeCrate(4, 0, Blue);
    BoardObject* back = board.placeCrate(1, 0, Blue);
    for (int i = 0; i < 30; ++i) {
        ASSERT_FALSE(ride(board, front, 1));
        ASSERT_FALSE(ride(board, back, 1));
        EXPECT_GE(front->position.x - back->position.x, 1.0f - 1e-5f);
    }
    EXPECT_FLOAT_EQ(front->position.x, 4.0f);
    EXPECT_FLOAT_EQ(back->position.x, 3.0f);
    EXPECT_EQ(board.at(4, 0)->link, front);
    EXPECT_EQ(board.at(3, 0)->link, back);

    // Freed, both leave in the same step, the front one first.
    board.at(5, 0)->link = nullptr;
    ASSERT_FALSE(ride(board, front, 1));
    ASSERT_FALSE(ride(board, back, 1));
    EXPECT_FLOAT_EQ(front->position.x, 4.3f);
    EXPECT_FLOAT_EQ(back->position.x, 3.3f);
}

TEST(Crate, RunsOffTheEndOfABeltWithoutScoreOrLoss)
{
    const struct {
        const char* what;
        std::string row;
        int from;
        int last;
    } cases[] = {{"empty cell ahead", "BBB......J", 0, 2}, {"board edge", ".....J.........BBB", 15, 17}};
    for (const auto& c : cases) {
        levels::Board board(levels::text(levels::rows({c.row})));
        board.state.crateSpeed = 0.5f;
        board.state.score = 10;
        BoardObject* crate = board.placeCrate(c.from, 0, Red);
        EXPECT_TRUE(ride(board, crate, 10)) << c.what;
        EXPECT_EQ(board.at(c.last, 0)->link, nullptr) << c.what;
        EXPECT_EQ(board.state.score, 10) << c.what;
        EXPECT_EQ(board.state.lostCount, 0) << c.what;
        EXPECT_TRUE(board.state.icons.empty()) << c.what;
    }
}

TEST(Crate, EarnsEachSwitchOnce)
{
    // A loop: (0,1) right into the switch (1,1), up to (1,0), left, down, round again.
    levels::Board board(levels::text(levels::rows({"ED", "BF"})));
    board.state.crateSpeed = 1.0f;
    BoardObject* crate = board.placeCrate(0, 1, Blue);
    ASSERT_FALSE(ride(board, crate, 9));
    EXPECT_EQ(crate->points, 25);
    EXPECT_EQ(crate->visitedSwitches, std::set<int>{19});
}

// A crate's ride to a gate: its worth (25 a switch) scores with a star per 8
// points and four more at its own gate, whatever its worth; at another gate
// it only costs a life, which a marker flies to.
TEST(Crate, ScoresItsWorthAtItsOwnGateAndIsLostAtAnother)
{
    const struct {
        const char* what;
        // (0,2) right into three switches, then down into a blue gate at (2,3);
        // or straight into the gate.
        const char* rows[4];
        int colour;
        int steps;
        int score;
        int lost;
        size_t icons;
    } cases[] = {
        {"worth 75 at its own gate", {"", ".GF", "BFE", "..J"}, Blue, 20, 175, 0, 13},
        {"worth 75 at another gate", {"", ".GF", "BFE", "..J"}, Green, 20, 100, 1, 1},
        {"worthless at its own gate", {"", "", "BJ", ""}, Blue, 4, 100, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        levels::Board board(levels::text(levels::rows({c.rows[0], c.rows[1], c.rows[2], c.rows[3]})));
        board.state.crateSpeed = 0.5f;
        board.state.score = 100;
        if (BoardObject* sw = board.at(1, 1))
            sw->switchState = false;
        if (BoardObject* sw = board.at(2, 1))
            sw->switchState = false;
        BoardObject* crate = board.placeCrate(0, 2, c.colour);
        ASSERT_TRUE(ride(board, crate, c.steps));
        EXPECT_EQ(board.state.score, c.score);
        EXPECT_EQ(board.state.lostCount, c.lost);
        ASSERT_EQ(board.state.icons.size(), c.icons);
        for (const HudIcon* icon : board.state.icons)
            EXPECT_EQ(icon->kind, c.lost == 0 ? IconKind::Star : IconKind::LifeMarker);
        for (const BoardObject* object : board.state.objects)
            EXPECT_TRUE(object->kind != Gate || object->link == nullptr) << "a gate still holds the crate";
    }
}

TEST(Crate, TakesTheSwitchSettingOfItsArrival)
{
    // The switch (1,1) sends crates up to (1,0) when true, down to (1,2) when false.
    levels::Board board(levels::text(levels::rows({".C", "BF", ".E"})));
    board.state.crateSpeed = 0.25f;
    BoardObject* crate = board.placeCrate(0, 1, Blue);
    ASSERT_FALSE(ride(board, crate, 1));
    ASSERT_EQ(crate->link, board.at(1, 1));
    board.at(1, 1)->switchState = false;
    ASSERT_FALSE(ride(board, crate, 4));
    EXPECT_EQ(crate->link, board.at(1, 2));
    EXPECT_EQ(crate->direction, DirectionDown);
}

// A switch at (1,2) sends crates up into a blue gate at (1,1) when true, down
// into a red one at (1,3) when false. In the first level, until the player
// has turned a switch, a crate the switch would send into a gate of another
// colour stands on the switch, however long; one it sends home goes on, and
// after the first turn every crate goes where the switch sends it.
TEST(Crate, InTheFirstLevelACrateSentAstrayWaitsOnTheSwitchUntilTheFirstTurn)
{
    const struct {
        const char* what;
        int level;
        int colour;
        bool turnedBefore;
        bool waits;
        int lost;
    } cases[] = {
        {"first level, sent into the wrong gate", 1, Red, false, true, 0},
        {"first level, sent home", 1, Blue, false, false, 0},
        {"first level, a switch already turned once", 1, Red, true, false, 1},
        {"second level", 2, Red, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        levels::Board board(levels::text(levels::rows({".K", "", "BF", ".R"})));
        board.state.crateSpeed = 0.25f;
        board.state.levelNumber = c.level;
        BoardObject* sw = board.at(1, 2);
        if (c.turnedBefore) {
            turnSwitch(board.state, *sw);
            turnSwitch(board.state, *sw);
        }
        ASSERT_TRUE(sw->switchState);
        ASSERT_EQ(gateAhead(board.state, *sw), board.at(1, 1));
        BoardObject* crate = board.placeCrate(0, 2, c.colour);
        const bool gone = ride(board, crate, 5000);
        EXPECT_EQ(!gone, c.waits);
        EXPECT_EQ(board.state.lostCount, c.lost);
        if (!c.waits)
            continue;
        EXPECT_EQ(crate->link, sw);
        EXPECT_EQ(crate->position.x, sw->position.x);
        EXPECT_EQ(waitingCrate(board.state), crate);
        // The turn sends it on, down into its own gate.
        turnSwitch(board.state, *sw);
        EXPECT_EQ(waitingCrate(board.state), nullptr);
        EXPECT_TRUE(ride(board, crate, 10));
        EXPECT_EQ(board.state.lostCount, 0);
        EXPECT_GT(board.state.score, 0);
    }
}

// The gate ahead follows belts and the other switches as they stand, and is
// none when the way leaves the belts or goes round a loop without a gate.
TEST(Crate, TheGateAheadFollowsBeltsAndSwitches)
{
    // (0,1) into the switch (1,1): up into a second switch (1,0) that sends
    // crates right into a green gate (2,0) or left into an empty cell; down
    // into an empty cell.
    levels::Board board(levels::text(levels::rows({".GL", "BF", ""})));
    BoardObject* first = board.at(1, 1);
    BoardObject* second = board.at(1, 0);
    second->switchState = false;
    EXPECT_EQ(gateAhead(board.state, *first), board.at(2, 0));
    second->switchState = true;
    EXPECT_EQ(gateAhead(board.state, *first), nullptr) << "left off the belts";
    first->switchState = false;
    EXPECT_EQ(gateAhead(board.state, *first), nullptr) << "down off the belts";

    // A switch (2,0) that sends crates down onto a belt leading straight back
    // up into it, for ever, or up off the board.
    levels::Board ring(levels::text(levels::rows({"..H", "..C"})));
    BoardObject* sw = ring.at(2, 0);
    for (bool setting : {true, false}) {
        sw->switchState = setting;
        EXPECT_EQ(gateAhead(ring.state, *sw), nullptr) << setting;
    }
}

TEST(Crate, CreatedOnTheTrucksHomeInAGateColour)
{
    levels::Board board(levels::text(levels::rows({"VBBR", "", "", "T"})), 3);
    const BoardObject& truck = *board.at(0, 0);
    BoardObject* cell = board.at(2, 0);
    const size_t before = board.state.objects.size();
    BoardObject* crate = createCrate(board.state, truck, cell);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(board.state.objects.size(), before + 1);
    EXPECT_EQ(board.state.objects.back(), crate);
    EXPECT_TRUE(crate->colour == Red || crate->colour == Yellow);
    EXPECT_FLOAT_EQ(crate->position.x, 1.0f);
    EXPECT_EQ(crate->direction, 0);
    EXPECT_EQ(crate->points, 0);
    EXPECT_EQ(crate->link, cell);
    EXPECT_EQ(cell->link, crate);
}

TEST(Crate, ColoursAreDrawnEquallyWhateverTheGateCount)
{
    // Five red gates and one yellow: both colours still come about half the time.
    levels::Board board(levels::text(levels::rows({"VBB", "", "RRRRRT"})), 11);
    int red = 0;
    for (int i = 0; i < 2000; ++i) {
        BoardObject* cell = board.at(2, 0);
        BoardObject* crate = createCrate(board.state, *board.at(0, 0), cell);
        red += crate->colour == Red;
        cell->link = nullptr;
        board.state.objects.remove(crate);
        delete crate;
    }
    EXPECT_GT(red, 850);
    EXPECT_LT(red, 1150);
}

}  // namespace
