#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "BoardLikeness.h"
#include "Difficulty.h"
#include "GameSession.h"
#include "Harness.h"
#include "Image.h"
#include "LevelCheck.h"
#include "ReactionPlayer.h"
#include "rules/Board.h"
#include "scenes/SceneGame.h"
#include "view/BoardPictures.h"

namespace {

// The bottom strip of the level background holds the score and the life slots.
constexpr int HudTop = 212;

struct Box {
    float left, top, right, bottom;
};

Box boxOf(const tovi::Sprite& sprite)
{
    const float left = sprite.getPosition().x - sprite.getOrigin().x;
    const float top = sprite.getPosition().y - sprite.getOrigin().y;
    return {left, top, left + static_cast<float>(sprite.getImage()->getWidth()),
            top + static_cast<float>(sprite.getImage()->getHeight())};
}

bool overlaps(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string levelPath(int number)
{
    return std::string(PALLETTO_SOURCE_DIR) + "/levels/" + std::to_string(number) + ".lvl";
}

int shippedLevelCount()
{
    int count = 0;
    while (std::ifstream(levelPath(count + 1)))
        ++count;
    return count;
}

// The value of the level's "tiles" line.
std::string tilesOf(int number)
{
    std::ifstream in(levelPath(number));
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 6, "tiles=") == 0)
            return line.substr(6);
    return "";
}

difficulty::Table recordedFigures()
{
    difficulty::Table table;
    difficulty::readTable(std::string(PALLETTO_SOURCE_DIR) + "/docs/difficulty.txt", table);
    return table;
}

// Seeds of every proof: the sweep's.
constexpr int ProofSeeds = 5;

class ShippedLevels : public testing::TestWithParam<int> {
protected:
    void SetUp() override { harness::openGameRun(false); }
};

TEST(ShippedLevelSet, HasThirtyLevelsEachOnABoardOfItsOwn)
{
    EXPECT_EQ(shippedLevelCount(), 30);
    std::map<std::string, int> boards;
    for (int level = 1; level <= shippedLevelCount(); ++level) {
        const std::string tiles = tilesOf(level);
        EXPECT_FALSE(tiles.empty()) << "level " << level;
        const auto seen = boards.emplace(tiles, level);
        EXPECT_TRUE(seen.second) << "levels " << seen.first->second << " and " << level << " share a board";
    }
}

// No two boards read as one structure: whatever their gates' colours and at
// the best alignment, less than two thirds of their occupied cells agree.
TEST(ShippedLevelSet, NoTwoBoardsAreAlike)
{
    for (int first = 1; first <= shippedLevelCount(); ++first) {
        for (int second = first + 1; second <= shippedLevelCount(); ++second) {
            const Likeness likeness = boardLikeness(tilesOf(first), tilesOf(second));
            EXPECT_LT(likeness.share, LikenessLimit)
                << "levels " << first << " and " << second << " are alike (" << likeness.share << ", the second "
                << "shifted by " << likeness.columns << ", " << likeness.rows << ")";
        }
    }
}

// Every level has its four figures on the ladder and its visibility margin
// recorded.
TEST(ShippedLevelSet, HasItsDifficultyRecorded)
{
    const difficulty::Table table = recordedFigures();
    ASSERT_EQ(static_cast<int>(table.size()), shippedLevelCount()) << "docs/difficulty.txt lacks levels";
    for (const auto& entry : table) {
        for (int player = 0; player < difficulty::PlayerCount; ++player) {
            const int figure = entry.second.of(player);
            EXPECT_TRUE(figure == difficulty::BelowLadder || difficulty::rungOf(figure) >= 0)
                << "level " << entry.first << ": " << difficulty::PlayerColumns[player] << " figure " << figure
                << " off the ladder";
        }
        EXPECT_NE(entry.second.margin, difficulty::NoMargin) << "level " << entry.first;
    }
}

// The recorded figures make a steady curve for each of the four players
// (difficulty::curveProblems: no rise of more than a rung, a fall of a rung
// over every five levels, an easy first level, the last the hardest and
// still fair).
TEST(ShippedLevelSet, RecordedFiguresMakeASteadyCurve)
{
    const difficulty::Table table = recordedFigures();
    ASSERT_EQ(static_cast<int>(table.size()), shippedLevelCount()) << "docs/difficulty.txt lacks levels";
    for (const std::string& problem : difficulty::curveProblems(table))
        ADD_FAILURE() << problem;
}

// On every level and seed each crate's colour showed in time before its
// first switch, by the recorded margins.
TEST(ShippedLevelSet, RecordedMarginsShowEveryColourInTime)
{
    const difficulty::Table table = recordedFigures();
    ASSERT_EQ(static_cast<int>(table.size()), shippedLevelCount()) << "docs/difficulty.txt lacks levels";
    for (const std::string& problem : difficulty::visibilityProblems(table))
        ADD_FAILURE() << problem;
}

namespace {

// A figure as the levels' table shows it: "0.63 s", or "not won".
std::string secondsCell(int steps)
{
    if (steps == difficulty::BelowLadder)
        return "not won";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", steps / 100.0);
    return text;
}

// The value of a "key=number" line of the level's file.
int levelValue(int number, const std::string& key)
{
    std::ifstream in(levelPath(number));
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + "=") == 0)
            return std::atoi(line.c_str() + key.size() + 1);
    return -1;
}

// The cells of a Markdown table row, trimmed.
std::vector<std::string> cellsOf(const std::string& row)
{
    std::vector<std::string> cells;
    std::istringstream in(row.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) {
        const std::size_t first = cell.find_first_not_of(' ');
        const std::size_t last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

}  // namespace

// The curve plot and the levels' table show the recorded figures: whoever
// measures the levels anew regenerates both (tools/difficulty writes the
// plot; the table's rows are written by hand from docs/difficulty.txt).
TEST(ShippedLevelSet, PlotAndLevelTableShowTheRecordedFigures)
{
    const difficulty::Table table = recordedFigures();
    std::ifstream plot(std::string(PALLETTO_SOURCE_DIR) + "/docs/difficulty.svg", std::ios::binary);
    std::ostringstream plotted;
    plotted << plot.rdbuf();
    EXPECT_EQ(plotted.str(), difficulty::curveSvg(table))
        << "docs/difficulty.svg is not the plot of docs/difficulty.txt: run tools/difficulty with --out";

    std::ifstream readme(std::string(PALLETTO_SOURCE_DIR) + "/levels/README.md");
    std::string line;
    while (std::getline(readme, line) && line.rfind("| Level | Introduces |", 0) != 0) {}
    ASSERT_TRUE(readme) << "levels/README.md has no table of the shipped levels";
    const std::vector<std::string> heading = cellsOf(line);
    std::getline(readme, line);
    std::set<int> rows;
    while (std::getline(readme, line) && line.rfind("| ", 0) == 0) {
        const std::vector<std::string> cells = cellsOf(line);
        ASSERT_EQ(cells.size(), heading.size()) << line;
        const int level = std::atoi(cells[0].c_str());
        rows.insert(level);
        ASSERT_TRUE(table.count(level)) << "levels/README.md shows a level without figures: " << line;
        const difficulty::Figures& figures = table.at(level);
        const std::size_t first = cells.size() - 5;
        for (int player = 0; player < difficulty::PlayerCount; ++player)
            EXPECT_EQ(cells[first + static_cast<std::size_t>(player)], secondsCell(figures.of(player)))
                << "level " << level << ", " << heading[first + static_cast<std::size_t>(player)];
        EXPECT_EQ(cells.back(), secondsCell(figures.margin)) << "level " << level << ", margin";
        // The speed column starts with the file's speed in tiles a second.
        const double speed = std::atof(cells[first - 1].c_str());
        EXPECT_NEAR(speed, levelValue(level, "cratespeed") / 100000.0, 0.005) << "level " << level << ", speed";
    }
    EXPECT_EQ(static_cast<int>(rows.size()), shippedLevelCount()) << "levels/README.md lacks a level's row";
}

// Every piece of the board lies inside the view, above the score strip and
// clear of the pause and quit buttons; every truck starts out of sight.
TEST_P(ShippedLevels, LiesInTheViewClearOfTheHudAndTrucksDriveIn)
{
    harness::enterGame(GetParam(), 0);
    SceneGame& game = harness::gameScene();
    ASSERT_FALSE(game.getState().level.tiles.empty()) << "the level checker refused the file";
    harness::steps(1);
    const Box pause = boxOf(game.getPauseButton());
    const Box quit = boxOf(game.getQuitButton());
    int trucks = 0;
    for (const BoardObject* object : game.getState().objects) {
        const Box box = boxOf(objectSprite(game.getState(), *object));
        if (object->kind == Truck) {
            ++trucks;
            EXPECT_TRUE(box.right <= 0.0f || box.left >= 320.0f || box.top >= 240.0f)
                << "a truck at (" << object->position.x << ", " << object->position.y << ") starts in sight";
            continue;
        }
        const std::string where =
            "piece at (" + std::to_string(object->position.x) + ", " + std::to_string(object->position.y) + ")";
        EXPECT_GE(box.left, 0.0f) << where;
        EXPECT_GE(box.top, 0.0f) << where;
        EXPECT_LE(box.right, 320.0f) << where;
        EXPECT_LE(box.bottom, static_cast<float>(HudTop)) << where;
        EXPECT_FALSE(overlaps(box, pause)) << where;
        EXPECT_FALSE(overlaps(box, quit)) << where;
    }
    EXPECT_GE(trucks, 1);

    // Parked, every truck stands inside the view and above the score strip.
    for (int step = 0; step < 400; ++step)
        harness::steps(1);
    for (const BoardObject* object : game.getState().objects) {
        if (object->kind != Truck)
            continue;
        const Box box = boxOf(objectSprite(game.getState(), *object));
        EXPECT_TRUE(object->parked);
        EXPECT_GE(box.left, 0.0f);
        EXPECT_LE(box.right, 320.0f);
        EXPECT_LE(box.bottom, static_cast<float>(HudTop));
    }
}

TEST_P(ShippedLevels, PassesTheCheckerWithoutAWarning)
{
    for (const LevelProblem& problem : checkLevel(levelPath(GetParam())))
        ADD_FAILURE() << describe(problem);
}

INSTANTIATE_TEST_SUITE_P(Level, ShippedLevels, testing::Range(1, shippedLevelCount() + 1));

// Levels whose proofs run: all, or those PALLETTO_PROOF_LEVELS lists (the
// emulated ARM suite runs a few, as every proof there takes minutes).
bool provedHere(int level)
{
    const char* chosen = std::getenv("PALLETTO_PROOF_LEVELS");
    if (!chosen || !*chosen)
        return true;
    std::istringstream list(chosen);
    int n = 0;
    while (list >> n)
        if (n == level)
            return true;
    return false;
}

class LevelProof : public testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override { harness::openGameRun(false); }
};

// Won with no crate lost on every seed by each reaction-limited player at the
// level's recorded figure (or, recorded below the ladder, lost on a seed even
// at once). A player who must see the colours also measures, in its own
// play, that each crate's colour showed in time before its first switch.
TEST_P(LevelProof, IsWonAtItsRecordedFigure)
{
    const int level = std::get<0>(GetParam());
    const int player = std::get<1>(GetParam());
    if (!provedHere(level))
        GTEST_SKIP() << "PALLETTO_PROOF_LEVELS leaves level " << level << " out";
    const difficulty::Table table = recordedFigures();
    ASSERT_TRUE(table.count(level)) << "no figures recorded for level " << level;
    const int reaction = table.at(level).of(player);
    if (reaction == difficulty::BelowLadder) {
        // Recorded as lost even by an instant reaction: some seed is.
        bool lost = false;
        for (int seed = 1; seed <= ProofSeeds && !lost; ++seed)
            lost =
                !harness::playWithReaction(level, static_cast<unsigned>(seed), 0, harness::MeasuredPlayers[player]).won;
        EXPECT_TRUE(lost) << "won on every seed at reaction 0, but recorded as never won";
        return;
    }
    for (int seed = 1; seed <= ProofSeeds; ++seed) {
        const harness::ReactionResult result =
            harness::playWithReaction(level, static_cast<unsigned>(seed), reaction, harness::MeasuredPlayers[player]);
        EXPECT_TRUE(result.won) << "seed " << seed << " at reaction " << reaction << ": lost " << result.lost
                                << " after " << result.steps << " steps";
        if (harness::MeasuredPlayers[player].seenColour) {
            EXPECT_NE(result.seenMargin, INT_MAX) << "seed " << seed << ": no crate reached a switch";
            EXPECT_GE(result.seenMargin, harness::SeenMarginSteps)
                << "seed " << seed << ": a crate's colour showed only " << result.seenMargin
                << " steps before its first switch";
        }
    }
}

std::string proofName(const testing::TestParamInfo<std::tuple<int, int>>& info)
{
    static const char* const players[] = {"_Touch", "_Pad", "_TouchSeen", "_PadSeen"};
    return std::to_string(std::get<0>(info.param)) + players[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Level, LevelProof,
                         testing::Combine(testing::Range(1, shippedLevelCount() + 1),
                                          testing::Range(0, difficulty::PlayerCount)),
                         proofName);

}  // namespace
