// How a desktop gamepad's buttons, hat and stick become the handheld's buttons.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tovi {

// The button bits each SDL button number of a pad stands for (0: none).
struct PadLayout {
    std::string name;
    std::array<std::uint16_t, 32> buttons{};
};

// The layout of the common pads, told apart by the name SDL gives the pad:
// Xbox-style pads (and any pad not recognised), PlayStation pads and
// Nintendo pads. The face button at the bottom is B (turn a switch, confirm),
// the one labelled X, or the left one where no button is labelled X, is X.
PadLayout padLayoutFor(const std::string& padName);

// A layout of the player's own: lines "button=number[,number...]" with the
// button's name (b, a, x, y, start, select, l, r, up, down, left, right,
// volumeup, volumedown) and the SDL numbers of the pad's buttons (0 to 31)
// that press it; blank lines and lines starting with # are left out. False
// with the first faulty line's number and reason in error.
bool parsePadLayout(const std::string& text, PadLayout& layout, std::string& error);

// The direction bits a hat's position or the left stick's two axes stand for.
std::uint16_t hatDirections(int hat);
std::uint16_t stickDirections(int x, int y);

}  // namespace tovi
