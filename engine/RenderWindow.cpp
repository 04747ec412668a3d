#include "RenderWindow.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "Image.h"
#include "Rect.h"
#include "Sprite.h"

namespace tovi {

namespace {
SDL_Rect toSdl(const Rect& rect)
{
    SDL_Rect out;
    out.x = static_cast<Sint16>(rect.x);
    out.y = static_cast<Sint16>(rect.y);
    out.w = static_cast<Uint16>(rect.w);
    out.h = static_cast<Uint16>(rect.h);
    return out;
}

// Copies the sprite's picture onto the screen where the sprite's bounds put
// it, only inside clip when one is given; SDL cuts it to the screen's edges.
void blitSprite(const Sprite& sprite, SDL_Surface* target, const Rect* clip)
{
    const Image* image = sprite.getImage();
    if (!target || !image || !image->getSurface())
        return;
    const Rect whole(0, 0, target->w, target->h);
    const Rect area = clip ? clip->intersection(whole) : whole;
    const Rect place = sprite.getBounds();
    // Only a sprite that meets the area reaches SDL, so its place always fits
    // SDL's 16-bit coordinates, however far off the screen the sprite stands.
    if (place.intersection(area).isEmpty())
        return;
    SDL_Rect destination = toSdl(place);
    if (!clip) {
        SDL_BlitSurface(image->getSurface(), nullptr, target, &destination);
        return;
    }
    SDL_Rect limit = toSdl(area);
    SDL_SetClipRect(target, &limit);
    SDL_BlitSurface(image->getSurface(), nullptr, target, &destination);
    SDL_SetClipRect(target, nullptr);
}

RenderWindow::JoystickReader& joystickReader()
{
    static RenderWindow::JoystickReader reader;
    return reader;
}
}  // namespace

void RenderWindow::setJoystickReader(JoystickReader reader) { joystickReader() = std::move(reader); }

RenderWindow::RenderWindow()
    : pointerX(0.0f), pointerY(0.0f), pointerDown(false), buttons(0), joystick(nullptr), screen(nullptr)
{
}

RenderWindow::~RenderWindow()
{
    if (screen)
        SDL_Quit();
}

bool RenderWindow::create(int width, int height, int bitsPerPixel, const std::string& caption)
{
    // Every subsystem the game uses, and not SDL 1.2's timers: the game sets
    // none, and their thread would wake the processor every millisecond.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) < 0)
        return false;
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 512) < 0) {
        SDL_Quit();
        return false;
    }
    screen = SDL_SetVideoMode(width, height, bitsPerPixel, 0);
    SDL_ShowCursor(0);
    SDL_WM_SetCaption(caption.c_str(), nullptr);
    joystick = SDL_JoystickOpen(0);
    SDL_JoystickEventState(1);
    buttons = 0;
    return screen != nullptr;
}

void RenderWindow::close()
{
    if (!screen)
        return;
    if (joystick)
        SDL_JoystickClose(joystick);
    Mix_CloseAudio();
    SDL_Quit();
    joystick = nullptr;
    screen = nullptr;
}

void RenderWindow::clear(int red, int green, int blue)
{
    if (!screen)
        return;
    const Uint32 colour = SDL_MapRGB(screen->format, static_cast<Uint8>(red & 0xFF), static_cast<Uint8>(green & 0xFF),
                                     static_cast<Uint8>(blue & 0xFF));
    SDL_FillRect(screen, nullptr, colour);
}

void RenderWindow::draw(const Sprite& sprite) { blitSprite(sprite, screen, nullptr); }

void RenderWindow::draw(const Sprite& sprite, const Rect& clip) { blitSprite(sprite, screen, &clip); }

bool RenderWindow::capture(Image& picture) const
{
    return screen && picture.copy(screen, Rect(0, 0, screen->w, screen->h));
}

bool RenderWindow::capture(Image& picture, const Rect& area) const
{
    return screen && picture.copy(screen, area.intersection(Rect(0, 0, screen->w, screen->h)));
}

void RenderWindow::flip()
{
    if (screen)
        SDL_Flip(screen);
}

bool RenderWindow::isJoystickButtonDown(int button) const
{
    const JoystickReader& reader = joystickReader();
    if (reader)
        return reader(button);
    return joystick && SDL_JoystickGetButton(joystick, button) != 0;
}

}  // namespace tovi
