#include <SDL.h>
#include <gtest/gtest.h>

#include "Harness.h"
#include "Image.h"
#include "MediaFiles.h"
#include "Screen.h"
#include "Sprite.h"

using tovi::Image;
using tovi::Sprite;

namespace {

class ImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        harness::app();
        dir = media::makeTempDir();
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    void draw(const Sprite& sprite) { harness::app().getWindow().draw(sprite); }

    std::string dir;
};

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
