#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Harness.h"
#include "ResourceManager.h"
#include "view/MediaCatalogue.h"

// The shipped pictures must have the sizes and layouts the game's placement code assumes.
namespace {
const tovi::Image& picture(const std::string& name)
{
    harness::app();
    return ResourceManager::instance().getImage(name);
}

// Raw pixel of a colour-keyed picture, which the catalogue holds in the 16-bit screen format.
// Keyed pictures are run-length encoded once drawn: their pixels are there only while locked.
Uint32 pixel(const tovi::Image& image, int x, int y)
{
    SDL_Surface* s = image.getSurface();
    if (SDL_LockSurface(s) != 0)
        return 0;
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    const Uint32 value = s->format->BytesPerPixel == 2 ? *reinterpret_cast<const Uint16*>(row + 2 * x)
                                                       : *reinterpret_cast<const Uint32*>(row + 4 * x);
    SDL_UnlockSurface(s);
    return value;
}
}  // namespace

TEST(MediaPictures, SizesMatchTheLayouts)
{
    struct Size {
        std::string name;
        int w, h;
    };
    std::vector<Size> sizes = {
        {"key normal selected", 28, 28},
        {"key backspace selected", 50, 28},
        {"key return selected", 73, 28},
        {"key space selected", 178, 28},
        {"menu selected", 86, 32},
        {"keyboard", 320, 240},
        {"splash", 320, 240},
        {"title", 320, 240},
        {"general", 320, 240},
        {"level", 320, 240},
    };
    for (int page = 1; page <= 4; ++page)
        sizes.push_back({"tutorial " + std::to_string(page), 320, 240});
    for (const Size& s : sizes) {
        EXPECT_EQ(picture(s.name).getWidth(), s.w) << s.name;
        EXPECT_EQ(picture(s.name).getHeight(), s.h) << s.name;
    }
    // Belts serve both directions of travel only if the origin rule gives 20 either way.
    for (const ResourceManager::ImageEntry& entry : mediaCatalogue().images)
        if (entry.name.rfind("conveyor", 0) == 0) {
            EXPECT_EQ(picture(entry.name).getWidth(), 40) << entry.name;
        }
}

TEST(MediaPictures, KeyboardShowsEveryKeyAtItsRectangle)
{
    const tovi::Image& keyboard = picture("keyboard");
    ASSERT_NE(keyboard.getSurface(), nullptr);
    SDL_PixelFormat* format = keyboard.getSurface()->format;
    const Uint32 rim = SDL_MapRGB(format, 24, 20, 40);
    struct Rect {
        int x, y, w;
    };
    std::vector<Rect> keys;
    const int rowStart[] = {12, 27, 42};
    const int rowKeys[] = {10, 9, 7};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < rowKeys[r]; ++i)
            keys.push_back({rowStart[r] + 30 * i, 120 + 30 * r, 28});
    keys.push_back({252, 180, 50});
    keys.push_back({237, 210, 73});
    keys.push_back({57, 210, 178});
    for (const Rect& k : keys) {
        const int midX = k.x + k.w / 2, midY = k.y + 14;
        // Every edge of the rectangle is the key's dark rim, and the pixel beyond it is not.
        EXPECT_EQ(pixel(keyboard, k.x, midY), rim) << "left edge of the key at " << k.x << ", " << k.y;
        EXPECT_EQ(pixel(keyboard, k.x + k.w - 1, midY), rim) << "right edge of the key at " << k.x << ", " << k.y;
        EXPECT_EQ(pixel(keyboard, midX, k.y), rim) << "top edge of the key at " << k.x << ", " << k.y;
        EXPECT_EQ(pixel(keyboard, midX, k.y + 27), rim) << "bottom edge of the key at " << k.x << ", " << k.y;
        EXPECT_NE(pixel(keyboard, k.x - 1, midY), rim);
        EXPECT_NE(pixel(keyboard, k.x + k.w, midY), rim);
        EXPECT_NE(pixel(keyboard, midX, k.y - 1), rim);
        EXPECT_NE(pixel(keyboard, midX, k.y + 28), rim);
    }
    // Above the panel the picture is see-through, so the table stays visible behind it.
    const Uint32 key = keyboard.getSurface()->format->colorkey;
    for (int x = 0; x < 320; x += 16)
        EXPECT_EQ(pixel(keyboard, x, 40), key) << "x " << x;
}

namespace {
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

// Bounding box of the visible pixels: not the colour key, or not fully transparent.
Box visible(const tovi::Image& image)
{
    SDL_Surface* s = image.getSurface();
    Box box;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = pixel(image, x, y);
            Uint8 r, g, b, a;
            SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
            const bool shown = (s->flags & SDL_SRCCOLORKEY) ? p != s->format->colorkey : a > 0;
            if (shown) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}
}  // namespace

TEST(MediaPictures, LifeMarkerRestsCentredInItsSlot)
{
    // Placed as the game places them: the slot by (w div 2, h) at (x, 240), the marker by (20, h - 10) at (x, 228).
    const tovi::Image& slot = picture("life shadow");
    const tovi::Image& marker = picture("life");
    ASSERT_NE(slot.getSurface(), nullptr);
    ASSERT_NE(marker.getSurface(), nullptr);
    const Box s = visible(slot), m = visible(marker);
    const int slotLeft = -slot.getWidth() / 2, slotTop = 240 - slot.getHeight();
    const int markerLeft = -20, markerTop = 228 - (marker.getHeight() - 10);
    const double slotCentre = slotLeft + (s.left + s.right) / 2.0;
    const double markerCentre = markerLeft + (m.left + m.right) / 2.0;
    EXPECT_NEAR(markerCentre, slotCentre, 1.0);
    EXPECT_GE(markerTop + m.top, slotTop + s.top);
    EXPECT_LE(markerTop + m.bottom, slotTop + s.bottom);
    // Neighbouring slots stand 18 px apart and must not run into each other.
    EXPECT_LE(m.right - m.left + 1, 18);
    EXPECT_LE(s.right - s.left + 1, 18);
}
