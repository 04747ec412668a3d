// The input unit: the platform's events (keys, pointer, joysticks, gamepads, focus) into one record per update step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Button.h"
#include "Gamepad.h"
#include "InputRecord.h"

union SDL_Event;
struct _SDL_Joystick;

namespace tovi {

class Platform;
class RenderWindow;

// What the player plays with, for hints that name it.
enum class Controls { Handheld, Keyboard, Gamepad };

// The key table (the desktop keyboard standing in for the handheld's
// buttons), the handheld's joystick table and the gamepads' layouts
// (Gamepad.h) all meet here. An update step reads its events between
// beginEvents and the record; the buttons are polled at the end of the step
// and reach the record of the next one.
class Input {
public:
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    // Opens the joysticks present, once SDL has started; close before it
    // stops. The platform reads the handheld's own buttons.
    void open(Platform& platform_);
    void close();

    // Starts a step's event drain: a pointer release read in the previous
    // drain together with its press takes effect now, and the previous
    // step's typed characters and focus loss are dropped.
    void beginEvents();
    // One of the step's events; false when it is none of the player's input
    // (quit, expose, ...). The window maps the pointer onto the screen.
    bool handle(const SDL_Event& event, const RenderWindow& window);
    // Polls the buttons at the end of a step, for the next step's record.
    void poll();
    // The record of the step whose events were read last.
    const InputRecord& getRecord() const { return record; }
    // The buttons polled last: what the next step's record will hold.
    std::uint16_t getButtons() const { return buttons; }

    // While on, the keys that type (letters, digits, space, Backspace, Return)
    // give characters instead of buttons; the others keep their buttons.
    void setTextEntry(bool on);
    bool isTextEntry() const { return textEntry; }
    // The handheld's own buttons on the handheld; on a desktop the keyboard,
    // or a gamepad from the moment one is used until a key is pressed again.
    Controls getControls() const;

    // The player's own layout for every pad, instead of the one its name picks.
    void setPadLayout(const PadLayout& layout);
    // Called once per update step. While no joystick is open, SDL's joystick
    // list is read afresh now and then, so that a pad plugged in after the
    // start is found (SDL 1.2 says nothing when one is plugged in), and at
    // once when the platform first says a pad may be present.
    void watchJoysticks(std::uint64_t step);
    int getJoystickCount() const { return static_cast<int>(joysticks.size()); }

private:
    void pressPointer();
    void releasePointer();
    // A key, by SDL key symbol, with the character SDL gives for it (0 if none).
    void pressKey(int key, std::uint16_t character);
    void releaseKey(int key);
    // A joystick 0 button event on the handheld: a press counts at the next
    // poll even when the button has been let go by then.
    void pressJoystickButton(int button);
    // A desktop gamepad's events, by the pad's SDL index.
    void padButton(int pad, int button, bool down);
    void padHat(int pad, int position);
    void padAxis(int pad, int axis, int value);
    bool isJoystickButtonDown(int button) const;
    // The buttons the keyboard and the pads hold, and those pressed since the
    // last poll even if already released.
    std::uint16_t keyButtons() const;
    std::uint16_t padButtons() const;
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

    Platform* platform;
    InputRecord record;
    std::uint16_t buttons;
    bool open_;
    // Every joystick open: on the handheld, joystick 0 is its own buttons.
    std::vector<_SDL_Joystick*> joysticks;
    bool pressedInDrain;
    bool releasePending;
    std::uint32_t heldKeys;  // a bit per entry of the key table
    std::uint16_t tappedKeyButtons;
    std::uint32_t joystickPresses;
    bool textEntry;
    bool gamepadUsed;
    std::vector<Pad> pads;
    bool ownPadLayout;
    PadLayout padLayout;
    std::uint16_t tappedPadButtons;
    // Whether the list of pads was read since the input opened.
    bool padsLooked;
};

}  // namespace tovi
