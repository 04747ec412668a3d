// Main menu: five items chosen with the pad or a tap, the menu music, and the demo when left alone.
#pragma once

#include <string>
#include <vector>

#include "InputRecord.h"
#include "Scene.h"
#include "Sound.h"
#include "Sprite.h"
#include "scenes/Demo.h"

class SceneMenu : public tovi::Scene {
public:
    SceneMenu();

    void load() override;
    void unload() override;
    void update() override;
    void draw() override;

    // Where the item labels of the title picture lie: a column of equal bands
    // (tools/mediagen draws the title to match).
    static constexpr float ItemLeft = 18.0f;
    static constexpr float ItemRight = 104.0f;
    static constexpr float ItemTop = 79.0f;
    static constexpr float ItemHeight = 32.0f;

    // Index of the highlighted item, or -1 for none; 0 ("Play") when the menu opens.
    int getSelection() const { return selection; }
    // Update steps in a row in which the player did nothing (see playerActed).
    int getIdleSteps() const { return idleSteps; }
    const Demo& getDemo() const { return demo; }

private:
    // The item under a screen point, or -1 for none.
    int itemAt(float x, float y) const;
    void confirm(int item);
    // Counts the steps the player leaves the menu alone; true when the demo
    // has just been started.
    bool watchIdle(const tovi::InputRecord& input);

    int selection;
    bool pointerLatch;
    // The touch now down began in the menu.
    bool touchStarted;
    bool buttonLatch;
    std::vector<std::string> items;
    tovi::Sprite background;
    tovi::Sprite highlight;
    tovi::Sound click;
    int idleSteps;
    tovi::InputRecord lastInput;
    Demo demo;
    // A broken demo is told once a run, not every time the menu waits.
    bool demoWarned;
};
