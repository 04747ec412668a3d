#include "Sprite.h"

#include "Image.h"

namespace tovi {

Rect Sprite::getBounds() const
{
    if (!image)
        return Rect();
    // Truncation toward zero, as the int conversion of a float does.
    const int left = static_cast<int>(position.x - origin.x);
    const int top = static_cast<int>(position.y - origin.y);
    return Rect(left, top, image->getWidth(), image->getHeight());
}

}  // namespace tovi
