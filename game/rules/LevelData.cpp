/*
 * Turns a level file into a LevelData record. loadLevelFile empties the tile table and the colour
 * list, has readLevelFile read and check the file, and copies its numbers through takeNumbers even
 * when the file has errors. Only a file with no errors gets its table, sized from the layout width
 * and height, filled with one new BoardObject per valid tile code, at the entry tileEntry gives.
 * The colours of the placed gates are then listed once each, in ascending order.
 */
#include "rules/LevelData.h"

#include <cstdlib>

#include "rules/BoardObject.h"
#include "rules/Direction.h"
#include "rules/LevelFile.h"
#include "rules/Random.h"

namespace {

// Pause between two visits of a truck when the level does not set its own.
const int DefaultTruckDelay = 500;

// k is the index in the tiles value, so the cell is k % 18 and k / 18: k = 40 gives column 4, row
// 2. A truck facing 0 at k = 37 gets home (2, 2), starts at (-3, 2) and moves +0.02 a step; any
// other direction starts five rows below home and moves -0.02. Each truck's first countdown comes
// from playRandom().below(interval), so the order of the tiles decides which draws each truck
// gets.
BoardObject* makeTileObject(const TileCode& code, int k, const LevelFile& file, int truckDelay)
{
    const float column = static_cast<float>(k % LevelWidth);
    const float row = static_cast<float>(k / LevelWidth);
    BoardObject* object = new BoardObject;
    object->kind = code.kind;
    object->direction = code.direction;
    object->colour = code.colour;
    object->position = tovi::Vector2f(column, code.lowerCell ? row + 1.0f : row);
    object->isSwitch = code.isSwitch;
    object->switchState = true;
    if (code.kind == Truck) {
        // The truck starts five tiles back from its home along its way in.
        if (code.direction == 0) {
            object->home = tovi::Vector2f(column + 1.0f, row);
            object->position = tovi::Vector2f(column + 1.0f - 5.0f, row);
            object->speed = 0.02f;
        } else {
            object->home = tovi::Vector2f(column, row);
            object->position = tovi::Vector2f(column, row + 5.0f);
            object->speed = -0.02f;
        }
        object->interval = static_cast<int>(file.crateInterval);
        object->countdown = playRandom().below(object->interval);
        object->wait = 0;
        object->parked = false;
        object->soundStarted = false;
        object->delay = truckDelay;
        object->cratesLeft = file.cratesPerTruck;
        object->cratesPerTruck = file.cratesPerTruck;
    }
    return object;
}

}  // namespace

void takeNumbers(LevelData& level, const LevelFile& file)
{
    for (const auto& [key, number] : file.numbers) {
        // Values are stored scaled: cratespeed 200000 becomes 0.02 tiles a step, and
        // cratespeedincrement 1000 becomes 0.00001; keys not named here are ignored.
        if (key == "width")
            level.width = number;
        else if (key == "height")
            level.height = number;
        else if (key == "cratespeed")
            level.crateSpeed = static_cast<float>(number) / 10000000.0f;
        else if (key == "crateinterval")
            level.crateInterval = static_cast<float>(number);
        else if (key == "cratespeedincrement")
            level.crateSpeedIncrement = static_cast<float>(number) / 100000000.0f;
        else if (key == "cratespertruck")
            level.cratesPerTruck = number;
        else if (key == "truckdelay")
            level.truckDelay = number;
        else if (key == "amountoftrucks")
            level.truckCount = number;
    }
}

void loadLevelFile(LevelData& level, const std::string& path)
{
    level.tiles.clear();
    level.colours.clear();
    const LevelFile file = readLevelFile(path);
    takeNumbers(level, file);
    if (!file.errors.empty())
        return;

    // A missing or non-positive truckdelay gives every truck the default pause, while
    // level.truckDelay keeps what the file gave.
    const int truckDelay = file.ownTruckDelay ? level.truckDelay : DefaultTruckDelay;
    level.tiles.assign(static_cast<size_t>(file.width * file.height), nullptr);
    bool named[ColourCount] = {};
    for (size_t i = 0; i < file.tiles.size(); ++i) {
        const TileCode code = tileCode(file.tiles[i]);
        if (!code.valid)
            continue;
        const int k = static_cast<int>(i);
        level.tiles[static_cast<size_t>(tileEntry(code, k, file.width))] = makeTileObject(code, k, file, truckDelay);
        if (code.kind == Gate)
            named[code.colour] = true;
    }
    for (int colour = 0; colour < ColourCount; ++colour)
        if (named[colour])
            level.colours.push_back(colour);
}
