// A player with a human's reaction time: acts a fixed number of steps after it sees a need, by touch or by the d-pad.
#pragma once

#include <cstdint>

namespace harness {

// How the player turns a switch: a tap on it, or the d-pad cursor and B.
enum class Controls { Touch, Pad };

struct ReactionResult {
    bool won = false;
    int lost = 0;
    int steps = 0;
    int actions = 0;
};

// Plays level `number` through the real game scene with the crates of `seed`
// (the game's play generator seeded with it) and stops at the end of the level, at the
// first lost crate or after maxSteps.
//
// The player decides as the automated player does, from what is drawn: the
// switch that most urgently stands the wrong way for the first crate heading
// to it. It sees that at some step, and its action starts `reaction` steps
// later; it then carries the action out through the player's inputs and only
// after it has ended looks at the board again. With Touch the action is a tap
// on the switch (two steps). With Pad it moves the cursor along the shortest
// chain of d-pad presses (diagonals too) to the switch, each press held until
// the scene has moved the cursor and none sooner than the scene's repeat
// allows, then presses B. It knows which switch is selected from the blink of
// the selected switch's picture.
ReactionResult playWithReaction(int number, unsigned seed, int reaction, Controls controls, int maxSteps = 60000);

// The same player on the level that is on screen now, from where it stands:
// for a game of several levels in a row.
ReactionResult playOnScreen(int reaction, Controls controls, int maxSteps = 60000);

}  // namespace harness
