#include <gtest/gtest.h>

#include "FixtureMedia.h"
#include "Harness.h"
#include "Platform.h"
#include "Screen.h"
#include "Timer.h"
#include "view/Text.h"

namespace {

std::uint32_t clockMs = 0;

// Each test runs in a process of its own, so the first frame drawn here is the
// first frame of the run. The clock is scripted in milliseconds.
class FrameRateTest : public testing::Test {
protected:
    void SetUp() override
    {
        fixture::catalogue();
        harness::setClock([] { return clockMs; });
        clockMs = 0;
        app().getTimer()->reset();
        harness::releaseAll();
    }

    static tovi::Application& app() { return harness::app(); }

    // One frame on its own: the buttons as the last step polled them, then the frame.
    void frameAt(std::uint32_t ms, bool holdL)
    {
        clockMs = ms;
        harness::hold(holdL ? tovi::mask(tovi::Button::L) : 0);
        app().pollButtons();
        screen::fill(0, 0, 0);
        app().drawFrame();
    }

    // A pass of the real loop: the update steps due at that time, then a frame.
    void passAt(std::uint32_t ms)
    {
        clockMs = ms;
        screen::fill(0, 0, 0);
        app().runPass();
    }

    // True when the top-left corner shows exactly this line in small glyphs
    // (8 pixels wide, the space 5, overlapping by 1) and nothing after it.
    static ::testing::AssertionResult shows(const std::string& line)
    {
        int x = 0;
        for (char c : line) {
            const media::Rgba colour = fixture::glyphColour(c, Small);
            if (screen::pixel(x + 2, 4) != screen::mapped(colour.r, colour.g, colour.b))
                return ::testing::AssertionFailure() << "no '" << c << "' at x " << x;
            x += (c == ' ' ? fixture::SpaceWidth : fixture::GlyphWidth) - 1;
        }
        if (screen::pixel(x + 2, 4) != screen::mapped(0, 0, 0))
            return ::testing::AssertionFailure() << "more than \"" << line << "\"";
        return ::testing::AssertionSuccess();
    }

    static bool blankCorner() { return screen::pixel(2, 4) == screen::mapped(0, 0, 0); }
};

TEST_F(FrameRateTest, FirstFrameAtOnceEstimatesFive)
{
    frameAt(0, true);
    EXPECT_NEAR(app().getFramesPerSecond(), 5.0f, 1e-4f);
    EXPECT_TRUE(shows("FPS: 5"));
}

TEST_F(FrameRateTest, EstimateIsSmoothedOnEveryFrameShownOrNot)
{
    struct Frame {
        std::uint32_t ms;
        bool holdL;
        float fps;
        const char* shown;  // null: the corner stays blank
    };
    const Frame frames[] = {
        {0, false, 5.0f, nullptr},        // against a moment 10 ms earlier: 0.05 × 100
        {20, false, 7.25f, nullptr},      // 0.95 × 5 + 0.05 × 50
        {20, false, 7.25f, nullptr},      // no time passed: unchanged
        {30, true, 11.8875f, "FPS: 11"},  // 0.95 × 7.25 + 0.05 × 100, truncated
        {40, false, 16.293125f, nullptr}, {40, true, 16.293125f, "FPS: 16"},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(testing::Message() << "frame at " << frame.ms << " ms");
        frameAt(frame.ms, frame.holdL);
        EXPECT_NEAR(app().getFramesPerSecond(), frame.fps, 1e-3f);
        if (frame.shown)
            EXPECT_TRUE(shows(frame.shown));
        else
            EXPECT_TRUE(blankCorner());
    }
}

TEST_F(FrameRateTest, ReadoutFollowsTheButtonsPolledInTheLastStep)
{
    harness::hold(tovi::Button::L);
    passAt(0);  // the step at 0 polls L, so this frame shows
    EXPECT_TRUE(shows("FPS: 5"));

    harness::releaseAll();
    passAt(5);  // no step due: no frame, and no new estimate
    EXPECT_TRUE(blankCorner());
    EXPECT_NEAR(app().getFramesPerSecond(), 5.0f, 1e-4f);
    passAt(10);  // the step at 10 ms sees the release
    EXPECT_TRUE(blankCorner());

    harness::hold(tovi::Button::L);
    passAt(20);
    // The hidden frame at 10 ms was counted: 0.95 × 9.75 + 0.05 × 100.
    EXPECT_NEAR(app().getFramesPerSecond(), 14.2625f, 1e-3f);
    EXPECT_TRUE(shows("FPS: 14"));
}

// Frames held back by the display's rate are not counted: passes every
// millisecond, as a loop that never rests would make, show the rate of the
// frames actually drawn.
TEST_F(FrameRateTest, UnderTheDisplayCapTheEstimateApproachesTheFramesDrawn)
{
    const std::uint32_t spacing = tovi::buildPlatform().frameSpacing();
    ASSERT_GT(spacing, 0u);
    app().setFrameSpacing(spacing);
    for (std::uint32_t ms = 0; ms <= 3000; ++ms) {
        clockMs = ms;
        app().runPass();
    }
    EXPECT_NEAR(app().getFramesPerSecond(), 1000.0f / static_cast<float>(spacing), 0.1f);
}

}  // namespace
