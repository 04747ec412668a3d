// The per-level play state that the board rules read and change, kept apart from the scene's visuals.
#pragma once

#include <list>

#include "BoardObject.h"
#include "HudIcon.h"
#include "LevelData.h"
#include "Sound.h"
#include "Text.h"

// Lives a level starts with; the level fails when they are all lost.
constexpr int Lives = 5;

struct GameState {
    virtual ~GameState() = default;

    LevelData level;
    // Every drawn board object in depth order; owns the crates.
    std::list<BoardObject*> objects;
    // The switches of the tile table, in table order; owns nothing.
    std::list<BoardObject*> switches;
    // Gate backgrounds and the belts under gates; owns them.
    std::list<BoardObject*> extras;
    // Life slots, life markers and stars; owns them.
    std::list<HudIcon*> icons;
    int score = 0;
    int lostCount = 0;
    // Crates delivered to the gate of their colour in this level.
    int deliveredCount = 0;
    int levelNumber = 0;
    BoardObject* selectedSwitch = nullptr;
    // Counts the boards buildBoard has made: a new board may reuse the old
    // one's addresses, so what is kept of a board is checked against this.
    int boardGeneration = 0;
    int screenWidth = 320;
    int screenHeight = 240;
    // Stars fly to the right end of this line.
    Text scoreText{" ", 0.0f, 0.0f, Small};
    tovi::Sound crateSound;
    tovi::Sound backSound;
    tovi::Sound driveSound;
    tovi::Sound pointSound;
    tovi::Sound lifeSound;
};

// Puts the tile table's objects into objects (each gate followed by its
// background and the belt under it, which also go to extras) and its switches
// into switches.
void buildBoard(GameState& state);

// One pass over objects: crates ride (and are destroyed when they leave the
// board), trucks drive, and each object takes its depth-sort step.
void updateObjects(GameState& state);

// Destroys crates, gate companions, tiles and icons and empties every list.
void releaseBoard(GameState& state);

// The level ends as failed at the fifth lost crate.
bool isLevelFailed(const GameState& state);

// The level is won once no truck visit is left, no truck holds crates and no
// crate is on the board.
bool isLevelWon(const GameState& state);
