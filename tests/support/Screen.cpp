/*
 * Reads the application's 16-bit screen surface for tests: single pixels, a row-order copy of the
 * whole screen and one colour's bounding box, with mapped giving the surface value of an RGB
 * colour.
 */
#include "Screen.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "Harness.h"

namespace screen {

namespace {
SDL_Surface* surface()
{
    SDL_Surface* s = harness::app().getWindow().getScreen();
    // Every reader indexes 16-bit values, so any other depth throws instead of being misread.
    if (!s || s->format->BytesPerPixel != 2)
        throw std::runtime_error("the screen is not a 16-bit surface");
    return s;
}
}  // namespace

std::uint16_t pixel(int x, int y)
{
    SDL_Surface* s = surface();
    // pitch counts bytes per row and may exceed width times two, so the row is found in bytes
    // first.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    return reinterpret_cast<const std::uint16_t*>(row)[x];
}

std::uint16_t mapped(int red, int green, int blue)
{
    return static_cast<std::uint16_t>(SDL_MapRGB(surface()->format, static_cast<Uint8>(red),
                                                 static_cast<Uint8>(green), static_cast<Uint8>(blue)));
}

void fill(int red, int green, int blue) { harness::app().getWindow().clear(red, green, blue); }

std::vector<std::uint16_t> snapshot()
{
    SDL_Surface* s = surface();
    std::vector<std::uint16_t> pixels;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            pixels.push_back(pixel(x, y));
    return pixels;
}

Box boundsOf(std::uint16_t colour)
{
    SDL_Surface* s = surface();
    // Starts inverted; when no pixel matches, left stays at the width and right at -1.
    Box box{s->w, s->h, -1, -1};
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (pixel(x, y) != colour)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

}  // namespace screen
