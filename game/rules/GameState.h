// The per-level play state that the board rules read and change, kept apart from the scene's visuals.
#pragma once

#include <list>
#include <vector>

#include "Vector2f.h"
#include "rules/BoardObject.h"
#include "rules/LevelData.h"
#include "view/HudIcon.h"

// What a pass of the rules did that the player hears.
enum class Cue { CrateOut, TruckBack, TruckDrive, Point, Life };

// Lives a level starts with; the level fails when they are all lost.
constexpr int Lives = 5;

struct GameState {
    virtual ~GameState() = default;

    // The level as read; play changes the counters below instead.
    LevelData level;
    // Tiles per step now, steps played and truck visits still to come, set
    // from the level by buildBoard.
    float crateSpeed = 0.0f;
    int stepCount = 0;
    int trucksLeft = 0;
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
    // The player has turned a switch in this level (the first level waits for it).
    bool switchTurned = false;
    BoardObject* selectedSwitch = nullptr;
    // Counts the boards buildBoard has made: a new board may reuse the old
    // one's addresses, so what is kept of a board is checked against this.
    int boardGeneration = 0;
    int screenWidth = 320;
    int screenHeight = 240;
    // Stars fly here: the right end of the score line as the scene last drew it.
    tovi::Vector2f scoreEnd;
    // What the last updateObjects pass did that the player hears, in the
    // order it happened; the scene plays them.
    std::vector<Cue> cues;
};

// Puts the tile table's objects into objects (each gate followed by its
// background and the belt under it, which also go to extras) and its switches
// into switches, and starts the play counters from the level.
void buildBoard(GameState& state);

// One step of play: the crates speed up, and the objects take their pass.
void playStep(GameState& state);

// One pass over objects: crates ride (and are destroyed when they leave the
// board), trucks drive, and each object takes its depth-sort step. Starts
// the list of cues anew.
void updateObjects(GameState& state);

// Destroys crates, gate companions, tiles and icons and empties every list.
void releaseBoard(GameState& state);

// The player throws a switch: the crates that reach it from now on turn the other way.
void turnSwitch(GameState& state, BoardObject& switchObject);

// The level ends as failed when every life is lost.
bool isLevelFailed(const GameState& state);

// The level is won once no truck visit is left, no truck holds crates and no
// crate is on the board.
bool isLevelWon(const GameState& state);
