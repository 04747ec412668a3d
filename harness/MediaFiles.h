// Writes the tiny PNG, WAV and broken files that the media tests load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace media {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// An 8-bit RGBA PNG; pixels row by row, width × height of them.
void writePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels);
// A PNG of one colour.
void writeSolidPng(const std::string& path, int width, int height, Rgba colour);
// A WAV of 16-bit mono samples at 22050 Hz: a quiet tone of the given length.
void writeWav(const std::string& path, double seconds);
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// A fresh directory under /tmp, removed when the process ends.
std::string makeTempDir();

}  // namespace media
