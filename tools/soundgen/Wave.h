// Mono 16-bit PCM WAV files at the game's mixer rate: writing, reading and level scaling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int SampleRate = 22050;

// Samples as floats in [-1, 1] before they are written.
using Signal = std::vector<float>;

// Scales the signal so that its highest peak sits at the given level in dBFS.
void normalizePeak(Signal& signal, double peakDb);

// Rounds to 16-bit samples, clamping anything outside the range.
std::vector<std::int16_t> quantize(const Signal& signal);

bool writeWave(const std::string& path, const std::vector<std::int16_t>& samples);

// Reads a file in exactly the format writeWave produces; false for anything else.
bool readWave(const std::string& path, std::vector<std::int16_t>& samples);

}  // namespace soundgen
