/*
 * Turns board objects and HUD icons into placed sprites, taking every picture by name from the
 * ResourceManager. An object's picture name is built from its kind, direction and colour. Its
 * origin is measured on that standing picture, and a belt then swaps in the picture beltPicture
 * picks for this frame while keeping that origin. The screen place comes from boardToScreen, with
 * small shifts for crates and trucks. Icons get a fixed origin for each icon kind.
 */
#include "view/BoardPictures.h"

#include "Image.h"
#include "ResourceManager.h"
#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/Direction.h"
#include "rules/GameState.h"
#include "view/HudIcon.h"

namespace {
const char* const Stems[] = {"conveyor", "crate", "gate", "gate bg", "truck"};

// The picture that gives the object its origin: for a belt the straight one,
// whatever it shows this frame, as every belt picture stands on its cell alike.
std::string standingPicture(const BoardObject& object)
{
    const int kind = object.kind;
    // A kind outside Conveyor to Truck gets no stem, only the suffixes below.
    std::string name = kind >= Conveyor && kind <= Truck ? Stems[kind] : "";
    // Belts share one picture per axis: direction 0 or 2 gives "conveyor 02", and 1 or 3 gives
    // "conveyor 13"; a truck facing 1 gives "truck 1".
    if (kind == Conveyor)
        name += (object.direction == 0 || object.direction == 2) ? " 02" : " 13";
    else if (kind != Crate)
        name += " " + std::to_string(object.direction);
    if (kind == Crate || kind == Gate || kind == GateBackground)
        name += std::string(" ") + colourName(object.colour);
    return name;
}

tovi::Vector2f screenPlace(const BoardObject& object)
{
    if (object.kind == Crate)
        return boardToScreen(object.position) - tovi::Vector2f(0.0f, 5.0f);
    if (object.kind == Truck && object.direction == 1)
        return boardToScreen(tovi::Vector2f(object.position.x, object.position.y + 1.0f));
    return boardToScreen(object.position);
}
}  // namespace

tovi::Vector2f spriteOrigin(int kind, int direction, float width, float height)
{
    // The origin is 20 pixels in from the left for directions 0 and 3, otherwise from the right.
    // For example, width 60 and direction 1 give originX 40.
    float originX = (direction == 0 || direction == 3) ? 20.0f : width - 20.0f;
    float originY = height - 10.0f;
    // A truck facing 0 gets an origin of (60, height - 20) on that same picture.
    if (kind == Truck && direction == 0) {
        originX += 20.0f;
        originY -= 10.0f;
    }
    return tovi::Vector2f(originX, originY);
}

tovi::Sprite objectSprite(const GameState& state, const BoardObject& object)
{
    ResourceManager& media = ResourceManager::instance();
    tovi::Image& standing = media.getImage(standingPicture(object));
    const tovi::Vector2f origin = spriteOrigin(object.kind, object.direction, static_cast<float>(standing.getWidth()),
                                               static_cast<float>(standing.getHeight()));
    // The origin taken from the standing picture is what keeps every belt frame on the same spot.
    tovi::Sprite sprite(object.kind == Conveyor ? &media.getImage(beltPicture(state, object)) : &standing);
    sprite.setOrigin(origin.x, origin.y);
    sprite.setPosition(screenPlace(object));
    return sprite;
}

tovi::Sprite iconSprite(const HudIcon& icon)
{
    ResourceManager& media = ResourceManager::instance();
    tovi::Sprite sprite;
    switch (icon.kind) {
    case IconKind::LifeSlot: {
        tovi::Image& picture = media.getImage("life shadow");
        sprite.setImage(&picture);
        // The slot stands on its bottom centre, while a star is centred on its place.
        sprite.setOrigin(static_cast<float>(picture.getWidth() / 2), static_cast<float>(picture.getHeight()));
        break;
    }
    case IconKind::LifeMarker: {
        tovi::Image& picture = media.getImage("life");
        sprite.setImage(&picture);
        sprite.setOrigin(20.0f, static_cast<float>(picture.getHeight()) - 10.0f);
        break;
    }
    case IconKind::Star: {
        tovi::Image& picture = media.getImage("star");
        sprite.setImage(&picture);
        sprite.setOrigin(static_cast<float>(picture.getWidth() / 2), static_cast<float>(picture.getHeight() / 2));
        break;
    }
    }
    sprite.setPosition(icon.position);
    return sprite;
}
