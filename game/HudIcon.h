// Small pictures that fly over the screen: life slots, life markers and score stars.
#pragma once

#include <list>

#include "Sprite.h"
#include "Vector2f.h"

struct GameState;

struct HudIcon {
    virtual ~HudIcon() = default;

    tovi::Vector2f position;
    tovi::Vector2f target;
    // Pixels per step.
    tovi::Vector2f velocity;
    // Steps to wait before it starts to fly.
    int hold = 0;
    // Stars vanish on arrival and swing on a softer spring.
    bool isStar = false;
    tovi::Sprite sprite;
};

// Moves every icon one step along its spring; stars that arrived are destroyed.
void updateIcons(std::list<HudIcon*>& icons);

// Appends the empty life slots, one a life, along the bottom right of the screen.
void addLifeSlots(GameState& state);

// The x on screen of life slot `slot`, 0 the leftmost: lost lives fill them from the left.
float lifeSlotX(const GameState& state, int slot);
