/*
 * Tests tovi::Animation's frame cursor against worked sequences. Frames are addresses in the
 * fixture's image array, so shown() turns the image on show back into its index. Each update adds
 * the speed to the cursor: looping wraps it, and otherwise the animation stops at the end. Further
 * tests cover pause, stop and replay, speeds that cannot be used, registration with the
 * Application for each object's lifetime, and the main loop stepping every live animation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Animation.h"
#include "Harness.h"
#include "Image.h"

using tovi::Animation;
using tovi::Image;

namespace {

class AnimationTest : public testing::Test {
protected:
    // Frames need no pictures: the animation only hands their addresses on.
    Image images[10];

    void addFrames(Animation& animation, int count)
    {
        for (int i = 0; i < count; ++i)
            animation.addFrame(&images[i]);
    }

    int shown(const Animation& animation) const
    {
        // Subtracting the array's start gives indices 0 to 9; -1 means no image.
        return animation.getImage() ? static_cast<int>(animation.getImage() - images) : -1;
    }

    // The frame index on show after each of n updates.
    std::vector<int> run(Animation& animation, int n)
    {
        std::vector<int> frames;
        for (int i = 0; i < n; ++i) {
            animation.update();
            frames.push_back(shown(animation));
        }
        return frames;
    }

    static bool registered(const Animation* animation)
    {
        const auto& list = tovi::Application::instance().getAnimations();
        // Exactly one entry, so a copy or an assignment neither registers twice nor removes the
        // source.
        return std::count(list.begin(), list.end(), animation) == 1;
    }
};

TEST_F(AnimationTest, SequencesAfterPlay)
{
    struct Case {
        const char* what;
        int frames;
        float speed;
        bool loop;
        std::vector<int> shown;
        bool playingAfter;
    };
    // Half speed over 10 frames: the cursor goes 0.5, 1.0, 1.5 and so on and shows its floor,
    // reaching 10 on the 20th update, where it either stops or wraps. At 2.5 over 4 frames it goes
    // 2.5, 1.0, 3.5, 2.0, 0.5, 3.0. In once mode the update that passes the end keeps the frame
    // already shown, so cursor 6 over 5 frames leaves frame 3.
    const Case cases[] = {
        {"half speed, once: the 20th update stops on the last frame",
         10,
         0.5f,
         false,
         {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9},
         false},
        {"half speed, looping: the 20th update wraps to frame 0",
         10,
         0.5f,
         true,
         {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 0, 0, 1, 1},
         true},
        {"speed 2.5 looping over 4 frames", 4, 2.5f, true, {2, 1, 3, 2, 0, 3}, true},
        {"full speed skips frame 0 and stops on the update that reaches the end", 3, 1.0f, false, {1, 2, 2}, false},
        {"speed 3 over 5 frames, once: the last frame is never shown", 5, 3.0f, false, {3, 3}, false},
        {"speed 0 stays put and keeps playing", 4, 0.0f, false, {0, 0, 0}, true},
        // 1e9 leaves 6 over 7 frames; the 6 added next is lost in the float's rounding.
        {"a huge speed still ends every update", 7, 1e9f, true, {6, 6, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animation animation;
        addFrames(animation, c.frames);
        animation.setSpeed(c.speed);
        animation.setLoop(c.loop);
        animation.play();
        const std::vector<int> got = run(animation, static_cast<int>(c.shown.size()));
        EXPECT_EQ(got, c.shown);
        EXPECT_EQ(animation.isPlaying(), c.playingAfter);
    }
}

TEST_F(AnimationTest, HalfSpeedRunPlaysUntilTheTwentiethUpdate)
{
    Animation animation;
    addFrames(animation, 10);
    animation.setSpeed(0.5f);
    animation.play();
    run(animation, 19);
    EXPECT_TRUE(animation.isPlaying());
    animation.update();
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(shown(animation), 9);
}

TEST_F(AnimationTest, CursorOfSpeedTwoAndAHalf)
{
    Animation animation;
    addFrames(animation, 4);
    animation.setSpeed(2.5f);
    animation.setLoop(true);
    animation.play();
    std::vector<float> cursor;
    for (int i = 0; i < 4; ++i) {
        animation.update();
        cursor.push_back(animation.getFrame());
    }
    // Wrapping subtracts the frame count: 5.0 becomes 1.0 and 6.0 becomes 2.0.
    EXPECT_EQ(cursor, (std::vector<float>{2.5f, 1.0f, 3.5f, 2.0f}));
}

TEST_F(AnimationTest, PlayResumesAfterPauseAndRestartsAfterTheEnd)
{
    Animation animation;
    addFrames(animation, 4);
    animation.play();
    run(animation, 2);
    animation.pause();
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(run(animation, 3), (std::vector<int>{2, 2, 2})) << "a paused animation holds its frame";
    animation.play();
    // At frame 2, one update shows 3; the next reaches 4, the end of 4 frames, so it holds 3 and
    // stops.
    EXPECT_EQ(run(animation, 2), (std::vector<int>{3, 3})) << "resumed from the same cursor, then ran out";
    EXPECT_FALSE(animation.isPlaying());

    animation.play();
    EXPECT_TRUE(animation.isPlaying());
    // play() after the end resets the cursor to 0, so one update shows frame 1.
    EXPECT_EQ(run(animation, 1), (std::vector<int>{1})) << "restarted from frame 0";
}

TEST_F(AnimationTest, StopRewindsButKeepsTheImageUntilTheNextUpdate)
{
    Animation animation;
    addFrames(animation, 5);
    animation.play();
    run(animation, 3);
    animation.stop();
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.getFrame(), 0.0f);
    // The cursor is already 0, but the image still points at frame 3 until an update recomputes
    // it.
    EXPECT_EQ(shown(animation), 3);
    animation.play();
    EXPECT_EQ(run(animation, 1), (std::vector<int>{1}));
}

TEST_F(AnimationTest, FirstImageStaysOnScreenUntilPlayed)
{
    Animation animation(&images[0]);
    for (int i = 1; i < 10; ++i)
        animation.addFrame(&images[i]);
    EXPECT_EQ(shown(animation), 0);
    run(animation, 5);
    EXPECT_EQ(shown(animation), 0) << "not playing, so updates change nothing";
    animation.play();
    EXPECT_EQ(run(animation, 2), (std::vector<int>{1, 2})) << "the constructor's image is frames[0]";
}

TEST_F(AnimationTest, WithoutFramesNothingChanges)
{
    Animation animation;
    EXPECT_EQ(animation.getImage(), nullptr);
    animation.play();
    run(animation, 3);
    EXPECT_EQ(animation.getImage(), nullptr);
    EXPECT_EQ(animation.getFrame(), 0.0f);
}

TEST_F(AnimationTest, LoopingCursorStaysOnTheFramesForEveryFiniteSpeed)
{
    // Speeds too large for one addition and one wrap to keep their precision must still leave the
    // cursor inside [0, count).
    for (float speed : {16777217.0f, 1e9f + 64.0f, 3e30f, std::numeric_limits<float>::max()}) {
        for (int count : {3, 10}) {
            SCOPED_TRACE(testing::Message() << "speed " << speed << " over " << count << " frames");
            Animation animation;
            addFrames(animation, count);
            animation.setLoop(true);
            animation.setSpeed(speed);
            animation.play();
            for (int frame : run(animation, 4)) {
                EXPECT_GE(frame, 0);
                EXPECT_LT(frame, count);
            }
            EXPECT_GE(animation.getFrame(), 0.0f);
            EXPECT_LT(animation.getFrame(), static_cast<float>(count));
            EXPECT_TRUE(animation.isPlaying());
        }
    }
}

TEST_F(AnimationTest, UnusableSpeedHoldsTheAnimationStill)
{
    // Negative, NaN and infinite speeds leave frame 0 on show while the animation still counts as
    // playing.
    for (float speed : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(speed);
        Animation animation;
        addFrames(animation, 4);
        animation.setLoop(true);
        animation.setSpeed(speed);
        animation.play();
        EXPECT_EQ(run(animation, 3), (std::vector<int>{0, 0, 0}));
        EXPECT_TRUE(animation.isPlaying());
    }
}

TEST_F(AnimationTest, EachObjectIsRegisteredForItsOwnLifetime)
{
    // Scenes own animations of their own from static initialisation on.
    const std::size_t before = tovi::Application::instance().getAnimations().size();
    auto* first = new Animation(&images[0]);
    EXPECT_TRUE(registered(first));
    {
        Animation copy(*first);
        EXPECT_TRUE(registered(&copy));
        EXPECT_TRUE(registered(first));
    }
    Animation member;
    member = *first;  // a scene resets its member this way
    member = Animation();
    EXPECT_TRUE(registered(&member));
    EXPECT_TRUE(registered(first));
    delete first;
    EXPECT_FALSE(registered(first));
    // first and copy are gone and member remains, so exactly one entry more than before.
    EXPECT_EQ(tovi::Application::instance().getAnimations().size(), before + 1);
}

TEST_F(AnimationTest, MainLoopStepsEveryLiveAnimationOncePerUpdate)
{
    harness::app();
    harness::start();
    Animation kept;
    addFrames(kept, 10);
    kept.play();
    auto* dropped = new Animation();
    addFrames(*dropped, 10);
    dropped->play();

    const std::uint64_t before = harness::stepCount();
    // steps(3) can run more than three steps, so the check uses the change in stepCount(); each
    // animation advances one frame per step at the default speed.
    harness::steps(3);
    const auto stepsRun = static_cast<int>(harness::stepCount() - before);
    ASSERT_GE(stepsRun, 3);
    EXPECT_EQ(shown(kept), stepsRun);
    EXPECT_EQ(shown(*dropped), stepsRun);

    delete dropped;
    // After the delete the loop keeps stepping kept, whose frame goes on matching the step count.
    harness::steps(2);
    EXPECT_EQ(shown(kept), static_cast<int>(harness::stepCount() - before));
}

}  // namespace
