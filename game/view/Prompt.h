// The first level's prompt: while a crate waits on a switch for the player, a panel names its gate and an arrow points
// at the switch.
#pragma once

#include <string>
#include <vector>

#include "Rect.h"
#include "Vector2f.h"

namespace tovi {
class RenderWindow;
}
struct GameState;

struct Prompt {
    // The panel, at the top left of the screen, and its lines.
    tovi::Rect panel;
    std::vector<std::string> lines;
    // Where each line starts, in order.
    std::vector<tovi::Vector2f> linePlaces;
    // The tip of the arrow, just above the switch the crate waits on.
    tovi::Vector2f arrowTip;
};

// The prompt for the crate waiting now, or false when none waits. keys: the
// player plays with the keyboard and mouse (else a pad or the handheld).
bool promptFor(const GameState& state, bool keys, Prompt& prompt);

void drawPrompt(const Prompt& prompt, tovi::RenderWindow& window);
