// First screen: the maker's name over the splash picture until any button, key, click or touch.
#pragma once

#include <memory>
#include <vector>

#include "Scene.h"
#include "Sprite.h"
#include "view/Text.h"

class SceneSplash : public tovi::Scene {
public:
    SceneSplash();

    void load() override;
    void unload() override;
    void update() override;
    void draw() override;

    // The lines on screen, in drawing order; empty while the scene is not loaded.
    const std::vector<std::unique_ptr<Text>>& getTexts() const { return texts; }

private:
    tovi::Sprite background;
    std::vector<std::unique_ptr<Text>> texts;
};
