/*
 * Gives each board object its picture, looked up by a name built from its kind, direction and
 * colour, and anchors it with an origin. Stems and Biases are indexed by kind, so their order must
 * follow the kinds from Conveyor to Truck.
 */
#include "BoardObject.h"

#include <string>

#include "Direction.h"
#include "Image.h"
#include "ResourceManager.h"

namespace {
const char* const Stems[] = {"conveyor", "crate", "gate", "gate bg", "truck"};
const float Biases[] = {0.0f, 6.0f, 6.8f, 0.0f, 30.0f};

bool knownKind(int kind) { return kind >= Conveyor && kind <= Truck; }
}  // namespace

float depthBias(int kind) { return knownKind(kind) ? Biases[kind] : 0.0f; }

void BoardObject::setupSprite()
{
    // An unknown kind starts from an empty stem.
    std::string name = knownKind(kind) ? Stems[kind] : "";
    if (kind == Conveyor)
        name += (direction == 0 || direction == 2) ? " 02" : " 13";
    else if (kind != Crate)
        name += " " + std::to_string(direction);
    // A gate of direction 1, for example, is named "gate 1" followed by a space and its colour
    // name.
    if (kind == Crate || kind == Gate || kind == GateBackground)
        name += std::string(" ") + colourName(colour);

    tovi::Image& image = ResourceManager::instance().getImage(name);
    sprite.setImage(&image);
    const tovi::Vector2f origin =
        spriteOrigin(kind, direction, static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight()));
    sprite.setOrigin(origin.x, origin.y);
}

tovi::Vector2f spriteOrigin(int kind, int direction, float width, float height)
{
    // The origin sits 20 pixels in from the left for directions 0 and 3 and from the right for 1
    // and 2, always 10 above the bottom: a 60 wide picture of direction 1 gets 40.
    float originX = (direction == 0 || direction == 3) ? 20.0f : width - 20.0f;
    float originY = height - 10.0f;
    // A truck facing direction 0 has its anchor moved 20 further right and 10 higher.
    if (kind == Truck && direction == 0) {
        originX += 20.0f;
        originY -= 10.0f;
    }
    return tovi::Vector2f(originX, originY);
}
