// Where the game screen's HUD stands: the score line, the life slots and the pause button. The game scene places them
// from here, and the level checker warns of board cells that lie beneath them.
#pragma once

#include <array>

// The score line's top-left corner: this far from the left edge, this far above the bottom.
constexpr float ScoreLeft = 5.0f;
constexpr float ScoreRise = 23.0f;
// The right end of the longest score line the game shows.
constexpr float ScoreRight = 130.0f;

// Life slot k stands at LifeSlotsFromRight - LifeSlotSpacing * k from the right edge, on the bottom edge.
constexpr int LifeSlotsFromRight = 100;
constexpr int LifeSlotSpacing = 18;
// How far a life's picture reaches left of its slot and above the bottom edge.
constexpr float LifeReach = 10.0f;
constexpr float LifeRise = 20.0f;

// The gap between the pause button and the top and right edges; the quit
// button stands that gap left of it.
constexpr float ButtonMargin = 5.0f;
// The pause button's picture is this many pixels square.
constexpr float PauseSize = 30.0f;

struct HudArea {
    const char* name;
    float left, top, right, bottom;
};

// The screen areas the HUD covers on a screen of the given size with the given number of life slots.
inline std::array<HudArea, 3> hudAreas(float width, float height, int lives)
{
    const float firstSlot = width - static_cast<float>(LifeSlotsFromRight);
    return {{
        {"the score text", ScoreLeft, height - ScoreRise, ScoreRight, height},
        {"the life slots", firstSlot - LifeReach, height - LifeRise,
         firstSlot + static_cast<float>(LifeSlotSpacing * lives), height},
        {"the pause button", width - ButtonMargin - PauseSize, 0.0f, width, ButtonMargin + PauseSize},
    }};
}
