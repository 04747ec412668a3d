// A small board built from the real pieces and drawn by the game's own placement and depth rules.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "MediaSet.h"

class Stage {
public:
    Stage(int columns, int rows) : width(columns), height(rows), tiles(static_cast<size_t>(columns * rows)) {}
    virtual ~Stage() = default;

    void conveyor(int c, int r, int direction);
    // A switch of direction d; on = its state (true turns crates to d + 1), lit = drawn highlighted.
    void switchTile(int c, int r, int direction, bool on, bool lit);
    void gate(int c, int r, int variant, int colour);
    void truck(int c, int r, int direction);
    void crate(double bx, double by, int colour, int direction);

    // Draws onto target with every screen position moved by (dx, dy).
    void draw(Canvas& target, const MediaSet& media, int dx = 0, int dy = 0) const;

private:
    enum Kind { Conveyor, Crate, Gate, GateBackground, Truck };
    struct Item {
        Kind kind;
        double bx, by;
        int direction;
        int colour;
        bool isSwitch;
        bool on;
        bool lit;
    };
    bool occupied(int c, int r) const;
    std::string pictureOf(const Item& item) const;

    int width;
    int height;
    std::vector<int> tiles;  // 1 where the tile table holds something
    std::vector<Item> items;
};
