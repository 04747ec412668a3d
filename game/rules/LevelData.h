// A level as read from its file, and the loader that builds its board objects. Play never changes the record.
#pragma once

#include <string>
#include <vector>

struct BoardObject;

struct LevelData {
    virtual ~LevelData() = default;

    int width = 0;
    int height = 0;
    // Tiles per step at the start, and what is added to it at every step of play.
    float crateSpeed = 0.0f;
    float crateInterval = 0.0f;
    float crateSpeedIncrement = 0.0f;
    // width x height entries, row after row; null is an empty cell. The holder
    // of the record owns the objects.
    std::vector<BoardObject*> tiles;
    // Colour numbers of the gates on the board, each once, ascending.
    std::vector<int> colours;
    int cratesPerTruck = 0;
    int truckDelay = 0;
    // Truck visits the level gives.
    int truckCount = 0;
};

// Reads the level at path into level: reading and checking are readLevelFile's,
// building the record and its objects is this. A file that cannot be opened, has no
// "tiles" line or breaks one of the rules in levels/README.md leaves the tile
// table empty and creates no object; other fields keep what the file set.
void loadLevelFile(LevelData& level, const std::string& path);

struct LevelFile;
// Sets the fields of level that the file gives a number for.
void takeNumbers(LevelData& level, const LevelFile& file);
