// Bits of the handheld's button mask, as the joystick buttons map onto them.
#pragma once

#include <cstdint>

namespace tovi {

enum class Button : std::uint16_t {
    Right = 0x0001,
    Up = 0x0002,
    Left = 0x0004,
    Down = 0x0008,
    B = 0x0010,
    Y = 0x0020,
    A = 0x0040,
    X = 0x0080,
    Start = 0x0100,
    Select = 0x0200,
    L = 0x0400,
    R = 0x0800,
    VolumeDown = 0x1000,
    VolumeUp = 0x2000,
};

constexpr Button operator|(Button a, Button b)
{
    return static_cast<Button>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}

constexpr std::uint16_t mask(Button b) { return static_cast<std::uint16_t>(b); }

}  // namespace tovi
