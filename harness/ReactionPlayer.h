// A player with a human's reaction time: acts a fixed number of steps after it sees a need, by touch or by the d-pad.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

namespace harness {

// How the player turns a switch: a tap on it, or the d-pad cursor and B.
enum class Controls { Touch, Pad };

// One of the measured players: its controls, and whether it must see a
// crate's colour (SeenShare of its picture showing, Sight.h) before it can
// plan for it.
struct Player {
    Controls controls = Controls::Touch;
    bool seenColour = false;
};

// The four players the difficulty figures are measured for, in table order.
constexpr Player MeasuredPlayers[] = {
    {Controls::Touch, false}, {Controls::Pad, false}, {Controls::Touch, true}, {Controls::Pad, true}};
// "touch", "d-pad", "touch, seen colour", "d-pad, seen colour".
const char* playerName(const Player& player);

// The finger's travel by Fitts' law: 0.10 s, and 0.10 s for every bit of the
// index of difficulty log2(distance / width + 1); in update steps, rounded.
constexpr int TravelBaseSteps = 10;
constexpr int TravelStepsPerBit = 10;
int travelSteps(float distance, float width);
// Steps the finger rests on the screen for a tap.
constexpr int ContactSteps = 5;
// Steps the d-pad player watches the cursor where it landed before it presses B.
constexpr int CursorLookSteps = 10;

// One action of the player, in the steps of its play (the first step is 1).
struct Action {
    // The switch's cell.
    int column = 0;
    int row = 0;
    // When it saw the need, and when the game turned the switch (-1: never).
    int seen = 0;
    int turned = -1;
    // Touch: the finger's travel in steps. Pad: the step the cursor last
    // moved before the switch turned (-1 when it was already there).
    int travel = 0;
    int cursorLanded = -1;
};

struct ReactionResult {
    bool won = false;
    int lost = 0;
    int steps = 0;
    int actions = 0;
    // Actions that ended without turning the switch they were for.
    int missed = 0;
    std::vector<Action> log;
    // A player that must see colours: the smallest margin, in steps, by which
    // a crate's colour showed before it reached its first switch in this play
    // (measured as crateVisibility does); INT_MAX when no crate reached a
    // switch or the player does not look for colours.
    int seenMargin = INT_MAX;
};

// Plays level `number` through the real game scene with the crates of `seed`
// (the game's play generator seeded with it) and stops at the end of the level, at the
// first lost crate or after maxSteps.
//
// The player decides as the automated player does, from what is drawn: the
// switch that most urgently stands the wrong way for the first crate heading
// to it; with seenColour, a switch whose first crate's colour it has not yet
// seen is left alone. It sees that at some step, and its action starts
// `reaction` steps later; it then carries the action out through the player's
// inputs and only after it has ended looks at the board again.
//
// Touch: the finger travels from where it last touched (the middle of the
// screen at the start) to the switch's place on screen, in travelSteps of the
// distance and of the switch picture's width along the way; it rests there
// ContactSteps. Pad: the cursor moves along the shortest chain of d-pad
// presses (diagonals too) to the switch, each press held until the scene has
// moved the cursor and none sooner than the scene's repeat allows; when the
// cursor has moved, the player watches it CursorLookSteps where it landed
// before it presses B. It knows which switch is selected from the blink of
// the selected switch's picture and from the presses it made.
ReactionResult playWithReaction(int number, unsigned seed, int reaction, Player player, int maxSteps = 60000);

// The crates of a play of level `number` with `seed`: when each one's colour
// was first seen and when it reached its first switch. The level is played
// by the automated player, who sees everything and taps at once, to its end.
struct Visibility {
    // Crates that reached a switch.
    int crates = 0;
    // The smallest margin of any of them, in steps, and its switch.
    int worstMargin = 0;
    int worstColumn = -1;
    int worstRow = -1;
    // Crates whose margin is below the margin asked for.
    int late = 0;
};
// Every crate's colour should be seen this long before its first switch.
constexpr int SeenMarginSteps = 50;
Visibility crateVisibility(int number, unsigned seed, int maxSteps = 60000);

// The same player on the level that is on screen now, from where it stands:
// for a game of several levels in a row.
ReactionResult playOnScreen(int reaction, Player player, int maxSteps = 60000);

}  // namespace harness
