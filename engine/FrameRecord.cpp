#include "FrameRecord.h"

#include <algorithm>
#include <unordered_map>

namespace tovi {

namespace {
bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool sameDraw(const FrameRecord::Draw& a, const FrameRecord::Draw& b)
{
    return a.picture == b.picture && a.version == b.version && sameRect(a.part, b.part) && sameRect(a.place, b.place) &&
        a.colour == b.colour;
}

std::size_t hashDraw(const FrameRecord::Draw& draw)
{
    std::size_t hash = std::hash<const void*>()(draw.picture);
    for (const std::uint64_t value :
         {draw.version, static_cast<std::uint64_t>(draw.colour), static_cast<std::uint64_t>(draw.place.x),
          static_cast<std::uint64_t>(draw.place.y), static_cast<std::uint64_t>(draw.place.w),
          static_cast<std::uint64_t>(draw.place.h), static_cast<std::uint64_t>(draw.part.x),
          static_cast<std::uint64_t>(draw.part.y)})
        hash = hash * 1000003u ^ std::hash<std::uint64_t>()(value);
    return hash;
}

Rect around(const Rect& a, const Rect& b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return Rect(left, top, right - left, bottom - top);
}

long long area(const Rect& r) { return static_cast<long long>(r.w) * r.h; }

// Joins areas that meet, or that lie so close that the area around both is
// hardly larger than the two: every pixel is then played once, and the
// screen gets few areas.
void join(std::vector<Rect>& areas)
{
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < areas.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const Rect both = around(areas[i], areas[j]);
                const bool meet = !areas[i].intersection(areas[j]).isEmpty();
                if (meet || area(both) * 4 <= (area(areas[i]) + area(areas[j])) * 5) {
                    areas[i] = both;
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

// The draw cut to the area: the same pixels of the picture land on the same
// pixels of the screen, only those inside the area.
bool cut(const FrameRecord::Draw& draw, const Rect& inside, FrameRecord::Draw& part)
{
    const Rect place = draw.place.intersection(inside);
    if (place.isEmpty())
        return false;
    part = draw;
    part.place = place;
    if (draw.picture)
        part.part = Rect(draw.part.x + place.x - draw.place.x, draw.part.y + place.y - draw.place.y, place.w, place.h);
    return true;
}
}  // namespace

void FrameRecord::playUnplayed(const Player& play)
{
    for (; played < current.size(); ++played)
        play(current[played]);
}

void FrameRecord::findChangedAreas(const Rect& screen)
{
    // Matches the draws of both frames in order, each with the next like it
    // in the last frame. If a pixel's covering draws are all matched in both
    // frames, the same draws cover it in the same order: it is unchanged.
    std::unordered_map<std::size_t, std::vector<std::size_t>> before;
    for (std::size_t i = 0; i < shown.size(); ++i)
        before[hashDraw(shown[i])].push_back(i);
    std::vector<bool> matched(shown.size(), false);
    std::vector<Rect> places;
    std::size_t next = 0;
    for (const Draw& draw : current) {
        bool found = false;
        const auto bucket = before.find(hashDraw(draw));
        if (bucket != before.end()) {
            for (const std::size_t i : bucket->second) {
                if (i >= next && sameDraw(shown[i], draw)) {
                    matched[i] = true;
                    next = i + 1;
                    found = true;
                    break;
                }
            }
        }
        if (!found)
            places.push_back(draw.place.intersection(screen));
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!matched[i])
            places.push_back(shown[i].place.intersection(screen));
    }
    places.erase(std::remove_if(places.begin(), places.end(), [](const Rect& r) { return r.isEmpty(); }), places.end());
    join(places);
    std::sort(places.begin(), places.end(),
              [](const Rect& a, const Rect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    if (places.size() > MaxAreas) {
        Rect all = places.front();
        for (const Rect& r : places)
            all = around(all, r);
        places.assign(1, all);
    }
    changed = places;
}

void FrameRecord::playWhole(const Rect& screen, const Player& play)
{
    playUnplayed(play);
    changed.assign(1, screen);
}

bool FrameRecord::finish(int screenWidth, int screenHeight, const Player& play)
{
    const Rect screen(0, 0, screenWidth, screenHeight);
    // Draws played before the end (for a read-back) already changed the
    // screen: the rest must follow, whatever the last frame was.
    if (played > 0 || !shownValid) {
        playWhole(screen, play);
    } else {
        findChangedAreas(screen);
        long long covered = 0;
        for (const Rect& r : changed)
            covered += area(r);
        if (covered * 100 >= area(screen) * WholeScreenPercent) {
            playWhole(screen, play);
        } else {
            Draw part{};
            for (const Rect& inside : changed) {
                for (const Draw& draw : current) {
                    if (cut(draw, inside, part))
                        play(part);
                }
            }
        }
    }
    shown.swap(current);
    current.clear();
    played = 0;
    shownValid = true;
    return !changed.empty();
}

}  // namespace tovi
