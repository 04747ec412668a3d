// The colours of the toy factory, shared by every picture.
#pragma once

#include "Canvas.h"
#include "rules/Direction.h"

namespace palette {
// Crate and gate colours in the game's colour order (Direction.h): blue, green, orange, purple, red, yellow.
constexpr Rgb Crate[ColourCount] = {{30, 100, 226}, {40, 170, 72}, {250, 146, 30},
                                    {178, 96, 228}, {214, 36, 44}, {250, 212, 36}};

constexpr Rgb Outline{24, 20, 40};
constexpr Rgb White{250, 250, 246};
constexpr Rgb Steel{164, 184, 212};
constexpr Rgb SteelDark{86, 98, 128};
constexpr Rgb Rubber{52, 56, 70};
constexpr Rgb RubberSlat{82, 88, 106};
constexpr Rgb Glow{255, 236, 96};
constexpr Rgb Floor{122, 138, 164};
constexpr Rgb FloorAlt{114, 130, 156};
constexpr Rgb Accent{255, 196, 40};
constexpr Rgb Teal{32, 156, 170};
}  // namespace palette
