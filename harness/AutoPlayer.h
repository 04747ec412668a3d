// An automated player: watches the board the way a player does and taps switches to route every crate home.
#pragma once

#include <functional>

struct BoardObject;

namespace harness {

// It sees only what is on screen: where the belts, switches, gates and crates
// stand, which way belts run, the crates' colours and the way each switch is
// set. One decision: the switch to tap now, or none.
class AutoPlayer {
public:
    virtual ~AutoPlayer() = default;
    // Taps a switch if one needs turning (two steps) or lets one step pass.
    // Returns whether it tapped.
    bool act();
    // The switch that most urgently needs a tap now, or none; for scripts that
    // drive the loop themselves. With colourKnown, a crate for which it says
    // false is seen without its colour: the way its first switch should stand
    // is unknown, so that switch is left alone until its first crate is known.
    const BoardObject* choose(const std::function<bool(const BoardObject& crate)>& colourKnown = nullptr) const;
};

}  // namespace harness
