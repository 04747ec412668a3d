// Which parts of a frame are sent to a display that converts every pixel: the changed bands only, and the whole
// frame again after an expose.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Application.h"
#include "Harness.h"
#include "RenderWindow.h"
#include "Scene.h"
#include "ScreenChanges.h"

// A display that converts every pixel it is sent gets only the changed parts
// of a frame: every changed pixel must lie in an area sent, and a frame that
// changed nothing sends nothing.
namespace {

constexpr int Width = 40;
constexpr int Height = 40;
// Rows padded past the pixels, as a surface's pitch may be.
constexpr int Pitch = Width * 2 + 6;

struct Frame {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(Pitch * Height, 0);
    void set(int x, int y, std::uint16_t value)
    {
        bytes[static_cast<std::size_t>(y * Pitch + 2 * x)] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[static_cast<std::size_t>(y * Pitch + 2 * x + 1)] = static_cast<std::uint8_t>(value >> 8);
    }
};

std::vector<tovi::Rect> send(tovi::ScreenChanges& changes, const Frame& frame)
{
    return changes.compare(frame.bytes.data(), Width, Height, Pitch, 2);
}

bool same(const tovi::Rect& a, const tovi::Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(ScreenChanges, SendsTheWholeFirstFrameThenOnlyBandsThatChanged)
{
    tovi::ScreenChanges changes;
    Frame frame;
    std::vector<tovi::Rect> sent = send(changes, frame);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(same(sent[0], tovi::Rect(0, 0, Width, Height)));
    EXPECT_TRUE(send(changes, frame).empty()) << "nothing changed";

    // The padding past the pixels is no part of the frame.
    frame.bytes[static_cast<std::size_t>(3 * Pitch + Width * 2 + 1)] = 7;
    EXPECT_TRUE(send(changes, frame).empty());

    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> pixels;
        std::uint16_t value;
        std::vector<tovi::Rect> areas;
    };
    const int band = tovi::ScreenChanges::BandHeight;
    const std::vector<Case> cases = {
        {"one pixel", {{5, 3}}, 0x0101, {tovi::Rect(5, 0, 1, band)}},
        {"a pixel's high byte only", {{6, 3}}, 0x0100, {tovi::Rect(6, 0, 1, band)}},
        {"two rows of a band", {{30, 2}, {4, 9}}, 0x0202, {tovi::Rect(4, 0, 27, band)}},
        {"two bands",
         {{0, 0}, {39, 39}},
         0x0303,
         {tovi::Rect(0, 0, 1, band), tovi::Rect(39, 2 * band, 1, Height - 2 * band)}},
        {"the first and last pixel of a row", {{0, band}, {39, band}}, 0x0404, {tovi::Rect(0, band, Width, band)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& pixel : c.pixels)
            frame.set(pixel.first, pixel.second, c.value);
        sent = send(changes, frame);
        ASSERT_EQ(sent.size(), c.areas.size());
        for (std::size_t i = 0; i < sent.size(); ++i)
            EXPECT_TRUE(same(sent[i], c.areas[i]))
                << "area " << i << " is (" << sent[i].x << ", " << sent[i].y << ") " << sent[i].w << "x" << sent[i].h;
        EXPECT_TRUE(send(changes, frame).empty()) << "sent again";
    }

    // A frame of another size is sent whole.
    sent = changes.compare(frame.bytes.data(), Width - 1, Height, Pitch, 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(same(sent[0], tovi::Rect(0, 0, Width - 1, Height)));
}

}  // namespace

// The same through the real loop and window: a scene that shows one fixed
// frame, with one pixel changed on demand.
namespace {

class FixedFrame : public tovi::Scene {
public:
    FixedFrame() : tovi::Scene("fixed frame") {}
    void load() override {}
    void unload() override {}
    void update() override {}
    void draw() override
    {
        tovi::RenderWindow& window = tovi::Application::instance().getWindow();
        window.clear(20, 40, 60);
        if (marked)
            window.fill(tovi::Rect(100, 100, 1, 1), 250, 250, 250);
    }
    bool marked = false;
};

FixedFrame* const fixedFrame = new FixedFrame();

// Flips of the next step that changed what the display shows.
std::uint64_t sentInNextStep()
{
    const std::uint64_t before = tovi::Application::instance().getWindow().getChangedFrames();
    harness::steps(1);
    return tovi::Application::instance().getWindow().getChangedFrames() - before;
}

// A converting display is sent a frame only when it changed, and the whole
// frame again after an expose (the window was covered and lost its picture),
// changed or not; a display that converts nothing is sent every frame.
TEST(ConvertingDisplay, GetsChangedFramesOnlyAndTheWholeFrameAfterAnExpose)
{
    tovi::Application& application = harness::app();
    tovi::RenderWindow& window = application.getWindow();
    harness::start();
    application.changeScene("fixed frame");
    fixedFrame->marked = false;
    const bool converting = window.isConvertingOnFlip();
    window.setConvertingOnFlip(true);
    EXPECT_EQ(sentInNextStep(), 1u) << "the first frame";
    EXPECT_EQ(sentInNextStep(), 0u) << "an unchanged frame";
    fixedFrame->marked = true;
    EXPECT_EQ(sentInNextStep(), 1u) << "a frame with one pixel changed";
    EXPECT_EQ(sentInNextStep(), 0u);

    SDL_Event expose{};
    expose.type = SDL_VIDEOEXPOSE;
    ASSERT_EQ(SDL_PushEvent(&expose), 0);
    EXPECT_EQ(sentInNextStep(), 1u) << "the unchanged frame after an expose";
    EXPECT_EQ(sentInNextStep(), 0u);

    window.setConvertingOnFlip(false);
    EXPECT_EQ(sentInNextStep(), 1u);
    EXPECT_EQ(sentInNextStep(), 1u) << "an unchanged frame, to a display that converts nothing";
    window.setConvertingOnFlip(converting);
}

}  // namespace
