#include "RenderWindow.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "Image.h"
#include "Sprite.h"

namespace tovi {

namespace {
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
    if (SDL_Init(SDL_INIT_EVERYTHING) < 0)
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

void RenderWindow::draw(const Sprite& sprite)
{
    const Image* image = sprite.getImage();
    if (!screen || !image || !image->getSurface())
        return;
    // Truncation toward zero, as the int conversion of a float does.
    const int left = static_cast<int>(sprite.getPosition().x - sprite.getOrigin().x);
    const int top = static_cast<int>(sprite.getPosition().y - sprite.getOrigin().y);
    // SDL_Rect holds 16-bit coordinates; far-off sprites are simply not on screen.
    if (left < -32768 || left > 32767 || top < -32768 || top > 32767)
        return;
    SDL_Rect destination;
    destination.x = static_cast<Sint16>(left);
    destination.y = static_cast<Sint16>(top);
    destination.w = static_cast<Uint16>(image->getWidth());
    destination.h = static_cast<Uint16>(image->getHeight());
    SDL_BlitSurface(image->getSurface(), nullptr, screen, &destination);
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
