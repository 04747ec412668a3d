/*
 * Estimates what a player can make out on the screen. maskOf() turns each picture into a cached
 * per-pixel mask of drawn and undrawn pixels. shownShare() uses these masks to count an object's
 * drawn pixels that fall on the screen and are not covered by objects drawn after it. widthAlong()
 * walks a line through one mask. Sightings calls observe() once per step, keeps a Track for each
 * crate pointer, and records an Arrival once both the step a crate was seen and the step it
 * reached its switch are known, or when it leaves the board.
 */
#include "Sight.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "Application.h"
#include "Image.h"
#include "rules/BoardObject.h"
#include "rules/GameState.h"
#include "view/BoardPictures.h"

namespace harness {

namespace {

// Which pixels of a picture are drawn: all but the colour key's (or, in a
// picture kept with its alpha, the fully transparent ones).
struct Mask {
    int width = 0;
    int height = 0;
    // Row-major, width * height entries, 1 where the picture draws; at() answers false outside the
    // picture, so callers can probe overlaps without their own bounds checks.
    std::vector<unsigned char> drawn;
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && drawn[static_cast<std::size_t>(y * width + x)];
    }
};

// Cached in a static map keyed by surface pointer and image size. References into a std::map stay
// valid as more masks are added. A null surface or a failed lock caches an empty mask, so at() is
// always false for it and shownShare() counts no pixels.
const Mask& maskOf(const tovi::Image& image)
{
    // Pictures are loaded once for the run; the surface is their identity.
    static std::map<std::tuple<const SDL_Surface*, int, int>, Mask> masks;
    SDL_Surface* surface = image.getSurface();
    const auto key = std::make_tuple(static_cast<const SDL_Surface*>(surface), image.getWidth(), image.getHeight());
    const auto known = masks.find(key);
    if (known != masks.end())
        return known->second;
    Mask& mask = masks[key];
    if (!surface || SDL_LockSurface(surface) != 0)
        return mask;
    const SDL_PixelFormat* format = surface->format;
    const bool keyed = (surface->flags & SDL_SRCCOLORKEY) != 0;
    mask.width = surface->w;
    mask.height = surface->h;
    mask.drawn.assign(static_cast<std::size_t>(mask.width * mask.height), 0);
    const int bytes = format->BytesPerPixel;
    for (int y = 0; y < mask.height; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < mask.width; ++x) {
            Uint32 pixel = 0;
            // Each pixel is read at its own byte width; widths other than 1, 2 and 4 are copied
            // byte by byte into pixel.
            if (bytes == 1)
                pixel = row[x];
            else if (bytes == 2)
                pixel = reinterpret_cast<const Uint16*>(row)[x];
            else if (bytes == 4)
                pixel = reinterpret_cast<const Uint32*>(row)[x];
            else
                std::memcpy(&pixel, row + x * bytes, static_cast<std::size_t>(bytes));
            // A colour-keyed pixel is undrawn. With an alpha mask, any nonzero alpha counts as
            // drawn, so partly transparent pixels count as shown.
            bool shown = !(keyed && pixel == format->colorkey);
            if (shown && format->Amask)
                shown = (pixel & format->Amask) != 0;
            mask.drawn[static_cast<std::size_t>(y * mask.width + x)] = shown ? 1 : 0;
        }
    }
    SDL_UnlockSurface(surface);
    return mask;
}

}  // namespace

// For example, a picture with 100 drawn pixels, 30 of them off the left edge and 20 under a crate
// later in the list, gives 50 / 100 = 0.5.
float shownShare(const GameState& state, const BoardObject& object)
{
    const tovi::Sprite sprite = objectSprite(state, object);
    const tovi::Image* image = sprite.getImage();
    if (!image)
        return 0.0f;
    const Mask& mask = maskOf(*image);
    const tovi::Rect place = sprite.getBounds();
    const tovi::Application& app = tovi::Application::instance();
    const tovi::Rect screen(0, 0, app.getWidth(), app.getHeight());
    // Drawn pixels of the picture, cleared as they fall off the screen or
    // under a later picture.
    std::vector<unsigned char> shows(mask.drawn);
    int total = 0;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // Works on the copy in shows, so the cached mask stays untouched for later calls.
            unsigned char& pixel = shows[static_cast<std::size_t>(y * mask.width + x)];
            if (!pixel)
                continue;
            ++total;
            const int sx = place.x + x;
            const int sy = place.y + y;
            if (sx < screen.x || sy < screen.y || sx >= screen.x + screen.w || sy >= screen.y + screen.h)
                pixel = 0;
        }
    }
    // Off-screen pixels stay in total, so they count against the share instead of being left out
    // of it.
    if (total == 0)
        return 0.0f;
    // Only objects after this one in state.objects are drawn over it. after turns on when the loop
    // reaches the object itself, so if the object is not in the list, nothing covers it.
    bool after = false;
    for (const BoardObject* other : state.objects) {
        if (other == &object) {
            after = true;
            continue;
        }
        if (!after)
            continue;
        const tovi::Sprite otherSprite = objectSprite(state, *other);
        if (!otherSprite.getImage())
            continue;
        const tovi::Rect otherPlace = otherSprite.getBounds();
        // The overlap is in screen coordinates; subtracting place indexes this picture's pixels,
        // and subtracting otherPlace indexes the covering mask.
        const tovi::Rect overlap = place.intersection(otherPlace);
        if (overlap.isEmpty())
            continue;
        const Mask& over = maskOf(*otherSprite.getImage());
        for (int sy = overlap.y; sy < overlap.y + overlap.h; ++sy)
            for (int sx = overlap.x; sx < overlap.x + overlap.w; ++sx)
                if (over.at(sx - otherPlace.x, sy - otherPlace.y))
                    shows[static_cast<std::size_t>((sy - place.y) * mask.width + (sx - place.x))] = 0;
    }
    const long shown = std::count(shows.begin(), shows.end(), 1);
    return static_cast<float>(shown) / static_cast<float>(total);
}

// Samples every half pixel from -reach to +reach along the unit direction, where reach = width +
// height is at least the picture's diagonal. The result is the span from the first drawn sample to
// the last plus 0.5, so gaps between them count. Hits from t = -3 to t = 2.5 give 6. The result is
// 1 without a picture or when the line misses.
float widthAlong(const tovi::Sprite& sprite, const tovi::Vector2f& aim, const tovi::Vector2f& direction)
{
    if (!sprite.getImage())
        return 1.0f;
    const Mask& mask = maskOf(*sprite.getImage());
    const tovi::Rect place = sprite.getBounds();
    tovi::Vector2f unit = direction;
    unit.normalise();
    // From the first drawn pixel the line meets to the last, in half pixels.
    const float reach = static_cast<float>(mask.width + mask.height);
    float first = 1.0f;
    float last = -1.0f;
    for (float t = -reach; t <= reach; t += 0.5f) {
        const float px = aim.x + unit.x * t - static_cast<float>(place.x);
        const float py = aim.y + unit.y * t - static_cast<float>(place.y);
        if (!mask.at(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))))
            continue;
        // first > last holds only until the first hit, because the starting values are 1 and -1.
        if (first > last) {
            first = t;
        }
        last = t;
    }
    return first > last ? 1.0f : last - first + 0.5f;
}

void Sightings::finish(Track& track, int margin)
{
    // finished makes sure each track adds at most one Arrival, whichever of the three calls
    // reaches it first.
    track.finished = true;
    done.push_back({track.column, track.row, margin});
}

void Sightings::observe(const GameState& state, int step)
{
    // Every track is marked absent first; the crates found below mark theirs present, and the
    // sweep at the end drops the rest.
    for (auto& entry : tracks)
        entry.second.present = false;
    for (const BoardObject* crate : state.objects) {
        if (crate->kind != Crate)
            continue;
        auto found = tracks.find(crate);
        // A crate made where a delivered one was freed: a jump no crate makes in a step.
        if (found != tracks.end() && (crate->position - found->second.position).length() > 1.5f) {
            tracks.erase(found);
            found = tracks.end();
        }
        if (found == tracks.end())
            found = tracks.emplace(crate, Track()).first;
        Track& track = found->second;
        track.present = true;
        track.position = crate->position;
        // seen is set only once. If the switch was already reached, the margin reached - step is
        // negative.
        if (track.seen < 0 && shownShare(state, *crate) >= SeenShare) {
            track.seen = step;
            if (track.reached >= 0 && !track.finished)
                finish(track, track.reached - step);
        }
        if (track.reached >= 0)
            continue;
        // A crate heads for the cell in its link and reads a switch's way on
        // when it stands on the switch's point, then heads for the next cell.
        const BoardObject* link = crate->link;
        if (track.heading) {
            const tovi::Vector2f off = crate->position - track.heading->position;
            // The switch counts as reached when the crate's link moves on from it, or when the
            // crate stands within 1e-4 of its position. The column and row are that position
            // rounded.
            if (link != track.heading || off.length() < 1e-4f) {
                track.reached = step;
                track.column = static_cast<int>(std::lround(track.heading->position.x));
                track.row = static_cast<int>(std::lround(track.heading->position.y));
                if (track.seen >= 0)
                    finish(track, step - track.seen);
            }
        } else if (link && link->kind == Conveyor && link->isSwitch) {
            track.heading = link;
        }
    }
    for (auto it = tracks.begin(); it != tracks.end();) {
        if (it->second.present) {
            ++it;
            continue;
        }
        // A crate that leaves after reaching its switch without being seen gets reached - step,
        // minus the steps it spent between the switch and leaving; its track is erased either way.
        if (it->second.reached >= 0 && !it->second.finished)
            finish(it->second, it->second.reached - step);
        it = tracks.erase(it);
    }
}

bool Sightings::known(const BoardObject& crate) const
{
    const auto found = tracks.find(&crate);
    return found != tracks.end() && found->second.seen >= 0;
}

}  // namespace harness
