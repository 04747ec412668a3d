// Pictures of the game's interface: buttons, end-of-level banners, highlights, the click burst, star and lives.
#pragma once

#include <string>

#include "Canvas.h"
#include "Font.h"

namespace interface {
// Round button 26 px across; kind 0 pause, 1 quit; lit when active.
Canvas button(int kind, bool active);
// Banner over the board: a title and a line of help beneath it; tint colours its frame.
Canvas banner(const GlyphFont& large, const GlyphFont& small, const std::string& title, const std::string& help,
              Rgb tint);
// Frame that highlights a band of the menu or a key of the keyboard.
Canvas highlight(int width, int height);
// Frame i (0-9) of the burst shown where a switch was touched.
Canvas click(int frame);
Canvas star();
// A lost crate's marker and the empty slot it comes to rest in.
Canvas life();
Canvas lifeShadow();
}  // namespace interface
