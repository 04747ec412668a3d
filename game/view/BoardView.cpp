#include "view/BoardView.h"

#include <algorithm>
#include <iterator>

#include "RenderWindow.h"
#include "rules/BoardObject.h"
#include "rules/GameState.h"
#include "view/BoardPictures.h"

namespace {
bool samePlace(const tovi::Rect& a, const tovi::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
}  // namespace

bool staysStill(const BoardObject& object)
{
    return object.kind == Gate || object.kind == GateBackground || (object.kind == Conveyor && !object.isSwitch);
}

void BoardView::draw(const GameState& state, const tovi::Sprite& background, tovi::RenderWindow& window)
{
    if (!cacheHolds(state, background))
        rebuild(state, background, window);
    window.draw(cached ? tovi::Sprite(&cache) : background);
    // Overlays not drawn in the last frame are forgotten: flying icons leave
    // nothing behind.
    overlays.remove_if([](const Overlay& overlay) { return !overlay.drawn; });
    for (Overlay& overlay : overlays)
        overlay.drawn = false;
    nextOverlay = overlays.begin();
    covered.clear();
    std::size_t still = 0;
    for (const BoardObject* object : state.objects) {
        if (cached && staysStill(*object)) {
            // The cache holds, so the still objects come in the order they were kept.
            const tovi::Sprite& sprite = stillSprites[still++];
            const tovi::Rect place = sprite.getBounds();
            for (const tovi::Rect& area : covered) {
                const tovi::Rect overlap = place.intersection(area);
                if (!overlap.isEmpty())
                    window.draw(sprite, overlap);
            }
            continue;
        }
        const tovi::Sprite sprite = objectSprite(state, *object);
        window.draw(sprite);
        covered.push_back(sprite.getBounds());
    }
}

void BoardView::drawOver(const tovi::Sprite& sprite, tovi::RenderWindow& window)
{
    const tovi::Rect place = sprite.getBounds();
    // Only a sprite wholly on the screen is kept, so what is kept is its place.
    bool clean = cached && samePlace(place.intersection(screenArea), place);
    for (const tovi::Rect& area : covered)
        clean = clean && place.intersection(area).isEmpty();
    covered.push_back(place);
    auto same = [&sprite, &place](const Overlay& overlay) {
        return overlay.image == sprite.getImage() && samePlace(overlay.area, place);
    };
    // Frames draw the same sprites in the same order: the one after the last
    // found is nearly always the one wanted.
    auto overlay = nextOverlay != overlays.end() && same(*nextOverlay)
        ? nextOverlay
        : std::find_if(overlays.begin(), overlays.end(), same);
    if (overlay == overlays.end()) {
        // Seen for the first time: it may be flying, so nothing is kept yet.
        overlays.insert(nextOverlay, {sprite.getImage(), place, tovi::Image(), false, true});
        window.draw(sprite);
        return;
    }
    nextOverlay = std::next(overlay);
    overlay->drawn = true;
    if (clean && overlay->kept) {
        tovi::Sprite result(&overlay->result);
        result.setPosition(static_cast<float>(place.x), static_cast<float>(place.y));
        window.draw(result);
        return;
    }
    window.draw(sprite);
    if (clean)
        overlay->kept = window.capture(overlay->result, place);
}

bool BoardView::cacheHolds(const GameState& state, const tovi::Sprite& background) const
{
    if (!cached || generation != state.boardGeneration || background.getImage() != backgroundImage ||
        !samePlace(background.getBounds(), backgroundPlace))
        return false;
    std::size_t next = 0;
    for (const BoardObject* object : state.objects) {
        if (!staysStill(*object))
            continue;
        if (next == stillOrder.size() || stillOrder[next] != object)
            return false;
        ++next;
    }
    return next == stillOrder.size();
}

void BoardView::rebuild(const GameState& state, const tovi::Sprite& background, tovi::RenderWindow& window)
{
    // Drawn on the screen and kept from there: the keyed pictures are only
    // ever drawn onto the screen, so SDL keeps their encoding for it.
    stillOrder.clear();
    stillSprites.clear();
    overlays.clear();
    nextOverlay = overlays.end();
    screenArea = tovi::Rect(0, 0, state.screenWidth, state.screenHeight);
    window.draw(background);
    for (const BoardObject* object : state.objects) {
        if (!staysStill(*object))
            continue;
        stillSprites.push_back(objectSprite(state, *object));
        window.draw(stillSprites.back());
        stillOrder.push_back(object);
    }
    cached = window.capture(cache);
    generation = state.boardGeneration;
    backgroundImage = background.getImage();
    backgroundPlace = background.getBounds();
}
