// Which parts of a frame differ from the last one sent to a display that converts every pixel it is sent.
#pragma once

#include <cstdint>
#include <vector>

#include "Rect.h"

namespace tovi {

class ScreenChanges {
public:
    ScreenChanges() = default;
    virtual ~ScreenChanges() = default;

    // Compares a frame (height rows of pitch bytes, width pixels of
    // bytesPerPixel each) with the one compared before and keeps it. Returns
    // the areas that changed: for each band of rows holding a change, the
    // columns from its first changed pixel to its last. A first frame, or one
    // of another size, changed everywhere.
    const std::vector<Rect>& compare(const std::uint8_t* pixels, int width, int height, int pitch, int bytesPerPixel);

    // Rows per band: small enough to leave out most of what stands still,
    // large enough to keep the number of areas handed to the display low.
    static constexpr int BandHeight = 16;

private:
    std::vector<std::uint8_t> kept;
    int keptWidth = 0;
    int keptHeight = 0;
    int keptBytes = 0;
    std::vector<Rect> changes;
};

}  // namespace tovi
