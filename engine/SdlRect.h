// A rectangle in SDL's own form, for code that hands areas to SDL itself.
#pragma once

#include <SDL.h>

#include "Rect.h"

namespace tovi {

// SDL keeps places in 16 bits: callers pass areas already cut to a surface.
inline SDL_Rect toSdl(const Rect& rect)
{
    SDL_Rect out;
    out.x = static_cast<Sint16>(rect.x);
    out.y = static_cast<Sint16>(rect.y);
    out.w = static_cast<Uint16>(rect.w);
    out.h = static_cast<Uint16>(rect.h);
    return out;
}

}  // namespace tovi
