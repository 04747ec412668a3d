/*
 * One key's rectangle, its neighbour lookup and the name of its highlight picture; its size is the
 * layout's width for its type by the shared key height.
 */
#include "view/Key.h"

Key::Key(char character_, float x, float y, KeyType type_, const std::string& neighbours_)
    : position(x, y), size(static_cast<float>(keyWidth(type_)), static_cast<float>(KeyHeight)), character(character_),
      type(type_), neighbours(neighbours_)
{
}

char Key::getNeighbour(int direction) const
{
    // A negative direction, or one past the end of the neighbours string, yields 0, which no key
    // in the layout has.
    if (direction < 0 || static_cast<std::size_t>(direction) >= neighbours.size())
        return 0;
    return neighbours[static_cast<std::size_t>(direction)];
}

bool Key::contains(const tovi::Vector2f& point) const
{
    const float dx = point.x - position.x;
    const float dy = point.y - position.y;
    return dx >= 0.0f && dx < size.x && dy >= 0.0f && dy < size.y;
}

std::string Key::getSelectedImageName() const
{
    switch (type) {
    case KeyType::Normal: return "key normal selected";
    case KeyType::Backspace: return "key backspace selected";
    case KeyType::Return: return "key return selected";
    case KeyType::Space: return "key space selected";
    }
    // Reached only for a type value outside the four enumerators, giving an empty name.
    return std::string();
}
