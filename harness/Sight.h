// What a player can make out on the screen: how much of a picture shows, and when each crate's colour is first seen.
#pragma once

#include <map>
#include <vector>

#include "Sprite.h"
#include "Vector2f.h"

struct BoardObject;
struct GameState;

namespace harness {

// A crate's colour is told only once this share of its picture shows.
constexpr float SeenShare = 0.15f;

// The share of the object's picture (its drawn pixels, the colour key left
// out) that showed in the frame last drawn: inside the screen and covered by
// no picture drawn after it, the board drawn in the list order of
// state.objects as the scene draws it. The HUD, which the level checker keeps
// clear of the board, is not counted. 0 without a picture.
float shownShare(const GameState& state, const BoardObject& object);

// The width of the picture along a line through `aim` in `direction` (screen
// pixels): the run of drawn pixels the line crosses around aim. What a finger
// moving that way must land in.
float widthAlong(const tovi::Sprite& sprite, const tovi::Vector2f& aim, const tovi::Vector2f& direction);

// Follows every crate from frame to frame: when its colour is first seen
// (SeenShare of its picture showing) and when it reaches its first switch.
class Sightings {
public:
    // A crate that reached its first switch.
    struct Arrival {
        int column = 0;
        int row = 0;
        // Steps from its colour being first seen to its reaching the switch;
        // negative when it was seen only after (or, if never, by the steps
        // from reaching the switch to leaving the board).
        int margin = 0;
    };

    // Looks at the frame of step `step` (the steps count up by one).
    void observe(const GameState& state, int step);
    // Whether the crate's colour has been seen.
    bool known(const BoardObject& crate) const;
    const std::vector<Arrival>& arrivals() const { return done; }

private:
    struct Track {
        tovi::Vector2f position;
        int seen = -1;
        const BoardObject* heading = nullptr;
        int reached = -1;
        int column = 0;
        int row = 0;
        bool finished = false;
        bool present = false;
    };
    void finish(Track& track, int margin);

    std::map<const BoardObject*, Track> tracks;
    std::vector<Arrival> done;
};

}  // namespace harness
