// An automated player: watches the board the way a player does and taps switches to route every crate home.
#pragma once

struct BoardObject;

namespace harness {

struct PlayResult {
    bool won = false;
    int score = 0;
    int lost = 0;
    int steps = 0;
    int taps = 0;
};

// Plays the level through the real game scene, from the step it was loaded
// until it ends (or maxSteps pass). It sees only what is on screen: where the
// belts, switches, gates and crates stand, which way belts run, the crates'
// colours and the way each switch is set. It acts only by tapping switches.
PlayResult playLevel(int number, int maxSteps = 60000);

// One decision: the switch to tap now, or none. Exposed so that tools can show
// the player at work step by step.
class AutoPlayer {
public:
    virtual ~AutoPlayer() = default;
    // Taps a switch if one needs turning (two steps) or lets one step pass.
    // Returns whether it tapped.
    bool act();
    // The switch that most urgently needs a tap now, or none; for scripts that
    // drive the loop themselves.
    const BoardObject* choose() const;
};

}  // namespace harness
