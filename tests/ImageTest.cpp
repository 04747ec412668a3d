/*
 * Tests Image loading and Sprite drawing on the shared harness window, 320×240 at 16 bits. Each
 * test writes PNGs into its own temp directory, loads them either keyed (converted to 16 bits with
 * magenta as colour key) or with keepAlpha (kept at 32 bits with alpha), draws a Sprite through
 * the window and reads pixels back with the screen helpers. The cases cover key matching after
 * conversion, run-length encoding, clipped draws, capturing the screen, alpha blending, placement
 * rounding and failed loads.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "Harness.h"
#include "Image.h"
#include "MediaFiles.h"
#include "Rect.h"
#include "Screen.h"
#include "Sprite.h"

using tovi::Image;
using tovi::Sprite;

namespace {

// SetUp calls harness::app() so the shared application and its window exist before any draw, and
// gives each test a fresh directory so files never carry over.
class ImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        harness::app();
        dir = media::makeTempDir();
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Draws with no clip argument, so the whole screen is the limit.
    void draw(const Sprite& sprite) { harness::app().getWindow().draw(sprite); }

    std::string dir;
};

// The key applies after conversion to 5-6-5 bits. (250, 1, 252) and (248, 3, 248) reduce to red
// 31, green 0, blue 31, the same as (255, 0, 255), so they turn transparent. Red 247 reduces to 30
// and green 4 to 1, so those two stay visible.
TEST_F(ImageTest, ColourKeyDropsEveryColourThatBecomesMagentaInSixteenBits)
{
    // Magenta, two colours that fall onto the same 16-bit value, two that just
    // miss it (red 247, green 4) and an ordinary colour.
    media::writePng(path("keyed.png"), 6, 1,
                    {{255, 0, 255, 255},
                     {250, 1, 252, 255},
                     {248, 3, 248, 255},
                     {247, 0, 255, 255},
                     {255, 4, 255, 255},
                     {200, 30, 60, 255}});
    Image image;
    ASSERT_TRUE(image.load(path("keyed.png"), false));
    EXPECT_EQ(image.getSurface()->format->BitsPerPixel, 16);
    EXPECT_TRUE(image.getSurface()->flags & SDL_SRCCOLORKEY);

    // A black screen makes keyed pixels show as black where the sprite was drawn.
    screen::fill(0, 0, 0);
    Sprite sprite(&image);
    sprite.setPosition(10.0f, 10.0f);
    draw(sprite);

    const std::uint16_t black = screen::mapped(0, 0, 0);
    EXPECT_EQ(screen::pixel(10, 10), black);
    EXPECT_EQ(screen::pixel(11, 10), black);
    EXPECT_EQ(screen::pixel(12, 10), black);
    EXPECT_EQ(screen::pixel(13, 10), screen::mapped(247, 0, 255));
    EXPECT_EQ(screen::pixel(14, 10), screen::mapped(255, 4, 255));
    EXPECT_EQ(screen::pixel(15, 10), screen::mapped(200, 30, 60));
}

// Keyed pictures are run-length encoded at their first blit, which frees the
// plain pixels: they draw the same, and read the same while locked.
TEST_F(ImageTest, KeyedPicturesAreRunLengthEncodedAndReadWhileLocked)
{
    const media::Rgba key{255, 0, 255, 255}, red{200, 30, 60, 255}, blue{10, 40, 220, 255};
    // Two 8-pixel rows mix keyed runs with red and blue runs, so the encoding has both transparent
    // and solid spans to hold.
    media::writePng(path("runs.png"), 8, 2,
                    {key, key, red, red, red, key, blue, key,  //
                     red, key, key, key, blue, blue, blue, blue});
    Image image;
    ASSERT_TRUE(image.load(path("runs.png"), false));
    screen::fill(0, 0, 0);
    draw(Sprite(&image));
    SDL_Surface* surface = image.getSurface();
    EXPECT_TRUE(surface->flags & SDL_RLEACCEL);

    const std::uint16_t k = screen::mapped(0, 0, 0), r = screen::mapped(200, 30, 60), b = screen::mapped(10, 40, 220);
    const std::uint16_t drawn[2][8] = {{k, k, r, r, r, k, b, k}, {r, k, k, k, b, b, b, b}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(screen::pixel(x, y), drawn[y][x]) << "drawn at (" << x << ", " << y << ")";

    // Locking makes SDL give plain pixels back. Keyed pixels must read as the colorkey value and
    // the rest as the colour drawn, so nothing was lost by encoding.
    const Uint32 transparent = surface->format->colorkey;
    ASSERT_EQ(SDL_LockSurface(surface), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            const Uint16 stored =
                reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
            EXPECT_EQ(stored, drawn[y][x] == k ? transparent : drawn[y][x]) << "stored at (" << x << ", " << y << ")";
        }
    SDL_UnlockSurface(surface);
    // Drawing again after the unlock checks the surface still blits the same.
    screen::fill(0, 0, 0);
    draw(Sprite(&image));
    EXPECT_EQ(screen::pixel(4, 0), r) << "drawn again after the lock";
}

// A draw clipped to a rectangle changes only the pixels inside it, and never
// any beyond the screen's edges.
TEST_F(ImageTest, ClippedDrawTouchesOnlyTheClip)
{
    media::writeSolidPng(path("block.png"), 10, 10, {200, 30, 60, 255});
    Image image;
    ASSERT_TRUE(image.load(path("block.png"), false));
    const std::uint16_t red = screen::mapped(200, 30, 60);
    struct Case {
        float x, y;
        tovi::Rect clip;
        screen::Box drawn;
    };
    // A Box holds the inclusive minimum and maximum x and y of the red pixels: a 10×10 block at
    // (20, 30) gives {20, 30, 29, 39}. {320, 240, -1, -1} is what boundsOf gives when no pixel is
    // red. Traced: clip (25, 0, 100, 32) keeps x 25..29 and y 30..31. The block at (-5, 235) under
    // clip (-20, 230, 40, 40) is also cut by the screen edges to 0..4 and 235..239. A clip of zero
    // width draws nothing.
    const Case cases[] = {
        {20.0f, 30.0f, tovi::Rect(0, 0, 320, 240), {20, 30, 29, 39}},
        {20.0f, 30.0f, tovi::Rect(22, 33, 3, 4), {22, 33, 24, 36}},
        {20.0f, 30.0f, tovi::Rect(25, 0, 100, 32), {25, 30, 29, 31}},
        {20.0f, 30.0f, tovi::Rect(30, 30, 10, 10), {320, 240, -1, -1}},
        {-5.0f, 235.0f, tovi::Rect(-20, 230, 40, 40), {0, 235, 4, 239}},
        {20.0f, 30.0f, tovi::Rect(22, 33, 0, 4), {320, 240, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sprite at (" << c.x << ", " << c.y << "), clip (" << c.clip.x << ", "
                                        << c.clip.y << ") " << c.clip.w << "x" << c.clip.h);
        screen::fill(0, 0, 0);
        Sprite sprite(&image);
        sprite.setPosition(c.x, c.y);
        harness::app().getWindow().draw(sprite, c.clip);
        EXPECT_EQ(screen::boundsOf(red), c.drawn);
    }
    // The clip holds for its draw only.
    screen::fill(0, 0, 0);
    Sprite sprite(&image);
    sprite.setPosition(20.0f, 30.0f);
    draw(sprite);
    EXPECT_EQ(screen::boundsOf(red), (screen::Box{20, 30, 29, 39}));
}

// A captured screen draws back as it was, magenta and all: a copy has no key.
TEST_F(ImageTest, CapturedScreenDrawsBackUnchanged)
{
    // A magenta background is the point: had the copy kept a key, those pixels would drop out when
    // drawn back.
    screen::fill(255, 0, 255);
    media::writeSolidPng(path("block.png"), 7, 5, {200, 30, 60, 255});
    Image block;
    ASSERT_TRUE(block.load(path("block.png"), false));
    Sprite sprite(&block);
    sprite.setPosition(100.0f, 50.0f);
    draw(sprite);
    // The whole screen is recorded to compare with the copy after it is drawn back.
    const std::vector<std::uint16_t> shown = screen::snapshot();

    Image kept;
    ASSERT_TRUE(harness::app().getWindow().capture(kept));
    EXPECT_EQ(kept.getWidth(), 320);
    EXPECT_EQ(kept.getHeight(), 240);
    EXPECT_FALSE(kept.getSurface()->flags & SDL_SRCCOLORKEY);
    screen::fill(0, 0, 0);
    draw(Sprite(&kept));
    EXPECT_EQ(screen::snapshot(), shown);

    // Capturing again reuses the picture and takes what the screen shows now.
    screen::fill(10, 20, 30);
    const SDL_Surface* before = kept.getSurface();
    // The second capture writes into the same surface, whose pointer is unchanged, instead of
    // allocating a new one.
    ASSERT_TRUE(harness::app().getWindow().capture(kept));
    EXPECT_EQ(kept.getSurface(), before);
    screen::fill(0, 0, 0);
    draw(Sprite(&kept));
    // (100, 50) was covered by the red block in the first capture, so the new fill colour there
    // shows the picture was really retaken.
    EXPECT_EQ(screen::pixel(100, 50), screen::mapped(10, 20, 30));
}

// Red at alpha 128 over blue gives roughly half of each; the ±10 allows for 16-bit rounding.
// Magenta at full alpha draws as it is, and alpha 0 leaves the blue background.
TEST_F(ImageTest, KeepAlphaBlendsByThePicturesOwnAlpha)
{
    media::writePng(path("soft.png"), 3, 1, {{255, 0, 0, 128}, {255, 0, 255, 255}, {0, 255, 0, 0}});
    Image image;
    ASSERT_TRUE(image.load(path("soft.png"), true));
    // Kept as decoded: 32 bits with an alpha channel, no colour key.
    EXPECT_EQ(image.getSurface()->format->BytesPerPixel, 4);
    EXPECT_NE(image.getSurface()->format->Amask, 0u);
    EXPECT_FALSE(image.getSurface()->flags & SDL_SRCCOLORKEY);

    screen::fill(0, 0, 255);
    draw(Sprite(&image));

    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(screen::pixel(0, 0), harness::app().getWindow().getScreen()->format, &r, &g, &b);
    EXPECT_NEAR(r, 128, 10) << "half of the red";
    EXPECT_EQ(g, 0);
    EXPECT_NEAR(b, 128, 10) << "half of the blue behind it";
    EXPECT_EQ(screen::pixel(1, 0), screen::mapped(255, 0, 255)) << "magenta is no key for an alpha picture";
    EXPECT_EQ(screen::pixel(2, 0), screen::mapped(0, 0, 255)) << "a fully transparent pixel";
}

TEST_F(ImageTest, SpritePlacementTruncatesPositionMinusOriginTowardZero)
{
    media::writeSolidPng(path("block.png"), 4, 4, {200, 30, 60, 255});
    Image image;
    ASSERT_TRUE(image.load(path("block.png"), false));
    const std::uint16_t red = screen::mapped(200, 30, 60);

    struct Case {
        float x, y, originX, originY;
        screen::Box drawn;  // clipped to the screen
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, {0, 0, 3, 3}},
        {10.7f, 20.2f, 0.0f, 0.0f, {10, 20, 13, 23}},
        {-0.5f, 5.0f, 0.0f, 0.0f, {0, 5, 3, 8}},
        {-2.5f, -1.2f, 0.0f, 0.0f, {0, 0, 1, 2}},
        {100.0f, 100.0f, 16.0f, 16.0f, {84, 84, 87, 87}},
        {50.0f, 60.0f, 2.0f, 2.0f, {48, 58, 51, 61}},
        {318.0f, 238.0f, 0.0f, 0.0f, {318, 238, 319, 239}},
        {5.0f, 5.0f, 6.9f, 0.0f, {0, 5, 2, 8}},
        // Beyond the 16-bit coordinate range: off the screen, never wrapped back onto it.
        {65546.0f, 10.0f, 0.0f, 0.0f, {320, 240, -1, -1}},
        {10.0f, -65530.0f, 0.0f, 0.0f, {320, 240, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position (" << c.x << ", " << c.y << ") origin (" << c.originX << ", "
                                        << c.originY << ")");
        screen::fill(0, 0, 0);
        Sprite sprite(&image);
        sprite.setPosition(tovi::Vector2f(c.x, c.y));
        sprite.setOrigin(c.originX, c.originY);
        draw(sprite);
        EXPECT_EQ(screen::boundsOf(red), c.drawn);
    }
}

// All three sprites have no usable picture: none at all, one never loaded, and one whose load
// failed. The whole-screen snapshot shows none of them changed a pixel.
TEST_F(ImageTest, SpriteWithoutPictureDrawsNothing)
{
    media::writeFile(path("broken.png"), "not a picture");
    Image empty;
    Image failed;
    EXPECT_FALSE(failed.load(path("broken.png"), false));

    screen::fill(10, 20, 30);
    const std::vector<std::uint16_t> before = screen::snapshot();
    draw(Sprite());
    draw(Sprite(&empty));
    draw(Sprite(&failed));
    EXPECT_EQ(screen::snapshot(), before);
}

// Each bad load follows a good one, so a failure must also throw away the picture loaded before,
// in both modes. The bad files are: missing, 20 bytes short, the 8-byte header only, text, empty,
// and a WAV file.
TEST_F(ImageTest, FailedLoadLeavesImageEmpty)
{
    media::writeSolidPng(path("good.png"), 5, 3, {1, 2, 3, 255});
    const std::string whole = media::readFile(path("good.png"));
    media::writeFile(path("truncated.png"), whole.substr(0, whole.size() - 20));
    media::writeFile(path("header-only.png"), whole.substr(0, 8));
    media::writeFile(path("text.png"), "hello, not a PNG at all\n");
    media::writeFile(path("empty.png"), "");
    media::writeWav(path("sound.png"), 0.01);

    for (const char* bad : {"missing.png", "truncated.png", "header-only.png", "text.png", "empty.png", "sound.png"}) {
        for (bool keepAlpha : {false, true}) {
            SCOPED_TRACE(testing::Message() << bad << (keepAlpha ? " keepAlpha" : " keyed"));
            Image image;
            ASSERT_TRUE(image.load(path("good.png"), keepAlpha));
            EXPECT_FALSE(image.load(path(bad), keepAlpha));
            EXPECT_EQ(image.getSurface(), nullptr);
            EXPECT_EQ(image.getWidth(), 0);
            EXPECT_EQ(image.getHeight(), 0);
        }
    }
}

// The second load also switches to keepAlpha, and its size must replace the first one's.
TEST_F(ImageTest, LoadingAgainReplacesThePicture)
{
    media::writeSolidPng(path("wide.png"), 7, 2, {1, 2, 3, 255});
    media::writeSolidPng(path("tall.png"), 2, 9, {1, 2, 3, 255});
    Image image;
    ASSERT_TRUE(image.load(path("wide.png"), false));
    EXPECT_EQ(image.getWidth(), 7);
    EXPECT_EQ(image.getHeight(), 2);
    ASSERT_TRUE(image.load(path("tall.png"), true));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 9);
}

}  // namespace
