// The recorder: a game whose replay would grow past what a replay may hold is cut short and marked, never written too
// large; a long pause is kept short.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "TempFiles.h"
#include "records/Replay.h"
#include "rules/GameState.h"
#include "scenes/GameRecording.h"

namespace {

// Records steps of input until the recorder cuts the game, as the game scene
// feeds it; at is where the game stood at the cut.
std::uint64_t recordUntilCut(const std::function<tovi::InputRecord(std::uint64_t)>& input, GameStanding& at)
{
    GameRecording& recorder = GameRecording::instance();
    GameState state;
    state.levelNumber = 1;
    std::uint64_t step = 0;
    for (; step < 4000000; ++step) {
        state.score = static_cast<std::int32_t>(step / 1000);
        state.lostCount = static_cast<int>(step / 300000 % 5);
        recorder.noteStep(input(step), state);
        if (recorder.getRecording()->cut) {
            at = GameStanding{state.score, state.levelNumber, Lives - state.lostCount};
            break;
        }
    }
    return step;
}

}  // namespace

// Hours of a mouse in constant motion, of a pad whose stick jitters, or of
// typing in every step: each fills a replay; the recorder cuts it where the
// file still holds all it needs, and the game's result is kept beside the cut.
TEST(GameRecording, AReplayThatWouldPassTheLimitIsCutWhereItStillReads)
{
    scratch::TempDir dir;
    scratch::spit(dir.file("1.lvl"), "width=18\n");
    const struct {
        const char* what;
        std::function<tovi::InputRecord(std::uint64_t)> input;
    } cases[] = {
        {"a mouse moving",
         [](std::uint64_t step) {
             tovi::InputRecord input;
             input.pointerX = static_cast<int>(step % 320);
             input.pointerY = static_cast<int>(step / 320 % 240);
             return input;
         }},
        {"a jittering stick",
         [](std::uint64_t step) {
             tovi::InputRecord input;
             input.buttons = static_cast<std::uint16_t>(step % 2);
             return input;
         }},
        {"typing",
         [](std::uint64_t step) {
             tovi::InputRecord input;
             input.typed = std::string(80, static_cast<char>(step % 2 ? ' ' : 'a'));
             return input;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameRecording& recorder = GameRecording::instance();
        recorder.beginGame();
        ASSERT_TRUE(recorder.noteLevel(1, dir.file("1.lvl")));
        GameStanding at;
        const std::uint64_t cutAt = recordUntilCut(c.input, at);
        ASSERT_TRUE(recorder.getRecording() && recorder.getRecording()->cut);
        // Played on: nothing more is recorded, not even another level.
        GameState later;
        later.levelNumber = 2;
        recorder.noteStep(c.input(cutAt + 1), later);
        EXPECT_TRUE(recorder.noteLevel(2, dir.file("2.lvl")));
        EXPECT_FALSE(recorder.endGame(123456, 2, 3));
        ASSERT_TRUE(recorder.getFinished());

        const std::string text = serialiseReplay(*recorder.getFinished());
        EXPECT_LE(text.size(), MaxReplayBytes);
        EXPECT_GT(text.size(), MaxReplayBytes - 1024) << "cut before the file was full";
        Replay read;
        std::string error;
        ASSERT_TRUE(parseReplay(text, read, error)) << error;
        EXPECT_TRUE(read.cut);
        EXPECT_TRUE(read.recordedEnd() == at);
        EXPECT_EQ(read.score, 123456) << "the entry's score, which ties the replay to its entry";
        EXPECT_EQ(read.level, 2);
        EXPECT_EQ(read.steps(), cutAt);
        EXPECT_EQ(read.levels.size(), 1u);
        EXPECT_LE(read.memoryBytes(), 4 * text.size());
    }
}

// Paused, one input goes on changing nothing: after MaxStandingSteps of it the
// recorder leaves the rest out. A game that runs keeps every step.
TEST(GameRecording, APauseIsKeptShortAndPlayKeptWhole)
{
    GameRecording& recorder = GameRecording::instance();
    recorder.beginGame();
    GameState state;
    state.levelNumber = 1;
    tovi::InputRecord start;
    start.buttons = 1;
    const tovi::InputRecord idle;
    recorder.noteStanding(false);
    recorder.noteStep(start, state);
    recorder.noteStanding(true);
    for (int i = 0; i < 100000; ++i)
        recorder.noteStep(idle, state);
    EXPECT_EQ(recorder.getRecording()->steps(), 1u + 1u + MaxStandingSteps);
    // A change of input while paused counts anew.
    recorder.noteStep(start, state);
    for (int i = 0; i < 1000; ++i)
        recorder.noteStep(idle, state);
    EXPECT_EQ(recorder.getRecording()->steps(), 1u + 2u * (1u + MaxStandingSteps) + 1u);
    recorder.noteStanding(false);
    const std::uint64_t before = recorder.getRecording()->steps();
    for (int i = 0; i < 100000; ++i)
        recorder.noteStep(idle, state);
    EXPECT_EQ(recorder.getRecording()->steps(), before + 100000u);
}
