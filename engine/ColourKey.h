// The transparent colour of keyed pictures and the 16-bit rule that decides which pixels show it.
#pragma once

#include <cstdint>

struct SDL_Surface;

namespace tovi {

class ColourKey {
public:
    // True for every colour that becomes the key (magenta) once cut down to
    // the handheld's 5-6-5 bit screen, so near-magenta edge pixels vanish too.
    static bool matches(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // For screens that ignore colour keys: makes every matching pixel of a
    // 32-bit surface with an alpha channel fully transparent and every other
    // pixel opaque. False when the surface has no alpha channel to write.
    static bool toAlpha(SDL_Surface* surface);
};

}  // namespace tovi
