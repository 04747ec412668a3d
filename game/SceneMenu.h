// Main menu: five items chosen with the pad or a tap, and the menu music.
#pragma once

#include <string>
#include <vector>

#include "Scene.h"
#include "Sound.h"
#include "Sprite.h"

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

    // Index of the highlighted item, or -1 for none.
    int getSelection() const { return selection; }

private:
    // The item under a screen point, or -1 for none.
    int itemAt(float x, float y) const;
    void confirm(int item);

    int selection;
    bool pointerLatch;
    bool buttonLatch;
    std::vector<std::string> items;
    tovi::Sprite background;
    tovi::Sprite highlight;
    tovi::Sound click;
};
