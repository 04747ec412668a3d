// The game's music written out note by note: three looping tracks and the two end-of-level jingles.
#pragma once

#include "Score.h"

namespace soundgen {

// A laid-back hip hop loop in D minor, 90 beats a minute, 8 bars.
Score menuScore();
// A driving trance loop in A minor, 138 beats a minute, 16 bars.
Score gameScore();
// A twelve-bar rhythm-and-blues shuffle in F, 98 beats a minute.
Score gameOverScore();
// A slumping two-bar phrase for a lost level.
Score failScore();
// A rising synthesizer fanfare that lands on a sung major chord.
Score winScore();

}  // namespace soundgen
