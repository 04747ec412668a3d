#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "ColourKey.h"
#include "Rect.h"
#include "SdlRect.h"

namespace tovi {

#ifdef __EMSCRIPTEN__
namespace {
// Every picture of the browser's SDL is a canvas.
EM_JS(void, copyCanvas, (const SDL_Surface* source, const SDL_Surface* target, int x, int y, int w, int h),
      { SDL.surfaces[target].ctx.drawImage(SDL.surfaces[source].canvas, x, y, w, h, 0, 0, w, h); });
}  // namespace
#endif

std::uint64_t Image::changes = 0;

Image::~Image() { release(); }

void Image::release()
{
    ++changes;
    if (surface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

bool Image::load(const std::string& path, bool keepAlpha)
{
    release();
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded)
        return false;
    if (keepAlpha) {
        surface = decoded;
        return true;
    }
#ifdef __EMSCRIPTEN__
    // A browser canvas has no colour keys and no 16-bit screen: the key
    // becomes alpha by the same 16-bit rule, so the same pixels vanish.
    if (!ColourKey::toAlpha(decoded)) {
        SDL_FreeSurface(decoded);
        return false;
    }
    surface = decoded;
    return true;
#else
    SDL_Surface* converted = SDL_DisplayFormat(decoded);
    SDL_FreeSurface(decoded);
    if (converted) {
        // The key is matched in the screen format, so near-magenta colours that
        // map onto the same 16-bit value are transparent as well. Run-length
        // encoding lets a blit copy whole runs and skip the key's runs instead
        // of testing every pixel; SDL encodes at the first blit, after which
        // the pixels can only be read between SDL_LockSurface and its unlock.
        SDL_SetColorKey(converted, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(converted->format, 255, 0, 255));
        surface = converted;
    }
    return surface != nullptr;
#endif
}

bool Image::copy(SDL_Surface* source, const Rect& area)
{
    if (!source || area.isEmpty())
        return false;
    ++changes;
    if (!surface || surface->w != area.w || surface->h != area.h ||
        surface->format->BitsPerPixel != source->format->BitsPerPixel) {
        release();
        const SDL_PixelFormat* format = source->format;
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, area.w, area.h, format->BitsPerPixel, format->Rmask,
                                       format->Gmask, format->Bmask, format->Amask);
        if (!surface)
            return false;
    }
#ifdef __EMSCRIPTEN__
    // The browser's SDL follows a blit onto a picture by reading all its
    // pixels back into memory, with a warning. A copy is only drawn, never
    // read, so the canvases alone are copied.
    copyCanvas(source, surface, area.x, area.y, area.w, area.h);
    return true;
#else
    SDL_Rect from = toSdl(area);
    return SDL_BlitSurface(source, &from, surface, nullptr) == 0;
#endif
}

bool Image::readPixels(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels)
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
        pixels.assign(static_cast<std::size_t>(width * height), 0);
        for (int y = 0; y < height; ++y) {
            const Uint32* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
            for (int x = 0; x < width; ++x) {
                Uint8 r = 0, g = 0, b = 0, a = 0;
                SDL_GetRGBA(row[x], rgba->format, &r, &g, &b, &a);
                if (a != 0 && !ColourKey::matches(r, g, b))
                    pixels[static_cast<std::size_t>(y * width + x)] =
                        0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
            }
        }
        SDL_UnlockSurface(rgba);
    }
    if (rgba)
        SDL_FreeSurface(rgba);
    SDL_FreeSurface(decoded);
    return ok;
}

int Image::getWidth() const { return surface ? surface->w : 0; }

int Image::getHeight() const { return surface ? surface->h : 0; }

}  // namespace tovi
