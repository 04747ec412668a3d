// Whole games through the real program: main's start-up, every scene registered by
// static initialisation, the real media and levels, scores written to a temporary folder.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "Application.h"
#include "AutoPlayer.h"
#include "Button.h"
#include "Journey.h"
#include "Music.h"
#include "ResourceManager.h"
#include "records/Progress.h"
#include "rules/Board.h"
#include "rules/Random.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneHighscore.h"
#include "view/Keyboard.h"
#include "view/MediaCatalogue.h"

using tovi::Button;
using tovi::mask;

namespace {

SceneGame& game() { return *dynamic_cast<SceneGame*>(tovi::Application::instance().getCurrentScene()); }
SceneHighscore& highscores() { return *dynamic_cast<SceneHighscore*>(tovi::Application::instance().getCurrentScene()); }

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What every road keeps: the scenes passed through, in order.
struct Road {
    std::vector<std::string> scenes;
    std::string lastScene;

    // Seeds the crates alike on every run at the first step, records the
    // scene this step's update will see, and tells whether it was just entered.
    std::string follow(const journey::Journey& j, bool& arrived)
    {
        if (j.step() == 1)
            playRandom().setSeed(1);
        const std::string scene = j.scene();
        if (scenes.empty() || scenes.back() != scene)
            scenes.push_back(scene);
        arrived = scene != lastScene;
        lastScene = scene;
        return scene;
    }
};

// Menu -> Play, pause level 1 and go on, win it with the automated player, lose five crates in
// level 2, name the score on the keyboard, back to the menu, Quit, and Start
// on the credits. The same road by buttons or by touch (and Escape to end).
struct GameRoad : Road {
    explicit GameRoad(bool touch_) : touch(touch_) {}
    bool touch;
    int menuVisits = 0;
    int levelOneScore = -1;
    int levelOneLives = -1;
    int levelOneCrates = -1;
    int levelTwoStartScore = -1;
    int levelTwoLost = 0;
    bool keyboardSeen = false;
    int levelOneCalls = 0;
    int pauseStage = 0;
    bool pausedSeen = false;
    bool resumedAfterPause = false;
    bool typed = false;
    bool left = false;
    int finalScore = -1;
    harness::AutoPlayer player;

    void operator()(journey::Journey& j)
    {
        bool arrived = false;
        const std::string scene = follow(j, arrived);
        if (scene == "splash") {
            touch ? j.tap(160, 120) : j.press(mask(Button::A));
        } else if (scene == "menu" && arrived) {
            ++menuVisits;
            if (menuVisits == 1) {
                touch ? j.tap(60, 90) : j.press(mask(Button::B));
            } else if (touch) {
                j.tap(60, 79 + 32 * 4 + 16);  // "Quit"
            } else {
                for (int i = 0; i < 5; ++i)
                    j.press(mask(Button::Down));
                j.press(mask(Button::B));
            }
        } else if (scene == "game") {
            playGame(j);
        } else if (scene == "highscore") {
            nameTheScore(j);
        } else if (scene == "credits" && arrived) {
            j.wait(10);
            // Only Start (Escape) leaves the program from the credits: the
            // touch player takes the key.
            touch ? j.key(SDLK_ESCAPE) : j.press(mask(Button::Start));
        }
    }

    void playGame(journey::Journey& j)
    {
        const GameState& state = game().getState();
        if (state.levelNumber == 1) {
            // Pause and go on: the Start button, or a tap on the pause button.
            const tovi::Vector2f button = game().getPauseButton().getPosition();
            if (pauseStage == 0 && ++levelOneCalls == 300) {
                pauseStage = 1;
            } else if (pauseStage == 1) {
                pausedSeen = game().isPaused();
                pauseStage = 2;
            } else if (pauseStage == 2) {
                resumedAfterPause = !game().isPaused();
                pauseStage = 3;
            }
            if (pauseStage == 1 || (pauseStage == 2 && pausedSeen)) {
                touch ? j.tap(static_cast<int>(button.x), static_cast<int>(button.y)) : j.press(mask(Button::Start));
                j.wait(20);
                return;
            }
            if (game().isEnding() && game().isWon()) {
                levelOneScore = state.score;
                levelOneLives = Lives - state.lostCount;
                levelOneCrates = state.deliveredCount;
            }
            if (const BoardObject* urgent = player.choose()) {
                const tovi::Vector2f point = boardToScreen(urgent->position);
                j.tap(static_cast<int>(point.x), static_cast<int>(point.y));
            }
        } else if (state.levelNumber == 2) {
            // Lets every crate go where the switches send it until five are lost.
            if (levelTwoStartScore < 0)
                levelTwoStartScore = state.score;
            levelTwoLost = state.lostCount;
            finalScore = state.score;
        }
    }

    void nameTheScore(journey::Journey& j)
    {
        const Keyboard* keyboard = highscores().getKeyboard();
        if (keyboard && keyboard->isActive() && !typed) {
            keyboardSeen = true;
            typed = true;
            if (touch) {
                j.tap(12 + 14, 120 + 14);   // Q
                j.tap(27 + 14, 150 + 14);   // A
                j.tap(237 + 36, 210 + 14);  // Return
            } else {
                // Q is the first key any direction highlights; from it, down to A,
                // down twice to the space bar and right to Return.
                const Button keys[] = {Button::Right, Button::B,    Button::Down,  Button::B,
                                       Button::Down,  Button::Down, Button::Right, Button::B};
                for (Button b : keys)
                    j.press(mask(b));
            }
        } else if ((!keyboard || !keyboard->isActive()) && !left) {
            left = true;
            j.wait(10);
            touch ? j.tap(160, 40) : j.press(mask(Button::A));
        }
    }
};

void expectTheWholeRoad(bool touch)
{
    GameRoad road(touch);
    journey::Journey journey([&road](journey::Journey& j) { road(j); }, !touch);
    EXPECT_EQ(journey.run(200000), 0);
    EXPECT_LT(journey.step(), 200000u) << "the program did not end by itself";

    const std::vector<std::string> expected = {"splash", "menu", "game", "highscore", "menu", "credits"};
    EXPECT_EQ(road.scenes, expected);
    EXPECT_GT(road.levelOneScore, 250) << "level 1 won with a score that enters the table";
    EXPECT_EQ(road.levelTwoStartScore, road.levelOneScore) << "level 2 starts with the score carried over";
    EXPECT_EQ(road.levelTwoLost, 5);
    EXPECT_TRUE(road.pausedSeen);
    EXPECT_TRUE(road.resumedAfterPause);
    EXPECT_TRUE(road.keyboardSeen);
    const std::string saved = fileText(journey.directory() + "/highscores.plh");
    EXPECT_NE(saved.find(std::to_string(road.finalScore) + "=QA\n"), std::string::npos) << saved;

    // Level 2 was reached, and level 1's result is its best.
    Progress progress;
    ASSERT_EQ(progress.read(journey.directory() + "/" + Progress::FileName), Progress::FileState::Read);
    EXPECT_EQ(progress.getReached(), 2);
    ASSERT_NE(progress.best(1), nullptr);
    EXPECT_EQ(progress.best(1)->score, road.levelOneScore);
    EXPECT_EQ(progress.best(1)->lives, road.levelOneLives);
    EXPECT_EQ(progress.best(1)->crates, road.levelOneCrates);
    EXPECT_GT(road.levelOneCrates, 0);
    EXPECT_EQ(progress.best(2), nullptr) << "a lost level is no result";

    // Every screen was shown: each name the game asked for is in the catalogue,
    // and every entry of the catalogue loaded from the shipped media.
    ResourceManager& media = ResourceManager::instance();
    EXPECT_EQ(media.getUnknownNames(), std::set<std::string>{});
    for (const ResourceManager::ImageEntry& entry : mediaCatalogue().images)
        EXPECT_NE(media.getImage(entry.name).getSurface(), nullptr) << entry.name;
    for (const ResourceManager::FileEntry& entry : mediaCatalogue().sounds)
        EXPECT_NE(media.getSoundBuffer(entry.name).getChunk(), nullptr) << entry.name;
    for (const ResourceManager::FileEntry& entry : mediaCatalogue().music)
        EXPECT_TRUE(media.getMusic(entry.name).isLoaded()) << entry.name;
}

TEST(GameJourney, ByButtonsFromTheSplashToTheTableAndOut) { expectTheWholeRoad(false); }

TEST(GameJourney, ByTouchOnlyWithoutAJoystick) { expectTheWholeRoad(true); }

// The same road on a desktop keyboard alone, with no joystick and no mouse:
// Return, arrows, Escape and P, Backspace, and the name typed on the keys.
// Every key is a quick tap, pressed and released within one step.
struct KeyboardRoad : Road {
    int menuVisits = 0;
    int levelOneCalls = 0;
    int pauseStage = 0;
    bool pausedSeen = false;
    bool resumedAfterPause = false;
    int levelOneScore = -1;
    int moves = 0;
    int toggles = 0;
    bool quitAsked = false;
    bool quitSeen = false;
    int finalScore = -1;
    bool typed = false;
    bool left = false;
    harness::AutoPlayer player;

    void operator()(journey::Journey& j)
    {
        bool arrived = false;
        const std::string scene = follow(j, arrived);
        if (scene == "splash") {
            j.key(SDLK_RETURN, '\r');
        } else if (scene == "menu" && arrived) {
            if (++menuVisits == 1) {
                j.key(SDLK_KP_ENTER);  // "Play", highlighted from the start
            } else {
                j.key(SDLK_ESCAPE);  // straight to the credits
            }
        } else if (scene == "game") {
            playGame(j);
        } else if (scene == "highscore") {
            nameTheScore(j);
        } else if (scene == "credits" && arrived) {
            j.wait(10);
            j.key(SDLK_ESCAPE);
        }
    }

    void playGame(journey::Journey& j)
    {
        const GameState& state = game().getState();
        if (state.levelNumber != 1) {
            // Level 2: pause with Escape and quit with Backspace.
            finalScore = state.score;
            quitSeen = game().isEnding() && !game().isWon();
            if (!quitAsked) {
                quitAsked = true;
                j.key(SDLK_ESCAPE);
                j.key(SDLK_BACKSPACE);
            }
            return;
        }
        if (pauseStage == 0 && ++levelOneCalls == 300) {
            pauseStage = 1;
            j.key(SDLK_ESCAPE);
            j.wait(20);
            return;
        }
        if (pauseStage == 1) {
            pausedSeen = game().isPaused();
            pauseStage = 2;
            j.key(SDLK_p, 'p');
            j.wait(20);
            return;
        }
        if (pauseStage == 2) {
            resumedAfterPause = !game().isPaused();
            pauseStage = 3;
        }
        if (game().isEnding() && game().isWon())
            levelOneScore = state.score;
        const BoardObject* wanted = player.choose();
        if (!wanted)
            return;
        if (state.selectedSwitch == wanted) {
            ++toggles;
            toggles % 2 ? j.key(SDLK_RETURN, '\r') : j.key(SDLK_SPACE, ' ');
            return;
        }
        // The cursor keys move it in screen directions, which the board turns
        // by 45 degrees: take the one of the eight that points at the switch.
        ++moves;
        const tovi::Vector2f from = state.selectedSwitch ? state.selectedSwitch->position : wanted->position;
        tovi::Vector2f toward = wanted->position - from;
        toward.normalise();
        float best = -2.0f;
        int bestX = 0;
        int bestY = 0;
        for (int x = -1; x <= 1; ++x) {
            for (int y = -1; y <= 1; ++y) {
                tovi::Vector2f board(static_cast<float>(x - y), static_cast<float>(x + y));
                board.normalise();
                if ((x || y) && board.dot(toward) > best) {
                    best = board.dot(toward);
                    bestX = x;
                    bestY = y;
                }
            }
        }
        std::deque<std::pair<int, std::uint16_t>> keys;
        if (bestX)
            keys.push_back({bestX > 0 ? SDLK_RIGHT : SDLK_LEFT, 0});
        if (bestY)
            keys.push_back({bestY > 0 ? SDLK_DOWN : SDLK_UP, 0});
        j.keys(keys);
        j.wait(20);  // a held direction moves again only after 20 steps
    }

    void nameTheScore(journey::Journey& j)
    {
        const Keyboard* keyboard = highscores().getKeyboard();
        if (keyboard && keyboard->isActive() && !typed) {
            typed = true;
            const std::pair<int, std::uint16_t> keys[] = {{SDLK_k, 'k'}, {SDLK_e, 'E'},      {SDLK_y, 'y'},
                                                          {SDLK_1, '1'}, {SDLK_SPACE, ' '},  {SDLK_BACKSPACE, 8},
                                                          {SDLK_s, 's'}, {SDLK_RETURN, '\r'}};
            for (const auto& k : keys)
                j.key(k.first, k.second);
        } else if ((!keyboard || !keyboard->isActive()) && !left) {
            left = true;
            j.wait(10);
            j.key(SDLK_ESCAPE);
        }
    }
};

TEST(GameJourney, ByKeyboardAloneFromTheSplashToTheTableAndOut)
{
    KeyboardRoad road;
    journey::Journey journey([&road](journey::Journey& j) { road(j); }, false);
    EXPECT_EQ(journey.run(200000), 0);
    EXPECT_LT(journey.step(), 200000u) << "the program did not end by itself";

    const std::vector<std::string> expected = {"splash", "menu", "game", "highscore", "menu", "credits"};
    EXPECT_EQ(road.scenes, expected);
    EXPECT_TRUE(road.pausedSeen);
    EXPECT_TRUE(road.resumedAfterPause);
    EXPECT_GT(road.toggles, 0);
    EXPECT_GT(road.levelOneScore, 250) << "level 1 won with a score that enters the table";
    EXPECT_TRUE(road.quitSeen) << "Backspace quits while paused";
    EXPECT_EQ(road.finalScore, road.levelOneScore);
    const std::string saved = fileText(journey.directory() + "/highscores.plh");
    EXPECT_NE(saved.find(std::to_string(road.finalScore) + "=KEYS\n"), std::string::npos) << saved;
}

// Menu -> how-to-play through its four pages -> menu -> credits, with the menu
// music started once and never restarted.
TEST(GameJourney, TutorialAndBackKeepTheMenuMusicRunning)
{
    std::vector<std::string> scenes;
    int menuVisits = 0;
    bool fadeInEnded = false;
    bool restarted = false;
    bool menuTrackThroughout = true;
    std::string lastScene;
    bool acted = false;
    tovi::Music* menuMusic = nullptr;
    journey::Journey journey(
        [&](journey::Journey& j) {
            // The menu waits out the music's fade-in in real time, which may
            // be longer than it waits before its demo: this road has none.
            if (j.step() == 1)
                unlink("demo");
            const std::string scene = j.scene();
            if (scene != lastScene)
                acted = false;
            lastScene = scene;
            if (scenes.empty() || scenes.back() != scene)
                scenes.push_back(scene);
            if (menuMusic) {
                menuTrackThroughout = menuTrackThroughout && menuMusic->isCurrent();
                const Mix_Fading fading = Mix_FadingMusic();
                if (fading == MIX_NO_FADING)
                    fadeInEnded = true;
                else if (fading == MIX_FADING_IN && fadeInEnded)
                    restarted = true;
            }
            if (scene == "splash") {
                j.press(mask(Button::Start));
            } else if (scene == "menu") {
                if (!menuMusic)
                    menuMusic = &ResourceManager::instance().getMusic("menu");
                // Wait out the fade-in (real time) so a restart would show.
                if (Mix_FadingMusic() != MIX_NO_FADING || acted)
                    return;
                acted = true;
                ++menuVisits;
                if (menuVisits == 1) {
                    for (int i = 0; i < 2; ++i)
                        j.press(mask(Button::Down));
                    j.press(mask(Button::B));
                } else {
                    j.press(mask(Button::Start));
                }
            } else if (scene == "howtoplay" && !acted) {
                acted = true;
                for (int page = 0; page < 4; ++page)
                    j.press(mask(Button::B));
            } else if (scene == "credits" && !acted) {
                acted = true;
                j.wait(5);
                j.press(mask(Button::Start));
            }
        },
        true);
    EXPECT_EQ(journey.run(100000), 0);
    const std::vector<std::string> expected = {"splash", "menu", "howtoplay", "menu", "credits"};
    EXPECT_EQ(scenes, expected);
    EXPECT_TRUE(fadeInEnded);
    EXPECT_FALSE(restarted) << "the menu music started again";
    EXPECT_TRUE(menuTrackThroughout);
}

// A game played through every level there is (two in this run folder) ends
// on the high score screen, which receives the score of the whole game.
TEST(GameJourney, PastTheLastLevelTheHighScoreScreenGetsTheScore)
{
    harness::AutoPlayer player;
    int lastLevel = 0;
    int scoreSoFar = -1;
    int offered = -1;
    bool menuDone = false;
    journey::Journey journey(
        [&](journey::Journey& j) {
            if (j.step() == 1)
                playRandom().setSeed(1);
            const std::string scene = j.scene();
            if (scene == "splash") {
                j.press(mask(Button::A));
            } else if (scene == "menu" && !menuDone) {
                menuDone = true;
                j.press(mask(Button::B));
            } else if (scene == "game") {
                lastLevel = game().getState().levelNumber;
                scoreSoFar = game().getState().score;
                if (const BoardObject* urgent = player.choose()) {
                    const tovi::Vector2f point = boardToScreen(urgent->position);
                    j.tap(static_cast<int>(point.x), static_cast<int>(point.y));
                }
            } else if (scene == "highscore" && offered < 0) {
                const HighscoreEntry* entry = highscores().getNewEntry();
                offered = entry ? entry->score : 0;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        },
        true);
    journey.shipOnly(2);
    EXPECT_EQ(journey.run(100000), 0);
    // Level 3 has no file: its load hands over to the high score screen at once.
    EXPECT_EQ(lastLevel, 2);
    EXPECT_GT(scoreSoFar, 0);
    EXPECT_EQ(offered, scoreSoFar);
}

}  // namespace
