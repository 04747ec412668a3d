// The screen surface, SDL start-up and close-down, and the input state scenes read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Button.h"

struct SDL_Surface;
struct _SDL_Joystick;

namespace tovi {

class Image;
class Sprite;
struct Rect;

class RenderWindow {
public:
    // Reads one joystick button by its SDL number. The default reads joystick 0;
    // a harness can script the buttons instead.
    using JoystickReader = std::function<bool(int button)>;
    static void setJoystickReader(JoystickReader reader);

    RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;
    virtual ~RenderWindow();

    bool create(int width, int height, int bitsPerPixel, const std::string& caption);
    void close();
    bool isOpen() const { return screen != nullptr; }

    void clear(int red, int green, int blue);
    void draw(const Sprite& sprite);
    // Draws only the part of the sprite that lies inside clip.
    void draw(const Sprite& sprite, const Rect& clip);
    void flip();
    // Keeps what the screen shows now in picture, to be drawn again later as
    // one sprite; false when there is no screen or no memory for the copy.
    bool capture(Image& picture) const;
    // The same for the part of the screen inside area; false when it is empty.
    bool capture(Image& picture, const Rect& area) const;

    bool isButtonDown(Button buttonMask) const { return (buttons & mask(buttonMask)) != 0; }
    float getPointerX() const { return pointerX; }
    float getPointerY() const { return pointerY; }
    bool isPointerDown() const { return pointerDown; }

    // Written by the application's input routines once per update step.
    void setPointerPosition(float x, float y) { pointerX = x; pointerY = y; }
    void setPointerDown(bool down) { pointerDown = down; }
    void setButtons(std::uint16_t mask_) { buttons = mask_; }
    std::uint16_t getButtons() const { return buttons; }
    bool isJoystickButtonDown(int button) const;

    SDL_Surface* getScreen() const { return screen; }

private:
    float pointerX;
    float pointerY;
    bool pointerDown;
    std::uint16_t buttons;
    _SDL_Joystick* joystick;
    SDL_Surface* screen;
};

}  // namespace tovi
