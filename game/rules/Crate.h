// Crates: how a truck puts one on the belt and how it rides, queues and is delivered.
#pragma once

struct BoardObject;
struct GameState;

// Makes a crate of a random gate colour at the truck's home, heading into
// cell, appends it to objects and plays the "crate" sound.
BoardObject* createCrate(GameState& state, const BoardObject& truck, BoardObject* cell);

// Moves a crate crateSpeed tiles along the belts. Returns true when it has
// left the board (delivered or run off) and must be destroyed.
bool updateCrate(GameState& state, BoardObject* crate);
