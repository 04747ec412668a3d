// The scene in which a level is played: input, the board's play, the HUD and the end of a level.
#pragma once

#include "Animation.h"
#include "BoardView.h"
#include "GameState.h"
#include "Progress.h"
#include "Scene.h"
#include "Sound.h"
#include "Sprite.h"
#include "Vector2f.h"

class SceneGame : public tovi::Scene {
public:
    SceneGame();
    SceneGame(const SceneGame&) = delete;
    SceneGame& operator=(const SceneGame&) = delete;
    ~SceneGame() override;

    void load() override;
    void unload() override;
    void update() override;
    void draw() override;

    void setPaused(bool p);
    // Ends the game at the player's request; the score so far goes to the high score table.
    void quit();

    // What the HUD and the board show; read by the automated player and the tools.
    const GameState& getState() const { return state; }
    bool isPaused() const { return paused; }
    bool isEnding() const { return ending; }
    bool isWon() const { return won; }
    // Whether the level just won beat the best result kept for it.
    bool isNewBest() const { return newBest; }
    // A practised level: played alone, it returns to the level select and never reaches the high score table.
    bool isPractice() const { return practice; }
    int getEndTimer() const { return endTimer; }
    const tovi::Sprite& getPauseButton() const { return pauseButton; }
    const tovi::Sprite& getQuitButton() const { return quitButton; }
    const tovi::Sprite* getOverlay() const { return overlay; }
    const tovi::Animation& getClickAnimation() const { return clickAnimation; }

private:
    void readButtons();
    void readPointer(const tovi::Vector2f& pointer);
    void moveCursor();
    void runEndSequence();
    // Goes to the high score table with the score, or back to the level select with the outcome of a practice.
    void leave(PracticeOutcome outcome);
    // Replaces the overlay with a picture that starts just above the screen and glides to its middle.
    void showOverlay(const char* picture);
    void dropOverlay();

    GameState state;
    bool paused;
    bool ending;
    bool won;
    bool quitRequested;
    bool endStarted;
    bool endSoundPlayed;
    int endTimer;
    // The score the level started with: what it adds is its own result.
    int startScore;
    bool newBest;
    bool practice;
    tovi::Sprite pauseButton;
    tovi::Sprite quitButton;
    tovi::Sprite* overlay;
    tovi::Sprite background;
    BoardView boardView;
    tovi::Animation clickAnimation;
    tovi::Sound switchSound;
    tovi::Sound clickSound;
    tovi::Sound winSound;
    tovi::Sound failSound;
    bool touchLatch;
    bool startLatch;
    bool actionLatch;
    int repeatCounter;
    // Direction buttons held in the last step (bits: right, up, left, down), to tell a new press.
    int heldDirections;
    tovi::Vector2f cursorDirection;
};
