/*
 * Checks the rule for which colours count as the magenta key. A colour matches when it turns into
 * pure magenta once cut to 16-bit 5-6-5 pixels. The test draws a PNG through the game's own
 * colour-keyed sprite path. It then runs the same file through ColourKey::toAlpha and requires
 * both to hide the same pixels. It also requires toAlpha to refuse surfaces that have no alpha
 * channel.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "ColourKey.h"
#include "Harness.h"
#include "Image.h"
#include "MediaFiles.h"
#include "Screen.h"
#include "Sprite.h"

using tovi::ColourKey;

namespace {

// Every colour within reach of magenta (and a little beyond), one per pixel.
constexpr int Side = 48;
// Builds 16 reds × 9 greens × 16 blues = 2304 = 48 × 48 pixels in row order, so pixel (x, y) is
// entry y * Side + x.
std::vector<media::Rgba> nearMagenta()
{
    std::vector<media::Rgba> pixels;
    for (int red = 240; red < 256; ++red)
        for (int green = 0; green < 9; ++green)
            for (int blue = 240; blue < 256; ++blue)
                pixels.push_back({static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                  static_cast<std::uint8_t>(blue), 255});
    return pixels;
}

TEST(ColourKeyTest, MatchesExactlyTheColoursThatBecomeMagentaInSixteenBits)
{
    struct Case {
        std::uint8_t r, g, b;
        bool key;
    };
    // In 5-6-5, red and blue keep their top 5 bits and green its top 6, so 248–255 become full red
    // or blue and 0–3 become zero green. So 247 red, 4 green and 247 blue each just miss.
    const Case cases[] = {
        {255, 0, 255, true},  {248, 3, 248, true},  {250, 1, 252, true}, {247, 0, 255, false},
        {255, 4, 255, false}, {255, 0, 247, false}, {0, 0, 0, false},    {255, 255, 255, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourKey::matches(c.r, c.g, c.b), c.key) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// The browser turns the key into alpha; the pixels it clears must be the very
// pixels the native 16-bit colour key drops.
TEST(ColourKeyTest, AlphaClearsThePixelsTheNativeKeyDrops)
{
    harness::app();
    const std::string path = media::makeTempDir() + "/near.png";
    const std::vector<media::Rgba> pixels = nearMagenta();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(Side * Side));
    media::writePng(path, Side, Side, pixels);

    tovi::Image keyed;
    ASSERT_TRUE(keyed.load(path, false));
    // On a green background, pixels the native key drops leave the green showing. The 16-bit value
    // of that green is what a dropped pixel reads back as.
    screen::fill(0, 255, 0);
    harness::app().getWindow().draw(tovi::Sprite(&keyed));
    const std::uint16_t behind = screen::mapped(0, 255, 0);

    SDL_Surface* decoded = IMG_Load(path.c_str());
    ASSERT_NE(decoded, nullptr);
    ASSERT_TRUE(ColourKey::toAlpha(decoded));
    ASSERT_EQ(SDL_LockSurface(decoded), 0);
    int cleared = 0;
    for (int y = 0; y < Side; ++y) {
        // Rows are stepped by pitch rather than Side * 4, because a surface row may be padded past
        // its pixels.
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(decoded->pixels) + y * decoded->pitch);
        for (int x = 0; x < Side; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(row[x], decoded->format, &r, &g, &b, &a);
            const media::Rgba& source = pixels[static_cast<std::size_t>(y * Side + x)];
            EXPECT_EQ(r, source.r);
            // A pixel has zero alpha exactly when the natively keyed draw left the background
            // showing at that spot.
            EXPECT_EQ(a == 0, screen::pixel(x, y) == behind) << "pixel " << x << "," << y;
            EXPECT_TRUE(a == 0 || a == 255);
            cleared += a == 0;
        }
    }
    SDL_UnlockSurface(decoded);
    SDL_FreeSurface(decoded);
    // 8 reds x 4 greens x 8 blues fall onto magenta.
    EXPECT_EQ(cleared, 8 * 4 * 8);
}

// The 16-bit surface has red, green and blue masks but a zero alpha mask, so toAlpha has nowhere
// to write transparency. A null surface is refused as well.
TEST(ColourKeyTest, RefusesSurfacesWithoutAnAlphaChannel)
{
    SDL_Surface* opaque = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 16, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(opaque, nullptr);
    EXPECT_FALSE(ColourKey::toAlpha(opaque));
    SDL_FreeSurface(opaque);
    EXPECT_FALSE(ColourKey::toAlpha(nullptr));
}

}  // namespace
