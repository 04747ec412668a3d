// Reads back the window's 16-bit screen surface, for tests that check what was drawn.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace screen {

// The raw 16-bit pixel at (x, y).
std::uint16_t pixel(int x, int y);
// A colour as the screen format stores it.
std::uint16_t mapped(int red, int green, int blue);
void fill(int red, int green, int blue);
// Every pixel, row by row.
std::vector<std::uint16_t> snapshot();

// The smallest rectangle holding every pixel of the given raw colour.
struct Box {
    int left, top, right, bottom;  // inclusive; right < left when no pixel has the colour
    bool operator==(const Box& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};
inline std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "(" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ")";
}
Box boundsOf(std::uint16_t colour);

}  // namespace screen
