// The fixed-step main loop: step schedule, order of input, messages and frames, volume keys.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Harness.h"
#include "MessageQueue.h"
#include "ProbeScene.h"
#include "Timer.h"

namespace {
ProbeScene* const loopProbe = new ProbeScene("loop probe");
ProbeScene* const otherProbe = new ProbeScene("other probe");

// A scene that does nothing and records nothing, for runs of millions of steps.
class QuietScene : public tovi::Scene {
public:
    QuietScene() : tovi::Scene("quiet probe") {}
    void load() override {}
    void unload() override {}
    void update() override {}
    void draw() override {}
};
QuietScene* const quietProbe = new QuietScene();

long countOf(const std::string& call)
{
    const auto& log = ProbeScene::log();
    return static_cast<long>(std::count(log.begin(), log.end(), call));
}

// Starts the loop on the probe scene with a clock the test sets by hand.
struct ManualClock {
    std::uint32_t ms;
    explicit ManualClock(std::uint32_t start = 5000) : ms(start)
    {
        harness::app();
        harness::setClock([this] { return ms; });
        harness::start();
        tovi::Application::instance().changeScene("loop probe");
        ProbeScene::log().clear();
    }
};

// Update steps run between consecutive frames, read from the probe's log.
std::vector<long> stepsBetweenFrames()
{
    std::vector<long> runs{0};
    for (const std::string& call : ProbeScene::log()) {
        if (call == "loop probe:update")
            ++runs.back();
        else if (call == "loop probe:draw")
            runs.push_back(0);
    }
    return runs;
}
}  // namespace

TEST(ApplicationLoop, StepsByTimerTimeFollowTheFixedRate)
{
    ManualClock clock;
    tovi::Application& app = tovi::Application::instance();
    // Steps run by timer time t number floor(100 t) + 1, however many passes.
    // A pass draws only when a step ran since the last frame: the others would
    // draw the same picture again.
    struct Moment {
        std::uint32_t ms;
        bool drawn;
    };
    const Moment moments[] = {{0, true}, {3, false}, {9, false}, {15, true}, {57, true}, {255, true}, {1234, true}};
    long frames = 0;
    for (const Moment& moment : moments) {
        clock.ms = 5000 + moment.ms;
        app.runPass();
        app.runPass();
        frames += moment.drawn ? 1 : 0;
        EXPECT_EQ(countOf("loop probe:update"), static_cast<long>(moment.ms / 10) + 1) << "at " << moment.ms << " ms";
        EXPECT_EQ(countOf("loop probe:draw"), frames) << "at " << moment.ms << " ms";
    }
}

// Steps are counted, not added up in float seconds: over hours of play the
// count stays exact, also where the 32-bit millisecond clock wraps around.
TEST(ApplicationLoop, StepCountStaysExactOverTenHours)
{
    const std::uint32_t hour = 3600 * 1000;
    ManualClock clock(0u - hour);  // wraps after the first hour
    tovi::Application& app = tovi::Application::instance();
    app.changeScene("quiet probe");
    const std::uint64_t before = harness::stepCount();
    const std::uint32_t start = clock.ms;
    std::uint32_t t = 0;
    for (const std::uint32_t mark : {10 * 60 * 1000u, 4 * hour, 10 * hour}) {
        // Under a second at a time, so no pass is so late that it drops steps.
        while (t < mark) {
            t = std::min(t + 990, mark);
            clock.ms = start + t;
            app.runPass();
        }
        EXPECT_EQ(harness::stepCount() - before, t / 10 + 1u) << "after " << t << " ms";
    }
}

TEST(ApplicationLoop, LongFrameIsFollowedByCatchUpSteps)
{
    ManualClock clock;
    tovi::Application& app = tovi::Application::instance();
    clock.ms += 100;
    app.runPass();
    const long before = countOf("loop probe:update");
    clock.ms += 500;
    app.runPass();
    const long burst = countOf("loop probe:update") - before;
    EXPECT_TRUE(burst == 50 || burst == 51) << burst;
    EXPECT_EQ(ProbeScene::log().back(), "loop probe:draw");
}

// A process that stood still (a suspended handheld, a stopped process, a
// debugger) comes back to at most one second of steps before its next frame,
// then goes on at the fixed rate from the moment it woke.
TEST(ApplicationLoop, LongStallRunsAtMostOneSecondOfStepsBeforeTheNextFrame)
{
    for (const std::uint32_t stall : {30 * 1000u, 3600 * 1000u}) {
        SCOPED_TRACE(testing::Message() << "stopped for " << stall << " ms");
        ManualClock clock;
        tovi::Application& app = tovi::Application::instance();
        int updates = 0;
        std::uint32_t stood = 0;
        loopProbe->onUpdate = [&] {
            if (++updates == 20)
                stood = stall;  // stopped in the middle of this step, at 190 ms
        };
        const std::uint32_t start = clock.ms;
        for (std::uint32_t t = 0; t <= 300; ++t) {
            clock.ms = start + stood + t;
            app.runPass();
        }
        loopProbe->onUpdate = nullptr;
        // A step and a frame every 10 ms up to the stall; the burst after it;
        // then a step every 10 ms from the pass that woke, 191 ms plus the stall.
        const std::vector<long> runs = stepsBetweenFrames();
        ASSERT_EQ(runs.size(), 32u);
        EXPECT_EQ(std::vector<long>(runs.begin(), runs.begin() + 20), std::vector<long>(20, 1));
        EXPECT_EQ(runs[20], 100) << "one second of steps, the rest dropped";
        EXPECT_EQ(std::vector<long>(runs.begin() + 21, runs.end() - 1), std::vector<long>(10, 1));
        EXPECT_EQ(app.getNextStepTime(), stall + 301u);
    }
}

// The media load before the first frame is still caught up step by step, as
// the splash screen always was; only a start-up that stood still for longer
// than any load is cut, at thirty seconds.
TEST(ApplicationLoop, StartUpCatchesUpTheMediaLoad)
{
    struct Load {
        std::uint32_t ms;
        long steps;
    };
    for (const Load load : {Load{3000, 301}, Load{25000, 2501}, Load{3600 * 1000, 3000}}) {
        SCOPED_TRACE(testing::Message() << "load of " << load.ms << " ms");
        ManualClock clock;
        clock.ms += load.ms;
        tovi::Application::instance().runPass();
        EXPECT_EQ(stepsBetweenFrames().front(), load.steps);
        EXPECT_EQ(countOf("loop probe:draw"), 1);
    }
}

TEST(ApplicationLoop, UpdateSeesButtonsPolledAtTheEndOfThePreviousStep)
{
    harness::app();
    harness::start();
    tovi::Application& app = tovi::Application::instance();
    app.changeScene("loop probe");
    std::vector<bool> seen;
    loopProbe->onUpdate = [&] { seen.push_back(app.getInput().isButtonDown(tovi::Button::A)); };
    harness::hold(tovi::Button::A);
    harness::steps(2);
    harness::releaseAll();
    harness::steps(2);
    loopProbe->onUpdate = nullptr;
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false}));
}

TEST(ApplicationLoop, SceneChangeTakesEffectAtTheStartOfTheNextStep)
{
    harness::app();
    harness::start();
    tovi::Application& app = tovi::Application::instance();
    app.changeScene("loop probe");
    loopProbe->onUpdate = [] {
        MessageQueue::instance().push(Channel::Application, Message::changeScene("other probe"));
    };
    ProbeScene::log().clear();
    harness::steps(1);
    loopProbe->onUpdate = nullptr;
    // The old scene still draws the frame after the step that asked for the switch.
    EXPECT_EQ(ProbeScene::log(), (std::vector<std::string>{"loop probe:update", "loop probe:draw"}));
    harness::steps(1);
    EXPECT_EQ(ProbeScene::log(),
              (std::vector<std::string>{"loop probe:update", "loop probe:draw", "loop probe:unload", "other probe:load",
                                        "other probe:update", "other probe:draw"}));
}

TEST(ApplicationLoop, QuitRunsTheRemainingDueStepsAndOneMoreFrame)
{
    ManualClock clock;
    tovi::Application& app = tovi::Application::instance();
    int updates = 0;
    loopProbe->onUpdate = [&] {
        if (++updates == 2)
            MessageQueue::instance().push(Channel::Application, Message::quit());
    };
    clock.ms += 45;  // five steps are due in this pass
    EXPECT_FALSE(app.runPass());
    loopProbe->onUpdate = nullptr;
    EXPECT_EQ(countOf("loop probe:update"), 5);
    EXPECT_EQ(countOf("loop probe:draw"), 1);
    EXPECT_FALSE(app.isRunning());
}

TEST(ApplicationLoop, QuitMessageEndsRunAndTheProgramReturnsZero)
{
    harness::app();
    int updates = 0;
    loopProbe->onUpdate = [&] {
        if (++updates == 3)
            MessageQueue::instance().push(Channel::Application, Message::quit());
    };
    // run() switches to "splash" first; leave it for the probe, which quits.
    MessageQueue::instance().push(Channel::Application, Message::changeScene("loop probe"));
    tovi::Application::instance().run();
    // The pump handles the Quit at the start of the next step, whose update
    // still runs; that pass is the last.
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(tovi::Application::instance().isRunning());
    // Audio and SDL are closed before the process ends: left open, SDL 1.2
    // over SDL2 crashed in its audio thread while the process unloaded it.
    EXPECT_FALSE(tovi::Application::instance().getWindow().isOpen());
}

TEST(ApplicationLoop, SdlQuitEventEndsTheLoop)
{
    harness::app();
    harness::start();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(tovi::Application::instance().runPass());
}

struct VolumeCase {
    int startVolume;
    std::uint16_t held;
    int stepsHeld;
    int expected;
};

// Without it gtest prints the case as raw bytes, padding included, which memcheck reports as uninitialised.
void PrintTo(const VolumeCase& c, std::ostream* out)
{
    *out << "from " << c.startVolume << ", buttons " << c.held << " for " << c.stepsHeld << " steps";
}

class VolumeKeys : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeKeys, MoveOnePerStepWithinTheMixerRange)
{
    const VolumeCase c = GetParam();
    harness::app();
    harness::start();
    // Bring the volume to the start value with the keys themselves.
    const int fromForty = c.startVolume - 40;
    harness::hold(fromForty >= 0 ? tovi::Button::VolumeUp : tovi::Button::VolumeDown);
    harness::steps(std::abs(fromForty));
    harness::releaseAll();
    harness::steps(1);
    ASSERT_EQ(tovi::Application::instance().getVolume(), c.startVolume);
    harness::hold(c.held);
    harness::steps(c.stepsHeld);
    EXPECT_EQ(tovi::Application::instance().getVolume(), c.expected);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.expected);
    EXPECT_EQ(Mix_Volume(0, -1), c.expected);
}

constexpr std::uint16_t Up = tovi::mask(tovi::Button::VolumeUp);
constexpr std::uint16_t Down = tovi::mask(tovi::Button::VolumeDown);

INSTANTIATE_TEST_SUITE_P(Cases, VolumeKeys,
                         testing::Values(VolumeCase{40, Up, 87, 127}, VolumeCase{40, Up, 88, 128},
                                         VolumeCase{40, Up, 200, 128}, VolumeCase{40, Down, 40, 0},
                                         VolumeCase{40, Down, 90, 0}, VolumeCase{128, Up | Down, 1, 127},
                                         VolumeCase{128, Up | Down, 30, 127}, VolumeCase{0, Up | Down, 5, 0},
                                         VolumeCase{70, Up | Down, 25, 70}));

TEST(ApplicationLoop, StartsAtVolumeFortyAppliedToTheMixer)
{
    harness::app();
    harness::start();
    EXPECT_EQ(tovi::Application::instance().getVolume(), 40);
    EXPECT_EQ(Mix_VolumeMusic(-1), 40);
    EXPECT_EQ(Mix_Volume(3, -1), 40);
}
