// What a crate delivered to a gate does: points and stars, or a lost life.
#pragma once

struct BoardObject;
struct GameState;

// The crate matched its gate: its points go to the score and stars fly to the score text.
void scoreCrate(GameState& state, const BoardObject& crate);

// The crate reached a gate of another colour: one life is lost and its marker flies to its slot.
void loseCrate(GameState& state, const BoardObject& crate);
