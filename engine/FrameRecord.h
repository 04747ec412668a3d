// The draws of a frame kept as a list, so that a display which repaints for every draw it gets (a browser canvas) is
// sent a frame only when it differs from the one it shows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Rect.h"

namespace tovi {

class FrameRecord {
public:
    // One draw onto the screen: the part of a picture copied to a place, or,
    // without a picture, the place filled with a colour.
    struct Draw {
        const void* picture;
        Rect part;
        Rect place;
        std::uint32_t colour;
    };
    using Player = std::function<void(const Draw&)>;

    FrameRecord() = default;
    virtual ~FrameRecord() = default;

    void add(const Draw& draw) { current.push_back(draw); }
    // Plays the draws of this frame not played yet, so that the screen holds
    // everything drawn so far (before it is read back).
    void playUnplayed(const Player& play);
    // Ends the frame. picturesChanged counts every change of any picture's
    // pixels: the same draws of changed pictures are a different frame. The
    // draws not played yet are played unless the frame repeats the last one
    // exactly, with nothing of it played before; false when it repeated it.
    bool finish(std::uint64_t picturesChanged, const Player& play);
    // The next frame is played whole, even if it repeats the last one.
    void forget() { shownValid = false; }

private:
    std::vector<Draw> current;
    std::vector<Draw> shown;
    std::size_t played = 0;
    std::uint64_t shownPictures = 0;
    bool shownValid = false;
};

}  // namespace tovi
