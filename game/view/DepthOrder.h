// Back-to-front drawing order of the board: the depth key and one insertion-sort step.
#pragma once

#include <list>

#include "Vector2f.h"

struct BoardObject;

// Squared distance from the far corner (18, 0) plus the square of the kind's bias.
float depthKey(const BoardObject& object);
// The same key for an object of that kind at that board position.
float depthKeyAt(const tovi::Vector2f& position, int kind);

// Moves the object at it towards the front while its key is strictly smaller
// than the one before it, by swapping list entries; it keeps pointing at the
// same list slot, so a pass goes on with the next slot.
void depthSortStep(std::list<BoardObject*>& objects, std::list<BoardObject*>::iterator it);
