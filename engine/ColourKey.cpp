/*
 * Turns the magenta colour key into alpha: matches applies the 5-6-5 rule to one colour, and
 * toAlpha runs it over every pixel of a locked 32-bit surface.
 */
#include "ColourKey.h"

#include <SDL.h>

namespace tovi {

bool ColourKey::matches(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // 5-6-5 keeps the top 5, 6 and 5 bits: magenta is 31, 0, 31 there.
    return (red >> 3) == 0x1F && (green >> 2) == 0 && (blue >> 3) == 0x1F;
}

bool ColourKey::toAlpha(SDL_Surface* surface)
{
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Amask == 0)
        return false;
    if (SDL_LockSurface(surface) != 0)
        return false;
    for (int y = 0; y < surface->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            // Alpha is rewritten for every pixel, so any alpha the picture brought is lost: key
            // pixels get 0, all others 255.
            row[x] = SDL_MapRGBA(surface->format, r, g, b, matches(r, g, b) ? 0 : 255);
        }
    }
    SDL_UnlockSurface(surface);
    return true;
}

}  // namespace tovi
