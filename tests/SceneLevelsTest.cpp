// The level select and practice through the real loop: which levels are open,
// how a practice ends, and that neither practice nor a hostile progress file
// ever reaches the high score table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Application.h"
#include "GameSession.h"
#include "Harness.h"
#include "MessageQueue.h"
#include "ScreenDriver.h"
#include "TempFiles.h"
#include "records/Progress.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneLevels.h"

using tovi::Button;
using tovi::mask;

namespace {

using scratch::slurp;
using scratch::spit;

const std::string Table = "5000=KEPT\n100=ALSO\n";

class LevelSelect : public testing::Test {
protected:
    void SetUp() override
    {
        harness::openGameRun(true);
        recorder = &harness::recordFinalScores();
        spit("highscores.plh", Table);
    }

    // Levels 1 to count, the losing ones as listed, the rest won untouched.
    static void writeLevels(int count, std::vector<int> losing = {})
    {
        for (int number = 1; number <= count; ++number) {
            harness::LevelText text;
            const bool loses = std::find(losing.begin(), losing.end(), number) != losing.end();
            text.rows = loses ? harness::LosingBoard : harness::WinningBoard;
            text.crateSpeed = 1000000;
            text.crateInterval = 10;
            text.cratesPerTruck = loses ? 10 : 3;
            text.truckCount = 1;
            harness::writeLevel(number, text);
        }
    }

    static SceneLevels& select()
    {
        auto* levels = dynamic_cast<SceneLevels*>(tovi::Application::instance().getCurrentScene());
        if (!levels)
            throw std::runtime_error("the level select is not showing: " + harness::currentScene());
        return *levels;
    }

    static void tap(Button b)
    {
        harness::holdUntilSeen(b);
        harness::releaseUntilSeen();
    }

    static void touchAndLift(const tovi::Rect& area)
    {
        screens::touch(area.x + area.w / 2, area.y + area.h / 2);
        screens::lift();
        // A scene asked for by the lift comes at the next step.
        harness::steps(1);
    }

    // Runs the practised level until the game hands over to another scene.
    static void playOut()
    {
        for (int step = 0; step < 20000 && harness::currentScene() == "game"; ++step)
            harness::steps(1);
    }

    static Progress saved()
    {
        Progress progress;
        progress.read(Progress::FileName);
        return progress;
    }

    harness::ScoreRecorder* recorder = nullptr;
};

TEST_F(LevelSelect, OnlyTheLevelsReachedAreOpenAndTheHighestIsChosen)
{
    writeLevels(8);
    spit(Progress::FileName, "reached=3\nlevel=2 score=75 crates=3 lives=5\n");
    screens::enter("levels");
    harness::steps(1);
    EXPECT_EQ(select().getLevelCount(), 8);
    EXPECT_EQ(select().getOpenCount(), 3);
    EXPECT_EQ(select().getSelection(), 3);
    EXPECT_EQ(select().getPage(), 0);

    struct Move {
        Button button;
        int selection;
    };
    // The pad moves over open levels only: past 3 everything is locked.
    const Move moves[] = {{Button::Right, 3}, {Button::Down, 3}, {Button::Left, 2},
                          {Button::Up, 1},    {Button::Left, 1}, {Button::Right, 2}};
    for (const Move& m : moves) {
        tap(m.button);
        EXPECT_EQ(select().getSelection(), m.selection);
    }
    // A touch on a locked level chooses nothing and plays nothing.
    touchAndLift(select().cellOf(5));
    EXPECT_EQ(select().getSelection(), 2);
    // The next page holds only locked levels: B there plays nothing, a direction comes back.
    tap(Button::R);
    EXPECT_EQ(select().getPage(), 1);
    tap(Button::B);
    EXPECT_EQ(harness::currentScene(), "levels");
    tap(Button::Down);
    EXPECT_EQ(select().getPage(), 0);
    EXPECT_EQ(select().getSelection(), 2);
    EXPECT_TRUE(screens::sceneRequests().empty());
}

TEST_F(LevelSelect, AWonPracticeOpensTheNextLevelAndNeverReachesTheTable)
{
    writeLevels(4);
    spit(Progress::FileName, "reached=3\n");
    screens::enter("levels");
    harness::steps(1);
    tap(Button::B);
    ASSERT_EQ(harness::currentScene(), "game");
    SceneGame& game = harness::gameScene();
    EXPECT_TRUE(game.isPractice());
    EXPECT_EQ(game.getState().levelNumber, 3);
    EXPECT_EQ(game.getState().score, 0);
    playOut();

    ASSERT_EQ(harness::currentScene(), "levels");
    EXPECT_EQ(select().getSelection(), 3) << "back on the level practised";
    EXPECT_EQ(select().getOpenCount(), 4) << "winning level 3 opens level 4";
    ASSERT_NE(saved().best(3), nullptr);
    EXPECT_EQ(saved().best(3)->score, 75);
    EXPECT_EQ(saved().best(3)->crates, 3);
    EXPECT_EQ(saved().best(3)->lives, 5);
    EXPECT_EQ(saved().getReached(), 4);
    EXPECT_TRUE(recorder->getScores().empty()) << "a practice score went to the high score table";
    EXPECT_EQ(slurp("highscores.plh"), Table);

    // The opened level plays by touch: chosen where the finger lands, played where it lifts.
    touchAndLift(select().cellOf(4));
    ASSERT_EQ(harness::currentScene(), "game");
    EXPECT_EQ(harness::gameScene().getState().levelNumber, 4);
    EXPECT_TRUE(harness::gameScene().isPractice());
    playOut();
    EXPECT_EQ(harness::currentScene(), "levels");
    EXPECT_EQ(saved().getReached(), 5) << "reached counts past the last level too";
    EXPECT_EQ(select().getOpenCount(), 4) << "but only levels there are open";
    EXPECT_TRUE(recorder->getScores().empty());
}

TEST_F(LevelSelect, AFailedOrQuitPracticeReturnsWithNoBestAndNothingOpened)
{
    writeLevels(3, {2});
    spit(Progress::FileName, "reached=2\n");
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "failed");
        screens::enter("levels");
        harness::steps(1);
        ASSERT_EQ(select().getSelection(), 2);
        tap(Button::B);
        ASSERT_EQ(harness::currentScene(), "game");
        if (quit) {
            // Pause, then X, as in a game.
            harness::steps(10);
            tap(Button::Start);
            EXPECT_TRUE(harness::gameScene().isPaused());
            tap(Button::X);
        }
        playOut();
        ASSERT_EQ(harness::currentScene(), "levels");
        EXPECT_EQ(select().getSelection(), 2);
        EXPECT_EQ(select().getOpenCount(), 2);
        EXPECT_EQ(saved().best(2), nullptr);
        EXPECT_TRUE(recorder->getScores().empty());
        EXPECT_EQ(slurp("highscores.plh"), Table);
    }
}

TEST_F(LevelSelect, ThePageFollowsTheChoiceAndTheBarTurnsAndLeaves)
{
    writeLevels(14);
    spit(Progress::FileName, "reached=13\n");
    screens::enter("levels");
    harness::steps(1);
    EXPECT_EQ(select().getSelection(), 13);
    EXPECT_EQ(select().getPage(), 2) << "six to a page: 13 is on the third";
    tap(Button::Left);
    EXPECT_EQ(select().getPage(), 1);
    EXPECT_EQ(select().getSelection(), 12);
    touchAndLift(select().previousArea());
    EXPECT_EQ(select().getPage(), 0);
    EXPECT_EQ(select().getSelection(), 1) << "a page turned by touch chooses its first open level";
    touchAndLift(select().previousArea());
    EXPECT_EQ(select().getPage(), 0) << "there is no page before the first";
    touchAndLift(select().nextArea());
    // A fingertip a little above the bar still hits its arrow: the bar's
    // buttons reach up to the text under the thumbnails.
    const tovi::Rect next = select().nextArea();
    touchAndLift(tovi::Rect(next.x, next.y - 8, next.w, 2));
    EXPECT_EQ(select().getPage(), 2) << "a touch just above the arrow turns the page";
    touchAndLift(select().nextArea());
    EXPECT_EQ(select().getPage(), 2) << "there is no page after the last";
    tap(Button::L);
    EXPECT_EQ(select().getPage(), 1);
    EXPECT_TRUE(screens::sceneRequests().empty());

    for (const Button b : {Button::Start, Button::A, Button::X, Button::Select, Button::Y}) {
        screens::enter("levels");
        harness::steps(1);
        harness::holdUntilSeen(b);
        EXPECT_EQ(screens::sceneRequests(), std::vector<std::string>{"menu"});
        harness::releaseUntilSeen();
        EXPECT_EQ(harness::currentScene(), "menu");
    }
    screens::enter("levels");
    harness::steps(1);
    touchAndLift(select().backArea());
    EXPECT_EQ(harness::currentScene(), "menu");
}

// Whatever stands in the progress file's place, the select opens, practice
// plays, and the high score table stays as it was; a file that could not be
// read stays as it was too.
TEST_F(LevelSelect, AHostileProgressFileNeverBreaksTheSelectOrTheTable)
{
    writeLevels(3);
    struct Case {
        const char* what;
        std::string content;
        bool directory;
        int open;
        bool kept;
    };
    std::string huge = "reached=3\n";
    huge.resize(Progress::MaxFileBytes + 10, 'x');
    const Case cases[] = {
        {"garbage", std::string("\0\x01\xff==\nreached=\nlevel=1 score=-5\n", 33), false, 1, false},
        {"cut short", "reached=2\nlevel=1 score=70 cra", false, 2, false},
        {"huge", huge, false, 1, true},
        {"a directory", "", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runProgress() = Progress();
        if (c.directory)
            ASSERT_EQ(mkdir(Progress::FileName, 0755), 0);
        else
            spit(Progress::FileName, c.content);
        screens::enter("levels");
        harness::steps(1);
        EXPECT_EQ(select().getOpenCount(), c.open);
        tap(Button::B);
        ASSERT_EQ(harness::currentScene(), "game");
        playOut();
        ASSERT_EQ(harness::currentScene(), "levels");
        EXPECT_EQ(slurp("highscores.plh"), Table);
        EXPECT_TRUE(recorder->getScores().empty());
        if (c.directory) {
            struct stat info {};
            EXPECT_TRUE(stat(Progress::FileName, &info) == 0 && S_ISDIR(info.st_mode));
            rmdir(Progress::FileName);
        } else if (c.kept) {
            EXPECT_TRUE(slurp(Progress::FileName) == c.content) << "a file that could not be read was replaced";
        } else {
            EXPECT_GE(saved().getReached(), c.open + 1) << "the won practice was saved over the broken file";
        }
        std::remove(Progress::FileName);
    }
}

}  // namespace
