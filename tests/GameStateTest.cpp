/*
 * Builds boards from level text through levels::Board and drives the rules directly with playStep
 * and updateObjects, with no scene or window around them. The tests check the order in which a
 * board's objects are stored, how play changes the state's own counters, a level played through to
 * its win, how releaseBoard empties a state, and what happens with randomly damaged level text.
 * Each test builds its own board, so no state carries over between tests.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <random>

#include "LevelFiles.h"
#include "rules/GameState.h"
#include "rules/LevelFile.h"
#include "view/DepthOrder.h"
#include "view/HudIcon.h"

namespace {

TEST(GameState, BuildBoardAddsGateCompanionsAndSwitches)
{
    levels::Board board(levels::text(levels::rows({"FBK", ".G", "..R"})));
    GameState& state = board.state;
    // Table order: switch (0,0), belt (1,0), switch (1,1), blue gate (2,1), red gate (2,2).
    ASSERT_EQ(state.objects.size(), 9u);
    // The first three entries are the switch, belt and switch from the table-order comment, so the
    // gates start at index 3. Each gate is followed by its background and then its belt companion:
    // 3 + 2 × 3 = 9, which matches the size checked above.
    auto it = std::next(state.objects.begin(), 3);
    for (BoardObject* gate : {board.at(2, 1), board.at(2, 2)}) {
        EXPECT_EQ(*it++, gate);
        BoardObject* background = *it++;
        BoardObject* belt = *it++;
        EXPECT_EQ(background->kind, GateBackground);
        EXPECT_EQ(background->colour, gate->colour);
        EXPECT_EQ(background->direction, gate->direction);
        EXPECT_EQ(belt->kind, Conveyor);
        // The companion belt is not a switch, so it must not appear in the switches list checked
        // below.
        EXPECT_FALSE(belt->isSwitch);
        EXPECT_EQ(belt->direction, gate->direction);
        for (BoardObject* companion : {background, belt}) {
            EXPECT_FLOAT_EQ(companion->position.x, gate->position.x);
            EXPECT_FLOAT_EQ(companion->position.y, gate->position.y);
        }
    }
    EXPECT_EQ(state.extras.size(), 4u);
    // Only the two tiles flagged as switches are in the list, in table order; the belt companions
    // made for the gates are left out.
    EXPECT_EQ(state.switches, (std::list<BoardObject*>{board.at(0, 0), board.at(1, 1)}));
}

TEST(GameState, NewCrateMovesAndTakesItsDepthInTheStepItIsMade)
{
    levels::Board board(levels::text(levels::rows({"V.BBBBJ"}), "crateinterval=1\n"));
    BoardObject* bay = board.at(0, 0);
    // Steps until the bay reports parked. The next update makes the crate, and an x of 1.02 rather
    // than a whole number shows that it already moved in that same update.
    while (!bay->parked)
        updateObjects(board.state);
    updateObjects(board.state);
    ASSERT_EQ(board.crates().size(), 1u);
    BoardObject* crate = board.crates().front();
    EXPECT_FLOAT_EQ(crate->position.x, 1.02f);
    // Compares each neighbouring pair, so the whole list must be sorted by depthKey. A crate
    // appended at the end instead of placed at its depth would fail this.
    for (auto it = board.state.objects.begin(); std::next(it) != board.state.objects.end(); ++it)
        EXPECT_LE(depthKey(**it), depthKey(**std::next(it)));
}

// Play runs on the state's own counters; the level record stays as its file gave it.
TEST(GameState, PlayChangesTheCountersAndLeavesTheLevelAsRead)
{
    levels::Board board(levels::text(levels::rows({"V.BBBBJ"}),
                                     "crateinterval=1\ncratespertruck=1\namountoftrucks=2\ntruckdelay=1\n"
                                     "cratespeedincrement=1000\n"));
    GameState& state = board.state;
    // A copy taken before play, so any write that play makes into state.level shows up in the
    // comparisons at the end.
    const LevelData asRead = state.level;
    EXPECT_EQ(state.trucksLeft, 2);
    EXPECT_EQ(state.stepCount, 0);
    EXPECT_FLOAT_EQ(state.crateSpeed, asRead.crateSpeed);
    for (int step = 0; step < 1500; ++step)
        playStep(state);
    EXPECT_EQ(state.stepCount, 1500);
    // Speed grows by the increment on every step: base + 1500 × increment. The tolerance allows
    // for the float error that 1500 additions build up.
    EXPECT_NEAR(state.crateSpeed, asRead.crateSpeed + 1500.0f * asRead.crateSpeedIncrement, 1e-4f);
    EXPECT_LT(state.trucksLeft, 2);
    EXPECT_FLOAT_EQ(state.level.crateSpeed, asRead.crateSpeed);
    EXPECT_EQ(state.level.truckCount, 2);
    EXPECT_EQ(state.level.tiles, asRead.tiles);
}

// The rules play without the media: a level played to its win, its crates
// delivered and their stars sent flying, opens no window and starts no part
// of SDL.
TEST(GameState, ALevelIsPlayedToItsWinWithoutWindowOrPictures)
{
    levels::Board board(
        levels::text(levels::rows({"V.BBBBJ"}), "crateinterval=1\ncratespertruck=2\namountoftrucks=2\ntruckdelay=1\n"));
    GameState& state = board.state;
    // The 20000-step bound ends a level that never wins instead of hanging the test. updateIcons
    // runs each step, so the flying stars are exercised too.
    for (int step = 0; step < 20000 && !isLevelWon(state); ++step) {
        playStep(state);
        updateIcons(state.icons);
    }
    EXPECT_TRUE(isLevelWon(state));
    EXPECT_GT(state.deliveredCount, 0);
    EXPECT_EQ(state.lostCount, 0);
    // SDL_WasInit with every flag returns a nonzero mask if any SDL subsystem was started.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "the rules started SDL";
}

TEST(GameState, ReleaseBoardEmptiesEverything)
{
    levels::Board board(levels::text(levels::rows({"FBK"})));
    // A crate, the life slots and a selected switch give releaseBoard something to empty in every
    // container it is checked against.
    board.placeCrate(1, 0, 0);
    addLifeSlots(board.state);
    board.state.selectedSwitch = board.at(0, 0);
    releaseBoard(board.state);
    EXPECT_TRUE(board.state.objects.empty());
    EXPECT_TRUE(board.state.extras.empty());
    EXPECT_TRUE(board.state.switches.empty());
    EXPECT_TRUE(board.state.icons.empty());
    EXPECT_TRUE(board.state.level.tiles.empty());
    EXPECT_EQ(board.state.selectedSwitch, nullptr);
}

// Damaged copies of a good level, played for a while: every one is either
// refused or plays without touching memory it does not own.
TEST(GameState, DamagedLevelFilesNeverBreakPlay)
{
    const std::string good =
        levels::text(levels::rows({"", "..V.BBBFBBJ", ".......C..K", ".......C", "W.....GBBR", "C"}),
                     "cratespeed=3000000\ncrateinterval=3\n");
    const std::string alphabet = "=\n\r-+0123456789BCDEFGHIJKLMNOPQRSTUVWxyz. ";
    // A fixed seed makes every round's damage the same on each run.
    std::mt19937 random(1234);
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::string text = good;
        // random() % 6 gives 0 to 5, so each copy gets between 1 and 6 edits.
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            // at may equal the size, so an insert can append at the end. Replace and erase check
            // at < size, because no byte sits at that position.
            const size_t at = random() % (text.size() + 1);
            const char byte = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
            case 0: text.insert(at, 1, byte); break;
            case 1:
                if (at < text.size())
                    text[at] = byte;
                break;
            default:
                if (at < text.size())
                    text.erase(at, 1);
                break;
            }
        }
        levels::Board board(text, static_cast<unsigned>(round));
        // An empty tile table is how a refused level shows here; such a board is not played.
        if (board.state.level.tiles.empty()) {
            ++refused;
            continue;
        }
        // An accepted level must hold exactly width × height tiles, since play reads tiles by
        // position.
        ASSERT_EQ(board.state.level.tiles.size(),
                  static_cast<size_t>(board.state.level.width * board.state.level.height));
        for (int step = 0; step < 400; ++step) {
            playStep(board.state);
        }
    }
    // Both bounds must hold, so the damage both gets some levels refused and leaves others that
    // play.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 300);
}

}  // namespace
