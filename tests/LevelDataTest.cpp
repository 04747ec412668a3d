/*
 * Checks how level files become a LevelData: readInteger's parse of a leading decimal, the
 * key=value line rules, the object each tile code makes and where it sits in the row-major tiles
 * table of 18 columns, the truck bays' starting state, and which files readLevelFile rejects and
 * on what line. Files are built by levels::text and written with levels::write. levels::Board
 * loads one into a game state, optionally seeding the play random generator, and board.at looks up
 * a cell. A rejected file must leave tiles and colours empty when loaded with loadLevelFile, and
 * each valid edge file must read with no errors.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ios>

#include "LevelFiles.h"
#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/LevelData.h"
#include "rules/LevelFile.h"
#include "rules/Random.h"

namespace {

// ok is whether readInteger should accept the text, and value is what the target must hold
// afterwards; 42 means it was left as it was.
struct NumberCase {
    const char* text;
    bool ok;
    int value;
};

TEST(LevelData, ReadIntegerTakesALeadingDecimalInteger)
{
    // Leading spaces and a sign are taken, and reading stops at the first non-digit ("18 and
    // more", "18\r"). A space after the sign or a leading letter fails. A number past int range
    // ("99999999999") fails without touching the target.
    const NumberCase cases[] = {
        {"18", true, 18},          {"   18", true, 18}, {"-7", true, -7},   {"+5", true, 5},
        {"18 and more", true, 18}, {"18\r", true, 18},  {"007", true, 7},   {"abc", false, 42},
        {"", false, 42},           {"- 5", false, 42},  {"x18", false, 42}, {"99999999999", false, 42},
    };
    for (const NumberCase& c : cases) {
        // Each case starts from 42 so a failed read can be seen to leave the target unchanged.
        int value = 42;
        EXPECT_EQ(readInteger(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(LevelData, KeysFollowTheLineRules)
{
    // CR line ends, comments, near-miss keys, a later key winning and keys in
    // any order above "tiles".
    const std::string file = "a level by nobody\r\n"
                             "tiles\r\n"  // not a key line: its key would be "tiles\r"
                             "amountoftrucks=2\r\n"
                             "cratespertruck=4\r\n"
                             "Width=3\r\n"
                             "height =9\r\n"
                             "width=18\r\n"
                             "height=2\r\n"
                             "cratespeed= 150000 tiles\r\n"
                             "crateinterval=70\r\n"
                             "cratespeedincrement=25\r\n"
                             "amountoftrucks=+6\r\n"
                             "truckdelay=300\r\n"
                             "tiles=BBF\r\n";
    // Key names must match exactly, so "Width" and "height " with its space before the = are other
    // keys and are ignored. A leading space and trailing words in a value are allowed, and the
    // later amountoftrucks=+6 wins over 2.
    LevelData level;
    loadLevelFile(level, levels::write(file));
    EXPECT_EQ(level.width, 18);
    EXPECT_EQ(level.height, 2);
    // cratespeed is stored as the file value times 1/10,000,000, so 150000 gives 0.015.
    EXPECT_FLOAT_EQ(level.crateSpeed, 0.015f);
    EXPECT_FLOAT_EQ(level.crateInterval, 70.0f);
    // cratespeedincrement is scaled a further hundred times down, so 25 gives 25 × 10^-8 =
    // 0.00000025.
    EXPECT_FLOAT_EQ(level.crateSpeedIncrement, 0.00000025f);
    EXPECT_EQ(level.cratesPerTruck, 4);
    EXPECT_EQ(level.truckDelay, 300);
    EXPECT_EQ(level.truckCount, 6);
    // 36 cells are width 18 times height 2, the last values given for those keys.
    ASSERT_EQ(level.tiles.size(), 36u);
    for (size_t k = 0; k < level.tiles.size(); ++k) {
        BoardObject* tile = level.tiles[k];
        if (k > 2) {
            EXPECT_EQ(tile, nullptr) << k;
            continue;
        }
        ASSERT_NE(tile, nullptr) << k;
        EXPECT_EQ(tile->kind, Conveyor);
        EXPECT_EQ(tile->direction, 0);
        EXPECT_EQ(tile->isSwitch, k == 2);
        // switchState starts set on the plain belts too, not only on the switch at cell 2.
        EXPECT_TRUE(tile->switchState);
        EXPECT_EQ(tile->link, nullptr);
        EXPECT_FLOAT_EQ(tile->position.x, static_cast<float>(k));
        EXPECT_FLOAT_EQ(tile->position.y, 0.0f);
        delete tile;
    }
}

struct CodeCase {
    char code;
    int kind;
    int direction;
    int colour;
    bool isSwitch;
    int entry;  // table entry when written as code 5 (column 5, row 0)
};

TEST(LevelData, EveryTileCodeMakesItsObject)
{
    const CodeCase cases[] = {
        {'B', Conveyor, 0, 0, false, 5}, {'C', Conveyor, 1, 0, false, 5}, {'D', Conveyor, 2, 0, false, 5},
        {'E', Conveyor, 3, 0, false, 5}, {'F', Conveyor, 0, 0, true, 5},  {'G', Conveyor, 1, 0, true, 5},
        {'H', Conveyor, 2, 0, true, 5},  {'I', Conveyor, 3, 0, true, 5},  {'J', Gate, 0, 0, false, 5},
        {'K', Gate, 1, 0, false, 23},    {'L', Gate, 0, 1, false, 5},     {'M', Gate, 1, 1, false, 23},
        {'N', Gate, 0, 2, false, 5},     {'O', Gate, 1, 2, false, 23},    {'P', Gate, 0, 3, false, 5},
        {'Q', Gate, 1, 3, false, 23},    {'R', Gate, 0, 4, false, 5},     {'S', Gate, 1, 4, false, 23},
        {'T', Gate, 0, 5, false, 5},     {'U', Gate, 1, 5, false, 23},
    };
    for (const CodeCase& c : cases) {
        // A gate keeps the level valid when the code is a belt.
        levels::Board board(levels::text(levels::rows({std::string(".....") + c.code, "", "", "", "", "J"})));
        const std::vector<BoardObject*>& tiles = board.state.level.tiles;
        // 108 cells are 18 columns by the 6 rows the board text gives.
        ASSERT_EQ(tiles.size(), 108u) << c.code;
        BoardObject* object = tiles[static_cast<size_t>(c.entry)];
        ASSERT_NE(object, nullptr) << c.code;
        EXPECT_EQ(object->kind, c.kind) << c.code;
        EXPECT_EQ(object->direction, c.direction) << c.code;
        EXPECT_EQ(object->isSwitch, c.isSwitch) << c.code;
        if (c.kind == Gate) {
            EXPECT_EQ(object->colour, c.colour) << c.code;
        }
        EXPECT_FLOAT_EQ(object->position.x, 5.0f) << c.code;
        // A direction-1 gate is stored one row down, at entry 23 = 18 + 5 with y 1, and the cell
        // its code was written in (entry 5) stays empty.
        EXPECT_FLOAT_EQ(object->position.y, c.entry == 23 ? 1.0f : 0.0f) << c.code;
        if (c.entry == 23) {
            EXPECT_EQ(tiles[5], nullptr) << c.code;
        }
    }
}

TEST(LevelData, BytesThatAreNoCodeLeaveCellsEmpty)
{
    // The twelve bytes before J (a digit, capitals outside the code letters, lower case, space, CR
    // and tab) each leave their cell empty but still take a place, so J lands at column 12 as the
    // only object.
    levels::Board board(levels::text(std::string(".0Aa X\r\tbYZ[") + "J"));
    int objects = 0;
    for (BoardObject* tile : board.state.level.tiles)
        objects += tile != nullptr;
    EXPECT_EQ(objects, 1);
    EXPECT_NE(board.at(12, 0), nullptr);
}

TEST(LevelData, TruckBaysStartFiveTilesOut)
{
    // The bays draw their first countdowns in table order from the play generator.
    Random expected(7);
    // Countdowns are drawn below the crate interval of 37, in the order bays come in the table: V
    // at entry 40 (row 2, column 4) before W at entry 82 (row 4, column 10).
    const int firstCountdown = expected.below(37);
    const int secondCountdown = expected.below(37);
    // "V" as code 40 (4, 2) and "W" at (10, 4); the colours come from a far gate.
    levels::Board board(
        levels::text(levels::rows({"", "", "....V", "", "..........W", "J"}), "crateinterval=37\ncratespertruck=6\n"),
        7);

    // V's home is one column right of its code cell, at (5, 2), and it starts five columns left of
    // that at x 0 with a positive speed.
    BoardObject* v = board.state.level.tiles[40];
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->kind, Truck);
    EXPECT_EQ(v->direction, 0);
    EXPECT_FLOAT_EQ(v->home.x, 5.0f);
    EXPECT_FLOAT_EQ(v->home.y, 2.0f);
    EXPECT_FLOAT_EQ(v->position.x, 0.0f);
    EXPECT_FLOAT_EQ(v->position.y, 2.0f);
    EXPECT_FLOAT_EQ(v->speed, 0.02f);
    EXPECT_EQ(v->interval, 37);
    EXPECT_EQ(v->countdown, firstCountdown);
    EXPECT_EQ(v->cratesLeft, 6);
    EXPECT_EQ(v->cratesPerTruck, 6);
    EXPECT_EQ(v->wait, 0);
    EXPECT_FALSE(v->parked);
    EXPECT_FALSE(v->soundStarted);

    // W keeps its own cell as home and starts five rows below it, at y 9, with a negative speed,
    // so it moves back up towards home.
    BoardObject* w = board.at(10, 4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->direction, 1);
    EXPECT_FLOAT_EQ(w->home.x, 10.0f);
    EXPECT_FLOAT_EQ(w->home.y, 4.0f);
    EXPECT_FLOAT_EQ(w->position.x, 10.0f);
    EXPECT_FLOAT_EQ(w->position.y, 9.0f);
    EXPECT_FLOAT_EQ(w->speed, -0.02f);
    EXPECT_EQ(w->countdown, secondCountdown);
}

TEST(LevelData, TruckDelayFollowsTheFileWhenPositive)
{
    // A positive truckdelay is used as given, even the upper limit of 1000000, while zero, a
    // negative value or no key at all gives 500.
    const struct {
        const char* line;
        int delay;
    } cases[] = {{"truckdelay=250\n", 250},
                 {"truckdelay=0\n", 500},
                 {"truckdelay=-40\n", 500},
                 {"", 500},
                 {"truckdelay=1000000\n", 1000000}};
    for (const auto& c : cases) {
        std::string file = levels::text(levels::rows({"V", "", "", "", "", "J"}), c.line);
        // levels::text writes "truckdelay=500\n" by default, so the empty case erases those 15
        // characters to leave no truckdelay key at all.
        if (*c.line == '\0')
            file.erase(file.find("truckdelay=500\n"), 15);
        levels::Board board(file);
        ASSERT_NE(board.at(0, 0), nullptr) << c.line;
        EXPECT_EQ(board.at(0, 0)->delay, c.delay) << c.line;
    }
}

TEST(LevelData, ColoursAreAscendingAndUnique)
{
    // R and S are colour 4, J is 0, T is 5 and L is 1, giving {0, 1, 4, 5} sorted without repeats.
    // The lower gate K adds nothing new to J's 0.
    levels::Board mixed(levels::text(levels::rows({"RJRSJ", "", "TL"})));
    EXPECT_EQ(mixed.state.level.colours, (std::vector<int>{0, 1, 4, 5}));
    levels::Board blue(levels::text(levels::rows({"JJK"})));
    EXPECT_EQ(blue.state.level.colours, std::vector<int>{0});
}

TEST(LevelData, ShortTilesValueLeavesTheRestEmpty)
{
    // Three codes fill entries 0 to 2, and the other 105 of the 108 cells stay empty rather than
    // making an error.
    levels::Board board(levels::text("BBJ"));
    ASSERT_EQ(board.state.level.tiles.size(), 108u);
    for (size_t k = 3; k < 108; ++k)
        EXPECT_EQ(board.state.level.tiles[k], nullptr);
}

TEST(LevelData, BareTilesLineIsAnEmptyBoard)
{
    std::string file = levels::text("");
    // Dropping the "=" leaves a bare "tiles" line, which still counts as the board line and gives
    // an empty board, unlike "tiles\r" in the key test.
    file.replace(file.find("tiles="), 6, "tiles");
    levels::Board board(file);
    ASSERT_EQ(board.state.level.tiles.size(), 108u);
    EXPECT_TRUE(board.state.objects.empty());
}

TEST(LevelData, MissingFileGivesNoTiles)
{
    LevelData level;
    // tiles and colours are filled first, so the test shows that a failed read clears them rather
    // than just leaving them empty.
    level.tiles.push_back(nullptr);
    level.colours.push_back(3);
    loadLevelFile(level, "/nonexistent/levels/1.lvl");
    EXPECT_TRUE(level.tiles.empty());
    EXPECT_TRUE(level.colours.empty());
}

// A valid level with one belt line, a gate and a bay; each case breaks one rule.
std::string without(const std::string& key)
{
    std::string file = levels::text(levels::rows({"VBBJ"}));
    // The match includes "=", so "cratespeed" does not hit "cratespeedincrement". erase removes
    // everything from the key through its newline.
    const size_t at = file.find(key + "=");
    return file.erase(at, file.find('\n', at) + 1 - at);
}

TEST(LevelData, BrokenFilesAreRejected)
{
    const std::string good = levels::text(levels::rows({"VBBJ"}));
    const struct {
        const char* rule;
        std::string file;
        int line;
    } cases[] = {
        {"no tiles line",
         "width=18\nheight=6\ncratespeed=1\ncrateinterval=5\ncratespeedincrement=0\n"
         "cratespertruck=1\namountoftrucks=1\n",
         0},
        {"second tiles line", good + "tiles=BBJ\n", 10},
        {"width missing", without("width"), 8},
        {"height missing", without("height"), 8},
        {"crateinterval missing", without("crateinterval"), 8},
        {"cratespertruck missing", without("cratespertruck"), 8},
        {"cratespeed missing", without("cratespeed"), 0},
        {"cratespeedincrement missing", without("cratespeedincrement"), 0},
        {"amountoftrucks missing", without("amountoftrucks"), 0},
        {"layout key below tiles", without("crateinterval") + "crateinterval=100\n", 8},
        {"width not 18", levels::text("VBBJ", "width=17\n"), 9},
        {"width changed after tiles", good + "width=20\n", 10},
        {"height zero", levels::text("VBBJ", "height=0\n"), 9},
        {"height negative", levels::text("VBBJ", "height=-3\n"), 9},
        {"height absurd", levels::text("VBBJ", "height=2000000000\n"), 9},
        {"height changed after tiles", good + "height=7\n", 10},
        {"value not a number and no other", without("cratespertruck") + "cratespertruck=ten\n", 8},
        {"crateinterval below 1", levels::text("VBBJ", "crateinterval=0\n"), 9},
        {"cratespeed negative", levels::text("VBBJ", "cratespeed=-5\n"), 9},
        {"cratespeed absurd", levels::text("VBBJ", "cratespeed=10000001\n"), 9},
        {"cratespeedincrement negative", levels::text("VBBJ", "cratespeedincrement=-1\n"), 9},
        {"cratespeedincrement absurd", levels::text("VBBJ", "cratespeedincrement=100001\n"), 9},
        {"code beyond the table", levels::text(levels::rows({"VBBJ", "", "", "", "", ""}) + "B"), 9},
        {"lower gate in the last row", levels::text(levels::rows({"VBBJ", "", "", "", "", "K"})), 9},
        {"code on a lower gate's cell", levels::text(levels::rows({"VBBJ.K", ".....B"})), 9},
        {"bay without gate", levels::text(levels::rows({"VBBB"})), 9},
        {"crateinterval past its limit", levels::text("VBBJ", "crateinterval=1000001\n"), 9},
        {"crateinterval beyond a float's exact ints", levels::text("VBBJ", "crateinterval=2147483647\n"), 9},
        {"cratespertruck past its limit", levels::text("VBBJ", "cratespertruck=1001\n"), 9},
        {"truckdelay past its limit", levels::text("VBBJ", "truckdelay=1000001\n"), 9},
        {"amountoftrucks past its limit", levels::text("VBBJ", "amountoftrucks=1001\n"), 9},
        {"a layout key past its limit after tiles", good + "cratespertruck=2000000000\n", 10},
    };
    // Each file is read twice: readLevelFile for the first error and its line, then loadLevelFile
    // on the same path, which must leave tiles and colours empty.
    for (const auto& c : cases) {
        LevelData level;
        const std::string path = levels::write(c.file);
        const LevelFile read = readLevelFile(path);
        ASSERT_FALSE(read.errors.empty()) << c.rule;
        EXPECT_EQ(read.errors.front().line, c.line) << c.rule << ": " << read.errors.front().message;
        loadLevelFile(level, path);
        EXPECT_TRUE(level.tiles.empty()) << c.rule;
        EXPECT_TRUE(level.colours.empty()) << c.rule;
    }
}

TEST(LevelData, ValidEdgesAreAccepted)
{
    // Each file sits just on the accepted side of a rule: filler after the last cell, layout keys
    // repeated with the same values, play keys after tiles, a garbled later value once a number
    // was given, and every number at its upper bound or, where there is no lower limit, at the int
    // minimum.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"filler after the last cell", levels::text(levels::rows({"VBBJ", "", "", "", "", ""}) + ". \r")},
        {"a board without bays or gates", levels::text("BBB")},
        {"gates but no bay", levels::text("JKL")},
        {"lower gates stacked", levels::text(levels::rows({"K", "K", "K"}))},
        {"layout keys repeated after tiles", levels::text("VBJ") + "width=18\nheight=6\n"},
        {"play keys after tiles", without("cratespeed") + "cratespeed=5\n"},
        {"no truckdelay", without("truckdelay")},
        {"a later value that is not a number", levels::text("VBBJ", "cratespertruck=ten\n")},
        {"every number at its upper limit",
         levels::text("VBBJ",
                      "cratespeed=10000000\ncrateinterval=1000000\ncratespeedincrement=100000\n"
                      "cratespertruck=1000\ntruckdelay=1000000\namountoftrucks=1000\n")},
        {"numbers without a lower limit",
         levels::text("VBBJ",
                      "cratespertruck=-2147483648\ntruckdelay=-1\n"
                      "amountoftrucks=-2147483648\n")},
    };
    for (const auto& c : cases) {
        const LevelFile read = readLevelFile(levels::write(c.file));
        EXPECT_TRUE(read.errors.empty()) << c.what << ": " << (read.errors.empty() ? "" : read.errors.front().message);
    }
}

TEST(LevelData, RejectionNamesTheCell)
{
    // The lower gate K at (5, 0) also reaches (5, 1), so the B there is the cell rejected, and the
    // error carries column 5, row 1.
    const LevelFile read = readLevelFile(levels::write(levels::text(levels::rows({"VBBJ.K", ".....B"}))));
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(read.errors[0].column, 5);
    EXPECT_EQ(read.errors[0].row, 1);
}

}  // namespace
