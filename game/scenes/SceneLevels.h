// Level select: a page of level thumbnails, the reached ones open with their best result, the rest locked.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Image.h"
#include "Rect.h"
#include "Scene.h"
#include "Sound.h"
#include "Sprite.h"
#include "records/Progress.h"
#include "view/Text.h"

class SceneLevels : public tovi::Scene {
public:
    // Levels on a page: three columns of two rows.
    static constexpr int Columns = 3;
    static constexpr int Rows = 2;
    static constexpr int PerPage = Columns * Rows;
    // A thumbnail is the board at a quarter of its size.
    static constexpr int Shrink = 4;

    SceneLevels();

    void load() override;
    void unload() override;
    void update() override;
    void draw() override;

    // The chosen level (open), the page shown, the levels there are and the highest one open.
    int getSelection() const { return selection; }
    int getPage() const { return page; }
    int getLevelCount() const { return levelCount; }
    int getOpenCount() const;
    // Where a level's thumbnail lies on its page, and the bar's buttons that
    // turn the page or leave, as drawn: their taps reach a little higher.
    tovi::Rect cellOf(int level) const;
    tovi::Rect previousArea() const;
    tovi::Rect nextArea() const;
    tovi::Rect backArea() const;

private:
    // The level under a screen point on the page shown, or 0 for none.
    int levelAt(float x, float y) const;
    void choose(int level);
    void turnTo(int newPage);
    void play(int level);
    void leave();
    // The board of the level drawn as the game draws it, made smaller; null when it has no board.
    tovi::Image* thumbnail(int level);
    void drawCell(int level);

    int levelCount;
    int selection;
    int page;
    // The level just practised, how it ended and what it scored, shown until the screen is left.
    int practised;
    PracticeOutcome outcome;
    int practisedScore;
    Progress progress;
    bool buttonLatch;
    bool pointerLatch;
    // The level pressed by a touch that has not lifted yet, or 0.
    int touched;
    int blinkTimer;
    tovi::Sprite background;
    tovi::Sound click;
    // Thumbnails live for the whole run: the level files do not change under it.
    std::map<int, std::unique_ptr<tovi::Image>> thumbnails;
};
