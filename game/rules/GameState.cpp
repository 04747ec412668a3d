#include "rules/GameState.h"

#include "rules/Crate.h"
#include "rules/Truck.h"
#include "view/DepthOrder.h"

void buildBoard(GameState& state)
{
    ++state.boardGeneration;
    state.crateSpeed = state.level.crateSpeed;
    state.stepCount = 0;
    state.trucksLeft = state.level.truckCount;
    state.switchTurned = false;
    for (BoardObject* tile : state.level.tiles) {
        if (!tile)
            continue;
        state.objects.push_back(tile);
        if (tile->kind == Gate) {
            // Drawn behind the gate front: its back wall, then the belt it stands on.
            BoardObject* background = new BoardObject;
            background->kind = GateBackground;
            background->position = tile->position;
            background->direction = tile->direction;
            background->colour = tile->colour;
            state.extras.push_back(background);
            state.objects.push_back(background);

            BoardObject* belt = new BoardObject;
            belt->kind = Conveyor;
            belt->position = tile->position;
            belt->direction = tile->direction;
            belt->isSwitch = false;
            belt->switchState = true;
            state.extras.push_back(belt);
            state.objects.push_back(belt);
        }
        if (tile->kind == Conveyor && tile->isSwitch)
            state.switches.push_back(tile);
        // A level without truck visits sends no truck at all: its bays start empty.
        if (tile->kind == Truck && state.trucksLeft <= 0)
            tile->cratesLeft = 0;
    }
}

void updateObjects(GameState& state)
{
    state.cues.clear();
    for (auto it = state.objects.begin(); it != state.objects.end();) {
        BoardObject* object = *it;
        if (object->kind == Crate) {
            if (updateCrate(state, object)) {
                delete object;
                it = state.objects.erase(it);
                continue;
            }
        } else if (object->kind == Truck) {
            updateTruck(state, object);
        }
        depthSortStep(state.objects, it);
        ++it;
    }
}

void playStep(GameState& state)
{
    state.crateSpeed += state.level.crateSpeedIncrement;
    state.stepCount += 1;
    updateObjects(state);
}

void releaseBoard(GameState& state)
{
    // Crates first: telling them apart reads every object in the list, the
    // gate companions included, so those must still be alive.
    for (BoardObject* object : state.objects)
        if (object->kind == Crate)
            delete object;
    state.objects.clear();
    for (BoardObject* extra : state.extras)
        delete extra;
    state.extras.clear();
    state.switches.clear();
    for (BoardObject* tile : state.level.tiles)
        delete tile;
    state.level.tiles.clear();
    for (HudIcon* icon : state.icons)
        delete icon;
    state.icons.clear();
    state.selectedSwitch = nullptr;
}

void turnSwitch(GameState& state, BoardObject& switchObject)
{
    switchObject.switchState = !switchObject.switchState;
    state.switchTurned = true;
}

bool isLevelFailed(const GameState& state) { return state.lostCount >= Lives; }

bool isLevelWon(const GameState& state)
{
    if (state.trucksLeft > 0)
        return false;
    for (const BoardObject* object : state.objects) {
        if (object->kind == Crate)
            return false;
        // A truck still on its way in, or still unloading, brings more crates.
        if (object->kind == Truck && object->cratesLeft > 0)
            return false;
    }
    return true;
}
