// The scene in which a level is played: input, the board's play, the HUD and the end of a level.
#pragma once

#include "Animation.h"
#include "Scene.h"
#include "Sound.h"
#include "Sprite.h"
#include "Vector2f.h"
#include "records/Progress.h"
#include "rules/GameState.h"
#include "view/BoardView.h"
#include "view/Text.h"

class SceneGame : public tovi::Scene {
public:
    // How a level ends: won, lost at the fifth lost crate, or left by the player.
    enum class Outcome { Won, Failed, Quit };
    // Where the end of a level stands: not begun; begun, its picture and
    // sound still to come at the next step; shown (or quit), waiting out
    // endTimer before the next screen.
    enum class EndPhase { Playing, Begun, Shown };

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
    const Text& getScoreText() const { return scoreText; }
    // "DEMO" over the menu's demo, "REPLAY" over any other game watched from
    // its recording; drawn while isWatched.
    const Text& getWatchMark() const { return watchMark; }
    bool isWatched() const { return watched; }
    bool isPaused() const { return paused; }
    bool isEnding() const { return endPhase != EndPhase::Playing; }
    bool isWon() const { return outcome == Outcome::Won; }
    // Whether the level just won beat the best result kept for it.
    bool isNewBest() const { return newBest; }
    // A practised level: played alone, it returns to the level select and never reaches the high score table.
    bool isPractice() const { return practice; }
    // The menu's demo: played by a replay, silent but for the menu's music
    // going on, marked "DEMO", keeping no progress or score, and over it
    // goes back to the menu.
    bool isDemo() const { return demo; }
    int getEndTimer() const { return endTimer; }
    const tovi::Sprite& getPauseButton() const { return pauseButton; }
    const tovi::Sprite& getQuitButton() const { return quitButton; }
    const tovi::Sprite* getOverlay() const { return overlay; }
    const tovi::Animation& getClickAnimation() const { return clickAnimation; }

private:
    void readButtons();
    void readPointer(const tovi::Vector2f& pointer);
    void moveCursor();
    // The one way a level ends.
    void beginEnding(Outcome how);
    void runEndSequence();
    // The player throws a switch.
    void throwSwitch(BoardObject& switchObject);
    // Plays what the rules did in the last pass.
    void playCues();
    // Shows the score and tells the rules where its line ends.
    void setScoreText();
    // Goes to the high score table with the score, or back to the level select with the outcome of a practice.
    void leave(PracticeOutcome how);
    // Replaces the overlay with a picture that starts just above the screen and glides to its middle.
    void showOverlay(const char* picture);
    void dropOverlay();

    GameState state;
    bool paused;
    EndPhase endPhase;
    Outcome outcome;
    int endTimer;
    // The score the level started with: what it adds is its own result.
    int startScore;
    bool newBest;
    bool practice;
    bool demo;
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
    tovi::Sound crateSound;
    tovi::Sound backSound;
    tovi::Sound driveSound;
    tovi::Sound pointSound;
    tovi::Sound lifeSound;
    Text scoreText{" ", 0.0f, 0.0f, Small};
    Text watchMark{"DEMO", 0.0f, 0.0f, Large};
    bool watched = false;
    bool touchLatch;
    bool startLatch;
    bool actionLatch;
    int repeatCounter;
    // Direction buttons held in the last step (bits: right, up, left, down), to tell a new press.
    int heldDirections;
    tovi::Vector2f cursorDirection;
};
