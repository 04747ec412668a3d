#include "view/DepthOrder.h"

#include <iterator>
#include <utility>

#include "rules/BoardObject.h"

namespace {
// The far corner of the board: whatever is farther from it stands nearer the viewer.
const tovi::Vector2f FarCorner(18.0f, 0.0f);
}  // namespace

float depthKey(const BoardObject& object) { return depthKeyAt(object.position, object.kind); }

float depthKeyAt(const tovi::Vector2f& position, int kind)
{
    const float bias = depthBias(kind);
    return (position - FarCorner).lengthSquared() + bias * bias;
}

void depthSortStep(std::list<BoardObject*>& objects, std::list<BoardObject*>::iterator it)
{
    auto current = it;
    while (current != objects.begin()) {
        auto before = std::prev(current);
        if (!(depthKey(**current) < depthKey(**before)))
            break;
        std::swap(*current, *before);
        current = before;
    }
}
