#include "rules/Crate.h"

#include <cmath>

#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/Delivery.h"
#include "rules/Direction.h"
#include "rules/GameState.h"
#include "rules/Random.h"

BoardObject* createCrate(GameState& state, const BoardObject& truck, BoardObject* cell)
{
    const std::vector<int>& colours = state.level.colours;
    // A board without gates has no colour to draw from; the loader refuses such levels.
    if (colours.empty())
        return nullptr;
    BoardObject* crate = new BoardObject;
    crate->kind = Crate;
    crate->position = truck.home;
    crate->direction = truck.direction;
    crate->colour = colours[static_cast<std::size_t>(playRandom().below(static_cast<int>(colours.size())))];
    // The pass that is running reaches it later in this same step.
    state.objects.push_back(crate);
    crate->link = cell;
    cell->link = crate;
    state.cues.push_back(Cue::CrateOut);
    return crate;
}

bool updateCrate(GameState& state, BoardObject* crate)
{
    if (!crate->link)
        return true;
    float budget = state.crateSpeed;
    while (budget > 0.0f) {
        BoardObject* cell = crate->link;
        tovi::Vector2f toCell = cell->position - crate->position;
        const float distanceSquared = toCell.lengthSquared();
        if (distanceSquared > budget * budget) {
            toCell.normalise();
            crate->position += toCell * budget;
            return false;
        }
        const float distance = std::sqrt(distanceSquared);
        crate->position = cell->position;

        if (cell->kind == Gate) {
            if (crate->colour == cell->colour)
                scoreCrate(state, *crate);
            else
                loseCrate(state, *crate);
            cell->link = nullptr;
            crate->link = nullptr;
            return true;
        }

        // Stands on the switch, and takes the way on when it goes on.
        if (waitsForPlayer(state, *crate, *cell))
            return false;
        // The way on is read on arrival, so a switch thrown while the crate
        // was still coming in already counts.
        if (cell->kind == Conveyor && cell->isSwitch)
            crate->direction = turnDirection(cell->direction, cell->switchState ? 1 : 3);
        else
            crate->direction = cell->direction;

        BoardObject* next = neighbourCell(state.level, crate->position, crate->direction);
        if (!next) {
            cell->link = nullptr;
            return true;
        }
        if (next->link)
            return false;
        cell->link = nullptr;
        next->link = crate;
        crate->link = next;
        budget -= distance;

        if (next->isSwitch) {
            const int index =
                static_cast<int>(next->position.y) * state.level.width + static_cast<int>(next->position.x);
            if (crate->visitedSwitches.insert(index).second)
                crate->points += 25;
        }
    }
    return false;
}
