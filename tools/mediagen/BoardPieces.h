// Pictures of the things that stand on the board: belts, switches, crates, gates and trucks.
#pragma once

#include "Canvas.h"

// Every board picture puts its cell point at (20, h - 10) (or (w - 20, h - 10) when
// it faces direction 1 or 2) and its lowest diamond corner on the bottom row.
namespace pieces {
// "02" or "13", optionally with a branch toward side 0-3 ("con K") or both ("cross").
Canvas straightBelt(bool along02, int branchSide);
Canvas crossBelt(bool along02);
// The curve joining sides (n + 1) mod 4 and (n + 2) mod 4; lit for a switch that is on.
Canvas turnBelt(int n, bool lit);
Canvas crate(int colour);
// variant 0: crates arrive travelling right; 1: travelling up. front: the layer drawn over the crate.
Canvas gate(int colour, int variant, bool front);
Canvas truck(int direction);
}  // namespace pieces
