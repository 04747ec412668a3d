// Everything that stands or moves on the board: belts, switches, gates, truck bays and crates.
#pragma once

#include <set>

#include "Vector2f.h"

enum ObjectKind { Conveyor = 0, Crate = 1, Gate = 2, GateBackground = 3, Truck = 4 };

// A plain record with a kind number; the rules switch on the kind. Fields that
// belong to one kind only are unused by the others. What it looks like is the
// board view's (BoardPictures.h).
struct BoardObject {
    virtual ~BoardObject() = default;

    int kind = Conveyor;
    // Board position in tiles: x is the column, y the row.
    tovi::Vector2f position;
    // A direction for belts, switches, crates and trucks; the variant (0 or 1) for gates.
    int direction = 0;
    int colour = 0;
    // A cell's incoming or standing crate, or a crate's cell. Never owned.
    BoardObject* link = nullptr;

    // Conveyor (and switch).
    bool isSwitch = false;
    bool switchState = true;

    // Crate.
    int points = 0;
    std::set<int> visitedSwitches;

    // Truck bay: position is where the truck is now.
    int interval = 1;
    int countdown = 0;
    int wait = 0;
    bool parked = false;
    bool soundStarted = false;
    tovi::Vector2f home;
    float speed = 0.0f;
    int cratesLeft = 0;
    int cratesPerTruck = 0;
    int delay = 500;
};

// Depth bias of a kind: 0 for belts, 6 for crates, 6.8 for gate fronts, 30 for trucks.
float depthBias(int kind);
