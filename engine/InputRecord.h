// What the player did in one update step, as the scenes read it: plain data a replay can keep and give back.
#pragma once

#include <cstdint>
#include <string>

#include "Button.h"

namespace tovi {

// One record per update step, made by the input unit (Input) from the
// platform's events, or given by an input feed (Application::setInputFeed)
// instead. Two steps with equal records play alike: nothing else the player
// does reaches a scene.
struct InputRecord {
    // The buttons held in this step, a Button mask. A button pressed and let
    // go between two steps still counts as held in one step. Keys, joystick
    // buttons and gamepads all end up here: the record no longer tells them
    // apart. The buttons are those polled at the end of the previous step.
    std::uint16_t buttons = 0;
    // Where the pointer (mouse or touch) is, in screen pixels, integers. A
    // point on the black border of a scaled or fullscreen window lies outside
    // the screen (negative or past its size). Kept when the pointer is still.
    int pointerX = 0;
    int pointerY = 0;
    // Held (mouse button or finger down) in this step. A press and release
    // read in one step show as down in it and up in the next.
    bool pointerDown = false;
    // The characters typed in this step while text entry is on, oldest first:
    // printable ASCII, '\b' for Backspace, '\n' for Return or keypad Enter.
    std::string typed;
    // The window lost the keyboard focus or was minimised in this step: the
    // player has turned to something else (the game pauses).
    bool focusLost = false;

    bool isButtonDown(Button buttonMask) const { return (buttons & mask(buttonMask)) != 0; }

    bool operator==(const InputRecord& other) const
    {
        return buttons == other.buttons && pointerX == other.pointerX && pointerY == other.pointerY &&
            pointerDown == other.pointerDown && typed == other.typed && focusLost == other.focusLost;
    }
    bool operator!=(const InputRecord& other) const { return !(*this == other); }
};

// Sees the record of every update step before the scenes do, and may put
// another in its place: a replay gives the recorded records, a recorder
// keeps what it sees. The platform's events are still read meanwhile (quit,
// fullscreen and the volume keys go on working).
class InputFeed {
public:
    virtual ~InputFeed() = default;
    // step: the update step's number since the loop started (0 first).
    // record: on entry what the platform's events gave; on return what the
    // scenes read in this step.
    virtual void feed(std::uint64_t step, InputRecord& record) = 0;
};

}  // namespace tovi
