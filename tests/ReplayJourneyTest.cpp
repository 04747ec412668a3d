// Games recorded through the real loop and played back from their replay: the same score, level, lives and board at
// the end of every level; what a replay that lies or was made on other levels gets; and watching a game of the table.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Application.h"
#include "AutoPlayer.h"
#include "Button.h"
#include "GameSession.h"
#include "Harness.h"
#include "Journey.h"
#include "ReplayCheck.h"
#include "TempFiles.h"
#include "records/KeptReplays.h"
#include "records/Replay.h"
#include "rules/Board.h"
#include "rules/LevelFile.h"
#include "rules/Random.h"
#include "scenes/GameRecording.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneHighscore.h"

using tovi::Button;
using tovi::mask;

namespace {

void writeLevels()
{
    harness::LevelText win;
    win.rows = harness::WinningBoard;
    win.truckCount = 2;
    win.cratesPerTruck = 4;
    harness::writeLevel(1, win);
    harness::LevelText lose;
    lose.rows = harness::LosingBoard;
    lose.truckCount = 20;
    harness::writeLevel(2, lose);
}

struct Recorded {
    Replay replay;
    GameResult result;
};

// Starts a game at level 1 as the menu does, runs the script once per step
// until the game is over, and gives what was recorded.
Recorded record(const std::function<void(int step, SceneGame& game)>& script)
{
    harness::ScoreRecorder& scores = harness::recordFinalScores();
    const std::size_t before = scores.getScores().size();
    harness::releaseAll();
    harness::enterGame(1, 0);
    for (int step = 0; step < 200000 && scores.getScores().size() == before; ++step) {
        script(step, harness::gameScene());
        harness::steps(1);
    }
    Recorded made;
    const Replay* finished = GameRecording::instance().getFinished();
    EXPECT_TRUE(finished) << "the game was not recorded to its end";
    if (finished)
        made.replay = *finished;
    made.result = GameRecording::instance().getResult();
    EXPECT_EQ(scores.getScores().back(), made.replay.score);
    return made;
}

// Throws the most urgent switch, by a tap where the automated player points.
void tapUrgent(harness::AutoPlayer& player)
{
    if (const BoardObject* urgent = player.choose())
        harness::tap(boardToScreen(urgent->position));
}

class ReplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        harness::openGameRun(true);
        writeLevels();
        playRandom().setSeed(11);
    }
};

}  // namespace

// A won level with a pause, a lost focus, the d-pad and a tap, then a lost
// one; and a game quit from the pause: each played back from its file gives
// the same result and the same board at the end of every level.
TEST_F(ReplayTest, RecordedGamesPlayBackToTheSameBoardsAndResult)
{
    harness::AutoPlayer player;
    std::vector<Recorded> games;
    games.push_back(record([&player](int step, SceneGame& game) {
        if (game.getState().levelNumber != 1)
            return;
        if (step == 50)
            harness::press(mask(Button::Start));
        else if (step == 120)
            harness::press(mask(Button::Start));
        else if (step == 200)
            harness::loseFocus();
        else if (step == 260)
            harness::press(mask(Button::Start));
        else if (step == 320)
            harness::press(mask(Button::Right));
        else if (step == 360)
            harness::press(mask(Button::B));
        else if (step > 400 && step % 20 == 0)
            tapUrgent(player);
    }));
    games.push_back(record([](int step, SceneGame&) {
        if (step == 300)
            harness::press(mask(Button::Start));
        else if (step == 340)
            harness::press(mask(Button::X));
    }));

    const Recorded& long_ = games[0];
    EXPECT_EQ(long_.replay.level, 2) << "the first game is lost in level 2";
    EXPECT_EQ(long_.replay.lives, 0);
    EXPECT_GT(long_.replay.score, 0) << "level 1 was won";
    EXPECT_EQ(long_.result.boards.size(), 2u) << "a board at the end of each level";
    bool paused = false;
    bool focus = false;
    bool touched = false;
    for (const ReplayRun& run : long_.replay.runs) {
        paused = paused || (run.input.buttons & mask(Button::Start));
        focus = focus || run.input.focusLost;
        touched = touched || run.input.pointerDown;
    }
    EXPECT_TRUE(paused && focus && touched) << "every kind of input was recorded";
    const Recorded& quit = games[1];
    EXPECT_EQ(quit.replay.level, 1);
    EXPECT_EQ(quit.replay.lives, 5);
    EXPECT_EQ(quit.result.boards.size(), 1u);

    for (const Recorded& game : games) {
        Replay read;
        std::string error;
        ASSERT_TRUE(parseReplay(serialiseReplay(game.replay), read, error)) << error;
        const harness::ReplayCheck check = harness::checkReplay(read);
        EXPECT_EQ(check.verdict, harness::ReplayCheck::Verdict::Same) << check.message;
        EXPECT_EQ(check.replayed.score, game.result.score);
        EXPECT_EQ(check.replayed.level, game.result.level);
        EXPECT_EQ(check.replayed.lives, game.result.lives);
        EXPECT_EQ(check.replayed.boards, game.result.boards);
        for (std::uint64_t board : check.replayed.boards)
            std::printf("board %016llx\n", static_cast<unsigned long long>(board));
    }
}

// replaycheck's own check: a file whose score was raised by hand fails with
// both results named, and one whose level file changed is refused by name.
TEST_F(ReplayTest, ATamperedScoreAndAChangedLevelAreCaught)
{
    const Recorded game = record([](int step, SceneGame&) {
        if (step == 100)
            harness::press(mask(Button::Start));
        else if (step == 140)
            harness::press(mask(Button::X));
    });
    scratch::TempDir dir;
    std::string text = serialiseReplay(game.replay);
    scratch::spit(dir.file("game.txt"), text);
    harness::ReplayCheck check = harness::checkReplayFile(dir.file("game.txt"));
    EXPECT_EQ(check.verdict, harness::ReplayCheck::Verdict::Same) << check.message;

    const std::string score = "\nscore " + std::to_string(game.replay.score) + "\n";
    text.replace(text.find(score), score.size(), "\nscore " + std::to_string(game.replay.score + 500) + "\n");
    scratch::spit(dir.file("raised.txt"), text);
    check = harness::checkReplayFile(dir.file("raised.txt"));
    EXPECT_EQ(check.verdict, harness::ReplayCheck::Verdict::Different);
    EXPECT_EQ(check.message,
              "recorded " + harness::describeResult(game.replay.score + 500, 1, 5) + ", replayed " +
                  harness::describeResult(game.replay.score, 1, 5));

    harness::LevelText other;
    other.rows = harness::WinningBoard;
    other.truckCount = 3;
    harness::writeLevel(1, other);
    check = harness::checkReplayFile(dir.file("game.txt"));
    EXPECT_EQ(check.verdict, harness::ReplayCheck::Verdict::Refused);
    EXPECT_EQ(check.message, "made with other levels: levels/1.lvl is not the level 1 it was played on");

    scratch::spit(dir.file("cut.txt"), text.substr(0, text.size() / 2));
    check = harness::checkReplayFile(dir.file("cut.txt"));
    EXPECT_EQ(check.verdict, harness::ReplayCheck::Verdict::Refused);
    EXPECT_EQ(check.message.rfind("line ", 0), 0u) << check.message;
}

// The games of tests/replays/, recorded on the desktop by tools/replaygen, give
// the results and board hashes written beside them. The same test runs in the
// handheld's build under emulation, and the browser test asks replaycheck
// there: one file, one game, on every platform.
TEST(CommittedReplays, GiveTheirRecordedResultAndBoards)
{
    harness::openGameRun(true);
    const std::string dir = std::string(PALLETTO_SOURCE_DIR) + "/tests/replays/";
    for (const char* level : {"1.lvl", "2.lvl"})
        scratch::spit(std::string("levels/") + level, scratch::slurp(dir + "levels/" + level));
    std::istringstream expected(scratch::slurp(dir + "expected.txt"));
    int games = 0;
    for (std::string checked, boards; std::getline(expected, checked) && std::getline(expected, boards); ++games) {
        const std::string file = checked.substr(0, checked.find(':'));
        SCOPED_TRACE(file);
        const harness::ReplayCheck check = harness::checkReplayFile(dir + file);
        ASSERT_EQ(check.verdict, harness::ReplayCheck::Verdict::Same) << check.message;
        EXPECT_EQ(harness::checkedLine(file, check.replayed), checked);
        EXPECT_EQ(harness::boardsLine(file, check.replayed), boards);
    }
    EXPECT_EQ(games, 3) << "tests/replays/expected.txt holds a won, a lost and a quit game";
}

namespace {

SceneHighscore& highscores() { return *dynamic_cast<SceneHighscore*>(tovi::Application::instance().getCurrentScene()); }

// Plays level 1 (the only one in the run folder), names the score, then
// chooses the new entry in the table and watches its game to the end, and
// once more, leaving that one with a press.
struct WatchRoad {
    std::vector<std::string> scenes;
    harness::AutoPlayer player;
    int highscoreVisits = 0;
    bool named = false;
    GameResult played;
    GameResult watched;
    bool acted = false;
    std::uint64_t watchSteps = 0;
    int menuVisits = 0;

    void operator()(journey::Journey& j)
    {
        if (j.step() == 1)
            playRandom().setSeed(3);
        const std::string scene = j.scene();
        const bool arrived = scenes.empty() || scenes.back() != scene;
        if (arrived)
            scenes.push_back(scene);
        if (scene == "splash") {
            j.press(mask(Button::A));
        } else if (scene == "menu" && arrived) {
            ++menuVisits;
            if (menuVisits == 1) {
                j.press(mask(Button::B));
            } else {
                for (int i = 0; i < 5; ++i)
                    j.press(mask(Button::Down));
                j.press(mask(Button::B));
            }
        } else if (scene == "game") {
            if (!GameRecording::instance().isWatching()) {
                if (const BoardObject* urgent = player.choose()) {
                    const tovi::Vector2f point = boardToScreen(urgent->position);
                    j.tap(static_cast<int>(point.x), static_cast<int>(point.y));
                }
            } else if (highscoreVisits == 2) {
                ++watchSteps;
                if (watchSteps == 200)
                    j.press(mask(Button::A));
            }
        } else if (scene == "highscore") {
            visitTable(j, arrived);
        } else if (scene == "credits" && arrived) {
            j.wait(10);
            j.press(mask(Button::Start));
        }
    }

    void visitTable(journey::Journey& j, bool arrived)
    {
        if (arrived) {
            ++highscoreVisits;
            acted = false;
            if (highscoreVisits == 1)
                played = GameRecording::instance().getResult();
            if (highscoreVisits == 2)
                watched = GameRecording::instance().getResult();
        }
        const Keyboard* keyboard = highscores().getKeyboard();
        if (keyboard && keyboard->isActive()) {
            if (!named) {
                named = true;
                const Button keys[] = {Button::Right, Button::B,    Button::Down,  Button::B,
                                       Button::Down,  Button::Down, Button::Right, Button::B};
                for (Button b : keys)
                    j.press(mask(b));
            }
            return;
        }
        if (acted)
            return;
        acted = true;
        j.wait(10);
        if (highscoreVisits <= 2) {
            // Down highlights the one entry with a replay; B plays it.
            j.press(mask(Button::Down));
            j.press(mask(Button::B));
        } else {
            j.press(mask(Button::A));
        }
    }
};

}  // namespace

// From the menu a game is played and named; the table offers its replay, which
// plays to the same end, and a press leaves a replay at once.
TEST(ReplayJourney, AGameOfTheTableIsWatchedFromIt)
{
    WatchRoad road;
    journey::Journey journey([&road](journey::Journey& j) { road(j); }, true);
    journey.shipOnly(1);
    EXPECT_EQ(journey.run(200000), 0);
    const std::vector<std::string> expected = {"splash",    "menu", "game",      "highscore", "game",
                                               "highscore", "game", "highscore", "menu",      "credits"};
    EXPECT_EQ(road.scenes, expected);
    EXPECT_TRUE(road.played.ended);
    EXPECT_GT(road.played.score, 250) << "the game entered the table";
    EXPECT_TRUE(road.watched.ended) << "the first watch played to the end";
    EXPECT_EQ(road.watched.score, road.played.score);
    EXPECT_EQ(road.watched.level, road.played.level);
    EXPECT_EQ(road.watched.lives, road.played.lives);
    EXPECT_EQ(road.watched.boards, road.played.boards);
    EXPECT_EQ(road.watchSteps, 200u) << "the press left the second watch at once";

    // The replay lies beside the table, named by the name entered.
    const std::string folder = journey.directory() + "/" + ReplayFolderName;
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        Replay replay;
        std::string error;
        ASSERT_TRUE(readReplay(entry.path().string(), replay, error)) << error;
        EXPECT_EQ(replay.name, "QA");
        EXPECT_EQ(replay.score, road.played.score);
        ++kept;
    }
    EXPECT_EQ(kept, 1);
    // Watching opened no level and kept nothing in the table.
    EXPECT_EQ(scratch::slurp(journey.directory() + "/highscores.plh").find("QA"),
              scratch::slurp(journey.directory() + "/highscores.plh").rfind("QA"));
}

// palletto --replay FILE --speed 4: the program opens on the replay, plays it
// four steps per step's time, and goes on to the table at its end.
TEST(ReplayJourney, TheCommandLineWatchesAReplayThenShowsTheTable)
{
    // A game paused at once and quit: nothing scored, level 1, five lives.
    Replay replay;
    replay.seed = {5, 6, 7, 8};
    replay.levels = {digestLevel(1, std::string(PALLETTO_RUN_DIR) + "/levels/1.lvl")};
    replay.score = 0;
    replay.level = 1;
    replay.lives = 5;
    tovi::InputRecord input;
    const struct {
        std::uint16_t buttons;
        int steps;
    } script[] = {{0, 10}, {mask(Button::Start), 4}, {0, 10}, {mask(Button::X), 4}, {0, 200}};
    for (const auto& part : script) {
        input.buttons = part.buttons;
        for (int i = 0; i < part.steps; ++i)
            replay.append(input);
    }
    scratch::TempDir dir;
    scratch::spit(dir.file("quit.txt"), serialiseReplay(replay));

    std::vector<std::string> scenes;
    GameResult watched;
    std::uint64_t firstGameStep = 0;
    std::uint64_t speed = 0;
    journey::Journey journey(
        [&](journey::Journey& j) {
            const std::string scene = j.scene();
            const bool arrived = scenes.empty() || scenes.back() != scene;
            if (arrived)
                scenes.push_back(scene);
            if (scene == "game" && arrived)
                firstGameStep = j.step();
            if (scene == "game")
                speed = std::max(speed, static_cast<std::uint64_t>(tovi::Application::instance().getSpeed()));
            if (scene == "highscore" && arrived) {
                watched = GameRecording::instance().getResult();
                j.wait(10);
                j.press(mask(Button::A));
            } else if (scene == "menu" && arrived) {
                for (int i = 0; i < 5; ++i)
                    j.press(mask(Button::Down));
                j.press(mask(Button::B));
            } else if (scene == "credits" && arrived) {
                j.wait(10);
                j.press(mask(Button::Start));
            }
        },
        true);
    journey.setArguments({"--replay", dir.file("quit.txt"), "--speed", "4"});
    EXPECT_EQ(journey.run(20000), 0);
    const std::vector<std::string> expected = {"splash", "game", "highscore", "menu", "credits"};
    EXPECT_EQ(scenes, expected);
    EXPECT_EQ(firstGameStep, 2u) << "the replay starts at the first step";
    EXPECT_EQ(speed, 4u);
    EXPECT_EQ(tovi::Application::instance().getSpeed(), 1) << "the table runs at the normal pace";
    EXPECT_TRUE(watched.ended);
    EXPECT_EQ(watched.score, 0);
    EXPECT_EQ(watched.level, 1);
    EXPECT_EQ(watched.lives, 5);
}
