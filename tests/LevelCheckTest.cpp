#include <gtest/gtest.h>

#include <string>

#include "LevelCheck.h"
#include "support/LevelFiles.h"

namespace {

// A board wholly on screen and clear of the HUD: a bay at (4, 9) unloading
// along row 9 into a blue gate at (13, 9).
std::string cleanRows(const std::string& extraRow10 = "", const std::string& row8 = "")
{
    return levels::rows({"", "", "", "", "", "", "", "", row8, "....V.BBBBBBBJ", extraRow10});
}

std::string file(const std::string& tiles, const std::string& keys = "") { return levels::text(tiles, "height=12\n" + keys); }

TEST(LevelCheck, CleanLevelHasNoProblems)
{
    const std::vector<LevelProblem> problems = checkLevel(levels::write(file(cleanRows())));
    for (const LevelProblem& p : problems)
        ADD_FAILURE() << describe(p);
}

TEST(LevelCheck, ErrorsComeWithLineAndCellAndStopTheWarnings)
{
    const std::vector<LevelProblem> problems =
        checkLevel(levels::write(file(cleanRows("", "......K"), "amountoftrucks=0\n") + "tiles=B\n"));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(describe(problems[0]),
              "line 11: cell (6, 9): error: tile code 'B' puts a second object into cell (6, 9), already taken by "
              "code 'K' at (6, 8)");
    EXPECT_EQ(describe(problems[1]),
              "line 12: error: a second \"tiles\" line (the board was already given on line 11)");
    EXPECT_EQ(describe(checkLevel("/nonexistent.lvl").at(0)), "error: cannot open the file");
}

TEST(LevelCheck, DesignWarningsNameTheCell)
{
    const struct {
        const char* what;
        std::string tiles;
        std::string keys;
        std::string expected;
    } cases[] = {
        {"belt off the board", levels::rows({"", "", "", "", "", "", "", "", "", "....V.BBBBBBBJ", "", ".................B"}),
         "", "cell (17, 11): warning: belt runs off the board"},
        {"belt into an empty cell", cleanRows("...........B"), "", "cell (11, 10): warning: belt leads into an empty cell"},
        {"switch both ways", cleanRows("", "........F"), "", "cell (8, 8): warning: switch (starting setting) leads into an empty cell"},
        {"belt into a bay", levels::rows({"", "", "", "", "", "", "", "", "", "...BV.BBBBBBBJ"}), "",
         "cell (3, 9): warning: belt leads into a truck bay"},
        {"unreached gate", cleanRows("..........T"), "", "cell (10, 10): warning: no belt, switch or truck delivers into this gate"},
        {"bay onto a gate", levels::rows({"", "", "", "", "", "", "", "", "", "....V.J"}), "",
         "cell (4, 9): warning: the truck's first cell is not a belt"},
        {"bay at the right edge", levels::rows({"", "", "", "", "", "", "", "", "", "....V.BBBBBBBJ...V"}), "",
         "cell (17, 9): warning: the truck would stand off the board"},
        {"cell off screen", levels::rows({"B", "", "", "", "", "", "", "", "", "....V.BBBBBBBJ"}), "",
         "cell (0, 0): warning: cell is not wholly on the visible screen"},
        {"parked truck off screen", cleanRows("C") + "W", "",
         "cell (0, 11): warning: the parked truck is not wholly on the visible screen"},
        {"under the score text", cleanRows() + levels::rows({"", ".B"}), "height=13\n",
         "cell (1, 12): warning: cell lies under the score text"},
        {"under the life slots", cleanRows() + levels::rows({"", "", "", "", "", "", "......B"}), "height=18\n",
         "cell (6, 17): warning: cell lies under the life slots"},
        {"under the pause button", cleanRows("", ".................B"), "",
         "cell (17, 8): warning: cell lies under the pause button"},
        {"still crates", cleanRows(), "cratespeed=0\n", "warning: \"cratespeed\" and \"cratespeedincrement\" are 0"},
        {"no bay", levels::rows({"", "", "", "", "", "", "", "", "", "......BBBBBBBJ"}), "",
         "warning: no truck bay, but \"amountoftrucks\" is above 0"},
        {"truck parks on a belt", levels::rows({"", "", "", "", "", "", "", "", "", "....VBBBBBBBBJ"}), "",
         "cell (4, 9): warning: the truck parks on top of the object at (5, 9)"},
        {"empty trucks", cleanRows(), "cratespertruck=0\n", "warning: \"cratespertruck\" is not above 0"},
        {"garbled value", cleanRows(), "cratespertruck=ten\n",
         "line 10: warning: the value of \"cratespertruck\" is not a number"},
        {"negative trucks", cleanRows(), "amountoftrucks=-1\n", "warning: \"amountoftrucks\" is negative"},
        // A gate one row in front of another covers most of its picture.
        {"gate hides a gate", cleanRows(".............R"), "",
         "cell (13, 9): warning: gate: "},
        {"gate hides a gate", cleanRows(".............R"), "",
         "pixels of its picture are hidden by the gate at (13, 10) (more than 100)"},
    };
    for (const auto& c : cases) {
        const std::vector<LevelProblem> problems = checkLevel(levels::write(file(c.tiles, c.keys)));
        bool found = false;
        std::string all;
        for (const LevelProblem& p : problems) {
            all += describe(p) + "\n";
            found = found || describe(p).find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.expected << "\" in\n" << all;
    }
}

}  // namespace
