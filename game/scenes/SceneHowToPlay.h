// Tutorial: four pages turned with a tap or the pad, then back to the menu.
#pragma once

#include <cstddef>
#include <vector>

#include "Scene.h"
#include "Sound.h"
#include "Sprite.h"

class SceneHowToPlay : public tovi::Scene {
public:
    // Update steps of black screen between the tutorial and the menu (a quarter second).
    static constexpr int BlackSteps = 25;

    SceneHowToPlay();

    void load() override;
    void unload() override;
    void update() override;
    void draw() override;

    // Index of the page on screen; the page count means past the end (black screen).
    std::size_t getCurrent() const { return current; }
    bool isPastEnd() const { return current >= pages.size(); }

private:
    std::vector<tovi::Sprite> pages;
    std::size_t current;
    tovi::Sound click;
    bool latch;
    int countdown;
};
