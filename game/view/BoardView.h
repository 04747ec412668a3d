// Draws the board: the part that stays still all level is kept as one picture, and only what moves is drawn anew.
#pragma once

#include <list>
#include <vector>

#include "Image.h"
#include "Rect.h"
#include "Sprite.h"

namespace tovi {
class RenderWindow;
}
struct BoardObject;
struct GameState;

// Whether the object keeps its picture and place for the whole level.
bool staysStill(const BoardObject& object);

// Belts, gate backgrounds and gate fronts keep their picture and place for a
// whole level (a belt's picture follows only its neighbours, which are fixed);
// crates, trucks and switches change theirs. The still objects are drawn once,
// over the background and in list order, and that picture is kept. A frame shows
// the cache, then walks the list: every moving object is drawn and its
// rectangle remembered, and a still object is drawn again only inside the
// remembered rectangles it meets.
//
// Pixel for pixel this is the full redraw. Where no moving object lies, the
// kept picture holds every still object drawn in order. Where one does,
// everything after the first moving object there is drawn again in order;
// the still objects before it are in the kept picture, and those after it,
// already in it too, come again on top. That holds because every board
// picture either replaces a pixel or leaves it alone (a colour key), never
// blends.
//
// Sprites drawn over the board after it (the HUD) may blend, which costs far
// more than a copy. One that lies where the screen still shows the kept
// picture, at the place and with the picture it had in the frame before,
// makes the same pixels every frame: they are kept and copied from then on.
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

    // Draws a sprite over the board of this frame, after draw. Every sprite
    // drawn over the board up to the last one drawn here must go through here,
    // so the view knows which parts of the screen still show the kept picture.
    void drawOver(const tovi::Sprite& sprite, tovi::RenderWindow& window);

private:
    bool cacheHolds(const GameState& state, const tovi::Sprite& background) const;
    void rebuild(const GameState& state, const tovi::Sprite& background, tovi::RenderWindow& window);

    tovi::Image cache;
    bool cached = false;
    // What the cache was drawn from: the board, the background and the order
    // of the still objects in the list (it changes once, at the first sort pass).
    int generation = 0;
    const tovi::Image* backgroundImage = nullptr;
    tovi::Rect backgroundPlace;
    tovi::Rect screenArea;
    std::vector<const BoardObject*> stillOrder;
    // Their pictures, placed, in the same order.
    std::vector<tovi::Sprite> stillSprites;
    // This frame's rectangles of everything drawn over the kept picture.
    std::vector<tovi::Rect> covered;

    // A sprite drawn over the board, and the screen where it lies right after
    // it was drawn over the kept picture alone.
    struct Overlay {
        const tovi::Image* image;
        tovi::Rect area;
        tovi::Image result;
        bool kept;
        bool drawn;
    };
    // The sprites drawn over the board in the last frame, in drawing order.
    std::list<Overlay> overlays;
    std::list<Overlay>::iterator nextOverlay = overlays.end();
};
