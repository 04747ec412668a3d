// The menu's demo through the real program: the menu left alone, the demo shown with its mark, and the way back.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Application.h"
#include "Button.h"
#include "GameSession.h"
#include "Harness.h"
#include "Journey.h"
#include "MessageQueue.h"
#include "Music.h"
#include "ResourceManager.h"
#include "Screen.h"
#include "records/Replay.h"
#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/LevelData.h"
#include "rules/LevelFile.h"
#include "rules/Random.h"
#include "scenes/Demo.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneMenu.h"
#include "view/Text.h"

using tovi::Button;
using tovi::mask;

namespace {

// Steps of the menu left alone before the demo (100 a second).
const int IdleSteps = static_cast<int>(DemoIdleSeconds * 100.0f);

SceneGame* shownGame() { return dynamic_cast<SceneGame*>(tovi::Application::instance().getCurrentScene()); }
SceneMenu* shownMenu() { return dynamic_cast<SceneMenu*>(tovi::Application::instance().getCurrentScene()); }

// The mark is on screen: drawing it again where it goes changes no pixel (the
// font has no translucent pixels), where without it the board would show.
bool markShown(const SceneGame& game)
{
    const std::vector<std::uint16_t> before = screen::snapshot();
    game.getDemoMark().draw();
    return screen::snapshot() == before;
}

bool exists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

void quitProgram()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// The player's ways of doing something; each would act in the menu if the
// menu took it: Return plays the highlighted first item, Down moves on, Start
// rolls the credits, B confirms, a tap on "Play" starts a game.
enum class Input { ReturnKey, DownButton, StartButton, BButton, TapOnPlay, MouseMove };

const char* nameOf(Input input)
{
    switch (input) {
    case Input::ReturnKey: return "the Return key";
    case Input::DownButton: return "the Down button";
    case Input::StartButton: return "the Start button";
    case Input::BButton: return "the B button";
    case Input::TapOnPlay: return "a tap on Play";
    case Input::MouseMove: return "a move of the mouse";
    }
    return "";
}

void give(journey::Journey& j, Input input)
{
    switch (input) {
    case Input::ReturnKey: j.key(SDLK_RETURN, '\r'); break;
    case Input::DownButton: j.press(mask(Button::Down)); break;
    case Input::StartButton: j.press(mask(Button::Start)); break;
    case Input::BButton: j.press(mask(Button::B)); break;
    case Input::TapOnPlay:
        j.tap(static_cast<int>((SceneMenu::ItemLeft + SceneMenu::ItemRight) / 2),
              static_cast<int>(SceneMenu::ItemTop + SceneMenu::ItemHeight / 2));
        break;
    case Input::MouseMove: j.move(200, 150 + static_cast<int>(j.step() % 40)); break;
    }
}

// Twenty seconds after the last thing the player did, and not a step sooner,
// the demo starts, marked; each kind of input then ends it in the step it
// reaches the program, and the menu takes nothing of it: the highlight on
// "Play", nothing chosen, no other screen, and a whole new wait before the next demo.
TEST(MenuDemoJourney, StartsAfterTwentySecondsAloneAndAnyInputReturnsAtOnceChoosingNothing)
{
    const std::vector<Input> inputs = {Input::ReturnKey, Input::DownButton, Input::StartButton,
                                       Input::BButton,   Input::TapOnPlay,  Input::MouseMove};
    enum class Phase { Splash, Waiting, Watching, Leaving, Back, Done };
    Phase phase = Phase::Splash;
    std::size_t next = 0;
    // In the first wait: 0 nothing done yet, 1 Down pressed, 2 the mouse moved.
    int firstWait = 0;
    bool watched = false;
    std::uint64_t lastInput = 0;
    std::uint64_t inputAt = 0;
    std::uint64_t backAt = 0;
    Random::State playState{};
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) {
        faults.push_back(std::string(next < inputs.size() ? nameOf(inputs[next]) : "after all") + ": " + what);
    };
    journey::Journey journey(
        [&](journey::Journey& j) {
            if (phase == Phase::Splash && j.scene() == "splash") {
                j.press(mask(Button::Start));
            } else if (phase == Phase::Waiting && next == 0 && firstWait < 2) {
                // Input within the 20 seconds starts the wait anew.
                if (lastInput == 0) {
                    lastInput = j.step();
                    j.wait(IdleSteps - 100);
                    return;
                }
                lastInput = j.step();
                ++firstWait == 1 ? j.press(mask(Button::Down)) : j.move(10, 10);
                j.wait(IdleSteps - 100);
            } else if (phase == Phase::Watching && !watched) {
                watched = true;
                j.wait(300);
            } else if (phase == Phase::Watching) {
                SceneGame* game = shownGame();
                if (!game || !game->isDemo()) {
                    fault("the demo ended by itself");
                    phase = Phase::Done;
                    return;
                }
                if (!markShown(*game))
                    fault("no DEMO mark on screen");
                inputAt = j.step();
                give(j, inputs[next]);
                phase = Phase::Leaving;
            }
        },
        true);
    journey.watch([&](journey::Journey& j) {
        const std::string scene = j.scene();
        switch (phase) {
        case Phase::Splash:
            if (scene == "menu") {
                phase = Phase::Waiting;
                playState = playRandom().getState();
            }
            break;
        case Phase::Waiting:
            if (scene == "game") {
                const std::uint64_t waited = j.step() - lastInput;
                if (next == 0 && firstWait < 2)
                    fault("the demo began " + std::to_string(waited) + " steps after an input");
                // The input reaches the menu a step or two after it is given,
                // and the game shows a step after the menu started it.
                else if (waited < static_cast<std::uint64_t>(IdleSteps) || waited > IdleSteps + 4u)
                    fault("the demo began " + std::to_string(waited) + " steps after the last input");
                if (!shownGame()->isDemo())
                    fault("the game on screen is no demo");
                watched = false;
                phase = Phase::Watching;
            } else if (scene != "menu") {
                fault("the menu went on to " + scene);
                phase = Phase::Done;
            } else if (j.step() > lastInput + 3 * IdleSteps) {
                fault("no demo");
                phase = Phase::Done;
            }
            break;
        case Phase::Watching:
            if (Mix_Playing(-1) != 0)
                fault("the demo plays sound effects");
            break;
        case Phase::Leaving:
            if (scene == "menu") {
                backAt = j.step();
                // A tap or a move is read in the step it comes, a key or a
                // button at the end of it; the menu follows in that step.
                if (backAt > inputAt + 2)
                    fault("the menu came back " + std::to_string(backAt - inputAt) + " steps after the input");
                if (playRandom().getState() != playState)
                    fault("the play generator did not get its state back");
                phase = Phase::Back;
            } else if (scene != "game") {
                fault("the demo went on to " + scene);
                phase = Phase::Done;
            }
            break;
        case Phase::Back:
            if (scene != "menu") {
                fault("the input went on to " + scene);
                phase = Phase::Done;
            } else if (j.step() == backAt + 100) {
                if (shownMenu()->getSelection() != 0)
                    fault("the input highlighted item " + std::to_string(shownMenu()->getSelection()));
                lastInput = backAt;
                phase = ++next < inputs.size() ? Phase::Waiting : Phase::Done;
            }
            break;
        case Phase::Done: quitProgram(); break;
        }
    });
    EXPECT_EQ(journey.run(40000), 0);
    EXPECT_EQ(phase, Phase::Done);
    EXPECT_EQ(next, inputs.size());
    for (const std::string& f : faults)
        ADD_FAILURE() << f;
}

// Left alone, the demo plays levels 1 to 3 to the score it was made with,
// under the menu's music and without a sound of its own; then the menu is
// back, nothing was kept, and another 20 seconds bring the demo again.
TEST(MenuDemoJourney, PlaysToItsEndAndTheMenuWaitsAgain)
{
    Replay shipped;
    std::string error;
    ASSERT_TRUE(readReplay(std::string(PALLETTO_RUN_DIR) + "/" + DemoPath, shipped, error)) << error;

    std::vector<std::string> scenes;
    std::set<int> levels;
    int lastScore = -1;
    int lastLost = -1;
    bool effects = false;
    bool gameMusic = false;
    bool menuMusicThroughout = true;
    bool allDemo = true;
    bool marked = true;
    std::uint64_t backAt = 0;
    std::uint64_t againAt = 0;
    journey::Journey journey(
        [&](journey::Journey& j) {
            if (j.scene() == "splash")
                j.press(mask(Button::Start));
        },
        true);
    journey.watch([&](journey::Journey& j) {
        const std::string scene = j.scene();
        if (scenes.empty() || scenes.back() != scene)
            scenes.push_back(scene);
        if (scene == "game" && backAt == 0) {
            const SceneGame& game = *shownGame();
            allDemo = allDemo && game.isDemo();
            levels.insert(game.getState().levelNumber);
            lastScore = game.getState().score;
            lastLost = game.getState().lostCount;
            effects = effects || Mix_Playing(-1) != 0;
            gameMusic = gameMusic || ResourceManager::instance().getMusic("game").isCurrent();
            menuMusicThroughout = menuMusicThroughout && ResourceManager::instance().getMusic("menu").isCurrent();
            if (j.step() % 500 == 0)
                marked = marked && markShown(game);
        } else if (scene == "menu" && levels.size() > 0 && backAt == 0) {
            backAt = j.step();
        } else if (scene == "game" && againAt == 0) {
            againAt = j.step();
            quitProgram();
        }
    });
    EXPECT_EQ(journey.run(60000), 0);

    const std::vector<std::string> expected = {"splash", "menu", "game", "menu", "game"};
    EXPECT_EQ(scenes, expected);
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(allDemo);
    EXPECT_TRUE(marked);
    EXPECT_EQ(lastScore, shipped.score) << "the demo played to another score than it was made with";
    EXPECT_EQ(Lives - lastLost, shipped.lives);
    EXPECT_FALSE(effects) << "the demo played sound effects";
    EXPECT_FALSE(gameMusic) << "the demo started the game's music";
    EXPECT_TRUE(menuMusicThroughout) << "the menu's music stopped under the demo";
    EXPECT_FALSE(exists(journey.directory() + "/progress.txt")) << "the demo kept progress";
    EXPECT_FALSE(exists(journey.directory() + "/highscores.plh")) << "the demo reached the table";
    EXPECT_GE(againAt - backAt, static_cast<std::uint64_t>(IdleSteps));
    EXPECT_LE(againAt - backAt, IdleSteps + 2u);
}

// A demo whose game is lost (here: one tap on a switch, the first turn the
// first level waits for, then no input at all, on the busiest level put in
// the first one's place) goes back to the menu at the game's end, not to the
// high score table, before its input runs out.
TEST(MenuDemoJourney, ALostDemoEndsInTheMenuNotTheTable)
{
    std::vector<std::string> scenes;
    int lost = 0;
    journey::Journey journey(
        [&](journey::Journey& j) {
            if (j.scene() == "splash")
                j.press(mask(Button::Start));
        },
        true);
    journey.shipOnly(30);
    journey.watch([&](journey::Journey& j) {
        if (j.step() == 1) {
            ASSERT_EQ(unlink("levels/1.lvl"), 0);
            ASSERT_EQ(symlink((std::string(PALLETTO_RUN_DIR) + "/levels/30.lvl").c_str(), "levels/1.lvl"), 0);
            ASSERT_EQ(unlink("demo"), 0);
            ASSERT_EQ(mkdir("demo", 0755), 0);
            Replay idle;
            idle.seed = Random(7).getState();
            idle.levels.push_back(digestLevel(1, "levels/1.lvl"));
            idle.level = 1;
            // A tap on the level's first switch when the truck has come, then nothing.
            LevelData board;
            loadLevelFile(board, "levels/1.lvl");
            tovi::Vector2f point;
            for (const BoardObject* tile : board.tiles)
                if (tile && tile->isSwitch) {
                    point = boardToScreen(tile->position);
                    break;
                }
            for (BoardObject* tile : board.tiles)
                delete tile;
            tovi::InputRecord tap;
            tap.pointerX = static_cast<int>(point.x);
            tap.pointerY = static_cast<int>(point.y);
            tap.pointerDown = true;
            tovi::InputRecord rest;
            rest.pointerX = tap.pointerX;
            rest.pointerY = tap.pointerY;
            idle.addRun(tovi::InputRecord(), 300);
            idle.addRun(tap, 2);
            idle.addRun(rest, MaxRunSteps);
            std::ofstream(DemoPath) << serialiseReplay(idle);
        }
        const std::string scene = j.scene();
        if (scenes.empty() || scenes.back() != scene)
            scenes.push_back(scene);
        if (scene == "game")
            lost = shownGame()->getState().lostCount;
        else if (scene == "menu" && scenes.size() > 3)
            quitProgram();
    });
    EXPECT_EQ(journey.run(60000), 0);
    const std::vector<std::string> expected = {"splash", "menu", "game", "menu"};
    EXPECT_EQ(scenes, expected);
    EXPECT_EQ(lost, Lives) << "the demo ended before its game was lost";
    EXPECT_FALSE(exists(journey.directory() + "/highscores.plh"));
}

// A demo that cannot be shown leaves the menu as it is, however long it is
// left alone: no other screen, no feed in place of the player's input, the
// play generator untouched. The shipped demo, last, shows that the menu
// would have started one.
TEST(MenuDemoJourney, AMissingOrBrokenDemoLeavesTheMenuAsItIs)
{
    harness::openGameRun(false);
    ASSERT_EQ(unlink("demo"), 0);
    ASSERT_EQ(mkdir("demo", 0755), 0);
    std::string shippedText;
    {
        std::ifstream in(std::string(PALLETTO_RUN_DIR) + "/" + DemoPath, std::ios::binary);
        shippedText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Replay shipped;
    std::string error;
    ASSERT_TRUE(parseReplay(shippedText, shipped, error)) << error;
    Replay otherLevels = shipped;
    otherLevels.levels[1].digest ^= 1;
    Replay noInput = shipped;
    noInput.clearRuns();
    std::string otherVersion = shippedText;
    otherVersion.replace(0, otherVersion.find('\n'), "palletto replay 99");

    struct Case {
        const char* name;
        std::function<void()> make;
        bool shows;
    };
    const auto write = [](const std::string& text) { return [text] { std::ofstream(DemoPath) << text; }; };
    const Case cases[] = {
        {"no file", [] {}, false},
        {"a folder in its place", [] { mkdir(DemoPath, 0755); }, false},
        {"an empty file", write(""), false},
        {"bytes of no replay",
         write(std::string("\x7f"
                           "ELF\0\xff\xfe garbage\n",
                           16)),
         false},
        {"another version", write(otherVersion), false},
        {"cut short", write(shippedText.substr(0, shippedText.size() / 2)), false},
        {"made on another level 2", write(serialiseReplay(otherLevels)), false},
        {"no input", write(serialiseReplay(noInput)), false},
        {"the shipped demo", write(shippedText), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rmdir(DemoPath);
        unlink(DemoPath);
        c.make();
        MessageQueue::instance().push(Channel::Application, Message::changeScene("menu"));
        harness::steps(1);
        const Random::State before = playRandom().getState();
        harness::steps(IdleSteps + 2);
        if (c.shows) {
            EXPECT_EQ(harness::currentScene(), "game");
            EXPECT_TRUE(shownGame() && shownGame()->isDemo());
            continue;
        }
        EXPECT_EQ(harness::currentScene(), "menu");
        EXPECT_EQ(tovi::Application::instance().getInputFeed(), nullptr);
        EXPECT_FALSE(shownMenu()->getDemo().isRunning());
        EXPECT_EQ(playRandom().getState(), before);
        EXPECT_EQ(shownMenu()->getSelection(), 0);
    }
}

}  // namespace
