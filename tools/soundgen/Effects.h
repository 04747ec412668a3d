// The game's short sound effects, each synthesized from noise, resonances and oscillators.
#pragma once

#include "Wave.h"

namespace soundgen {

// A switch thrown on the belt: a lever's clack and its latch.
Signal switchEffect();
// A user-interface button: one short bright tick.
Signal clickEffect();
// A truck reversing: diesel rumble under a backup beeper.
Signal backEffect();
// A truck idling, releasing its brakes and pulling away into the distance.
Signal driveEffect();
// A drawer slid shut: rolling slide, then the knock of the front panel.
Signal crateEffect();
// A wrench dropped on a hard floor: a metal ring with a few bounces.
Signal pointEffect();
// A door buzzer: a raspy mains-frequency buzz.
Signal lifeEffect();

}  // namespace soundgen
