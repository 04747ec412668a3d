#include "BoardObject.h"

#include <string>

#include "Direction.h"
#include "Image.h"
#include "ResourceManager.h"

namespace {
const char* const Stems[] = {"conveyor", "crate", "gate", "gate bg", "incinerator", "truck"};
const float Biases[] = {0.0f, 6.0f, 6.8f, 0.0f, 0.0f, 30.0f};

bool knownKind(int kind) { return kind >= Conveyor && kind <= Truck; }
}  // namespace

float depthBias(int kind) { return knownKind(kind) ? Biases[kind] : 0.0f; }

void BoardObject::setupSprite()
{
    std::string name = knownKind(kind) ? Stems[kind] : "";
    if (kind == Conveyor)
        name += (direction == 0 || direction == 2) ? " 02" : " 13";
    else if (kind != Crate)
        name += " " + std::to_string(direction);
    if (kind == Crate || kind == Gate || kind == GateBackground)
        name += std::string(" ") + colourName(colour);

    tovi::Image& image = ResourceManager::instance().getImage(name);
    sprite.setImage(&image);
    const float w = static_cast<float>(image.getWidth());
    const float h = static_cast<float>(image.getHeight());
    float originX = (direction == 0 || direction == 3) ? 20.0f : w - 20.0f;
    float originY = h - 10.0f;
    if (kind == Truck && direction == 0) {
        originX += 20.0f;
        originY -= 10.0f;
    }
    sprite.setOrigin(originX, originY);
}
