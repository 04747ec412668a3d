// Plays a score through FluidSynth with a General MIDI SoundFont and returns the mono mix.
#pragma once

#include <string>

#include "Score.h"
#include "Wave.h"

namespace soundgen {

// Plays the score `passes` times back to back and records `samples` samples of it
// (more than the passes last records their ringing tail). False if FluidSynth fails
// or the SoundFont does not load.
bool renderScore(const Score& score, const std::string& soundFont, int passes, long samples, Signal& out);

}  // namespace soundgen
