/*
 * Steps the HUD's flying icons and lays out the life slots. updateIcons runs once a step over the
 * state's icon list, pulls each icon towards its target on a damped spring and deletes stars that
 * arrive. addLifeSlots appends still slots whose x comes from lifeSlotX.
 */
#include "view/HudIcon.h"

#include <cmath>

#include "rules/GameState.h"
#include "view/HudLayout.h"

void updateIcons(std::list<HudIcon*>& icons)
{
    for (auto it = icons.begin(); it != icons.end();) {
        HudIcon* icon = *it;
        const tovi::Vector2f d = icon->target - icon->position;
        const bool star = icon->kind == IconKind::Star;
        // d.dot(d) is the squared distance, so 100 means within 10 pixels. Only stars are removed,
        // and erase returns the next iterator, so the loop goes on without skipping one.
        if (star && d.dot(d) < 100.0f) {
            delete icon;
            it = icons.erase(it);
            continue;
        }
        // Stars swing in on a soft spring; life markers sit still for their
        // hold, then snap to their slot on a stiffer, more damped one.
        if (icon->hold > 0)
            --icon->hold;
        else
            icon->velocity += d / (star ? 500.0f : 100.0f);
        icon->velocity *= star ? 0.95f : 0.85f;
        icon->position += icon->velocity;
        // Within half a pixel on both axes the icon is snapped onto its target.
        if (std::fabs(icon->position.x - icon->target.x) < 0.5f && std::fabs(icon->position.y - icon->target.y) < 0.5f)
            icon->position = icon->target;
        ++it;
    }
}

void addLifeSlots(GameState& state)
{
    for (int k = 0; k < Lives; ++k) {
        HudIcon* slot = new HudIcon;
        slot->kind = IconKind::LifeSlot;
        slot->hold = 0;
        slot->velocity = tovi::Vector2f(0.0f, 0.0f);
        slot->position = tovi::Vector2f(lifeSlotX(state, k), static_cast<float>(state.screenHeight));
        slot->target = slot->position;
        state.icons.push_back(slot);
    }
}

float lifeSlotX(const GameState& state, int slot)
{
    return static_cast<float>(state.screenWidth - LifeSlotsFromRight + LifeSlotSpacing * slot);
}
