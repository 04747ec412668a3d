#include "rules/Delivery.h"

#include <algorithm>
#include <limits>

#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "view/HudIcon.h"

namespace {
// A burst speed of -2.5 .. +2 pixels per step, in half-pixel steps.
float burstSpeed() { return static_cast<float>(decorationRandom().below(10) - 5) * 0.5f; }
}  // namespace

void scoreCrate(GameState& state, const BoardObject& crate)
{
    // However many levels a game has, the score stops at the largest int
    // rather than overflowing.
    const int room = std::numeric_limits<int>::max() - state.score;
    state.score += std::min(crate.points, room);
    ++state.deliveredCount;
    const int stars = crate.points / 8 + 4;
    for (int i = 0; i < stars; ++i) {
        HudIcon* star = new HudIcon;
        star->kind = IconKind::Star;
        star->target = state.scoreEnd;
        star->position = boardToScreen(crate.position);
        const float vx = burstSpeed();
        star->velocity = tovi::Vector2f(vx, burstSpeed());
        star->hold = decorationRandom().below(40);
        state.icons.push_back(star);
    }
    state.cues.push_back(Cue::Point);
}

void loseCrate(GameState& state, const BoardObject& crate)
{
    ++state.lostCount;
    HudIcon* marker = new HudIcon;
    marker->kind = IconKind::LifeMarker;
    // The next free slot from the left.
    marker->target = tovi::Vector2f(lifeSlotX(state, state.lostCount - 1), static_cast<float>(state.screenHeight - 12));
    marker->position = boardToScreen(crate.position) - tovi::Vector2f(0.0f, 5.0f);
    marker->velocity = tovi::Vector2f(0.0f, 0.0f);
    marker->hold = 100;
    state.icons.push_back(marker);
    state.cues.push_back(Cue::Life);
}
