// The screen surface, SDL start-up and close-down, and the input state scenes read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Button.h"
#include "FrameRecord.h"
#include "Gamepad.h"
#include "ScreenChanges.h"

struct SDL_Surface;
struct _SDL_Joystick;

namespace tovi {

class Image;
class Sprite;
struct Rect;

// What the player plays with, for hints that name it.
enum class Controls { Handheld, Keyboard, Gamepad };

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

    // How the screen is shown on a desktop: in a window at a whole factor
    // (0: the largest that fits the desktop with room for a title bar and a
    // panel), or filling the desktop at the largest whole factor that fits,
    // centred on black. Takes effect at create, or at once on an open window;
    // false when the open window could not be changed (it stays as it was).
    bool setDisplay(int scale, bool fullscreen);
    bool toggleFullscreen() { return setDisplay(requestedScale, !fullscreen); }
    int getRequestedScale() const { return requestedScale; }
    bool isFullscreen() const { return fullscreen; }
    // The factor the screen is shown at now.
    int getScale() const { return scale; }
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
    // Whether the display converts every pixel it is sent, as found when the
    // window opened. A harness may set it to drive that path on a display
    // that converts nothing; the next flip sends the whole frame.
    bool isConvertingOnFlip() const { return convertsOnFlip; }
    void setConvertingOnFlip(bool converts)
    {
        convertsOnFlip = converts;
        resendWholeFrame();
    }
    // The next flip sends the whole frame, changed or not.
    void resendWholeFrame()
    {
        changes = ScreenChanges();
        displayStale = true;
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
    // True in the step whose events said the window lost the keyboard focus or
    // was minimised: the player has turned to something else.
    bool hasLostFocus() const { return focusLost; }
    // The handheld's own buttons on the handheld; on a desktop the keyboard,
    // or a gamepad from the moment one is used until a key is pressed again.
    Controls getControls() const;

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
    // A pointer position in the pixels of the window shown, brought back to
    // screen pixels; a point on the black border lies outside the screen.
    void setPointerFromDisplay(int x, int y);
    // The window pixel where a screen pixel is shown (its top-left corner).
    int displayX(int x) const { return offsetX + x * scale; }
    int displayY(int y) const { return offsetY + y * scale; }
    void pressPointer();
    void releasePointer();
    // A key, by SDL key symbol, with the character SDL gives for it (0 if none).
    void pressKey(int key, std::uint16_t character);
    void releaseKey(int key);
    void loseFocus() { focusLost = true; }
    // A joystick 0 button event on the handheld: a press counts at the next
    // poll even when the button has been let go by then.
    void pressJoystickButton(int button);
    // A desktop gamepad's events, by the pad's SDL index: a button pressed or
    // let go, its hat's position, an axis's value. A press counts at the next
    // poll even when it has been let go by then.
    void padButton(int pad, int button, bool down);
    void padHat(int pad, int position);
    void padAxis(int pad, int axis, int value);
    // The buttons the pads hold, and those pressed since the last call even if
    // already released; clears the latter.
    std::uint16_t takePadButtons();
    // The player's own layout for every pad, instead of the one its name picks.
    void setPadLayout(const PadLayout& layout);
    // Called once per update step. While no joystick is open, SDL's joystick
    // list is read afresh now and then, so that a pad plugged in after the
    // start is found (SDL 1.2 says nothing when one is plugged in).
    void watchJoysticks(std::uint64_t step);
    int getJoystickCount() const { return static_cast<int>(joysticks.size()); }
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
    // Sets the video mode for the display wanted; false when there is none.
    bool openDisplay();
    int windowScale() const;
    // Shows the screen scaled on the display: only what changed since the
    // last frame. False when nothing was sent.
    bool presentScaled();

    float pointerX;
    float pointerY;
    bool pointerDown;
    std::uint16_t buttons;
    // Every joystick open: on the handheld, joystick 0 is its own buttons.
    std::vector<_SDL_Joystick*> joysticks;
    // What the game draws on, width x height. The display itself when it is
    // shown unscaled in a window; otherwise a surface of its own, scaled onto
    // the display by flip.
    SDL_Surface* screen;
    SDL_Surface* display;
    SDL_Surface* offscreen;
    int screenWidth;
    int screenHeight;
    int bitsPerPixel;
    int desktopWidth;
    int desktopHeight;
    int requestedScale;
    bool fullscreen;
    int scale;
    int offsetX;
    int offsetY;
    // The black border around a scaled screen must be painted again.
    bool displayStale;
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
    bool focusLost;
    bool gamepadUsed;

    void openJoysticks();
    void closeJoysticks();
    struct Pad {
        PadLayout layout;
        std::uint32_t buttonsDown = 0;
        std::uint16_t hat = 0;
        int stickX = 0;
        int stickY = 0;
    };
    Pad& pad(int index);
    std::vector<Pad> pads;
    bool ownPadLayout;
    PadLayout padLayout;
    std::uint16_t tappedPadButtons;
};

}  // namespace tovi
