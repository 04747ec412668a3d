// What the board's objects and the HUD's icons look like: the picture each shows and where on the screen it stands.
#pragma once

#include <string>

#include "Sprite.h"
#include "Vector2f.h"

struct BoardObject;
struct GameState;
struct HudIcon;

// The point of an object's picture (width x height) that stands on its cell's place on screen.
tovi::Vector2f spriteOrigin(int kind, int direction, float width, float height);

// The picture an object shows this frame (a belt's follows its neighbours, a
// switch's its state and the blink), placed where the object stands: crates 5
// pixels up, trucks driving along -y one row down.
tovi::Sprite objectSprite(const GameState& state, const BoardObject& object);

// An icon's picture, placed where it is.
tovi::Sprite iconSprite(const HudIcon& icon);
