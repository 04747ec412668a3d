// The high score screen: shows the table, and names a qualifying score on the on-screen keyboard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Scene.h"
#include "Sound.h"
#include "Sprite.h"
#include "records/HighscoreTable.h"
#include "records/Replay.h"
#include "view/Keyboard.h"
#include "view/Text.h"

class SceneHighscore : public tovi::Scene {
public:
    static constexpr const char* FileName = "highscores.plh";
    static constexpr int NameLength = 14;
    // Where the name column starts; each name ends before its score.
    static constexpr int NameX = 60;

    SceneHighscore();

    void load() override;
    void unload() override;
    void update() override;
    void draw() override;

    // For tests and the screenshot tool: what a visit currently shows.
    const HighscoreTable& getTable() const { return table; }
    const std::vector<std::unique_ptr<Text>>& getRows() const { return rows; }
    const Text& getTitle() const { return title; }
    const Keyboard* getKeyboard() const { return keyboard.get(); }
    const HighscoreEntry* getNewEntry() const { return newEntry; }
    int getBlinkTimer() const { return blinkTimer; }
    // False while the new name is in a dark phase of its blinking.
    bool isNewEntryVisible() const { return (blinkTimer / 60) % 2 == 0; }

private:
    // The row under a screen point, -1 for none.
    static int rowAt(float x, float y);
    void finishNaming();
    // Which rows have a replay that can be played on the levels installed now.
    void findWatchable();
    // Up and Down move the choice among the rows that can be watched.
    void moveChoice(int step);
    // Plays the row's replay; false when it cannot be read.
    bool watchRow(int row);

    bool buttonLatch;
    std::unique_ptr<Keyboard> keyboard;
    HighscoreEntry* newEntry;
    Text* newEntryText;
    // Pixels the new name may take on its row.
    int newEntryRoom;
    HighscoreTable table;
    // False when this visit found a file it could not read.
    bool saveAllowed;
    tovi::Sound click;
    Text title;
    std::vector<std::unique_ptr<Text>> rows;
    tovi::Sprite background;
    int blinkTimer;
    // The replay of each shown row that can be watched, "" for a row without
    // one (or whose replay was made with other levels).
    std::vector<std::string> replays;
    // The row chosen to watch, -1 for none.
    int chosenRow;
    bool directionLatch;
    tovi::Sprite rowHighlight;
    // The game just ended, kept with the name entered for it.
    std::unique_ptr<Replay> newReplay;
};
