/*
 * Builds and draws the hint shown while a crate waits at a switch: a panel near the top-left
 * corner with two lines of text, and an arrow pointing down above the crate's link. promptFor
 * works out all the text and places from the game state, returning false when no crate waits;
 * drawPrompt then only paints the Prompt it was given.
 */
#include "view/Prompt.h"

#include <algorithm>
#include <cctype>

#include "RenderWindow.h"
#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/Direction.h"
#include "rules/GameState.h"
#include "view/Text.h"

namespace {
constexpr int Margin = 6;
constexpr int Padding = 5;
constexpr int LineGap = 2;
// How far above the switch's point the arrow's tip stands (over a crate waiting
// there), and the arrow's size.
constexpr int ArrowRise = 30;
constexpr int ArrowLength = 9;
constexpr int Edge[] = {16, 22, 50};
constexpr int Face[] = {30, 42, 86};
constexpr int Glow[] = {255, 214, 90};

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A triangle pointing down, its tip at (x, y), built of one-pixel rows.
void arrow(tovi::RenderWindow& window, int x, int y, int length, const int colour[3])
{
    // Row i lies i pixels above the tip and is 2i+1 wide, so length 9 gives a triangle 9 rows tall
    // and 17 pixels wide at its top.
    for (int i = 0; i < length; ++i)
        window.fill(tovi::Rect(x - i, y - i, 2 * i + 1, 1), colour[0], colour[1], colour[2]);
}
}  // namespace

bool promptFor(const GameState& state, bool keys, Prompt& prompt)
{
    const BoardObject* crate = waitingCrate(state);
    if (!crate)
        return false;
    // The second line depends on keys: it names clicking when keys is set, tapping or B otherwise.
    prompt.lines = {"SEND IT TO THE " + upper(colourName(crate->colour)) + " GATE:",
                    keys ? "CLICK THE SWITCH UNDER IT" : "TAP ITS SWITCH OR PRESS B ON IT"};
    int width = 0;
    int height = 0;
    prompt.linePlaces.clear();
    for (const std::string& line : prompt.lines) {
        const Text text(line, 0.0f, 0.0f, Small);
        prompt.linePlaces.emplace_back(static_cast<float>(Margin + Padding),
                                       static_cast<float>(Margin + Padding + height));
        width = std::max(width, text.getWidth());
        height += text.getHeight() + LineGap;
    }
    prompt.panel = tovi::Rect(Margin, Margin, width + 2 * Padding, height - LineGap + 2 * Padding);
    // The tip stands ArrowRise pixels above the screen point of the crate's link.
    prompt.arrowTip = boardToScreen(crate->link->position) - tovi::Vector2f(0.0f, static_cast<float>(ArrowRise));
    return true;
}

void drawPrompt(const Prompt& prompt, tovi::RenderWindow& window)
{
    const tovi::Rect& p = prompt.panel;
    window.fill(p, Edge[0], Edge[1], Edge[2]);
    // The face is inset one pixel on every side, leaving a one-pixel edge round the panel.
    window.fill(tovi::Rect(p.x + 1, p.y + 1, p.w - 2, p.h - 2), Face[0], Face[1], Face[2]);
    for (std::size_t i = 0; i < prompt.lines.size(); ++i)
        Text(prompt.lines[i], prompt.linePlaces[i].x, prompt.linePlaces[i].y, Small).draw();
    const int x = static_cast<int>(prompt.arrowTip.x);
    const int y = static_cast<int>(prompt.arrowTip.y);
    // A dark rim round the arrow keeps it apart from the floor and the belts.
    arrow(window, x, y + 1, ArrowLength + 2, Edge);
    // The glow is drawn after the rim so it lies on top. The rim's tip is two pixels lower, and at
    // each height its row is two pixels wider on each side, so two pixels of rim show along both
    // slanted sides and beneath the tip.
    arrow(window, x, y - 1, ArrowLength, Glow);
}
