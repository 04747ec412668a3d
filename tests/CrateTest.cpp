#include <gtest/gtest.h>

#include "LevelFiles.h"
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
