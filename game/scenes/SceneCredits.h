// Credits roll: the last screen, left back to the menu or, with Start, out of the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Rect.h"
#include "Scene.h"
#include "Sound.h"
#include "Sprite.h"
#include "view/Text.h"

class SceneCredits : public tovi::Scene {
public:
    SceneCredits();

    void load() override;
    void unload() override;
    void update() override;
    void draw() override;

    // Appends a line below the last one, with the gap and x its size and centring ask for.
    void addLine(const std::string& text, TextSize size, bool centred);

    const std::vector<std::unique_ptr<Text>>& getLines() const { return lines; }
    // Whether a line at this y is drawn: lines well above or below the screen are skipped.
    static bool isInDrawBand(float y);

    // The panel of the background picture ("general"): the roll shows in its
    // window, the footer below it holds "BACK" and the hint.
    static constexpr int PanelLeft = 17;
    static constexpr int PanelRight = 303;
    static constexpr int RollTop = 32;
    static constexpr int RollBottom = 206;
    static tovi::Rect rollArea();
    // The button that goes back to the menu.
    static tovi::Rect backArea();
    // The footer's texts: "BACK" on its button, and how to go back and to quit.
    const Text* getBackLabel() const { return backLabel.get(); }
    const Text* getHint() const { return hint.get(); }

private:
    std::vector<std::unique_ptr<Text>> lines;
    bool latch;
    bool pointerLatch;
    tovi::Sprite background;
    tovi::Sound click;
    std::unique_ptr<Text> backLabel;
    std::unique_ptr<Text> hint;
};
