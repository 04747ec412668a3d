#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "LevelFiles.h"
#include "rules/GameState.h"
#include "rules/Random.h"

namespace {
std::vector<std::uint32_t> firstDraws(std::uint64_t seed)
{
    Random random(seed);
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < 5; ++i)
        draws.push_back(random.next());
    return draws;
}

// The colours of the crates on the board at every step of a level, one after the other.
std::vector<int> cratesSeen(unsigned playSeed, std::uint64_t decorationSeed, int* score)
{
    std::ifstream file("levels/1.lvl");
    std::stringstream text;
    text << file.rdbuf();
    decorationRandom().setSeed(decorationSeed);
    levels::Board board(text.str(), playSeed);
    std::vector<int> colours;
    for (int step = 0; step < 4000; ++step) {
        updateObjects(board.state);
        for (const BoardObject* crate : board.crates())
            colours.push_back(crate->colour);
    }
    *score = board.state.score;
    return colours;
}
}  // namespace

// The sequence is the generator's, not the platform's: these values come from a
// separate implementation of the same algorithm, and every build (x86-64, armel,
// WebAssembly) must give them.
TEST(Random, SeedsGiveTheSameSequenceOnEveryPlatform)
{
    EXPECT_EQ(firstDraws(0), (std::vector<std::uint32_t>{0xdec9045d, 0x9a089d75, 0xab77d362, 0xc3e16405, 0x5c95a8da}));
    EXPECT_EQ(firstDraws(1), (std::vector<std::uint32_t>{0x650941ba, 0x54d30301, 0x25d2f321, 0x3fabdca9, 0x2ab8e0a6}));
    EXPECT_EQ(firstDraws(2026),
              (std::vector<std::uint32_t>{0x3d85dd4d, 0xea60b832, 0x07a9c363, 0x071b1bff, 0xd1f3d0c9}));
    Random reseeded(99);
    reseeded.next();
    reseeded.setSeed(1);
    EXPECT_EQ(reseeded.getSeed(), 1u);
    EXPECT_EQ(reseeded.next(), 0x650941bau);
}

TEST(Random, BelowStaysInRangeAndReachesEveryValue)
{
    Random random(3);
    for (const int bound : {1, 2, 3, 6, 37, 1000}) {
        std::vector<int> hits(static_cast<std::size_t>(bound), 0);
        for (int i = 0; i < bound * 50; ++i) {
            const int value = random.below(bound);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, bound);
            ++hits[static_cast<std::size_t>(value)];
        }
        for (int count : hits)
            EXPECT_GT(count, 0) << "bound " << bound;
    }
    EXPECT_EQ(random.below(0), 0);
    EXPECT_EQ(random.below(-4), 0);
}

// Stars burst from every scored crate; they must not change which crate comes next.
TEST(Random, DecorationNeverChangesPlay)
{
    int score = 0;
    const std::vector<int> reference = cratesSeen(1, 1, &score);
    ASSERT_GT(score, 0) << "no crate was scored, so no stars were drawn";
    int otherScore = 0;
    EXPECT_EQ(cratesSeen(1, 12345, &otherScore), reference);
    EXPECT_EQ(otherScore, score);
    EXPECT_NE(cratesSeen(2, 1, &otherScore), reference) << "the play seed must change the crates";
}

TEST(Random, ItsStateTakenAndGivenBackRepeatsTheNumbers)
{
    Random random(99);
    for (int i = 0; i < 5; ++i)
        random.next();
    const Random::State start = random.getState();
    std::vector<std::uint32_t> drawn;
    for (int i = 0; i < 20; ++i)
        drawn.push_back(random.next());
    Random again(1);
    again.setState(start);
    for (std::uint32_t value : drawn)
        EXPECT_EQ(again.next(), value);
    // The one state the generator cannot leave is never taken.
    again.setState(Random::State{});
    EXPECT_NE(again.next() | again.next(), 0u);
}
