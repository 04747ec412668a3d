// Draws the board: the part that stays still all level is kept as one picture, and only what moves is drawn anew.
#pragma once

#include <vector>

#include "Image.h"
#include "Rect.h"
#include "Sprite.h"

namespace tovi {
class RenderWindow;
}
struct BoardObject;
struct GameState;

// Belts, gate backgrounds and gate fronts keep their picture and place for a
// whole level (a belt's picture follows only its neighbours, which are fixed);
// crates, trucks and switches change theirs. The fixed objects are drawn once,
// over the background and in list order, and that picture is kept. A frame shows
// the cache, then walks the list: every moving object is drawn and its
// rectangle remembered, and a fixed object is drawn again only inside the
// remembered rectangles it meets.
//
// Pixel for pixel this is the full redraw. Where no moving object lies, the
// cache holds every fixed object drawn in order. Where one does, everything
// after the first moving object there is drawn again in order; the fixed
// objects before it are in the cache, and those after it, already in the
// cache too, come again on top. That holds because every board picture either
// replaces a pixel or leaves it alone (a colour key), never blends.
class BoardView {
public:
    BoardView() = default;
    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;
    virtual ~BoardView() = default;

    // The background, then every object of the list in list order, each
    // placed and given its picture of this frame. Without memory for the
    // cache, it draws all of them in full.
    void draw(const GameState& state, const tovi::Sprite& background, tovi::RenderWindow& window);

private:
    bool cacheHolds(const GameState& state, const tovi::Sprite& background) const;
    void rebuild(const GameState& state, const tovi::Sprite& background, tovi::RenderWindow& window);

    tovi::Image cache;
    bool cached = false;
    // What the cache was drawn from: the board, the background and the order
    // of the fixed objects in the list (it changes once, at the first sort pass).
    int generation = 0;
    const tovi::Image* backgroundImage = nullptr;
    tovi::Rect backgroundPlace;
    std::vector<const BoardObject*> fixedOrder;
};
