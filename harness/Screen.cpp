/*
 * Reads the harness application's window surface back as raw 16-bit pixels for tests. Every read
 * goes through a Locked guard, which fetches the surface, refuses any format that is not two bytes
 * per pixel, and keeps the surface locked for its own lifetime, so each call locks once and
 * unlocks on return or on a throw. mapped() gives a colour in the same raw encoding, so it can be
 * compared directly with what pixel(), snapshot() and boundsOf() read.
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
    // row() reinterprets each row as uint16_t values, which matches the pixels only when each
    // takes two bytes; any other surface is refused with a throw instead.
    SDL_Surface* s = harness::app().getWindow().getScreen();
    if (!s || s->format->BytesPerPixel != 2)
        throw std::runtime_error("the screen is not a 16-bit surface");
    return s;
}

// Reads the pixels between SDL_LockSurface and its unlock: only then are
// they sure to be in place, whatever the surface's driver and encoding.
class Locked {
public:
    Locked() : s(surface())
    {
        if (SDL_LockSurface(s) != 0)
            throw std::runtime_error("the screen cannot be locked");
    }
    ~Locked() { SDL_UnlockSurface(s); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    // pitch is the byte length of a row and may be more than width * 2, so the row is found in
    // bytes before the cast to 16-bit pixels.
    const std::uint16_t* row(int y) const
    {
        return reinterpret_cast<const std::uint16_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    }
    std::uint16_t at(int x, int y) const { return row(y)[x]; }
    int width() const { return s->w; }
    int height() const { return s->h; }

private:
    SDL_Surface* s;
};
}  // namespace

// The lock lasts only for this one read; x and y must lie inside the surface, because at() does
// not check them.
std::uint16_t pixel(int x, int y) { return Locked().at(x, y); }

std::uint16_t mapped(int red, int green, int blue)
{
    return static_cast<std::uint16_t>(
        SDL_MapRGB(surface()->format, static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue)));
}

void fill(int red, int green, int blue) { harness::app().getWindow().clear(red, green, blue); }

// Only width pixels are copied from each row, leaving out any pitch padding, so row y of the
// result starts at index y * width.
std::vector<std::uint16_t> snapshot()
{
    const Locked screen;
    const auto width = static_cast<std::size_t>(screen.width());
    std::vector<std::uint16_t> pixels(width * static_cast<std::size_t>(screen.height()));
    for (int y = 0; y < screen.height(); ++y)
        std::copy(screen.row(y), screen.row(y) + width, pixels.begin() + static_cast<std::ptrdiff_t>(width) * y);
    return pixels;
}

Box boundsOf(std::uint16_t colour)
{
    const Locked screen;
    // Starts inverted (left at the width, right at -1), so the first matching pixel sets all four
    // edges; with no match right stays below left. A single match at (5, 7) gives (5, 7)-(5, 7).
    Box box{screen.width(), screen.height(), -1, -1};
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.at(x, y) != colour)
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
