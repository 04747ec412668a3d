// The resting main loop on the scripted clock: it sleeps until the next step is
// due and draws only frames a loop that never rested would also have drawn at
// that moment, at most at the display's rate.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "Application.h"
#include "Harness.h"
#include "Platform.h"
#include "Scene.h"
#include "Timer.h"
#include "rules/Random.h"
#include "scenes/Messages.h"

namespace {

constexpr std::uint32_t StepMs = 10;

// Moves only when the loop sleeps or a frame takes time. A loop that kept
// reading it with nothing to do would wait forever; after a few such reads the
// clock lets a millisecond pass, as real time would, and notes the spin.
struct RestClock {
    std::uint32_t ms = 7000;
    int idleReads = 0;
    bool spun = false;
    int sleeps = 0;

    RestClock()
    {
        harness::setClock(
            [this] {
                if (++idleReads > 8) {
                    spun = true;
                    ++ms;
                }
                return ms;
            },
            [this](std::uint32_t rest) {
                ++sleeps;
                ms += rest;
                idleReads = 0;
            });
    }
    // The loop did something: a step or a frame.
    void acted() { idleReads = 0; }
};

// Forwards to a scene and lets the test watch its steps and frames.
class Watched : public tovi::Scene {
public:
    Watched(const std::string& sceneName, std::function<tovi::Scene*()> inner_)
        : tovi::Scene(sceneName), inner(std::move(inner_))
    {
    }
    void load() override
    {
        playRandom().setSeed(7);  // the same crates in every run, the first soon after the truck parks
        if (tovi::Scene* scene = inner())
            scene->load();
    }
    void unload() override
    {
        if (tovi::Scene* scene = inner())
            scene->unload();
    }
    void update() override
    {
        if (tovi::Scene* scene = inner())
            scene->update();
        if (onUpdate)
            onUpdate();
    }
    void draw() override
    {
        if (tovi::Scene* scene = inner())
            scene->draw();
        if (onDraw)
            onDraw();
    }

    std::function<void()> onUpdate;
    std::function<void()> onDraw;

private:
    std::function<tovi::Scene*()> inner;
};

Watched* const timeline = new Watched("timeline", [] { return nullptr; });
Watched* const gameFrames = new Watched("game frames", [] { return tovi::Application::instance().findScene("game"); });

// What a frame costs to draw, in milliseconds, in turn: mostly nothing, now and
// then long enough for steps to fall due meanwhile and be caught up.
constexpr std::uint32_t FrameCosts[] = {0, 0, 5, 0, 13, 0, 0, 41, 0, 0, 0, 260, 0, 17, 0, 9};

std::uint32_t frameCost(std::size_t frame) { return FrameCosts[frame % (sizeof FrameCosts / sizeof FrameCosts[0])]; }

void quitAfter(std::size_t steps, std::size_t stepsRun)
{
    if (stepsRun == steps)
        MessageQueue::instance().push(Channel::Application, Message::quit());
}

// FNV-1a over the screen's rows, read in place: hundreds of frames are hashed,
// also under the ARM emulator.
std::uint64_t hashOfScreen()
{
    const SDL_Surface* surface = harness::app().getWindow().getScreen();
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w * surface->format->BytesPerPixel; ++x)
            hash = (hash ^ row[x]) * 1099511628211ull;
    }
    return hash;
}

struct Frame {
    std::uint32_t at;   // timer time the pass read, in ms
    std::size_t steps;  // steps run before it
};

TEST(RestingLoop, SleepsUntilStepsAreDueAndDrawsOnlyNewFramesAtTheDisplayRate)
{
    tovi::Application& app = harness::app();
    RestClock clock;
    const std::uint32_t spacing = tovi::buildPlatform().frameSpacing();
    ASSERT_GT(spacing, 0u);
    app.setFrameSpacing(spacing);
    const std::uint32_t origin = clock.ms;  // the loop resets its timer here

    std::vector<std::uint32_t> stepTimes;
    std::vector<Frame> frames;
    std::vector<std::uint32_t> frameEnds;
    timeline->onUpdate = [&] {
        clock.acted();
        stepTimes.push_back(clock.ms - origin);
        quitAfter(1000, stepTimes.size());
    };
    timeline->onDraw = [&] {
        clock.acted();
        frames.push_back({clock.ms - origin, stepTimes.size()});
        clock.ms += frameCost(frames.size());
        frameEnds.push_back(clock.ms - origin);
    };
    MessageQueue::instance().push(Channel::Application, Message::changeScene("timeline"));
    app.run();

    EXPECT_FALSE(clock.spun) << "the loop ran passes with nothing to do instead of sleeping";
    EXPECT_GT(clock.sleeps, 0);
    // The step that handles Quit still runs, and so do the others due in its pass.
    ASSERT_GE(stepTimes.size(), 1001u);
    // Each step runs when it falls due, or, when a frame was being drawn then,
    // right after that frame: the moment the spinning loop's next pass began.
    for (std::size_t k = 0; k < stepTimes.size(); ++k) {
        std::uint32_t expected = static_cast<std::uint32_t>(k) * StepMs;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            if (frames[f].at < expected && expected < frameEnds[f])
                expected = frameEnds[f];
        }
        ASSERT_EQ(stepTimes[k], expected) << "step " << k;
    }
    ASSERT_FALSE(frames.empty());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame at " << frames[f].at << " ms");
        // The state the spinning loop showed at that moment: every step due by then.
        EXPECT_EQ(frames[f].steps, frames[f].at / StepMs + 1);
        if (f == 0)
            continue;
        EXPECT_GT(frames[f].steps, frames[f - 1].steps) << "no step ran since the previous frame";
        EXPECT_GE(frames[f].at - frames[f - 1].at, spacing) << "closer than the display's rate";
    }
    EXPECT_LE(frames.size(), stepTimes.back() / spacing + 1);
}

// Pixel for pixel: every frame of a level played by the resting, capped loop
// is the frame the spinning loop showed at that moment, which is the frame
// drawn after the last step due by then.
TEST(RestingLoop, FramesOfALevelAreTheFramesTheSpinningLoopShowed)
{
    constexpr std::size_t Steps = 700;
    tovi::Application& app = harness::app();
    // Level 28 drives its truck in and then moves crates fast and close
    // together, so the screen changes between most frames.
    auto enterLevel = [] {
        MessageQueue& queue = MessageQueue::instance();
        queue.push(Channel::Application, Message::changeScene("game frames"));
        queue.push(Channel::Game, Message::of(GameMessage::Level, 28));
        queue.push(Channel::Game, Message::of(GameMessage::Score, 0));
    };

    // A frame after every step, on the harness's lockstep clock.
    std::vector<std::uint64_t> afterStep;
    gameFrames->onDraw = [&] { afterStep.push_back(hashOfScreen()); };
    harness::start();
    enterLevel();
    harness::steps(static_cast<int>(Steps));
    ASSERT_EQ(harness::currentScene(), "game frames");
    ASSERT_EQ(afterStep.size(), Steps);

    RestClock clock;
    app.setFrameSpacing(tovi::buildPlatform().frameSpacing());
    const std::uint32_t origin = clock.ms;
    std::size_t stepsRun = 0;
    std::vector<Frame> frames;
    std::vector<std::uint64_t> shown;
    gameFrames->onUpdate = [&] {
        clock.acted();
        quitAfter(Steps - 1, ++stepsRun);
    };
    gameFrames->onDraw = [&] {
        clock.acted();
        frames.push_back({clock.ms - origin, stepsRun});
        shown.push_back(hashOfScreen());
        clock.ms += frameCost(frames.size());
    };
    enterLevel();
    app.run();

    EXPECT_FALSE(clock.spun);
    ASSERT_EQ(stepsRun, Steps);
    EXPECT_LT(frames.size(), Steps / 2) << "the resting loop draws fewer frames than steps";
    std::size_t changed = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame at " << frames[f].at << " ms");
        const std::size_t lastStep = frames[f].at / StepMs;
        ASSERT_LT(lastStep, Steps);
        EXPECT_EQ(frames[f].steps, lastStep + 1);
        EXPECT_EQ(shown[f], afterStep[lastStep]);
        changed += f > 0 && shown[f] != shown[f - 1] ? 1 : 0;
    }
    EXPECT_GT(changed, frames.size() / 2) << "the level moved on screen while it was compared";
}

}  // namespace
