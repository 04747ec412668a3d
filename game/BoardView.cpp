#include "BoardView.h"

#include "Board.h"
#include "BoardObject.h"
#include "GameState.h"
#include "RenderWindow.h"

namespace {
bool isFixed(const BoardObject& object)
{
    return object.kind == Gate || object.kind == GateBackground || (object.kind == Conveyor && !object.isSwitch);
}

bool samePlace(const tovi::Rect& a, const tovi::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
}  // namespace

void BoardView::draw(const GameState& state, const tovi::Sprite& background, tovi::RenderWindow& window)
{
    if (!cacheHolds(state, background))
        rebuild(state, background, window);
    window.draw(cached ? tovi::Sprite(&cache) : background);
    // The rectangles of the moving objects drawn so far; held for this frame
    // only, so a board that once was crowded keeps no memory for it.
    std::vector<tovi::Rect> moved;
    moved.reserve(state.objects.size());
    for (BoardObject* object : state.objects) {
        if (cached && isFixed(*object)) {
            if (moved.empty())
                continue;
            const tovi::Rect place = object->sprite.getBounds();
            for (const tovi::Rect& area : moved) {
                const tovi::Rect overlap = place.intersection(area);
                if (!overlap.isEmpty())
                    window.draw(object->sprite, overlap);
            }
            continue;
        }
        placeSprite(state, *object);
        window.draw(object->sprite);
        moved.push_back(object->sprite.getBounds());
    }
}

bool BoardView::cacheHolds(const GameState& state, const tovi::Sprite& background) const
{
    if (!cached || generation != state.boardGeneration || background.getImage() != backgroundImage ||
        !samePlace(background.getBounds(), backgroundPlace))
        return false;
    std::size_t next = 0;
    for (const BoardObject* object : state.objects) {
        if (!isFixed(*object))
            continue;
        if (next == fixedOrder.size() || fixedOrder[next] != object)
            return false;
        ++next;
    }
    return next == fixedOrder.size();
}

void BoardView::rebuild(const GameState& state, const tovi::Sprite& background, tovi::RenderWindow& window)
{
    // Drawn on the screen and kept from there: the keyed pictures are only
    // ever drawn onto the screen, so SDL keeps their encoding for it.
    fixedOrder.clear();
    window.draw(background);
    for (BoardObject* object : state.objects) {
        if (!isFixed(*object))
            continue;
        placeSprite(state, *object);
        window.draw(object->sprite);
        fixedOrder.push_back(object);
    }
    cached = window.capture(cache);
    generation = state.boardGeneration;
    backgroundImage = background.getImage();
    backgroundPlace = background.getBounds();
}
