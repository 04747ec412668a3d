#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "LevelFiles.h"
#include "rules/BoardObject.h"
#include "rules/Direction.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Truck.h"

namespace {

// What a bay did during a run of the objects pass.
struct Log {
    int parkedAt = -1;
    int waitingAt = -1;
    int refilledAt = -1;
    int parkedAgainAt = -1;
    std::vector<int> crateSteps;
    // The steps at which the pass gave each cue.
    std::map<Cue, std::vector<int>> cues;
};

// Runs the objects pass for n steps (the first is step 1) and logs the bay.
Log run(levels::Board& board, BoardObject* bay, int steps)
{
    Log log;
    for (int step = 1; step <= steps; ++step) {
        const bool wasParked = bay->parked;
        const int cratesBefore = bay->cratesLeft;
        const int waitBefore = bay->wait;
        updateObjects(board.state);
        for (Cue cue : board.state.cues)
            log.cues[cue].push_back(step);
        if (bay->parked && !wasParked)
            (log.parkedAt < 0 ? log.parkedAt : log.parkedAgainAt) = step;
        if (bay->cratesLeft < cratesBefore)
            log.crateSteps.push_back(step);
        if (bay->wait > 0 && waitBefore <= 0 && log.waitingAt < 0)
            log.waitingAt = step;
        if (bay->cratesLeft > cratesBefore && log.refilledAt < 0)
            log.refilledAt = step;
    }
    return log;
}

// One "V" bay at (0, 0): its truck unloads at (1, 0) onto the belt from (2, 0) to a gate.
std::string oneBay(const std::string& keys) { return levels::text(levels::rows({"V.BBBBBBBJ"}), keys); }

TEST(Truck, BacksInUnloadsLeavesWaitsAndComesBack)
{
    levels::Board board(oneBay("cratespertruck=1\namountoftrucks=2\ncrateinterval=1\n"));
    BoardObject* bay = board.at(0, 0);
    const Log log = run(board, bay, 2000);
    // 5 tiles at 0.02 a step in, 7 out, a pause of 500 steps, 7 in again.
    EXPECT_NEAR(log.parkedAt, 250, 1);
    ASSERT_EQ(log.crateSteps.size(), 2u);
    EXPECT_EQ(log.crateSteps[0], log.parkedAt + 1);
    EXPECT_NEAR(log.waitingAt - log.crateSteps[0], 350, 1);
    EXPECT_EQ(log.refilledAt - log.waitingAt, 500);
    EXPECT_NEAR(log.parkedAgainAt - log.refilledAt, 350, 1);
    EXPECT_EQ(board.state.trucksLeft, 1);
    // Heard once as it backs in, once as each crate comes out, once as it drives off.
    EXPECT_EQ(log.cues.at(Cue::TruckBack), (std::vector<int>{1, log.refilledAt + 1}));
    EXPECT_EQ(log.cues.at(Cue::CrateOut), log.crateSteps);
    EXPECT_EQ(log.cues.at(Cue::TruckDrive), (std::vector<int>{log.crateSteps[0] + 1, log.crateSteps[1] + 1}));
}

TEST(Truck, PlacesCratesOnTheFirstBeltEveryInterval)
{
    const int firstCountdown = Random(5).below(100);
    levels::Board board(oneBay("crateinterval=100\ncratespertruck=3\n"), 5);
    BoardObject* bay = board.at(0, 0);
    EXPECT_EQ(bay->countdown, firstCountdown);
    const Log log = run(board, bay, 700);
    ASSERT_EQ(log.crateSteps.size(), 3u);
    EXPECT_EQ(log.crateSteps[0], log.parkedAt + 1 + firstCountdown);
    EXPECT_EQ(log.crateSteps[1], log.crateSteps[0] + 100);
    EXPECT_EQ(log.crateSteps[2], log.crateSteps[1] + 100);
}

TEST(Truck, LaterVisitsWaitAFullIntervalAfterParking)
{
    levels::Board board(oneBay("crateinterval=100\ncratespertruck=1\namountoftrucks=2\n"));
    BoardObject* bay = board.at(0, 0);
    const Log log = run(board, bay, 2500);
    ASSERT_EQ(log.crateSteps.size(), 2u);
    EXPECT_EQ(log.crateSteps[1], log.parkedAgainAt + 100);
}

TEST(Truck, CountsDownWhileBlockedAndLeavesWhenFree)
{
    levels::Board board(oneBay("crateinterval=100\ncratespertruck=3\n"));
    BoardObject* bay = board.at(0, 0);
    BoardObject blocker;
    board.at(2, 0)->link = &blocker;
    const Log blocked = run(board, bay, 400);
    EXPECT_TRUE(blocked.crateSteps.empty());
    EXPECT_LT(bay->countdown, -40);
    board.at(2, 0)->link = nullptr;
    const Log freed = run(board, bay, 150);
    ASSERT_EQ(freed.crateSteps.size(), 2u);
    EXPECT_EQ(freed.crateSteps[0], 1);
    EXPECT_EQ(freed.crateSteps[1], 101);
}

TEST(Truck, UpBayDrivesInAlongTheColumn)
{
    // "W" at (2, 3): home (2, 3), crates go up the belt at (2, 2) into the gate at (2, 0).
    levels::Board board(
        levels::text(levels::rows({"..J", "..C", "..C", "..W"}), "crateinterval=1\ncratespertruck=1\n"));
    BoardObject* bay = board.at(2, 3);
    const Log log = run(board, bay, 300);
    EXPECT_NEAR(log.parkedAt, 250, 1);
    ASSERT_EQ(log.crateSteps.size(), 1u);
    EXPECT_FLOAT_EQ(bay->position.x, 2.0f);
    EXPECT_GT(bay->position.y, 3.0f);
    run(board, bay, 400);
    EXPECT_FLOAT_EQ(bay->position.y, 10.0f);
    EXPECT_GT(bay->wait, 0);
}

TEST(Truck, LevelHasBaysPlusTrucksMinusOneVisits)
{
    // Crates run off the short belt at once, so only the trucks set the pace.
    // With an even count on two bays the last refill once took away a visit
    // another bay's truck was already driving in for.
    const int perTruck = 3;
    for (int bays = 1; bays <= 2; ++bays) {
        for (int trucks = 0; trucks <= 4; ++trucks) {
            const std::string what = std::to_string(bays) + " bays, amountoftrucks=" + std::to_string(trucks);
            const std::string tiles =
                bays == 1 ? levels::rows({"V.B", "", "", "", "", "J"}) : levels::rows({"V.B", "", "V.B", "", "", "J"});
            levels::Board board(
                levels::text(tiles,
                             "crateinterval=1\ncratespeed=5000000\namountoftrucks=" + std::to_string(trucks) +
                                 "\ncratespertruck=" + std::to_string(perTruck) + "\n"));
            std::map<BoardObject*, BoardObject> before;
            for (BoardObject* object : board.state.objects)
                if (object->kind == Truck)
                    before[object] = *object;
            int crates = 0;
            int visits = 0;
            int step = 0;
            while (!isLevelWon(board.state) && step < 20000) {
                updateObjects(board.state);
                ++step;
                for (auto& bay : before) {
                    if (bay.first->cratesLeft < bay.second.cratesLeft)
                        crates += bay.second.cratesLeft - bay.first->cratesLeft;
                    if (bay.first->parked && !bay.second.parked)
                        ++visits;
                    bay.second = *bay.first;
                }
            }
            const int promised = trucks == 0 ? 0 : bays + trucks - 1;
            EXPECT_TRUE(isLevelWon(board.state)) << what;
            EXPECT_EQ(visits, promised) << what;
            EXPECT_EQ(crates, promised * perTruck) << what;
            // Nothing comes once the visits are used up.
            for (int i = 0; i < 2000; ++i)
                updateObjects(board.state);
            EXPECT_TRUE(board.crates().empty()) << what;
        }
    }
}

TEST(Truck, NoTrucksMeansWonAtTheFirstStep)
{
    levels::Board board(oneBay("amountoftrucks=0\n"));
    BoardObject* bay = board.at(0, 0);
    updateObjects(board.state);
    EXPECT_TRUE(isLevelWon(board.state));
    // The truck turns away without ever parking.
    const Log log = run(board, bay, 1000);
    EXPECT_EQ(log.parkedAt, -1);
    EXPECT_TRUE(log.crateSteps.empty());
    EXPECT_FLOAT_EQ(bay->position.x, bay->home.x - 7.0f);
}

TEST(Truck, WinWaitsForTheLastCrate)
{
    levels::Board board(oneBay("amountoftrucks=0\n"));
    BoardObject* crate = board.placeCrate(4, 0, Blue);
    EXPECT_FALSE(isLevelWon(board.state));
    board.state.objects.remove(crate);
    board.at(4, 0)->link = nullptr;
    delete crate;
    EXPECT_TRUE(isLevelWon(board.state));
    board.state.trucksLeft = 1;
    EXPECT_FALSE(isLevelWon(board.state));
}

TEST(Truck, FifthLostCrateFails)
{
    levels::Board board(oneBay(""));
    board.state.lostCount = 4;
    EXPECT_FALSE(isLevelFailed(board.state));
    board.state.lostCount = 5;
    EXPECT_TRUE(isLevelFailed(board.state));
}

}  // namespace
