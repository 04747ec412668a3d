/*
 * Pins the board's geometry and picture rules: the board-to-screen mapping, cell lookups at the
 * edges, belt and switch picture names from neighbours and blink state, the depth key with its
 * one-pass insertion sort, and switch picking by screen point and by direction. Most tests build a
 * board from level text through levels::Board and call the free functions on its state. The depth
 * tests use hand-made objects instead. Each rule is a table of cases, so a new case is one more
 * row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>

#include "LevelFiles.h"
#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/Direction.h"
#include "view/DepthOrder.h"

namespace {

using tovi::Vector2f;

// The cases fit x = 20·(column + row) − 200 and y = 120 + 10·(row − column): (1.5, 0.25) gives
// 20·1.75 − 200 = −165 and 120 − 12.5 = 107.5.
TEST(Board, BoardToScreen)
{
    const struct {
        Vector2f board;
        Vector2f screen;
    } cases[] = {
        {Vector2f(0, 0), Vector2f(-200, 120)},
        {Vector2f(9, 9), Vector2f(160, 120)},
        {Vector2f(18, 0), Vector2f(160, -60)},
        {Vector2f(1.5f, 0.25f), Vector2f(-165, 107.5f)},
    };
    for (const auto& c : cases) {
        const Vector2f p = boardToScreen(c.board);
        EXPECT_FLOAT_EQ(p.x, c.screen.x) << c.board.x << "," << c.board.y;
        EXPECT_FLOAT_EQ(p.y, c.screen.y) << c.board.x << "," << c.board.y;
    }
}

TEST(Board, CellLookupStaysOnTheBoard)
{
    // The text has six rows, the last 18 cells long, so the checks below treat columns 0 to 17 and
    // rows 0 to 5 as on the board; (17.9, 5.99) still lands in the last cell, while column 18 and
    // row 6 fall off.
    levels::Board board(levels::text(levels::rows({"B", "", "", "", "", ".................B"})));
    EXPECT_NE(cellAt(board.state.level, 0, 0), nullptr);
    EXPECT_NE(cellAt(board.state.level, Vector2f(17.9f, 5.99f)), nullptr);
    EXPECT_EQ(cellAt(board.state.level, -1, 0), nullptr);
    EXPECT_EQ(cellAt(board.state.level, 18, 0), nullptr);
    EXPECT_EQ(cellAt(board.state.level, 0, 6), nullptr);
    EXPECT_EQ(neighbourCell(board.state.level, Vector2f(0, 0), DirectionUp), nullptr);
    // From (17, 4.5) one step down ends in the (17, 5) cell, the last row.
    EXPECT_EQ(neighbourCell(board.state.level, Vector2f(17, 4.5f), DirectionDown), board.at(17, 5));
}

// Belt under test at (5, 2); neighbours are plain belts in the named sides.
std::string beltWith(char belt, bool right, bool up, bool left, bool down)
{
    // Each row is 18 cells; the leading empty row in the list puts row1, row2 and row3 at board
    // rows 1 to 3, so the belt is at (5, 2).
    std::string row1(18, '.'), row2(18, '.'), row3(18, '.');
    row2[5] = belt;
    if (right)
        row2[6] = 'B';
    if (up)
        row1[5] = 'B';
    if (left)
        row2[4] = 'B';
    if (down)
        row3[5] = 'B';
    return levels::text(levels::rows({"", row1, row2, row3}));
}

TEST(Board, BeltPictureFollowsNeighbours)
{
    const struct {
        char belt;
        bool right, up, left, down;
        const char* picture;
    } cases[] = {
        {'B', true, true, false, false, "conveyor 3 turn"},  {'B', true, false, false, true, "conveyor 2 turn"},
        {'B', true, false, true, false, "conveyor 02"},      {'B', true, true, true, true, "conveyor 02 cross"},
        {'B', true, true, true, false, "conveyor 02 con 1"}, {'B', true, false, true, true, "conveyor 02 con 3"},
        {'B', false, false, false, false, "conveyor 02"},    {'D', false, false, false, true, "conveyor 1 turn"},
        {'C', false, false, true, false, "conveyor 0 turn"}, {'C', true, false, false, false, "conveyor 3 turn"},
        {'C', false, true, true, true, "conveyor 13 con 2"}, {'C', true, true, false, true, "conveyor 13 con 0"},
        {'E', true, true, true, true, "conveyor 13 cross"},  {'E', false, true, false, true, "conveyor 13"},
    };
    // Each case gets a fresh board, so no neighbour from an earlier case is left over.
    for (const auto& c : cases) {
        levels::Board board(beltWith(c.belt, c.right, c.up, c.left, c.down));
        EXPECT_EQ(beltPicture(board.state, *board.at(5, 2)), c.picture)
            << c.belt << " r" << c.right << " u" << c.up << " l" << c.left << " d" << c.down;
    }
}

TEST(Board, SwitchPictureShowsItsCurveAndBlinks)
{
    const struct {
        int level;
        bool selected;
        int step;
        bool state;
        const char* picture;
    } cases[] = {
        {2, false, 0, true, "conveyor 0 turn high"},
        {2, false, 30, false, "conveyor 1 turn high"},
        {2, true, 10, false, "conveyor 1 turn"},
        {2, true, 20, true, "conveyor 0 turn high"},
        // The first level before any crate is out: no hint yet.
        {1, false, 20, true, "conveyor 0 turn high"},
        {1, true, 10, true, "conveyor 0 turn"},
    };
    levels::Board board(levels::text(levels::rows({"", "", ".....F"})));
    BoardObject* sw = board.at(5, 2);
    // At level 2 an unselected switch always keeps "high", while a selected one drops it at step
    // 10 and has it at step 20, so the cursor blinks; switchState true shows curve 0 and false
    // curve 1.
    for (const auto& c : cases) {
        board.state.levelNumber = c.level;
        board.state.selectedSwitch = c.selected ? sw : nullptr;
        board.state.stepCount = c.step;
        sw->switchState = c.state;
        EXPECT_EQ(beltPicture(board.state, *sw), c.picture) << "level " << c.level << " step " << c.step;
    }

    // A crate riding to the switch: the first level's hint blinks every
    // switch but the cursor, until a crate has been through one or a crate
    // has reached a gate.
    board.state.levelNumber = 1;
    board.state.selectedSwitch = nullptr;
    // Standing on the switch's point on its way in, it has had no decision yet.
    BoardObject* crate = board.placeCrate(5, 2, 0);
    const struct {
        int step;
        bool through;
        int delivered;
        const char* picture;
    } hint[] = {
        {19, false, 0, "conveyor 0 turn high"}, {20, false, 0, "conveyor 0 turn"},
        {40, false, 0, "conveyor 0 turn high"}, {20, true, 0, "conveyor 0 turn high"},
        {20, false, 1, "conveyor 0 turn high"},
    };
    // With no cursor the level 1 hint is off at step 20 and on at 19 and 40; a crate already
    // through, or one crate delivered, keeps it on.
    for (const auto& h : hint) {
        board.state.stepCount = h.step;
        board.state.deliveredCount = h.delivered;
        // visitedSwitches holds the cell index row·18 + column, 41 for (5, 2); a link that still
        // points at the switch marks the crate as not yet through it.
        crate->visitedSwitches = {2 * 18 + 5};
        crate->link = h.through ? nullptr : sw;
        EXPECT_EQ(beltPicture(board.state, *sw), h.picture)
            << "step " << h.step << (h.through ? ", a crate through the switch" : "") << ", " << h.delivered
            << " delivered";
    }
    // Selected at step 10, the switch shows its plain picture even where the hint rule would
    // apply.
    board.state.selectedSwitch = sw;
    board.state.stepCount = 10;
    EXPECT_EQ(beltPicture(board.state, *sw), "conveyor 0 turn") << "the cursor blinks on its own";

    // Another switch letter, at level 3 with switchState false, still shows curve 0.
    levels::Board up(levels::text(levels::rows({"", "", ".....I"})));
    up.state.levelNumber = 3;
    up.at(5, 2)->switchState = false;
    EXPECT_EQ(beltPicture(up.state, *up.at(5, 2)), "conveyor 0 turn high");
}

// Only kind and position are set; every other field keeps BoardObject's defaults.
BoardObject object(int kind, float x, float y)
{
    BoardObject o;
    o.kind = kind;
    o.position = Vector2f(x, y);
    return o;
}

TEST(Board, DepthKeyAddsTheKindBias)
{
    // The values fit squared distance from the (18, 0) corner plus a per-kind bias: 0 for belts
    // and gate walls, 36 for crates, 6.8² for gates, 900 for trucks; (15, 4) gives 9 + 16 = 25.
    EXPECT_FLOAT_EQ(depthKey(object(Conveyor, 18, 0)), 0.0f);
    EXPECT_FLOAT_EQ(depthKey(object(GateBackground, 15, 4)), 25.0f);
    EXPECT_FLOAT_EQ(depthKey(object(Crate, 17, 0)), 37.0f);
    EXPECT_FLOAT_EQ(depthKey(object(Gate, 16, 0)), 4.0f + 6.8f * 6.8f);
    EXPECT_FLOAT_EQ(depthKey(object(Truck, 18, 1)), 901.0f);
    // At one point a crate covers the belt and the gate front covers the crate.
    EXPECT_LT(depthKey(object(Conveyor, 4, 2)), depthKey(object(Crate, 4, 2)));
    EXPECT_LT(depthKey(object(Crate, 4, 2)), depthKey(object(Gate, 4, 2)));
}

TEST(Board, OneInsertionPassSortsStably)
{
    // By that reckoning the keys are: corner 0, gate wall and gate belt 68 each, crate 104, far
    // belt 349, near truck 901.
    BoardObject farBelt = object(Conveyor, 0, 5);
    BoardObject background = object(GateBackground, 10, 2);
    BoardObject gateBelt = object(Conveyor, 10, 2);
    BoardObject nearTruck = object(Truck, 17, 0);
    BoardObject crate = object(Crate, 10, 2);
    BoardObject corner = object(Conveyor, 18, 0);
    std::list<BoardObject*> list = {&farBelt, &background, &gateBelt, &nearTruck, &crate, &corner};
    // depthSortStep is called once for each position, front to back; after that single pass the
    // list is in ascending key order.
    for (auto it = list.begin(); it != list.end(); ++it)
        depthSortStep(list, it);
    // The gate wall stays ahead of the gate belt because their keys are equal and the sort keeps
    // input order.
    const std::list<BoardObject*> expected = {&corner, &background, &gateBelt, &crate, &farBelt, &nearTruck};
    EXPECT_EQ(list, expected);
}

TEST(Board, SwitchNearPicksTheClosestWithin30Pixels)
{
    // Switches at (9, 9) -> (160, 120) and (10, 9) -> (180, 110), in that table order.
    levels::Board board(levels::text(levels::rows({"", "", "", "", "", "", "", "", "", ".........FF"}), "height=12\n"));
    BoardObject* first = board.at(9, 9);
    BoardObject* second = board.at(10, 9);
    ASSERT_EQ(board.state.switches.size(), 2u);
    // (170, 115) is √50 from both switches; the tie goes to the first in the table, while one
    // pixel right tips it to the second.
    EXPECT_EQ(switchNear(board.state, Vector2f(170, 115)), first);
    EXPECT_EQ(switchNear(board.state, Vector2f(171, 115)), second);
    // The reach is strictly under 30 pixels: 29.9 below the first switch still finds it, 30 finds
    // nothing.
    EXPECT_EQ(switchNear(board.state, Vector2f(160, 149.9f)), first);
    EXPECT_EQ(switchNear(board.state, Vector2f(160, 150)), nullptr);
    EXPECT_EQ(switchNear(board.state, Vector2f(0, 0)), nullptr);
}

TEST(Board, NextSwitchPrefersTheLineOverTheAngle)
{
    // Selected (2, 2); others at offsets (1, 0) and (2, 2), the nearer one first in the table.
    levels::Board board(levels::text(levels::rows({"", "", "..FF", "", "....F"}), "height=6\n"));
    BoardObject* selected = board.at(2, 2);
    const float h = std::sqrt(0.5f);
    // With nothing selected, the (2, 2) switch comes back whatever the direction.
    EXPECT_EQ(nextSwitch(board.state, nullptr, Vector2f(-1, 0)), selected);
    // Along the diagonal, (4, 4) lies exactly on the line and wins over the nearer (3, 2), which
    // is 45° off it.
    EXPECT_EQ(nextSwitch(board.state, selected, Vector2f(h, h)), board.at(4, 4));
    EXPECT_EQ(nextSwitch(board.state, selected, Vector2f(1, 0)), board.at(3, 2));
    // No switch lies to the left, so the selection stays where it is; the same holds going right
    // from (4, 4).
    EXPECT_EQ(nextSwitch(board.state, selected, Vector2f(-1, 0)), selected);
    EXPECT_EQ(nextSwitch(board.state, board.at(4, 4), Vector2f(1, 0)), board.at(4, 4));
}

TEST(Board, NextSwitchWithoutSwitches)
{
    levels::Board board(levels::text("BBB"));
    // A board with no switches gives nullptr even when nothing is selected.
    EXPECT_EQ(nextSwitch(board.state, nullptr, Vector2f(1, 0)), nullptr);
}

}  // namespace
