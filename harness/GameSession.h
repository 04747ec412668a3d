// Puts the real game scene on screen through the engine loop, with levels written by the test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Scene.h"
#include "Vector2f.h"

class SceneGame;
struct BoardObject;

namespace harness {

// Opens the headless application in a fresh temporary run directory whose
// media/ holds the pictures and blips for the sound effects. With
// ownLevels the directory gets an empty levels/ of its own for writeLevel;
// otherwise it sees the shipped levels.
void openGameRun(bool ownLevels);

// Writes levels/<number>.lvl: the numbers, then the board rows (18 codes each,
// "." for an empty cell) joined into the tiles line.
struct LevelText {
    int crateSpeed = 200000;
    int crateInterval = 100;
    int crateSpeedIncrement = 0;
    int cratesPerTruck = 10;
    int truckCount = 1;
    std::vector<std::string> rows;
};
void writeLevel(int number, const LevelText& level);

// Two small boards the tests play. A truck at (4, 9), belts and a switch that
// sends its crates up into a blue gate: won by throwing the switch once (or
// untouched, with blue crates only).
extern const std::vector<std::string> WinningBoard;
// A truck at (4, 9) feeding a belt into a blue gate; the red gate is out of
// reach, so every red crate is lost.
extern const std::vector<std::string> LosingBoard;

// Sends the game scene to level `number` with `score` carried in, as the menu
// and a won level do, and runs the step that loads it.
void enterGame(int number, int score);

// The game scene object (registered as "game"), on screen or not.
SceneGame& gameScene();

// A tap: pointer moved to the point and pressed in the next step, released in the step after.
void tap(const tovi::Vector2f& point);

// Queues the event the window gets when the player turns to another window;
// it is read at the start of the next step.
void loseFocus();

// Stands in for the high score screen: keeps every FinalScore it is sent.
class ScoreRecorder : public tovi::Scene {
public:
    ScoreRecorder();
    void load() override;
    void unload() override {}
    void update() override {}
    void draw() override {}
    const std::vector<int>& getScores() const { return scores; }

    // The real scene, which lives for the whole run: with the registry's
    // pointer replaced, this one keeps it reachable for leak checkers.
    tovi::Scene* const displaced;

private:
    explicit ScoreRecorder(tovi::Scene* displaced_);

    std::vector<int> scores;
};

// Replaces the "highscore" scene of this process with a recorder (CTest runs
// every test in a process of its own).
ScoreRecorder& recordFinalScores();

}  // namespace harness
