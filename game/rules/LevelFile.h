// Reading a level file line by line and the rules that make a file unplayable.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// Largest "height" a level may give: rows far below the visible board only cost memory.
const int MaxLevelHeight = 64;
// Longest level file read: a full board is about 1 KiB, and a larger file is
// no level but a mistake, read no further.
const std::size_t MaxLevelBytes = 64 * 1024;
// Every level is 18 cells wide: a row of the tiles value is always 18 codes long.
const int LevelWidth = 18;

struct LevelProblem {
    // Line of the file, counted from 1; 0 for the file as a whole.
    int line = 0;
    // Cell of the tiles value, or -1 when the problem is not about a cell.
    int column = -1;
    int row = -1;
    bool error = true;
    std::string message;
};

// What one byte of the tiles value makes; valid is false for a byte that leaves its cell empty.
struct TileCode {
    bool valid = false;
    int kind = 0;
    int direction = 0;
    int colour = 0;
    bool isSwitch = false;
    // The gate goes one row below the cell the code is written in.
    bool lowerCell = false;
};

TileCode tileCode(char byte);

// A level file as read: the tiles value with the layout numbers in force when
// it was read, the numbers the game plays with, and every rule the file breaks.
struct LevelFile {
    // The last number each key's lines gave, by key name ("cratespeed"); a
    // key that no line gave with a number is absent.
    std::map<std::string, int> numbers;
    std::string tiles;
    // Line of the "tiles" key, 0 when the file has none.
    int tilesLine = 0;
    int width = 0;
    int height = 0;
    float crateInterval = 0.0f;
    int cratesPerTruck = 0;
    // The file gave "truckdelay" with a positive value.
    bool ownTruckDelay = false;
    // Lines that gave the values the level is played with, 0 where none did:
    // where the checker points its warnings about them.
    int crateSpeedLine = 0;
    int cratesPerTruckLine = 0;
    int truckCountLine = 0;
    std::vector<LevelProblem> errors;
    // Lines the game skips but a designer would want to hear about.
    std::vector<LevelProblem> warnings;
};

// Where the game looks for the level of that number: "levels/" + number + ".lvl".
std::string levelFilePath(int number);

// Reads the file at path and checks it against the rules of levels/README.md.
// Creates no object.
LevelFile readLevelFile(const std::string& path);

// Decimal integer: leading blanks, an optional sign, digits up to the first
// non-digit. Returns false (and leaves value alone) when no digit is found.
bool readInteger(const std::string& text, int& value);

// Table entry of the object that the code at index k of the tiles value makes.
int tileEntry(const TileCode& code, int k, int width);
