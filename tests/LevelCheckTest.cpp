/*
 * Checks that checkLevel reports each problem in a level file as an error or warning, worded by
 * describe with its line and cell, and that a sound board yields nothing. Boards are built as row
 * strings by levels::rows, wrapped with key lines by levels::text and written to disk by
 * levels::write before they are checked, so every case reads a real file. The helpers cleanRows,
 * file and keyed each start from one quiet board and change one thing, so whatever the check
 * reports comes from that change. The last test measures boardLikeness, the share of cells two
 * boards hold alike at the best small shift.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "BoardLikeness.h"
#include "LevelCheck.h"
#include "LevelFiles.h"

namespace {

// A board wholly on screen and clear of the HUD: a bay at (4, 9) unloading
// along row 9 into a blue gate at (13, 9).
std::string cleanRows(const std::string& extraRow10 = "", const std::string& row8 = "")
{
    // Rows 0 to 7 stay empty so the belt row is row 9. row8 and extraRow10 let a case put one
    // extra cell just above or below the belt without retyping the board, and an empty text leaves
    // that row blank.
    return levels::rows({"", "", "", "", "", "", "", "", row8, "....V.BBBBBBBJ", extraRow10});
}

// The height line comes before any extra keys, so a case that passes its own height, such as
// "height=13", gives it after the default one.
std::string file(const std::string& tiles, const std::string& keys = "")
{
    return levels::text(tiles, "height=12\n" + keys);
}

TEST(LevelCheck, CleanLevelHasNoProblems)
{
    // Each problem becomes a failure carrying its description, so a broken check names every
    // complaint at once instead of only a count.
    const std::vector<LevelProblem> problems = checkLevel(levels::write(file(cleanRows())));
    for (const LevelProblem& p : problems)
        ADD_FAILURE() << describe(p);
}

TEST(LevelCheck, ErrorsComeWithLineAndCellAndStopTheWarnings)
{
    // The K in row 8 at column 6 also claims (6, 9), the cell below it, where the belt row already
    // has a B, so the tiles line gets a collision error. The tiles line appended after the board
    // gives the second error. Exactly two problems come back, both errors, so no warning is listed
    // beside them.
    const std::vector<LevelProblem> problems =
        checkLevel(levels::write(file(cleanRows("", "......K"), "amountoftrucks=0\n") + "tiles=B\n"));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(describe(problems[0]),
              "line 11: cell (6, 9): error: tile code 'B' puts a second object into cell (6, 9), already taken by "
              "code 'K' at (6, 8)");
    EXPECT_EQ(describe(problems[1]),
              "line 12: error: a second \"tiles\" line (the board was already given on line 11)");
    // A path that cannot be read gives a problem with neither line nor cell.
    EXPECT_EQ(describe(checkLevel("/nonexistent.lvl").at(0)), "error: cannot read the file: no such file");
}

// The nine keys on lines 1 to 8 in this order, with the tiles line after them.
const char* const Keys[] = {
    "width=18",          "height=12",      "cratespeed=200000", "crateinterval=100", "cratespeedincrement=0",
    "cratespertruck=10", "truckdelay=500", "amountoftrucks=3"};

// The keys with some lines changed (an empty text drops the line), the board,
// then the lines below it.
std::string keyed(std::initializer_list<std::pair<int, std::string>> changed, const std::string& below = "")
{
    std::string text;
    for (int line = 1; line <= 8; ++line) {
        std::string key = Keys[line - 1];
        for (const auto& change : changed)
            if (change.first == line)
                key = change.second;
        if (!key.empty())
            text += key + "\n";
    }
    return text + "tiles=" + cleanRows() + "\n" + below;
}

TEST(LevelCheck, EachFaultOfANumberOnceWithItsLine)
{
    // Each case lists every description expected, in order, and the whole list is compared. A
    // problem reported twice, or a stray warning, fails the case as surely as a missing one, and
    // the line numbers follow keyed's counting.
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> expected;
    } cases[] = {
        {"width only below the tiles",
         keyed({{1, ""}}, "width=18\n"),
         {"line 8: error: \"width\" must be given above the \"tiles\" line"}},
        {"height only below the tiles",
         keyed({{2, ""}}, "height=12\n"),
         {"line 8: error: \"height\" must be given above the \"tiles\" line"}},
        {"crateinterval only below the tiles, and out of range",
         keyed({{4, ""}}, "crateinterval=0\n"),
         {"line 8: error: \"crateinterval\" must be given above the \"tiles\" line",
          "line 9: error: \"crateinterval\" must be 1 to 1000000"}},
        {"width changed below the tiles",
         keyed({}, "width=20\n"),
         {"line 10: error: \"width\" must be 18, the length of a row of the tiles value"}},
        {"height changed below the tiles",
         keyed({}, "height=13\n"),
         {"line 10: error: \"height\" changes after the \"tiles\" line; the board was laid out with 12 rows"}},
        {"a crate interval that overflows an int as a float",
         keyed({{4, "crateinterval=2147483647"}}),
         {"line 4: error: \"crateinterval\" must be 1 to 1000000"}},
        {"out of range above and below the tiles",
         keyed({{4, "crateinterval=0"}}, "crateinterval=2000000\n"),
         {"line 4: error: \"crateinterval\" must be 1 to 1000000",
          "line 10: error: \"crateinterval\" must be 1 to 1000000"}},
        {"every other number past its limit",
         keyed({{3, "cratespeed=10000001"},
                {5, "cratespeedincrement=100001"},
                {6, "cratespertruck=1001"},
                {7, "truckdelay=1000001"},
                {8, "amountoftrucks=1001"}}),
         {"line 3: error: \"cratespeed\" must be 0 to 10000000",
          "line 5: error: \"cratespeedincrement\" must be 0 to 100000",
          "line 6: error: \"cratespertruck\" must be at most 1000",
          "line 7: error: \"truckdelay\" must be at most 1000000",
          "line 8: error: \"amountoftrucks\" must be at most 1000"}},
        {"warnings about a value",
         keyed({{6, "cratespertruck=0"}, {8, "amountoftrucks=-1"}}),
         {"line 6: warning: \"cratespertruck\" is not above 0: trucks bring nothing",
          "line 8: warning: \"amountoftrucks\" is negative"}},
        // A crate leaves its truck after one tile. Ten minutes are 60,000
        // steps, and a unit of "cratespeed" is 1/10,000,000 tile a step: one
        // tile in 60,000 steps takes 166.7 units.
        {"a crate speed that never gets a crate off its truck",
         keyed({{3, "cratespeed=1"}}),
         {"line 3: warning: \"cratespeed\" is so slow that no crate leaves its truck within 10 minutes: the level "
          "would hardly ever end"}},
        {"a crate speed just too slow for 10 minutes",
         keyed({{3, "cratespeed=166"}}),
         {"line 3: warning: \"cratespeed\" is so slow that no crate leaves its truck within 10 minutes: the level "
          "would hardly ever end"}},
        {"a crate speed just fast enough", keyed({{3, "cratespeed=167"}}), {}},
        {"no speed at first, but a growth that gets the crates going",
         keyed({{3, "cratespeed=0"}, {5, "cratespeedincrement=1"}}),
         {}},
        {"no speed and no growth",
         keyed({{3, "cratespeed=0"}}),
         {"line 3: warning: \"cratespeed\" and \"cratespeedincrement\" are 0: crates never move"}},
    };
    // The speed cases sit on either side of the ten-minute threshold. 166 × 60,000 = 9,960,000
    // units falls short of the 10,000,000 a tile needs, while 167 × 60,000 = 10,020,000 reaches
    // it, so only 167 is quiet.
    for (const auto& c : cases) {
        std::vector<std::string> described;
        // Each file is written, then checked, and its descriptions are gathered in the order
        // checkLevel reports them.
        for (const LevelProblem& p : checkLevel(levels::write(c.file)))
            described.push_back(describe(p));
        EXPECT_EQ(described, c.expected) << c.what;
    }
}

TEST(LevelCheck, DesignWarningsNameTheCell)
{
    // Only a fragment of expected must appear in some description, so a case pins just the part
    // that matters. The two "gate hides a gate" cases check the start and end of one message and
    // leave its pixel count free.
    const struct {
        const char* what;
        std::string tiles;
        std::string keys;
        std::string expected;
    } cases[] = {
        {"belt off the board",
         levels::rows({"", "", "", "", "", "", "", "", "", "....V.BBBBBBBJ", "", ".................B"}), "",
         "cell (17, 11): warning: belt runs off the board"},
        {"belt into an empty cell", cleanRows("...........B"), "",
         "cell (11, 10): warning: belt leads into an empty cell"},
        {"switch both ways", cleanRows("", "........F"), "",
         "cell (8, 8): warning: switch (starting setting) leads into an empty cell"},
        {"belt into a bay", levels::rows({"", "", "", "", "", "", "", "", "", "...BV.BBBBBBBJ"}), "",
         "cell (3, 9): warning: belt leads into a truck bay"},
        {"unreached gate", cleanRows("..........T"), "",
         "cell (10, 10): warning: no belt, switch or truck delivers into this gate"},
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
        {"gate hides a gate", cleanRows(".............R"), "", "cell (13, 9): warning: gate: "},
        {"gate hides a gate", cleanRows(".............R"), "",
         "pixels of its picture are hidden by the gate at (13, 10) (more than 100)"},
    };
    for (const auto& c : cases) {
        const std::vector<LevelProblem> problems = checkLevel(levels::write(file(c.tiles, c.keys)));
        bool found = false;
        // All descriptions are kept so that a miss prints what the check did report.
        std::string all;
        for (const LevelProblem& p : problems) {
            all += describe(p) + "\n";
            // found is ORed over every problem, so other warnings on the same board do not matter;
            // the expected text only has to be among them.
            found = found || describe(p).find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.expected << "\" in\n" << all;
    }
}

// Boards that hide what the player must read or aim at, each beside a near
// board that does not: the warning names the cell on the first, and the
// second has no problem at all.
TEST(LevelCheck, WarnsWhereADecisionIsHidden)
{
    // The truck parks at (5, 9) and unloads onto (6, 9).
    const std::string switchFurtherOn =
        levels::rows({"", "", "", "", "", "", "", ".........K", "", "....V.BBBF", ".........BJ"});
    // A belt from above joins the truck's belt at (9, 9); (10, 9) runs straight on to the switch.
    const std::string straightAfterMerge =
        levels::rows({"", "", "", "", "", "", "", "...........K", ".........E", "....V.BBBBBF", "...........BJ"});
    // Each case pairs a board that must give the expected warning with a near board that must give
    // nothing. switchFurtherOn and straightAfterMerge serve as the quiet twin of more than one
    // case.
    const struct {
        const char* what;
        std::string warns;
        std::string quiet;
        std::string expected;
    } cases[] = {
        {"a switch where the truck unloads",
         levels::rows({"", "", "", "", "", "", "", "......K", "", "....V.F", "......BJ"}), switchFurtherOn,
         "cell (6, 9): warning: switch: 62 % of its picture lies under the truck parked at (5, 9)"},
        {"a gate one cell on from the truck",
         levels::rows({"", "", "", "", "", "", "", ".......K", "", "....V.BF", ".......BJ"}), switchFurtherOn,
         "cell (7, 7): warning: gate: 11 % of its picture lies under the truck parked at (5, 9)"},
        {"a merge right before a switch",
         levels::rows({"", "", "", "", "", "", "", "...........K", "..........E", "....V.BBBBBF", "...........BJ"}),
         straightAfterMerge,
         "cell (10, 9): warning: ways merge at a right angle here and feed the switch at (11, 9) with no straight "
         "belt cell between"},
        {"a belt running into a switch from the front",
         levels::rows({"", "", "", "", "", "", "", "...........K", "", "....V.BBBBBFD", "...........BJ"}),
         straightAfterMerge, "cell (11, 9): warning: ways merge at a right angle onto this switch"},
        {"a merge with only a corner before the switch",
         levels::rows({"", "", "", "", "", "", "...........K", "", "..........BF", "....V.BBBBCBJ", "..........C"}),
         levels::rows(
             {"", "", "", "", "", "...........K", "", "..........BF", "..........CBJ", "....V.BBBBC", "..........C"}),
         "cell (10, 9): warning: ways merge at a right angle here and feed the switch at (11, 8)"},
        {"a gate at the right edge of the screen",
         levels::rows({"", "", "", "", "", "", "", "", "", "....V.BBBBBBBBBBJ"}), cleanRows(),
         "cell (16, 9): warning: gate: its picture touches the edge of the screen and reads as cut off"},
    };
    for (const auto& c : cases) {
        std::string all;
        bool found = false;
        for (const LevelProblem& p : checkLevel(levels::write(file(c.warns)))) {
            all += describe(p) + "\n";
            found = found || describe(p).find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.expected << "\" in\n" << all;
        // The quiet board gets no substring test: any problem at all on it fails the case, which
        // keeps the warning from firing on the harmless layout.
        for (const LevelProblem& p : checkLevel(levels::write(file(c.quiet))))
            ADD_FAILURE() << c.what << ", the quiet board: " << describe(p);
    }
}

TEST(BoardLikeness, CountsTheCellsBothBoardsShareAtTheBestShift)
{
    // stair holds eight objects across rows 6 to 10 (K, C, V, B, F, B, B, J), which is where the
    // 7/8 of the one-cell case comes from.
    const std::string stair = levels::rows({"", "", "", "", "", "", "......K", "", "......C", "...V.BF", "......BBJ"});
    // share counts the cells holding alike objects in both boards at the best shift. Gates of
    // other colours still count as alike and give 1.0. A belt turned to another direction among
    // eight cells gives 7/8 = 0.875. Two empty boards count as identical rather than dividing zero
    // by zero.
    const struct {
        const char* what;
        std::string first;
        std::string second;
        double share;
    } cases[] = {
        {"identical boards", stair, stair, 1.0},
        {"a copy shifted by three columns and two rows", stair,
         levels::rows({"", "", "", "", "", "", "", "", ".........K", "", ".........C", "......V.BF", ".........BBJ"}),
         1.0},
        {"a copy with gates of other colours", stair,
         levels::rows({"", "", "", "", "", "", "......U", "", "......C", "...V.BF", "......BBR"}), 1.0},
        {"disjoint boards", levels::rows({"BBB"}), levels::rows({"CCC"}), 0.0},
        // Alike only when shifted by four columns, one beyond the shifts tried.
        {"beyond the shifts tried", levels::rows({"BC"}), levels::rows({"....BC"}), 0.0},
        // The same eight cells, seven with the same code.
        {"one cell changed", stair,
         levels::rows({"", "", "", "", "", "", "......K", "", "......C", "...V.BF", "......BCJ"}), 7.0 / 8.0},
        {"two empty boards", "", "", 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(boardLikeness(c.first, c.second).share, c.share) << c.what;
    // The copy lies three columns right of stair and two rows down, and the shift comes back as -3
    // and -2, so columns and rows give the offset that carries the second board back onto the
    // first.
    const Likeness shifted = boardLikeness(stair, cases[1].second);
    EXPECT_EQ(shifted.columns, -3);
    EXPECT_EQ(shifted.rows, -2);
}

}  // namespace
