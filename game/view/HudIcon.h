// Small pictures that fly over the screen: life slots, life markers and score stars.
#pragma once

#include <list>

#include "Vector2f.h"

struct GameState;

enum class IconKind {
    // An empty place for a lost life, along the bottom right.
    LifeSlot,
    // A lost life, flying to its slot.
    LifeMarker,
    // A score star, flying to the score text; it vanishes on arrival.
    Star,
};

// What it looks like is the board view's (BoardPictures.h).
struct HudIcon {
    virtual ~HudIcon() = default;

    IconKind kind = IconKind::LifeSlot;

    tovi::Vector2f position;
    tovi::Vector2f target;
    // Pixels per step.
    tovi::Vector2f velocity;
    // Steps to wait before it starts to fly.
    int hold = 0;
};

// Moves every icon one step along its spring; stars that arrived are destroyed.
void updateIcons(std::list<HudIcon*>& icons);

// Appends the empty life slots, one a life, along the bottom right of the screen.
void addLifeSlots(GameState& state);

// The x on screen of life slot `slot`, 0 the leftmost: lost lives fill them from the left.
float lifeSlotX(const GameState& state, int slot);
