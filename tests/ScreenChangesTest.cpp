// Which parts of a frame are sent to a display that converts every pixel: the changed bands only.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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
