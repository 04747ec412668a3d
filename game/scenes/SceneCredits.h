// Credits roll: the last screen, which ends the program on a fresh press or tap.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Scene.h"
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

private:
    std::vector<std::unique_ptr<Text>> lines;
    bool latch;
    tovi::Sprite background;
};
