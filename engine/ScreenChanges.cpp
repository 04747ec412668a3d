/*
 * Finds the changed areas of a frame by keeping its own copy of the frame before, stored row after
 * row without the pitch padding. A change of width, height or pixel size resets that copy and
 * reports the whole frame. Otherwise each band of BandHeight rows yields at most one rectangle
 * across its changed columns, and each changed row is copied into the kept frame as it is
 * compared. The returned vector is reused and overwritten by the next call.
 */
#include "ScreenChanges.h"

#include <algorithm>
#include <cstring>

namespace tovi {

const std::vector<Rect>& ScreenChanges::compare(const std::uint8_t* pixels, int width, int height, int pitch,
                                                int bytesPerPixel)
{
    // Cleared before the size check, so a frame with no pixels returns no areas.
    changes.clear();
    const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    if (width <= 0 || height <= 0)
        return changes;
    // The kept sizes start at 0, so the first real frame always takes this path.
    if (width != keptWidth || height != keptHeight || bytesPerPixel != keptBytes) {
        kept.assign(rowBytes * static_cast<std::size_t>(height), 0);
        for (int y = 0; y < height; ++y)
            std::memcpy(&kept[rowBytes * static_cast<std::size_t>(y)], pixels + static_cast<std::ptrdiff_t>(pitch) * y,
                        rowBytes);
        keptWidth = width;
        keptHeight = height;
        keptBytes = bytesPerPixel;
        changes.push_back(Rect(0, 0, width, height));
        return changes;
    }
    for (int top = 0; top < height; top += BandHeight) {
        const int bottom = std::min(height, top + BandHeight);
        // Starting first past the last byte makes a band with no changed row fail the first > last
        // test below.
        std::size_t first = rowBytes;
        std::size_t last = 0;
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(pitch) * y;
            std::uint8_t* old = &kept[rowBytes * static_cast<std::size_t>(y)];
            if (std::memcmp(row, old, rowBytes) == 0)
                continue;
            std::size_t left = 0;
            // The memcmp above found a difference, so this scan and the one below both stop inside
            // the row.
            while (row[left] == old[left])
                ++left;
            std::size_t right = rowBytes - 1;
            while (row[right] == old[right])
                --right;
            first = std::min(first, left);
            last = std::max(last, right);
            // Updating the kept row here means the next call compares against this frame.
            std::memcpy(old, row, rowBytes);
        }
        if (first > last)
            continue;
        // Byte offsets become pixel columns: with 2 bytes per pixel and bytes 5 to 9 changed,
        // pixels 2 to 4 give a rectangle 3 wide.
        const int from = static_cast<int>(first) / bytesPerPixel;
        const int to = static_cast<int>(last) / bytesPerPixel;
        changes.push_back(Rect(from, top, to - from + 1, bottom - top));
    }
    return changes;
}

}  // namespace tovi
