/*
 * Decodes a picture file with SDL_image, copies it into a 32-bit RGBA surface and turns it into a
 * row-major vector of opaque 0xFFRRGGBB pixels, with zero for transparent or key-coloured ones.
 */
#include "PicturePixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include "ColourKey.h"

bool readPicturePixels(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels)
{
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded)
        return false;
    SDL_Surface* rgba =
        SDL_CreateRGBSurface(SDL_SWSURFACE, decoded->w, decoded->h, 32, 0xff, 0xff00, 0xff0000, 0xff000000u);
    bool ok = rgba != nullptr;
    if (ok) {
        // A straight copy of every channel, alpha included, whatever the file's format.
        SDL_SetAlpha(decoded, 0, 255);
        ok = SDL_BlitSurface(decoded, nullptr, rgba, nullptr) == 0 && SDL_LockSurface(rgba) == 0;
    }
    if (ok) {
        width = rgba->w;
        height = rgba->h;
        // Every pixel starts at 0, so those skipped below stay transparent.
        pixels.assign(static_cast<std::size_t>(width * height), 0);
        for (int y = 0; y < height; ++y) {
            const Uint32* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
            for (int x = 0; x < width; ++x) {
                Uint8 r = 0, g = 0, b = 0, a = 0;
                SDL_GetRGBA(row[x], rgba->format, &r, &g, &b, &a);
                // Any alpha above zero counts as fully shown; the file's alpha level is not kept.
                if (a != 0 && !tovi::ColourKey::matches(r, g, b))
                    pixels[static_cast<std::size_t>(y * width + x)] =
                        0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
            }
        }
        SDL_UnlockSurface(rgba);
    }
    // The RGBA surface may be null when its creation failed; the decoded one always exists here.
    if (rgba)
        SDL_FreeSurface(rgba);
    SDL_FreeSurface(decoded);
    return ok;
}
