/*
 * Length through a float square root, and normalisation in place.
 */
#include "Vector2f.h"

#include <cmath>

namespace tovi {

float Vector2f::length() const { return sqrtf(lengthSquared()); }

void Vector2f::normalise()
{
    const float len = length();
    if (len != 0.0f) {
        x /= len;
        y /= len;
    }
}

}  // namespace tovi
