#include "rules/LevelFile.h"

#include <algorithm>
#include <ios>
#include <limits>
#include <sstream>

#include "RegularFile.h"
#include "rules/BoardObject.h"

namespace {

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
static_assert(sizeof(Limits) / sizeof(Limits[0]) == Tiles, "one limit per number key");

// The keys whose value at the "tiles" line builds the board.
bool isLayoutKey(int key) { return key == Width || key == Height || key == CrateInterval || key == CratesPerTruck; }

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
    if (key == Width)
        return quoted(key) + " must be 18, the length of a row of the tiles value";
    if (limit.low == NoLow)
        return quoted(key) + " must be at most " + std::to_string(limit.high);
    return quoted(key) + " must be " + std::to_string(limit.low) + " to " + std::to_string(limit.high);
}

bool withinLimit(int key, int value) { return value >= Limits[key].low && value <= Limits[key].high; }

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
    std::vector<int> owner(static_cast<size_t>(size > 0 ? size : 0), -1);
    bool hasGate = false;
    std::vector<int> bays;
    for (size_t i = 0; i < file.tiles.size(); ++i) {
        const int k = static_cast<int>(i);
        const TileCode code = tileCode(file.tiles[i]);
        if (!code.valid)
            continue;
        if (k >= size) {
            addError(file, file.tilesLine,
                     std::string("tile code '") + file.tiles[i] + "' lies beyond the " + std::to_string(file.height) +
                         " rows of the board",
                     k);
            continue;
        }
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
    if (!hasGate)
        for (int k : bays)
            addError(file, file.tilesLine, "truck bay on a board without a gate: its crates could have no colour", k);
}

// One line of a known key, as read.
struct KeyLine {
    int line;
    int key;
    std::string value;
};

// Reading: the lines of known keys in file order, numbered from 1; lines of
// other keys are skipped.
std::vector<KeyLine> keyLines(const std::string& bytes)
{
    std::vector<KeyLine> lines;
    std::istringstream in(bytes);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const size_t equals = line.find('=');
        const int key = keyOf(line.substr(0, equals));
        if (key != KeyCount)
            lines.push_back({lineNumber, key, equals == std::string::npos ? line : line.substr(equals + 1)});
    }
    return lines;
}

// What the lines up to some point gave: each number key's last value and the
// line that gave it, 0 where none did.
struct Given {
    int value[KeyCount] = {};
    int line[KeyCount] = {};
};

// Checking the values: the board is laid out with the values in force at the
// "tiles" line and played with the final ones. Each value is checked once, on
// the line that gave it; a layout key that no line above "tiles" gave is
// already reported there.
void checkValues(LevelFile& file, const Given& final, const Given& layout)
{
    const Key playKeys[] = {CrateSpeed, CrateSpeedIncrement, TruckCount};
    for (Key k : playKeys)
        if (final.line[k] == 0)
            addError(file, 0, quoted(k) + " is missing");
    for (int k = 0; k < Tiles; ++k) {
        const int layoutLine = isLayoutKey(k) ? layout.line[k] : 0;
        const bool layoutOk = layoutLine == 0 || withinLimit(k, layout.value[k]);
        if (!layoutOk)
            addError(file, layoutLine, limitText(k));
        if (final.line[k] == 0 || final.line[k] == layoutLine)
            continue;
        if (!withinLimit(k, final.value[k]))
            addError(file, final.line[k], limitText(k));
        else if ((k == Width || k == Height) && layoutLine > 0 && layoutOk && final.value[k] != layout.value[k])
            addError(file, final.line[k],
                     quoted(k) + " changes after the \"tiles\" line; the board was laid out with " +
                         std::to_string(layout.value[k]) + (k == Width ? " columns" : " rows"));
    }
}

// Checking the lines: takes the tiles value and the numbers, and every rule they break.
void checkLines(LevelFile& file, const std::vector<KeyLine>& lines)
{
    Given final;
    Given layout;
    for (const KeyLine& line : lines) {
        if (line.key == Tiles) {
            if (file.tilesLine > 0) {
                addError(file, line.line,
                         "a second \"tiles\" line (the board was already given on line " +
                             std::to_string(file.tilesLine) + ")");
                continue;
            }
            file.tilesLine = line.line;
            file.tiles = line.value;
            layout = final;
            for (int k = 0; k < Tiles; ++k)
                if (isLayoutKey(k) && layout.line[k] == 0)
                    addError(file, line.line, quoted(k) + " must be given above the \"tiles\" line");
            continue;
        }
        int number = 0;
        if (!readInteger(line.value, number)) {
            LevelProblem problem;
            problem.line = line.line;
            problem.error = false;
            problem.message = "the value of " + quoted(line.key) + " is not a number; the line is skipped";
            file.warnings.push_back(problem);
            continue;
        }
        final.value[line.key] = number;
        final.line[line.key] = line.line;
        file.numbers[KeyNames[line.key]] = number;
    }
    file.width = layout.value[Width];
    file.height = layout.value[Height];
    file.crateInterval = static_cast<float>(layout.value[CrateInterval]);
    file.cratesPerTruck = layout.value[CratesPerTruck];
    file.ownTruckDelay = final.line[TruckDelay] > 0 && final.value[TruckDelay] > 0;

    if (file.tilesLine == 0) {
        addError(file, 0, "no \"tiles\" line");
        return;
    }
    checkValues(file, final, layout);
    file.crateSpeedLine = final.line[CrateSpeed];
    file.cratesPerTruckLine = layout.line[CratesPerTruck];
    file.truckCountLine = final.line[TruckCount];
    const bool layoutSound = layout.line[Width] > 0 && layout.line[Height] > 0 &&
        withinLimit(Width, layout.value[Width]) && withinLimit(Height, layout.value[Height]);
    if (layoutSound)
        checkTiles(file);
}

}  // namespace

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

bool readInteger(const std::string& text, int& value)
{
    std::istringstream in(text);
    int number = 0;
    if (!(in >> number))
        return false;
    value = number;
    return true;
}

std::string levelFilePath(int number) { return "levels/" + std::to_string(number) + ".lvl"; }

LevelFile readLevelFile(const std::string& path)
{
    LevelFile file;
    std::string bytes;
    const tovi::FileStatus status = tovi::readRegularFile(path, MaxLevelBytes, bytes);
    if (status != tovi::FileStatus::Read) {
        std::string why = std::string("cannot read the file: ") + tovi::describe(status);
        if (status == tovi::FileStatus::TooLarge)
            why += " (a level holds at most " + std::to_string(MaxLevelBytes / 1024) + " KiB)";
        addError(file, 0, why);
        return file;
    }
    checkLines(file, keyLines(bytes));
    return file;
}
