// Level control for rendered music: loudness matching and a look-ahead peak limiter.
#pragma once

#include "Wave.h"

namespace soundgen {

double rmsDb(const Signal& signal);

// Scales the signal so that its RMS level is the given dBFS.
void scaleToRms(Signal& signal, double targetDb);

// Pulls every peak above the ceiling (dBFS) down to it, smoothly and without clipping:
// the gain starts to fall a few milliseconds before a peak and recovers slowly after it.
void limitPeaks(Signal& signal, double ceilingDb);

}  // namespace soundgen
