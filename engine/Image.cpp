#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "ColourKey.h"
#include "Rect.h"
#include "SdlRect.h"

namespace tovi {

Image::~Image() { release(); }

void Image::release()
{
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
    if (!surface || surface->w != area.w || surface->h != area.h ||
        surface->format->BitsPerPixel != source->format->BitsPerPixel) {
        release();
        const SDL_PixelFormat* format = source->format;
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, area.w, area.h, format->BitsPerPixel, format->Rmask,
                                       format->Gmask, format->Bmask, format->Amask);
        if (!surface)
            return false;
    }
    SDL_Rect from = toSdl(area);
    return SDL_BlitSurface(source, &from, surface, nullptr) == 0;
}

int Image::getWidth() const { return surface ? surface->w : 0; }

int Image::getHeight() const { return surface ? surface->h : 0; }

}  // namespace tovi
