// Trucks: back in, unload crates onto the first belt, drive off, wait, come back.
#pragma once

struct BoardObject;
struct GameState;

// One step of a truck bay's truck.
void updateTruck(GameState& state, BoardObject* bay);
