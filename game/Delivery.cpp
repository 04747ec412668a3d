/*
 * Turns the end of a crate's ride into score and HUD effects. A delivered crate adds its points
 * and bursts stars toward the score line; a lost one sends a life marker to the next free slot.
 * Both queue a sound cue and push new icons into state.icons, which owns them.
 */
#include "Delivery.h"

#include <algorithm>
#include <limits>

#include "Board.h"
#include "BoardObject.h"
#include "GameState.h"
#include "HudIcon.h"
#include "Image.h"
#include "Random.h"
#include "ResourceManager.h"

namespace {
// A burst speed of -2.5 .. +2 pixels per step, in half-pixel steps.
float burstSpeed() { return static_cast<float>(decorationRandom().below(10) - 5) * 0.5f; }
}  // namespace

void scoreCrate(GameState& state, const BoardObject& crate)
{
    // However many levels a game has, the score stops at the largest int
    // rather than overflowing.
    const int room = std::numeric_limits<int>::max() - state.score;
    // For example, with the score 10 below the largest int, a crate worth 50 adds only 10.
    state.score += std::min(crate.points, room);
    ++state.deliveredCount;
    tovi::Image& picture = ResourceManager::instance().getImage("star");
    // More points mean more stars: a crate worth 40 gives 9, one worth under 8 gives 4.
    const int stars = crate.points / 8 + 4;
    for (int i = 0; i < stars; ++i) {
        HudIcon* star = new HudIcon;
        star->sprite.setImage(&picture);
        // Centred on the picture, with the halves rounded down in integers.
        star->sprite.setOrigin(static_cast<float>(picture.getWidth() / 2), static_cast<float>(picture.getHeight() / 2));
        star->isStar = true;
        star->target = state.scoreEnd;
        star->position = boardToScreen(crate.position);
        star->sprite.setPosition(star->position);
        // Drawn into its own variable first, so x always takes the first random draw and y the
        // second; the order in which a call evaluates its arguments is not fixed.
        const float vx = burstSpeed();
        star->velocity = tovi::Vector2f(vx, burstSpeed());
        // Each star gets its own random hold below 40, unlike the marker's fixed 100.
        star->hold = decorationRandom().below(40);
        state.icons.push_back(star);
    }
    state.cues.push_back(Cue::Point);
}

void loseCrate(GameState& state, const BoardObject& crate)
{
    // Counted before the slot is chosen, so lostCount - 1 is this crate's slot, counting from 0.
    ++state.lostCount;
    tovi::Image& picture = ResourceManager::instance().getImage("life");
    HudIcon* marker = new HudIcon;
    marker->sprite.setImage(&picture);
    // The same anchor as the board pictures: 20 from the left, 10 above the bottom.
    marker->sprite.setOrigin(20.0f, static_cast<float>(picture.getHeight()) - 10.0f);
    marker->isStar = false;
    // The next free slot from the left.
    marker->target = tovi::Vector2f(lifeSlotX(state, state.lostCount - 1), static_cast<float>(state.screenHeight - 12));
    // Starts 5 pixels above the crate's place on the screen.
    marker->position = boardToScreen(crate.position) - tovi::Vector2f(0.0f, 5.0f);
    marker->sprite.setPosition(marker->position);
    marker->velocity = tovi::Vector2f(0.0f, 0.0f);
    marker->hold = 100;
    state.icons.push_back(marker);
    state.cues.push_back(Cue::Life);
}
