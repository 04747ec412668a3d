// The fixed-step main loop: step schedule, order of input, messages and frames, volume keys.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "Harness.h"
#include "MessageQueue.h"
#include "Timer.h"
#include "support/ProbeScene.h"

namespace {
ProbeScene* const loopProbe = new ProbeScene("loop probe");
ProbeScene* const otherProbe = new ProbeScene("other probe");

long countOf(const std::string& call)
{
    const auto& log = ProbeScene::log();
    return static_cast<long>(std::count(log.begin(), log.end(), call));
}

// Starts the loop on the probe scene with a clock the test sets by hand.
struct ManualClock {
    std::uint32_t ms = 5000;
    ManualClock()
    {
        harness::app();
        tovi::Timer::setClock([this] { return ms; });
        harness::start();
        tovi::Application::instance().changeScene("loop probe");
        ProbeScene::log().clear();
    }
};
}  // namespace

TEST(ApplicationLoop, StepsByTimerTimeFollowTheFixedRate)
{
    ManualClock clock;
    tovi::Application& app = tovi::Application::instance();
    // Steps run by timer time t number floor(100 t) + 1, however many frames.
    const std::uint32_t times[] = {0, 3, 9, 15, 57, 255, 1234};
    for (std::uint32_t t : times) {
        clock.ms = 5000 + t;
        app.runPass();
        app.runPass();
        EXPECT_EQ(countOf("loop probe:update"), static_cast<long>(t / 10) + 1) << "at " << t << " ms";
    }
    EXPECT_EQ(countOf("loop probe:draw"), 2L * 7);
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

TEST(ApplicationLoop, UpdateSeesButtonsPolledAtTheEndOfThePreviousStep)
{
    harness::app();
    harness::start();
    tovi::Application& app = tovi::Application::instance();
    app.changeScene("loop probe");
    std::vector<bool> seen;
    loopProbe->onUpdate = [&] { seen.push_back(app.getWindow().isButtonDown(tovi::Button::A)); };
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
    loopProbe->onUpdate = [] { MessageQueue::instance().push(Channel::Application, Message::changeScene("other probe")); };
    ProbeScene::log().clear();
    harness::steps(1);
    loopProbe->onUpdate = nullptr;
    // The old scene still draws the frame after the step that asked for the switch.
    EXPECT_EQ(ProbeScene::log(), (std::vector<std::string>{"loop probe:update", "loop probe:draw"}));
    harness::steps(1);
    EXPECT_EQ(ProbeScene::log(),
              (std::vector<std::string>{"loop probe:update", "loop probe:draw", "loop probe:unload",
                                        "other probe:load", "other probe:update", "other probe:draw"}));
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
