// The board's geometry: cell lookup, board-to-screen mapping, belt pictures and switch picking.
#pragma once

#include <string>

#include "Vector2f.h"

struct BoardObject;
struct GameState;
struct LevelData;

// Screen pixels of a board position: x = 20 (bx + by) - 200, y = 10 (by - bx) + 120.
tovi::Vector2f boardToScreen(const tovi::Vector2f& board);

// The object in cell (column, row), or null for an empty cell or one outside the board.
BoardObject* cellAt(const LevelData& level, int column, int row);

// The cell that holds a board position (both parts truncated).
BoardObject* cellAt(const LevelData& level, const tovi::Vector2f& position);

// The neighbour, in direction d, of the cell holding position.
BoardObject* neighbourCell(const LevelData& level, const tovi::Vector2f& position, int d);

// Picture of a plain belt, following which neighbour cells are occupied.
std::string conveyorPicture(const LevelData& level, const BoardObject& conveyor);

// Picture of a switch: the curve it sends crates along, " high" when lit.
std::string switchPicture(const GameState& state, const BoardObject& sw);

// The picture a belt or switch shows this frame.
std::string beltPicture(const GameState& state, const BoardObject& belt);

// Whether the first level's hint shows: its switches and the pause button
// blink from the moment the first crate leaves its truck until a crate has
// been through a switch, so the hint comes while the first decision is due.
bool hintShown(const GameState& state);
// Whether the hint's blink is lit at a step: every other stretch of 20 steps.
inline bool hintBlinkLit(int step) { return (step / 20) % 2 == 0; }

// The gate a crate leaving a switch now reaches, following the belts and the
// other switches as they are set; null when the way leads off the belts.
const BoardObject* gateAhead(const GameState& state, const BoardObject& sw);

// Whether a crate standing on a switch waits there: in the first level, until
// the player has turned a switch once, a crate the switch would send into a
// gate of another colour waits on it instead of going on, so a newcomer loses
// nothing while still learning what a switch does.
bool waitsForPlayer(const GameState& state, const BoardObject& crate, const BoardObject& sw);

// The crate waiting on a switch for the player (see waitsForPlayer), or null.
const BoardObject* waitingCrate(const GameState& state);

// The switch nearest to a screen point within 30 pixels, or null; ties go to the earlier switch.
BoardObject* switchNear(const GameState& state, const tovi::Vector2f& point);

// The switch to select from selected in direction dir (board terms, length 1).
BoardObject* nextSwitch(const GameState& state, BoardObject* selected, const tovi::Vector2f& dir);
