/*
 * Reads a level file of key=value lines into a LevelData and collects errors and warnings, each
 * tied to a line and, for board problems, to a cell. readLevelFile writes each number into the
 * level as its line is read. It snapshots the values in force when the single "tiles" line
 * arrives. After the last line it checks ranges, missing keys and changes to the board's size.
 * Only when the width and height above "tiles" are sound does checkTiles decode each byte with
 * tileCode and tileEntry, looking for codes outside the board, shared cells and truck bays without
 * a gate.
 */
#include "LevelFile.h"

#include <algorithm>
#include <ios>
#include <limits>
#include <sstream>

#include "BoardObject.h"
#include "LevelData.h"
#include "RegularFile.h"

namespace {

// The order must match KeyNames, and the keys before Tiles must match Limits. KeyCount serves both
// as the count and as the answer for an unknown key.
enum Key {
    Width,
    Height,
    CrateSpeed,
    CrateInterval,
    CrateSpeedIncrement,
    CratesPerTruck,
    TruckDelay,
    TruckCount,
    Tiles,
    KeyCount
};

const char* const KeyNames[] = {
    "width",          "height",     "cratespeed",     "crateinterval", "cratespeedincrement",
    "cratespertruck", "truckdelay", "amountoftrucks", "tiles"};

// The values each number key may take; levels/README.md shows the arithmetic
// that the upper limits keep in range.
struct Limit {
    int low;
    int high;
};
// A lower bound that every int meets; limitText then words the rule as an upper limit only.
const int NoLow = std::numeric_limits<int>::min();
const Limit Limits[] = {
    {LevelWidth, LevelWidth},
    {1, MaxLevelHeight},
    // Beyond a tile per step from the start, or soon after: only ever a typing slip.
    {0, 10000000},
    // Up to 2 h 46 min between crates; exact as a float, so its int is too.
    {1, 1000000},
    {0, 100000},
    // None or fewer only earn a warning: such trucks bring nothing.
    {NoLow, 1000},
    // 0 or less gives the default pause.
    {NoLow, 1000000},
    // Negative only earns a warning: no further visit comes.
    {NoLow, 1000},
};
// Tiles takes a text, not a number, so only the keys before it have limits. withinLimit and
// limitText must only be asked about those keys.
static_assert(sizeof(Limits) / sizeof(Limits[0]) == Tiles, "one limit per number key");

// The keys whose value at the "tiles" line builds the board.
bool isLayoutKey(int key) { return key == Width || key == Height || key == CrateInterval || key == CratesPerTruck; }

// Exact, case-sensitive match against KeyNames: "Width" or "width " with a trailing space gives
// KeyCount, and the caller then ignores the line.
int keyOf(const std::string& key)
{
    for (int k = 0; k < KeyCount; ++k)
        if (key == KeyNames[k])
            return k;
    return KeyCount;
}

std::string quoted(int key) { return std::string("\"") + KeyNames[key] + "\""; }

std::string limitText(int key)
{
    const Limit& limit = Limits[key];
    // Width's range is the single value LevelWidth, so it gets its own wording instead of "18 to
    // 18".
    if (key == Width)
        return quoted(key) + " must be 18, the length of a row of the tiles value";
    if (limit.low == NoLow)
        return quoted(key) + " must be at most " + std::to_string(limit.high);
    return quoted(key) + " must be " + std::to_string(limit.low) + " to " + std::to_string(limit.high);
}

bool withinLimit(int key, int value) { return value >= Limits[key].low && value <= Limits[key].high; }

// k is an index into the tiles text, split into column and row by LevelWidth. That equals
// file.width whenever checkTiles runs, since the width limit admits only LevelWidth. With k left
// at -1 the problem has no cell.
void addError(LevelFile& file, int line, const std::string& message, int k = -1)
{
    LevelProblem problem;
    problem.line = line;
    if (k >= 0) {
        problem.column = k % LevelWidth;
        problem.row = k / LevelWidth;
    }
    problem.message = message;
    file.errors.push_back(problem);
}

// The rules about the tiles value itself: every object inside the table, one
// object per cell, and a gate for the crates of every truck bay.
void checkTiles(LevelFile& file)
{
    const int size = file.width * file.height;
    // owner holds, for each cell, the index of the tile code that claimed it, or -1 while the cell
    // is free.
    std::vector<int> owner(static_cast<size_t>(size > 0 ? size : 0), -1);
    bool hasGate = false;
    std::vector<int> bays;
    for (size_t i = 0; i < file.tiles.size(); ++i) {
        const int k = static_cast<int>(i);
        const TileCode code = tileCode(file.tiles[i]);
        // Bytes that are no tile code, such as a space or 'A', leave their cell empty but still
        // count as positions.
        if (!code.valid)
            continue;
        if (k >= size) {
            addError(file, file.tilesLine,
                     std::string("tile code '") + file.tiles[i] + "' lies beyond the " + std::to_string(file.height) +
                         " rows of the board",
                     k);
            continue;
        }
        // A gate in the lower cell claims the cell one row down: with width 18, a code at k = 40
        // claims cell 58.
        const int entry = tileEntry(code, k, file.width);
        if (entry >= size) {
            addError(
                file, file.tilesLine,
                std::string("gate code '") + file.tiles[i] + "' in the last row would put its gate below the board", k);
            continue;
        }
        if (owner[entry] >= 0) {
            const int other = owner[entry];
            addError(file, file.tilesLine,
                     std::string("tile code '") + file.tiles[i] + "' puts a second object into cell (" +
                         std::to_string(entry % LevelWidth) + ", " + std::to_string(entry / LevelWidth) +
                         "), already taken by code '" + file.tiles[other] + "' at (" +
                         std::to_string(other % LevelWidth) + ", " + std::to_string(other / LevelWidth) + ")",
                     k);
            continue;
        }
        owner[entry] = k;
        if (code.kind == Gate)
            hasGate = true;
        if (code.kind == Truck)
            bays.push_back(k);
    }
    // This is decided only after the whole board is seen, so each bay is reported once, at its own
    // cell.
    if (!hasGate)
        for (int k : bays)
            addError(file, file.tilesLine, "truck bay on a board without a gate: its crates could have no colour", k);
}

}  // namespace

// Bytes 'B' to 'W' map by their distance n from 'B': 0–3 are plain conveyors, 4–7 switches, 8–19
// gates in pairs per colour, and 20–21 trucks. For 'M', n = 11 gives a gate of colour 1 and
// direction 1, placed in the lower cell.
TileCode tileCode(char byte)
{
    TileCode code;
    if (byte < 'B' || byte > 'W')
        return code;
    code.valid = true;
    const int n = byte - 'B';
    if (byte <= 'E') {
        code.kind = Conveyor;
        code.direction = n;
    } else if (byte <= 'I') {
        code.kind = Conveyor;
        code.direction = n - 4;
        code.isSwitch = true;
    } else if (byte <= 'U') {
        code.kind = Gate;
        code.colour = (n - 8) / 2;
        code.direction = (n - 8) % 2;
        code.lowerCell = code.direction == 1;
    } else {
        code.kind = Truck;
        code.direction = n - 20;
    }
    return code;
}

int tileEntry(const TileCode& code, int k, int width) { return code.lowerCell ? k + width : k; }

LevelFile readLevelFile(LevelData& level, const std::string& path)
{
    LevelFile file;
    std::string bytes;
    const tovi::FileStatus status = tovi::readRegularFile(path, MaxLevelBytes, bytes);
    if (status != tovi::FileStatus::Read) {
        std::string why = std::string("cannot read the file: ") + tovi::describe(status);
        // A file beyond MaxLevelBytes is never parsed; its message adds the limit in KiB.
        if (status == tovi::FileStatus::TooLarge)
            why += " (a level holds at most " + std::to_string(MaxLevelBytes / 1024) + " KiB)";
        addError(file, 0, why);
        return file;
    }
    std::istringstream in(bytes);

    bool given[KeyCount] = {};
    int values[KeyCount] = {};
    // Line that last set each key, and the ones in force at the "tiles" line.
    int setOn[KeyCount] = {};
    int layoutSetOn[KeyCount] = {};
    int layoutValues[KeyCount] = {};
    int lineNumber = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        // A line without '=' gives the whole line as both key and value, so it is only used when
        // the entire line is a key name.
        const size_t equals = line.find('=');
        const std::string keyText = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? line : line.substr(equals + 1);
        const int key = keyOf(keyText);
        if (key == KeyCount)
            continue;
        if (key == Tiles) {
            // Only the first "tiles" line counts; a later one is reported and changes nothing.
            if (file.tilesLine > 0) {
                addError(file, lineNumber,
                         "a second \"tiles\" line (the board was already given on line " +
                             std::to_string(file.tilesLine) + ")");
                continue;
            }
            file.tilesLine = lineNumber;
            file.tiles = value;
            // The board is built from the size and truck values in force now, not the final ones.
            // The copied arrays keep the lines and values for the checks after the loop.
            file.width = level.width;
            file.height = level.height;
            file.crateInterval = level.crateInterval;
            file.cratesPerTruck = level.cratesPerTruck;
            std::copy(setOn, setOn + KeyCount, layoutSetOn);
            std::copy(values, values + KeyCount, layoutValues);
            for (int k = 0; k < Tiles; ++k)
                if (isLayoutKey(k) && !given[k])
                    addError(file, lineNumber, quoted(k) + " must be given above the \"tiles\" line");
            continue;
        }
        int number = 0;
        // A value that is not a decimal number is only a warning. The key keeps any earlier value,
        // and counts as not given if no other line gave it.
        if (!fromString(value, number, std::dec)) {
            LevelProblem problem;
            problem.line = lineNumber;
            problem.error = false;
            problem.message = "the value of " + quoted(key) + " is not a number; the line is skipped";
            file.warnings.push_back(problem);
            continue;
        }
        given[key] = true;
        setOn[key] = lineNumber;
        switch (key) {
        case Width: level.width = number; break;
        case Height: level.height = number; break;
        // Speeds are stored as integers scaled by 10^7 for the crate speed and 10^8 for the
        // increment: cratespeed=2500000 gives 0.25.
        case CrateSpeed: level.crateSpeed = static_cast<float>(number) / 10000000.0f; break;
        case CrateInterval: level.crateInterval = static_cast<float>(number); break;
        case CrateSpeedIncrement: level.crateSpeedIncrement = static_cast<float>(number) / 100000000.0f; break;
        case CratesPerTruck: level.cratesPerTruck = number; break;
        case TruckDelay:
            level.truckDelay = number;
            // 0 or less keeps the default pause, so only a positive value marks a delay of the
            // level's own.
            file.ownTruckDelay = number > 0;
            break;
        case TruckCount: level.truckCount = number; break;
        default: break;
        }
        values[key] = number;
    }

    if (file.tilesLine == 0) {
        addError(file, 0, "no \"tiles\" line");
        return file;
    }
    // Keys needed only for play may come after "tiles", so they are checked here, with no line to
    // point at.
    const Key playKeys[] = {CrateSpeed, CrateSpeedIncrement, TruckCount};
    for (Key k : playKeys)
        if (!given[k])
            addError(file, 0, quoted(k) + " is missing");

    // The board is laid out with the values in force at the "tiles" line and
    // played with the final ones. Each value is checked once, on the line that
    // gave it; a layout key that no line above "tiles" gave is already
    // reported there.
    for (int k = 0; k < Tiles; ++k) {
        const int layoutLine = isLayoutKey(k) ? layoutSetOn[k] : 0;
        const bool layoutOk = layoutLine == 0 || withinLimit(k, layoutValues[k]);
        if (!layoutOk)
            addError(file, layoutLine, limitText(k));
        // A value last set above "tiles" was just checked as the layout value; checking it again
        // would report it twice.
        if (setOn[k] == 0 || setOn[k] == layoutLine)
            continue;
        if (!withinLimit(k, values[k]))
            addError(file, setOn[k], limitText(k));
        else if ((k == Width || k == Height) && layoutLine > 0 && layoutOk && values[k] != layoutValues[k])
            addError(file, setOn[k],
                     quoted(k) + " changes after the \"tiles\" line; the board was laid out with " +
                         std::to_string(layoutValues[k]) + (k == Width ? " columns" : " rows"));
    }
    file.crateSpeedLine = setOn[CrateSpeed];
    // For crates per truck the line kept is the one that shaped the board, not the last one.
    file.cratesPerTruckLine = layoutSetOn[CratesPerTruck];
    file.truckCountLine = setOn[TruckCount];
    // Without a given, in-range width and height above "tiles", checkTiles would work its cell
    // arithmetic on wrong sizes. It is left out, and the problems already reported stand.
    const bool layoutSound = layoutSetOn[Width] > 0 && layoutSetOn[Height] > 0 &&
        withinLimit(Width, layoutValues[Width]) && withinLimit(Height, layoutValues[Height]);
    if (layoutSound)
        checkTiles(file);
    return file;
}
