#include "rules/Truck.h"

#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/Crate.h"
#include "rules/GameState.h"

namespace {
// How far from home a truck drives off and waits, in tiles.
const float LeaveDistance = 7.0f;

void unload(GameState& state, BoardObject& bay)
{
    bay.soundStarted = false;
    if (bay.countdown <= 0 && bay.position.x == bay.home.x && bay.position.y == bay.home.y) {
        BoardObject* next = neighbourCell(state.level, bay.home, bay.direction);
        if (next && !next->link && createCrate(state, bay, next)) {
            --bay.cratesLeft;
            bay.countdown = bay.interval;
        }
    }
    // Also counts down while the belt ahead is blocked, so the crate leaves at
    // the first step it is free.
    --bay.countdown;
}

void arrive(GameState& state, BoardObject& bay)
{
    if (bay.direction == 0)
        bay.position.x += bay.speed;
    else
        bay.position.y += bay.speed;
    if (!bay.soundStarted) {
        bay.soundStarted = true;
        state.cues.push_back(Cue::TruckBack);
    }
    if (bay.position.x >= bay.home.x && bay.position.y <= bay.home.y) {
        bay.parked = true;
        bay.position = bay.home;
    }
}

void waitForVisit(GameState& state, BoardObject& bay)
{
    if (state.trucksLeft <= 0)
        return;
    --bay.wait;
    if (bay.wait > 0)
        return;
    // The refill that uses up the last visit brings nothing: the bay is done
    // for the level. Deciding it here, and not when the truck drives in, keeps
    // the visit another bay's refill has already promised.
    --state.trucksLeft;
    if (state.trucksLeft <= 0)
        return;
    bay.cratesLeft = bay.cratesPerTruck;
    bay.soundStarted = false;
    bay.parked = false;
}

void leave(GameState& state, BoardObject& bay)
{
    if (bay.direction == 0) {
        bay.position.x -= bay.speed;
        const float limit = bay.home.x - LeaveDistance;
        if (bay.position.x <= limit && bay.position.y == bay.home.y) {
            bay.wait = bay.delay;
            bay.position = tovi::Vector2f(limit, bay.home.y);
        }
    } else {
        bay.position.y -= bay.speed;
        const float limit = bay.home.y + LeaveDistance;
        if (bay.position.x == bay.home.x && bay.position.y >= limit) {
            bay.wait = bay.delay;
            bay.position = tovi::Vector2f(bay.home.x, limit);
        }
    }
    if (!bay.soundStarted) {
        bay.soundStarted = true;
        state.cues.push_back(Cue::TruckDrive);
    }
}
}  // namespace

void updateTruck(GameState& state, BoardObject* bay)
{
    if (bay->parked && bay->cratesLeft > 0)
        unload(state, *bay);
    else if (bay->cratesLeft > 0 && bay->wait <= 0)
        arrive(state, *bay);
    else if (bay->wait > 0)
        waitForVisit(state, *bay);
    else
        leave(state, *bay);
}
