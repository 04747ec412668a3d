// A media/ folder of small made-up pictures, sounds and music from which the catalogue is loaded.
#pragma once

#include <string>

#include "MediaFiles.h"
#include "ResourceManager.h"

namespace fixture {

// Every fixture glyph is an opaque block of one colour, GlyphHeight high and
// GlyphWidth wide; the space is SpaceWidth wide.
constexpr int GlyphWidth = 8;
constexpr int GlyphHeight = 8;
constexpr int SpaceWidth = 5;
// A colour of its own for each glyph (character and size), far from magenta.
media::Rgba glyphColour(char character, int size);

// What the folder holds besides the 132 glyphs:
//   "crate blue"    CrateWidth × CrateHeight of CrateColour
//   "menu selected" AlphaSize × AlphaSize of red at half alpha (a keepAlpha picture)
//   "splash"        a PNG cut short;  "title": a text file;  "star": no file
//   "switch"        one second of sound;  "click": a text file;  the other sounds: no file
//   "menu"          half a second of music;  "game": a text file;  "game over": no file
constexpr int CrateWidth = 16;
constexpr int CrateHeight = 12;
constexpr media::Rgba CrateColour{40, 90, 200, 255};
constexpr int AlphaSize = 4;

// Opens the headless window, makes the folder, makes it the working directory
// and loads the program's catalogue from it; once per process.
ResourceManager& catalogue();

}  // namespace fixture
