/*
 * Image owns at most one SDL surface. load, copy and shrink replace it and release frees it, each
 * time taking a new version from a counter shared by all images, so a frame record can tell a
 * repainted picture from an unchanged one. Pixels are only touched inside surface locks.
 */
#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "ColourKey.h"
#include "Platform.h"
#include "Rect.h"
#include "SdlRect.h"

namespace tovi {

// One counter for every image, so no two changes in the process share a version.
std::uint64_t Image::changes = 0;

Image::~Image() { release(); }

// The version moves even when there was no surface, and release runs before every replacement and
// in the destructor.
void Image::release()
{
    changed();
    if (surface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

bool Image::load(const std::string& path, bool keepAlpha)
{
    // Releasing first means a failed decode leaves the image empty.
    release();
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded)
        return false;
    changed();
    if (keepAlpha) {
        surface = decoded;
        return true;
    }
    surface = screenPicture(decoded);
    return surface != nullptr;
}

bool Image::copy(SDL_Surface* source, const Rect& area)
{
    if (!source || area.isEmpty())
        return false;
    changed();
    // The old surface is reused only when size and bits per pixel match; otherwise a new one takes
    // the source's masks.
    if (!surface || surface->w != area.w || surface->h != area.h ||
        surface->format->BitsPerPixel != source->format->BitsPerPixel) {
        release();
        const SDL_PixelFormat* format = source->format;
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, area.w, area.h, format->BitsPerPixel, format->Rmask,
                                       format->Gmask, format->Bmask, format->Amask);
        if (!surface)
            return false;
    }
    return copyPicture(source, area, surface);
}

namespace {

Uint32 pixelAt(const SDL_Surface* surface, int x, int y)
{
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    if (surface->format->BytesPerPixel == 2)
        return reinterpret_cast<const Uint16*>(row)[x];
    return reinterpret_cast<const Uint32*>(row)[x];
}

void setPixel(SDL_Surface* surface, int x, int y, Uint32 pixel)
{
    Uint8* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    if (surface->format->BytesPerPixel == 2)
        reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(pixel);
    else
        reinterpret_cast<Uint32*>(row)[x] = pixel;
}

}  // namespace

bool Image::shrink(const Image& source, int factor)
{
    SDL_Surface* from = source.surface;
    // Shrinking into itself is refused: release would free the source before it is read.
    if (!from || factor < 1 || from->w < factor || from->h < factor || from == surface)
        return false;
    const int bytes = from->format->BytesPerPixel;
    if (bytes != 2 && bytes != 4)
        return false;
    release();
    const SDL_PixelFormat* format = from->format;
    // Integer division drops the leftover edge: 101 x 50 by 2 gives 50 x 25, and the last column
    // is never read.
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, from->w / factor, from->h / factor, format->BitsPerPixel,
                                   format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (!surface)
        return false;
    // Pixels are read and written only between a lock and its unlock: the
    // browser's SDL keeps every picture in a canvas, copies the canvas into
    // memory at the lock and the memory back at the unlock.
    if (SDL_LockSurface(from) != 0) {
        release();
        return false;
    }
    if (SDL_LockSurface(surface) != 0) {
        SDL_UnlockSurface(from);
        release();
        return false;
    }
    // Inside a block, i % factor is the column and i / factor the row: for factor 2, i = 0..3
    // visits (0,0), (1,0), (0,1), (1,1).
    const int count = factor * factor;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            int r = 0, g = 0, b = 0;
            for (int i = 0; i < count; ++i) {
                Uint8 pr = 0, pg = 0, pb = 0;
                SDL_GetRGB(pixelAt(from, x * factor + i % factor, y * factor + i / factor), from->format, &pr, &pg,
                           &pb);
                r += pr;
                g += pg;
                b += pb;
            }
            // Adding count / 2 rounds to nearest: reds 1, 2, 2, 2 sum to 7, and (7 + 2) / 4 gives
            // 2 where 7 / 4 gives 1.
            const Uint32 mean =
                SDL_MapRGB(surface->format, static_cast<Uint8>((r + count / 2) / count),
                           static_cast<Uint8>((g + count / 2) / count), static_cast<Uint8>((b + count / 2) / count));
            // OR-ing the alpha mask fills the alpha bits, so every shrunk pixel is opaque.
            setPixel(surface, x, y, mean | format->Amask);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_UnlockSurface(from);
    changed();
    return true;
}

int Image::getWidth() const { return surface ? surface->w : 0; }

int Image::getHeight() const { return surface ? surface->h : 0; }

}  // namespace tovi
