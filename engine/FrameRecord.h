// The draws of a frame kept as a list, so that a display which repaints for every draw it gets (a browser canvas) is
// sent only the parts of a frame that differ from the one it shows, and nothing when the frame repeats it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Rect.h"

namespace tovi {

class FrameRecord {
public:
    // One draw onto the screen: the part of a picture copied to a place, or,
    // without a picture, the place filled with a colour. The version tells
    // the picture's pixels apart from those it held before (Image::getVersion).
    struct Draw {
        const void* picture;
        std::uint64_t version;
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
    // Ends the frame on a screen of that size. Where the frame differs from
    // the last one shown, its draws are played again, cut to the areas that
    // differ (areas()); a frame that repeats the last one exactly plays
    // nothing. The whole frame is played after a read-back, after forget(),
    // and where the areas cover most of the screen. False when nothing was
    // played.
    bool finish(int screenWidth, int screenHeight, const Player& play);
    // The next frame is played whole, even if it repeats the last one.
    void forget() { shownValid = false; }
    // The areas the last finish played: the whole screen, some parts of it,
    // or none.
    const std::vector<Rect>& areas() const { return changed; }

    // At most this many separate areas; more are played as the one area
    // around them all.
    static constexpr std::size_t MaxAreas = 12;
    // Areas covering at least this share of the screen (in percent) are
    // played as the whole screen, in one pass over the draws.
    static constexpr int WholeScreenPercent = 60;

private:
    // The places of draws of one frame without their like in the other, in
    // order: the only places where the two frames' pixels can differ.
    void findChangedAreas(const Rect& screen);
    void playWhole(const Rect& screen, const Player& play);

    std::vector<Draw> current;
    std::vector<Draw> shown;
    std::vector<Rect> changed;
    std::size_t played = 0;
    bool shownValid = false;
};

}  // namespace tovi
