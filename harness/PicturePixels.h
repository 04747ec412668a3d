// Reads a picture file into plain pixels, for the level checker's look at what hides what.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The pixels of a picture file as it shows when drawn keyed, row after row:
// 0xRRGGBB with the top byte 0xFF, or 0 where it is transparent (the key
// colour, or fully transparent in a file with alpha). Needs no window; false
// when the file is unreadable.
bool readPicturePixels(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels);
