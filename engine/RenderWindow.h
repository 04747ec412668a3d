// The screen surface, SDL start-up and close-down, and the input state scenes read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Button.h"
#include "FrameRecord.h"
#include "ScreenChanges.h"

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

    // False when SDL or the video mode cannot be opened; nothing stays open
    // then. Without a usable sound device the window still opens and the game
    // plays silently.
    // A video driver that shows no picture (SDL's fallbacks when there is no
    // display) counts as a failure; the dummy driver only when SDL_VIDEODRIVER
    // names it.
    bool create(int width, int height, int bitsPerPixel, const std::string& caption);
    // Why the last create failed, in words for the player; empty after success.
    const std::string& getFailure() const { return failure; }
    void close();
    bool isOpen() const { return screen != nullptr; }
    // True while the mixer is open on a sound device.
    bool hasSound() const { return sound; }

    void clear(int red, int green, int blue);
    // Fills the part of area that lies on the screen with one colour.
    void fill(const Rect& area, int red, int green, int blue);
    void draw(const Sprite& sprite);
    // Draws only the part of the sprite that lies inside clip.
    void draw(const Sprite& sprite, const Rect& clip);
    // Shows the frame drawn. Where the display converts every pixel sent,
    // only the parts changed since the last frame are sent; where every draw
    // repaints the display (a browser's canvas), the draws are kept until the
    // flip and sent only when they differ from the last frame's.
    void flip();
    // The number of flips so far that changed what the display shows.
    std::uint64_t getChangedFrames() const { return changedFrames; }
    // The next flip sends the whole frame, changed or not.
    void resendWholeFrame()
    {
        changes = ScreenChanges();
        frames.forget();
    }
    // Keeps what the screen shows now in picture, to be drawn again later as
    // one sprite; false when there is no screen or no memory for the copy.
    bool capture(Image& picture) const;
    // The same for the part of the screen inside area; false when it is empty.
    bool capture(Image& picture, const Rect& area) const;

    bool isButtonDown(Button buttonMask) const { return (buttons & mask(buttonMask)) != 0; }
    float getPointerX() const { return pointerX; }
    float getPointerY() const { return pointerY; }
    bool isPointerDown() const { return pointerDown; }

    // While on, the keys that type (letters, digits, space, Backspace, Return)
    // give characters instead of buttons; the others keep their buttons.
    void setTextEntry(bool on);
    bool isTextEntry() const { return textEntry; }
    // The characters typed in this step's events, oldest first: printable ASCII,
    // '\b' for Backspace and '\n' for Return or keypad Enter.
    const std::string& getTypedText() const { return typed; }

    // Written by the application's input routines once per update step.
    // beginEvents starts a step's event drain: a pointer release read in the
    // previous drain together with its press takes effect now, and the
    // previous step's typed characters are dropped.
    void beginEvents();
    void setPointerPosition(float x, float y)
    {
        pointerX = x;
        pointerY = y;
    }
    void pressPointer();
    void releasePointer();
    // A key, by SDL key symbol, with the character SDL gives for it (0 if none).
    void pressKey(int key, std::uint16_t character);
    void releaseKey(int key);
    // A joystick 0 button event: a press counts at the next poll even when the
    // button has been let go by then.
    void pressJoystickButton(int button);
    bool isJoystickButtonDown(int button) const;
    // The buttons the keyboard holds, and those pressed since the last call
    // even if already released; clears the latter.
    std::uint16_t takeKeyButtons();
    // Joystick buttons pressed since the last call, as a bit per button number;
    // clears them.
    std::uint32_t takeJoystickPresses();
    void setButtons(std::uint16_t mask_) { buttons = mask_; }
    std::uint16_t getButtons() const { return buttons; }

    SDL_Surface* getScreen() const { return screen; }

private:
    float pointerX;
    float pointerY;
    bool pointerDown;
    std::uint16_t buttons;
    _SDL_Joystick* joystick;
    SDL_Surface* screen;
    bool sound;
    bool convertsOnFlip;
    ScreenChanges changes;
    bool recordsFrames;
    // Played onto the screen before it is read back, hence mutable.
    mutable FrameRecord frames;
    std::uint64_t changedFrames;

    // Input gathered from events between polls.
    bool pressedInDrain;
    bool releasePending;
    std::uint32_t heldKeys;  // a bit per entry of the key table
    std::uint16_t tappedKeyButtons;
    std::uint32_t joystickPresses;
    bool textEntry;
    std::string typed;
    std::string failure;
};

}  // namespace tovi
