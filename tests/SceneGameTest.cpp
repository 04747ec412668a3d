#include <gtest/gtest.h>
#include <malloc.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "Application.h"
#include "GameSession.h"
#include "Harness.h"
#include "Image.h"
#include "Platform.h"
#include "ResourceManager.h"
#include "rules/Board.h"
#include "rules/Direction.h"
#include "rules/Random.h"
#include "scenes/Messages.h"
#include "scenes/SceneGame.h"
#include "view/BoardPictures.h"
#include "view/Prompt.h"

using tovi::Button;
using tovi::mask;
using tovi::Vector2f;

namespace {

// Four lone switches at (8, 6), (11, 6), (10, 8), (12, 10) and a blue gate: no
// truck, so nothing moves and the level never ends.
const std::vector<std::string> SwitchBoard = {
    "..................", "..................", "..................", "..................", "..................",
    "..................", "........F..F......", "..................", "..........F.......", "..................",
    "............F.....", "..................", ".....J............",
};

tovi::Image* picture(const char* name) { return &ResourceManager::instance().getImage(name); }
// The pause banner names the handheld's buttons there, and the keys on a desktop where no pad was used.
const char* pausedBanner() { return tovi::isHandheld() ? "text paused" : "text paused keys"; }

const BoardObject* switchAt(const SceneGame& game, int column, int row)
{
    for (const BoardObject* s : game.getState().switches) {
        if (static_cast<int>(s->position.x) == column && static_cast<int>(s->position.y) == row)
            return s;
    }
    return nullptr;
}

bool isSelected(const SceneGame& game, int column, int row)
{
    return game.getState().selectedSwitch && game.getState().selectedSwitch == switchAt(game, column, row);
}

int crateCount(const SceneGame& game)
{
    int count = 0;
    for (const BoardObject* object : game.getState().objects)
        count += object->kind == Crate ? 1 : 0;
    return count;
}

// Whether a mixer channel has played the named sound since it was last reused.
bool soundWasStarted(const char* name)
{
    const Mix_Chunk* chunk = ResourceManager::instance().getSoundBuffer(name).getChunk();
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (chunk && Mix_GetChunk(channel) == chunk)
            return true;
    }
    return false;
}

class GameSceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        harness::openGameRun(true);
        // Room for every blip of a busy step, so the sound a test watches for always gets a channel.
        Mix_AllocateChannels(64);
        recorder = &harness::recordFinalScores();
    }

    SceneGame& enter(const std::vector<std::string>& rows, int number = 2, int score = 0)
    {
        harness::LevelText text;
        text.rows = rows;
        text.truckCount = 5;
        harness::writeLevel(number, text);
        harness::enterGame(number, score);
        return harness::gameScene();
    }

    harness::ScoreRecorder* recorder = nullptr;
};

TEST_F(GameSceneTest, LoadsTheLevelFromTheMessagesWithTheCarriedScore)
{
    SceneGame& game = enter(SwitchBoard, 3, 1250);
    EXPECT_EQ(harness::currentScene(), "game");
    EXPECT_EQ(game.getState().levelNumber, 3);
    EXPECT_EQ(game.getState().score, 1250);
    EXPECT_EQ(game.getState().switches.size(), 4u);
    EXPECT_FALSE(game.isPaused());
    EXPECT_FALSE(game.isEnding());
    EXPECT_EQ(game.getState().icons.size(), 5u);
    harness::steps(1);
    EXPECT_EQ(game.getScoreText().getText(), "SCORE   1250");
}

// Two Level messages waiting at once: the last one is played (a level path
// glued from both would end the game at once).
TEST_F(GameSceneTest, OfTwoQueuedLevelsTheLastIsPlayed)
{
    harness::LevelText losing;
    losing.rows = harness::LosingBoard;
    harness::writeLevel(2, losing);
    harness::LevelText switches;
    switches.rows = SwitchBoard;
    harness::writeLevel(3, switches);
    MessageQueue& queue = MessageQueue::instance();
    queue.push(Channel::Application, Message::changeScene("game"));
    queue.push(Channel::Game, Message::of(GameMessage::Level, 2));
    queue.push(Channel::Game, Message::of(GameMessage::Level, 3));
    queue.push(Channel::Game, Message::of(GameMessage::Score, 40));
    harness::steps(2);
    EXPECT_EQ(harness::currentScene(), "game");
    const SceneGame& game = harness::gameScene();
    EXPECT_EQ(game.getState().levelNumber, 3);
    EXPECT_EQ(game.getState().switches.size(), 4u);
    EXPECT_EQ(game.getState().score, 40);
    EXPECT_TRUE(recorder->getScores().empty());
}

TEST_F(GameSceneTest, HoldingStartPausesOnceAndAReleasedPressResumes)
{
    SceneGame& game = enter(SwitchBoard);
    harness::steps(3);
    harness::hold(Button::Start);
    harness::steps(2);
    ASSERT_TRUE(game.isPaused());
    EXPECT_EQ(game.getPauseButton().getImage(), picture("button pause active"));
    const int stepsBefore = game.getState().stepCount;
    harness::steps(100);
    EXPECT_TRUE(game.isPaused());
    EXPECT_EQ(game.getState().stepCount, stepsBefore) << "play stands still while paused";
    harness::releaseAll();
    harness::steps(3);
    EXPECT_TRUE(game.isPaused());
    harness::press(mask(Button::Start));
    EXPECT_FALSE(game.isPaused());
    EXPECT_EQ(game.getOverlay(), nullptr) << "resuming removes the paused text at once";
}

TEST_F(GameSceneTest, AButtonHeldWhenTheLevelOpensDoesNothingUntilReleased)
{
    SceneGame& game = enter(SwitchBoard);
    harness::steps(3);
    harness::hold(Button::Start);
    harness::steps(2);
    ASSERT_TRUE(game.isPaused());
    // Still held while the next level opens.
    enter(SwitchBoard, 3);
    harness::steps(10);
    EXPECT_FALSE(game.isPaused());
    harness::releaseAll();
    harness::steps(2);
    harness::press(mask(Button::Start));
    EXPECT_TRUE(game.isPaused());
}

TEST_F(GameSceneTest, XAndBShareOneLatch)
{
    SceneGame& game = enter(SwitchBoard);
    harness::steps(2);
    harness::press(mask(Button::Start));
    ASSERT_TRUE(game.isPaused());
    // B while paused, with resume highlighted, does nothing; X pressed while B is
    // still held finds the shared latch set and does nothing either.
    harness::hold(Button::B);
    harness::steps(5);
    harness::hold(Button::B | Button::X);
    harness::steps(5);
    EXPECT_FALSE(game.isEnding());
    harness::releaseAll();
    harness::steps(2);
    harness::press(mask(Button::X));
    EXPECT_TRUE(game.isEnding());
}

TEST_F(GameSceneTest, BTogglesTheSelectedSwitchOncePerPress)
{
    SceneGame& game = enter(SwitchBoard);
    harness::steps(25);
    harness::press(mask(Button::B));
    harness::steps(2);
    EXPECT_TRUE(switchAt(game, 8, 6)->switchState) << "B with no switch selected does nothing";

    harness::press(mask(Button::Down));
    harness::steps(10);
    ASSERT_TRUE(isSelected(game, 8, 6));
    harness::hold(Button::B);
    harness::steps(60);
    harness::releaseAll();
    harness::steps(2);
    EXPECT_FALSE(switchAt(game, 8, 6)->switchState);
    harness::press(mask(Button::B));
    EXPECT_TRUE(switchAt(game, 8, 6)->switchState);
}

TEST_F(GameSceneTest, TheCursorSelectsFirstThenMovesAndRepeatsEvery21Steps)
{
    SceneGame& game = enter(SwitchBoard);
    harness::steps(25);
    // Left is away from every switch: the first press still selects the first switch.
    harness::hold(Button::Left);
    harness::steps(2);
    harness::releaseAll();
    int waited = 0;
    while (!game.getState().selectedSwitch && waited < 20) {
        harness::steps(1);
        ++waited;
    }
    EXPECT_TRUE(isSelected(game, 8, 6));
    EXPECT_EQ(waited, 6) << "the selection moves 6 steps after the press is seen";
    harness::steps(30);

    // Held right: from (8, 6) to (10, 8), then 21 steps later to (12, 10).
    harness::hold(Button::Right);
    std::vector<int> moves;
    const BoardObject* last = game.getState().selectedSwitch;
    for (int step = 0; step < 80; ++step) {
        harness::steps(1);
        if (game.getState().selectedSwitch != last) {
            moves.push_back(step);
            last = game.getState().selectedSwitch;
        }
    }
    harness::releaseAll();
    ASSERT_EQ(moves.size(), 2u) << "the last switch down there keeps the selection";
    EXPECT_EQ(moves[1] - moves[0], 21);
    EXPECT_TRUE(isSelected(game, 12, 10));
}

TEST_F(GameSceneTest, TwoDirectionsWithinSixStepsMakeADiagonal)
{
    struct Case {
        int secondAfter;
        int column;
        int row;
    };
    // Right then Up within the window: board direction +column, to (11, 6).
    // Up seen only after the selection moved: Right alone to (10, 8), then
    // the new press of Up moves again, with Right still held, to (12, 10).
    for (const Case& c : {Case{3, 11, 6}, Case{8, 12, 10}}) {
        SceneGame& game = enter(SwitchBoard);
        harness::steps(25);
        harness::press(mask(Button::Down));
        harness::steps(30);
        ASSERT_TRUE(isSelected(game, 8, 6));
        harness::hold(Button::Right);
        harness::steps(c.secondAfter);
        harness::hold(Button::Right | Button::Up);
        harness::steps(2);
        harness::releaseAll();
        harness::steps(30);
        EXPECT_TRUE(isSelected(game, c.column, c.row)) << "Up after " << c.secondAfter << " steps";
    }
}

// Every fresh press of a direction moves the cursor, however soon after the
// last move: eight quick taps alternating right and left move it eight times.
TEST_F(GameSceneTest, EveryQuickTapOfADirectionMovesTheCursor)
{
    struct Case {
        const char* what;
        bool keyboard;
        int held;
        int spacing;
    };
    // Pad taps of 60 ms every 140 ms; key taps pressed and released within one
    // step, at the same pace and at twice it.
    const Case cases[] = {{"pad", false, 6, 14}, {"keys", true, 1, 14}, {"fast keys", true, 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneGame& game = enter(SwitchBoard);
        harness::steps(25);
        harness::press(mask(Button::Down));
        harness::steps(30);
        ASSERT_TRUE(isSelected(game, 8, 6));
        int moves = 0;
        const BoardObject* last = game.getState().selectedSwitch;
        for (int tap = 0; tap < 8; ++tap) {
            const bool right = tap % 2 == 0;
            for (int step = 0; step < c.spacing; ++step) {
                if (c.keyboard && step == 0)
                    harness::keyTap(right ? SDLK_RIGHT : SDLK_LEFT);
                else if (!c.keyboard)
                    harness::hold(step < c.held ? mask(right ? Button::Right : Button::Left) : 0);
                harness::steps(1);
                if (game.getState().selectedSwitch != last) {
                    ++moves;
                    last = game.getState().selectedSwitch;
                }
            }
        }
        harness::releaseAll();
        for (int step = 0; step < 20; ++step) {
            harness::steps(1);
            if (game.getState().selectedSwitch != last) {
                ++moves;
                last = game.getState().selectedSwitch;
            }
        }
        EXPECT_EQ(moves, 8);
        EXPECT_TRUE(isSelected(game, 8, 6)) << "four rights and four lefts end where they began";
    }
}

TEST_F(GameSceneTest, TapsToggleSwitchesAndAnyTapClearsTheSelection)
{
    SceneGame& game = enter(SwitchBoard);
    harness::steps(25);
    harness::press(mask(Button::Down));
    harness::steps(10);
    ASSERT_TRUE(game.getState().selectedSwitch);

    const Vector2f onSwitch = boardToScreen(Vector2f(10.0f, 8.0f));
    harness::tap(Vector2f(onSwitch.x + 12.0f, onSwitch.y - 10.0f));
    EXPECT_FALSE(switchAt(game, 10, 8)->switchState);
    EXPECT_EQ(game.getState().selectedSwitch, nullptr);
    EXPECT_TRUE(game.getClickAnimation().isPlaying());
    EXPECT_EQ(game.getClickAnimation().getPosition().x, onSwitch.x);
    EXPECT_EQ(game.getClickAnimation().getPosition().y, onSwitch.y);
    EXPECT_TRUE(soundWasStarted("switch"));

    harness::steps(20);
    harness::press(mask(Button::Down));
    harness::steps(10);
    ASSERT_TRUE(game.getState().selectedSwitch);
    harness::tap(Vector2f(30.0f, 30.0f));
    EXPECT_EQ(game.getState().selectedSwitch, nullptr) << "a tap on nothing clears the selection too";
    for (const BoardObject* s : game.getState().switches) {
        if (s != switchAt(game, 10, 8)) {
            EXPECT_TRUE(s->switchState);
        }
    }

    // A finger held down is one tap, however long it stays.
    harness::pointerMove(static_cast<int>(onSwitch.x), static_cast<int>(onSwitch.y));
    harness::pointerPress();
    harness::steps(40);
    harness::pointerRelease();
    harness::steps(1);
    EXPECT_TRUE(switchAt(game, 10, 8)->switchState);
}

TEST_F(GameSceneTest, ThePauseButtonPausesAndResumesAndTheQuitButtonQuits)
{
    SceneGame& game = enter(SwitchBoard, 2, 340);
    harness::steps(3);
    const Vector2f pause = game.getPauseButton().getPosition();
    ASSERT_GT(game.getPauseButton().getImage()->getWidth(), 0) << "the button pictures are part of the game";
    harness::tap(pause);
    ASSERT_TRUE(game.isPaused());
    harness::tap(pause);
    ASSERT_FALSE(game.isPaused());
    harness::tap(pause);
    ASSERT_TRUE(game.isPaused());

    // While paused a tap on a switch does nothing.
    harness::tap(boardToScreen(Vector2f(8.0f, 6.0f)));
    EXPECT_TRUE(switchAt(game, 8, 6)->switchState);

    harness::tap(game.getQuitButton().getPosition());
    EXPECT_TRUE(game.isEnding());
    EXPECT_FALSE(game.isWon());
    EXPECT_EQ(game.getQuitButton().getImage(), picture("button quit active"));
}

TEST_F(GameSceneTest, EveryWayToQuitLeavesAfter50StepsWithoutEndText)
{
    enum Way { PressX, LeftThenB, TapQuitButton };
    for (Way way : {PressX, LeftThenB, TapQuitButton}) {
        SceneGame& game = enter(SwitchBoard, 2, 700);
        harness::steps(3);
        harness::press(mask(Button::Start));
        ASSERT_TRUE(game.isPaused());
        if (way == PressX) {
            harness::press(mask(Button::X));
        } else if (way == LeftThenB) {
            harness::press(mask(Button::Left));
            EXPECT_EQ(game.getQuitButton().getImage(), picture("button quit active"));
            harness::press(mask(Button::Right));
            EXPECT_EQ(game.getQuitButton().getImage(), picture("button quit"));
            EXPECT_EQ(game.getPauseButton().getImage(), picture("button pause active"));
            harness::press(mask(Button::B));
            EXPECT_FALSE(game.isEnding()) << "B quits only with quit highlighted";
            harness::press(mask(Button::Left));
            harness::press(mask(Button::B));
        } else {
            harness::tap(game.getQuitButton().getPosition());
        }
        ASSERT_TRUE(game.isEnding()) << "way " << way;
        const int left = game.getEndTimer();
        // Steps already run since the update that saw the quit: the rest of
        // the press, or of the tap.
        const int since = way == TapQuitButton ? 1 : harness::PressReleasedSteps;
        EXPECT_LE(left + since, 50);
        EXPECT_GE(left + since, 48);
        harness::steps(left);
        EXPECT_EQ(harness::currentScene(), "game");
        EXPECT_EQ(game.getOverlay()->getImage(), picture(pausedBanner())) << "no end text after a quit";
        harness::steps(1);
        EXPECT_EQ(harness::currentScene(), "highscore");
        ASSERT_FALSE(recorder->getScores().empty());
        EXPECT_EQ(recorder->getScores().back(), 700);
        EXPECT_FALSE(soundWasStarted("fail"));
    }
}

TEST_F(GameSceneTest, OverlayGlidesAnEighthOfTheWayPerStepIntoTheMiddle)
{
    SceneGame& game = enter(SwitchBoard);
    harness::steps(3);
    harness::hold(Button::Start);
    harness::steps(2);
    ASSERT_NE(game.getOverlay(), nullptr);
    const float h = static_cast<float>(picture("text paused")->getHeight());
    float expected = -h / 2.0f;
    expected += (120.0f - expected) * 0.125f;
    EXPECT_FLOAT_EQ(game.getOverlay()->getPosition().y, expected);
    EXPECT_FLOAT_EQ(game.getOverlay()->getPosition().x, 160.0f);
    for (int i = 0; i < 10; ++i) {
        harness::steps(1);
        expected += (120.0f - expected) * 0.125f;
    }
    EXPECT_NEAR(game.getOverlay()->getPosition().y, expected, 0.001f);
    harness::steps(200);
    EXPECT_NEAR(game.getOverlay()->getPosition().y, 120.0f, 0.01f);
}

// A truck at (4, 9) unloading along row 9 into the switch at (9, 9), which
// sends crates up into a gate or down into another.
const std::vector<std::string> HintBoard = {
    "..................", "..................", "..................", "..................",
    "..................", "..................", "..................", ".........K........",
    "..................", "....V.BBBF........", ".........J........",
};

// The first level's hint blinks while the first crate rides to the switch:
// not while the truck drives in, and no more once a crate has been through.
// The pause button never blinks with it.
TEST_F(GameSceneTest, LevelOneBlinksSwitchesButNotThePauseButtonWhileTheFirstCrateRidesToItsSwitch)
{
    for (int number : {1, 2}) {
        SceneGame& game = enter(HintBoard, number);
        const BoardObject* sw = switchAt(game, 9, 9);
        bool crateOut = false;
        bool switchPassed = false;
        int stepsBeforeCrate = 0;
        int blinkSteps = 0;
        for (int step = 0; step < 900; ++step) {
            harness::steps(1);
            for (const BoardObject* object : game.getState().objects) {
                if (object->kind != Crate)
                    continue;
                crateOut = true;
                // Crates ride row 9 up to the switch and leave it up or down.
                switchPassed = switchPassed || object->position.y != 9.0f;
            }
            stepsBeforeCrate += crateOut ? 0 : 1;
            const int played = game.getState().stepCount;
            const bool hint = number == 1 && crateOut && !switchPassed;
            blinkSteps += hint ? 1 : 0;
            const bool lit = !hint || (played / 20) % 2 == 0;
            ASSERT_EQ(objectSprite(game.getState(), *sw).getImage(),
                      picture(lit ? "conveyor 0 turn high" : "conveyor 0 turn"))
                << "level " << number << " after " << played << " steps of play";
            ASSERT_EQ(game.getPauseButton().getImage(), picture("button pause"))
                << "level " << number << " after " << played << " steps of play";
        }
        EXPECT_TRUE(switchPassed);
        EXPECT_GE(stepsBeforeCrate, 250) << "the truck drives in for two and a half seconds";
        // From the first belt cell to the switch is three cells at two a second.
        EXPECT_GE(blinkSteps, number == 1 ? 140 : 0);
    }
}

// HintBoard with a red gate below the switch: the switch starts sending
// crates up into the blue gate, so every red crate needs a turn.
const std::vector<std::string> TeachingBoard = {
    "..................", "..................", "..................", "..................",
    "..................", "..................", "..................", ".........K........",
    "..................", "....V.BBBF........", ".........R........",
};

// A newcomer who presses nothing on the first level loses nothing, however
// long: the first red crate waits on the switch under a prompt that names its
// gate, and the first turn of the switch sends it on. The same board as a
// later level costs lives.
TEST_F(GameSceneTest, OnTheFirstLevelNothingIsLostBeforeThePlayerActs)
{
    for (int number : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "level " << number);
        playRandom().setSeed(3);
        SceneGame& game = enter(TeachingBoard, number);
        const GameState& state = game.getState();
        int waited = 0;
        for (int step = 0; step < 12000; ++step) {
            harness::steps(1);
            const BoardObject* crate = waitingCrate(state);
            if (!crate)
                continue;
            ++waited;
            EXPECT_EQ(crate->colour, Red);
            EXPECT_EQ(crate->link, switchAt(game, 9, 9));
            Prompt prompt;
            ASSERT_TRUE(promptFor(state, true, prompt));
            EXPECT_EQ(prompt.lines.front(), "SEND IT TO THE RED GATE:");
            const Vector2f under = boardToScreen(crate->link->position);
            EXPECT_FLOAT_EQ(prompt.arrowTip.x, under.x) << "the arrow points at the switch";
            EXPECT_LT(prompt.arrowTip.y, under.y);
        }
        if (number == 2) {
            EXPECT_EQ(waited, 0);
            EXPECT_GT(state.lostCount, 0) << "the seed must bring a red crate";
            continue;
        }
        EXPECT_EQ(state.lostCount, 0);
        ASSERT_GT(waited, 10000) << "the red crate waits on to the end";
        EXPECT_FALSE(game.isEnding());

        // The first turn sends it on, into its own gate; from then on the
        // crates behind it go where the switch sends them.
        const int delivered = state.deliveredCount;
        harness::tap(boardToScreen(switchAt(game, 9, 9)->position));
        harness::steps(60);
        EXPECT_EQ(waitingCrate(state), nullptr);
        EXPECT_EQ(state.deliveredCount, delivered + 1);
    }
}

TEST_F(GameSceneTest, TheFifthLostCrateFailsTheLevelAndLeaves300StepsLater)
{
    harness::LevelText text;
    text.rows = harness::LosingBoard;
    text.crateSpeed = 1000000;
    text.crateInterval = 10;
    text.cratesPerTruck = 40;
    text.truckCount = 3;
    harness::writeLevel(4, text);
    harness::enterGame(4, 90);
    SceneGame& game = harness::gameScene();
    const GameState& state = game.getState();
    int guard = 0;
    while (state.lostCount < 5 && guard++ < 5000)
        harness::steps(1);
    ASSERT_EQ(state.lostCount, 5);
    EXPECT_FALSE(game.isEnding()) << "the fail is found at the start of the next step";
    const HudIcon* marker = state.icons.back();
    EXPECT_EQ(marker->kind, IconKind::LifeMarker);
    EXPECT_FLOAT_EQ(marker->target.x, 320.0f - 100.0f + 18.0f * 4.0f);
    EXPECT_FLOAT_EQ(marker->target.y, 240.0f - 12.0f);
    const int score = state.score;

    // The eight mixer channels are still busy with the losses' sounds, which
    // play in real time while the steps here run much faster.
    Mix_HaltChannel(-1);
    harness::steps(1);
    ASSERT_TRUE(game.isEnding());
    EXPECT_FALSE(game.isWon());
    ASSERT_NE(game.getOverlay(), nullptr);
    EXPECT_EQ(game.getOverlay()->getImage(), picture("text fail"));
    EXPECT_TRUE(soundWasStarted("fail"));
    const int crates = crateCount(game);
    harness::steps(298);
    EXPECT_EQ(harness::currentScene(), "game");
    EXPECT_EQ(crateCount(game), crates) << "nothing moves after the end";
    EXPECT_EQ(state.score, score);
    harness::steps(1);
    EXPECT_EQ(harness::currentScene(), "game") << "the messages are sent in the 300th step";
    harness::steps(1);
    EXPECT_EQ(harness::currentScene(), "highscore");
    ASSERT_EQ(recorder->getScores().size(), 1u);
    EXPECT_EQ(recorder->getScores().back(), score);
}

TEST_F(GameSceneTest, AWonLevelLeadsToTheNextWithTheScoreAndFullLives)
{
    harness::LevelText text;
    text.rows = harness::WinningBoard;
    text.crateSpeed = 1000000;
    text.crateInterval = 10;
    text.cratesPerTruck = 3;
    text.truckCount = 1;
    harness::writeLevel(5, text);
    harness::LevelText next;
    next.rows = SwitchBoard;
    harness::writeLevel(6, next);
    harness::enterGame(5, 100);
    SceneGame& game = harness::gameScene();
    int guard = 0;
    while (!game.isEnding() && guard++ < 5000)
        harness::steps(1);
    ASSERT_TRUE(game.isEnding());
    EXPECT_TRUE(game.isWon());
    EXPECT_EQ(game.getState().score, 100 + 3 * 25) << "each crate passed one switch";
    EXPECT_EQ(game.getState().lostCount, 0);
    // The win is found at the end of a step; its text and sound come with the next.
    harness::steps(1);
    ASSERT_NE(game.getOverlay(), nullptr);
    EXPECT_EQ(game.getOverlay()->getImage(), picture("text win"));
    EXPECT_TRUE(soundWasStarted("win"));
    harness::steps(299);
    EXPECT_EQ(game.getState().levelNumber, 5);
    harness::steps(1);
    EXPECT_EQ(harness::currentScene(), "game");
    EXPECT_EQ(game.getState().levelNumber, 6);
    EXPECT_EQ(game.getState().score, 175);
    EXPECT_EQ(game.getState().lostCount, 0);
    EXPECT_EQ(game.getState().icons.size(), 5u);
    EXPECT_FALSE(game.isEnding());
    EXPECT_EQ(game.getOverlay(), nullptr);
}

TEST_F(GameSceneTest, AMissingLevelSendsTheScoreToTheHighScoreScene)
{
    harness::enterGame(7, 450);
    EXPECT_EQ(harness::currentScene(), "highscore");
    ASSERT_EQ(recorder->getScores().size(), 1u);
    EXPECT_EQ(recorder->getScores()[0], 450);
}

TEST_F(GameSceneTest, UnloadFreesEveryLevelItLoaded)
{
    harness::LevelText text;
    text.rows = harness::LosingBoard;
    text.crateSpeed = 1000000;
    text.crateInterval = 10;
    text.cratesPerTruck = 40;
    harness::writeLevel(8, text);
    // Warm up the catalogue and the allocator with one visit that has crates on the board.
    harness::enterGame(8, 0);
    SceneGame& game = harness::gameScene();
    harness::steps(300);
    ASSERT_GT(crateCount(game), 0);
    harness::press(mask(Button::Start));
    const std::size_t animations = harness::app().getAnimations().size();
    const std::size_t before = mallinfo2().uordblks;
    for (int visit = 0; visit < 60; ++visit) {
        harness::enterGame(8, 0);
        harness::steps(300);
        ASSERT_GT(crateCount(game), 0);
        harness::press(mask(Button::Start));
    }
    harness::enterGame(8, 0);
    const std::size_t after = mallinfo2().uordblks;
    EXPECT_EQ(harness::app().getAnimations().size(), animations);
    // One lost visit (a board, its crates, icons and overlay) is several kilobytes.
    EXPECT_LT(after, before + 4096) << "grew by " << (after - before) << " bytes over 60 visits";
}

}  // namespace
