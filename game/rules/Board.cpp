/*
 * Board.cpp holds read-only queries over a GameState and its LevelData. They look up cells
 * row-major and step to a cell's neighbours, follow the belts from a switch to the gate they lead
 * to, and map board positions to screen pixels. They also name the picture each belt or switch
 * shows and pick switches by pointer or by direction. The first-level rules chain together:
 * waitingCrate asks waitsForPlayer, which asks gateAhead, which follows wayOut cell by cell.
 * Returned pointers point into level.tiles or state.switches and are never owned by the caller.
 */
#include "rules/Board.h"

#include "rules/BoardObject.h"
#include "rules/Direction.h"
#include "rules/GameState.h"
#include "rules/LevelData.h"

namespace {
std::string turnPicture(int n) { return "conveyor " + std::to_string(n) + " turn"; }
}  // namespace

bool hintShown(const GameState& state)
{
    // The hint belongs only to the first level, and only until one crate has been delivered or
    // lost.
    if (state.levelNumber != 1 || state.deliveredCount > 0 || state.lostCount > 0)
        return false;
    bool crateOut = false;
    for (const BoardObject* object : state.objects) {
        if (object->kind != Crate)
            continue;
        crateOut = true;
        // A crate that has a switch behind it, not merely the one it is riding into, had its decision.
        const std::size_t switches = object->visitedSwitches.size();
        // updateCrate inserts a switch into visitedSwitches as soon as the crate is linked to it,
        // so one entry whose switch is the crate's current cell means no decision has yet been
        // made.
        if (switches > 1 || (switches == 1 && !(object->link && object->link->isSwitch)))
            return false;
    }
    // An empty board, with no crate out of a truck yet, shows no hint.
    return crateOut;
}

namespace {
// The way a crate leaves a belt or switch cell.
int wayOut(const BoardObject& cell)
{
    // This uses the same turn rule as updateCrate: a set switch turns a quarter (+1), an unset one
    // three quarters (+3).
    return cell.isSwitch ? turnDirection(cell.direction, cell.switchState ? 1 : 3) : cell.direction;
}
}  // namespace

const BoardObject* gateAhead(const GameState& state, const BoardObject& sw)
{
    const LevelData& level = state.level;
    const BoardObject* cell = &sw;
    // A way that runs longer than the board has cells goes round a loop for ever.
    for (int steps = level.width * level.height; steps > 0; --steps) {
        const BoardObject* next = neighbourCell(level, cell->position, wayOut(*cell));
        // A missing neighbour means the way runs off the belts, so null comes back just as for a
        // gate it found.
        if (!next || next->kind == Gate)
            return next;
        // A truck bay or any other kind ends the way without a gate.
        if (next->kind != Conveyor)
            return nullptr;
        cell = next;
    }
    return nullptr;
}

bool waitsForPlayer(const GameState& state, const BoardObject& crate, const BoardObject& sw)
{
    if (state.levelNumber != 1 || state.switchTurned || !sw.isSwitch)
        return false;
    const BoardObject* gate = gateAhead(state, sw);
    return gate && gate->colour != crate.colour;
}

const BoardObject* waitingCrate(const GameState& state)
{
    for (const BoardObject* object : state.objects) {
        const BoardObject* cell = object->kind == Crate ? object->link : nullptr;
        // The crate must stand exactly on its cell, having arrived; a crate still riding in is not
        // waiting.
        if (cell && cell->position.x == object->position.x && cell->position.y == object->position.y &&
            waitsForPlayer(state, *object, *cell))
            return object;
    }
    return nullptr;
}

tovi::Vector2f boardToScreen(const tovi::Vector2f& board)
{
    // For example, board (0, 0) maps to (-200, 120) and board (1, 0) maps to (-180, 110).
    return tovi::Vector2f(20.0f * (board.x + board.y) - 200.0f, 10.0f * (board.y - board.x) + 120.0f);
}

BoardObject* cellAt(const LevelData& level, int column, int row)
{
    if (column < 0 || column >= level.width || row < 0 || row >= level.height)
        return nullptr;
    const size_t entry = static_cast<size_t>(row) * static_cast<size_t>(level.width) + static_cast<size_t>(column);
    // A tiles vector shorter than width × height gives null rather than reading past its end.
    return entry < level.tiles.size() ? level.tiles[entry] : nullptr;
}

BoardObject* cellAt(const LevelData& level, const tovi::Vector2f& position)
{
    // A cast truncates toward zero, so any part in (-1, 0) lands on column or row 0.
    return cellAt(level, static_cast<int>(position.x), static_cast<int>(position.y));
}

BoardObject* neighbourCell(const LevelData& level, const tovi::Vector2f& position, int d)
{
    return cellAt(level, static_cast<int>(position.x) + directionStepX(d),
                  static_cast<int>(position.y) + directionStepY(d));
}

std::string conveyorPicture(const LevelData& level, const BoardObject& conveyor)
{
    const int d = conveyor.direction;
    bool n[4];
    for (int i = 0; i < 4; ++i)
        n[i] = neighbourCell(level, conveyor.position, i) != nullptr;
    const bool side1 = n[turnDirection(d, 1)];
    const bool back = n[turnDirection(d, 2)];
    const bool side3 = n[turnDirection(d, 3)];
    const bool alongRow = d == 0 || d == 2;

    // A single side neighbour and no belt behind make this a curve, for example d = 0 with only
    // n[1] giving turnPicture(3).
    if (side1 && !back && !side3)
        return turnPicture(turnDirection(d, 3));
    if (side3 && !side1 && !back)
        return turnPicture(turnDirection(d, 2));
    if (n[0] && n[1] && n[2] && n[3])
        return alongRow ? "conveyor 02 cross" : "conveyor 13 cross";
    if (alongRow) {
        if (n[1])
            return "conveyor 02 con 1";
        if (n[3])
            return "conveyor 02 con 3";
        return "conveyor 02";
    }
    if (n[2])
        return "conveyor 13 con 2";
    if (n[0])
        return "conveyor 13 con 0";
    return "conveyor 13";
}

std::string switchPicture(const GameState& state, const BoardObject& sw)
{
    const int stepCount = state.stepCount;
    bool lit = true;
    // The selected switch blinks on and off every 10 steps, which is twice as fast as the hint.
    if (&sw == state.selectedSwitch)
        lit = (stepCount / 10) % 2 == 0;
    else if (hintShown(state))
        lit = hintBlinkLit(stepCount);
    const int curve = sw.switchState ? sw.direction : turnDirection(sw.direction, 1);
    return turnPicture(curve) + (lit ? " high" : "");
}

std::string beltPicture(const GameState& state, const BoardObject& belt)
{
    return belt.isSwitch ? switchPicture(state, belt) : conveyorPicture(state.level, belt);
}

BoardObject* switchNear(const GameState& state, const tovi::Vector2f& point)
{
    BoardObject* nearest = nullptr;
    // The 900 is 30 pixels squared, and the strict < keeps the earlier switch on a tie.
    float best = 900.0f;
    for (BoardObject* sw : state.switches) {
        const float distance = (point - boardToScreen(sw->position)).lengthSquared();
        if (distance < best) {
            best = distance;
            nearest = sw;
        }
    }
    return nearest;
}

BoardObject* nextSwitch(const GameState& state, BoardObject* selected, const tovi::Vector2f& dir)
{
    if (!selected)
        return state.switches.empty() ? nullptr : state.switches.front();
    BoardObject* best = nullptr;
    float bestScore = 99999.0f;
    for (BoardObject* sw : state.switches) {
        if (sw == selected)
            continue;
        tovi::Vector2f v = sw->position - selected->position;
        const float len = v.length();
        v.normalise();
        const float dot = v.dot(dir);
        // Within about 45 degrees of dir; the angle weighs ten times a tile.
        if (dot > 0.7f) {
            // For example, a switch 2 tiles straight ahead (dot 1) scores 2, while one 1 tile away
            // at dot 0.75 scores 3.5.
            const float score = len + (1.0f - dot) * 10.0f;
            if (score < bestScore) {
                bestScore = score;
                best = sw;
            }
        }
    }
    // With no switch in that direction, the selection stays where it is.
    return best ? best : selected;
}
