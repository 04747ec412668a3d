#include "FrameRecord.h"

namespace tovi {

namespace {
bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool sameDraw(const FrameRecord::Draw& a, const FrameRecord::Draw& b)
{
    return a.picture == b.picture && sameRect(a.part, b.part) && sameRect(a.place, b.place) && a.colour == b.colour;
}

bool sameDraws(const std::vector<FrameRecord::Draw>& a, const std::vector<FrameRecord::Draw>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameDraw(a[i], b[i]))
            return false;
    }
    return true;
}
}  // namespace

void FrameRecord::playUnplayed(const Player& play)
{
    for (; played < current.size(); ++played)
        play(current[played]);
}

bool FrameRecord::finish(std::uint64_t picturesChanged, const Player& play)
{
    // Draws played before the end (for a read-back) already changed the
    // screen: the rest must follow, whatever the last frame was.
    const bool repeats = played == 0 && shownValid && picturesChanged == shownPictures && sameDraws(current, shown);
    if (!repeats)
        playUnplayed(play);
    shown.swap(current);
    current.clear();
    played = 0;
    shownPictures = picturesChanged;
    shownValid = true;
    return !repeats;
}

}  // namespace tovi
