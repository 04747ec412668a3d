#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "Difficulty.h"
#include "ReactionPlayer.h"

namespace {

using difficulty::Figures;
using difficulty::Table;

// A table whose four players all have the same figure on each level.
Table sameForAll(const std::vector<int>& figures)
{
    Table table;
    int level = 1;
    for (int figure : figures) {
        Figures& f = table[level++];
        for (int player = 0; player < difficulty::PlayerCount; ++player)
            f.of(player) = figure;
        f.margin = 60;
    }
    return table;
}

bool mentions(const std::vector<std::string>& problems, const std::string& text)
{
    for (const std::string& problem : problems)
        if (problem.find(text) != std::string::npos)
            return true;
    return false;
}

std::string joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

// Figures are reaction times: a harder level has a smaller one. A steady curve
// falls a rung at least every five levels, never climbs back by more than one
// rung, starts at 2 s or more and ends at its hardest, still winnable.
TEST(DifficultyCurve, KeepsItsRulesOnlyWhenSteady)
{
    // 2.0 s falling a rung every fourth level to 0.4 s.
    std::vector<int> steady;
    for (int level = 0; level < 30; ++level)
        steady.push_back(difficulty::Ladder[static_cast<std::size_t>(14 - level / 4)]);
    EXPECT_TRUE(difficulty::curveProblems(sameForAll(steady)).empty())
        << joined(difficulty::curveProblems(sameForAll(steady)));

    const struct {
        const char* what;
        std::vector<int> figures;
        const char* problem;
    } cases[] = {
        // 1.25 s to 2.0 s: two rungs up.
        {"a rise by two rungs", {200, 160, 125, 200, 160, 125, 100, 80}, "level 4 rises from level 3 by 2 rungs"},
        {"a plateau of five levels",
         {200, 160, 125, 125, 125, 125, 125, 100},
         "levels 3 to 7 fall by less than a rung"},
        // Down and up again by one rung: no rise too steep, but no fall either.
        {"a seesaw", {200, 160, 200, 160, 200, 160, 125, 100}, "levels 1 to 5 fall by less than a rung"},
        {"a rise by one rung", {200, 160, 125, 100, 63, 80, 50, 40}, ""},
        {"a last level easier than one before",
         {200, 160, 125, 100, 63, 50, 40, 50},
         "level 7 (0.4 s) is harder than the last"},
        {"a first level faster than 2 s",
         {160, 125, 100, 80, 63, 50, 40, 32},
         "level 1 needs a reaction faster than 2 s"},
        {"a last level too fast for a person",
         {200, 160, 125, 100, 80, 50, 32, 16},
         "the last level needs a reaction faster"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> problems = difficulty::curveProblems(sameForAll(c.figures));
        if (*c.problem) {
            EXPECT_TRUE(mentions(problems, c.problem)) << c.what << ":\n" << joined(problems);
        } else {
            EXPECT_TRUE(problems.empty()) << c.what << ":\n" << joined(problems);
        }
    }
}

// Each player's curve is judged on its own, and a level below the ladder
// (no reaction wins it) counts as the hardest of all.
TEST(DifficultyCurve, JudgesEveryPlayerOnItsOwn)
{
    Table table = sameForAll({200, 160, 125, 100, 80, 63, 50, 40});
    table[4].padSeen = 200;
    table[8].touchSeen = difficulty::BelowLadder;
    const std::vector<std::string> problems = difficulty::curveProblems(table);
    EXPECT_TRUE(mentions(problems, "d-pad-seen: level 4 rises from level 3 by 2 rungs")) << joined(problems);
    EXPECT_TRUE(mentions(problems, "touch-seen: the last level needs a reaction faster than 0.25 s"))
        << joined(problems);
    EXPECT_FALSE(mentions(problems, "touch: ")) << joined(problems);
    EXPECT_FALSE(mentions(problems, "d-pad: ")) << joined(problems);
}

TEST(DifficultyVisibility, NamesTheLevelsWhereAColourIsSeenLate)
{
    Table table = sameForAll({200, 160, 125, 100});
    table[2].margin = harness::SeenMarginSteps - 1;
    table[3].margin = -12;
    table[4].margin = harness::SeenMarginSteps;
    const std::vector<std::string> problems = difficulty::visibilityProblems(table);
    EXPECT_EQ(problems.size(), 2u) << joined(problems);
    EXPECT_TRUE(mentions(problems, "level 2: a crate's colour is seen only 0.49 s")) << joined(problems);
    EXPECT_TRUE(mentions(problems, "level 3: a crate's colour is seen only -0.12 s")) << joined(problems);
}

// The table file keeps every figure and the margin.
TEST(DifficultyTable, ReadsWhatItWrites)
{
    Table table = sameForAll({200, 160});
    table[2].pad = 125;
    table[2].touchSeen = 100;
    table[2].padSeen = difficulty::BelowLadder;
    table[2].margin = -5;
    const std::string path = testing::TempDir() + "difficulty-table.txt";
    {
        FILE* out = std::fopen(path.c_str(), "w");
        ASSERT_NE(out, nullptr);
        const std::string text = difficulty::tableText(table);
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    Table read;
    ASSERT_TRUE(difficulty::readTable(path, read));
    ASSERT_EQ(read.size(), 2u);
    for (int level : {1, 2}) {
        for (int player = 0; player < difficulty::PlayerCount; ++player)
            EXPECT_EQ(read[level].of(player), table[level].of(player)) << level << " " << player;
        EXPECT_EQ(read[level].margin, table[level].margin);
    }
    std::remove(path.c_str());
}

}  // namespace
