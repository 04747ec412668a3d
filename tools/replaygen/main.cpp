// Records the games the suite replays on every platform (tests/replays/): played through the real loop on the
// folder's own levels, written as replays, with what replaycheck --boards must print for them.

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Button.h"
#include "GameSession.h"
#include "Harness.h"
#include "ReactionPlayer.h"
#include "ReplayCheck.h"
#include "records/Replay.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "scenes/GameRecording.h"
#include "scenes/SceneGame.h"

using tovi::Button;
using tovi::mask;

namespace {

constexpr const char* Usage = "usage: replaygen DIR\n"
                              "Plays the recorded games of DIR (tests/replays) on DIR/levels/ through the real loop\n"
                              "and writes them to DIR/*.replay, and to DIR/expected.txt what replaycheck --boards\n"
                              "prints for them.\n";

constexpr int LevelCount = 2;
// A quick player: it wins both levels without losing a crate.
constexpr int Reaction = 30;
constexpr int MaxGameSteps = 200000;

bool playLevel(const harness::Player& player)
{
    const harness::ReactionResult result = harness::playOnScreen(Reaction, player);
    return result.won && result.lost == 0;
}

// Runs on from a level's end to the next level's first step.
void toNextLevel()
{
    SceneGame& game = harness::gameScene();
    const int level = game.getState().levelNumber;
    for (int step = 0; step < MaxGameSteps && (game.isEnding() || game.getState().levelNumber == level); ++step)
        harness::steps(1);
}

struct Game {
    std::string file;
    std::uint64_t seed;
    // Plays the game from its first step; false, saying why, when it went otherwise.
    std::function<bool()> play;
};

// The inputs a player gives besides throwing switches: a pause and its end, a
// lost focus and the pause it makes, a key the game has no use for (a game
// takes no text, so nothing is recorded for it), and a pointer moved without
// a press.
void stirEveryInput()
{
    harness::steps(40);
    harness::press(mask(Button::Start));
    harness::steps(60);
    harness::press(mask(Button::Start));
    harness::steps(20);
    harness::loseFocus();
    harness::steps(30);
    harness::press(mask(Button::Start));
    harness::keyTap(SDLK_k, 'k');
    harness::steps(5);
    harness::pointerMove(250, 40);
    harness::steps(5);
}

const std::vector<Game> Games = {
    // Both levels won, the first by touch after every other kind of input,
    // the second by the d-pad: the game ends past its last level.
    {"won.replay", 7001,
     [] {
         stirEveryInput();
         if (!playLevel({harness::Controls::Touch, false}))
             return false;
         toNextLevel();
         return playLevel({harness::Controls::Pad, false});
     }},
    // Level 1 won by the d-pad, then level 2 left alone until every life is lost.
    {"lost.replay", 7002,
     [] {
         if (!playLevel({harness::Controls::Pad, true}))
             return false;
         toNextLevel();
         return true;
     }},
    // Level 1 played a while by touch, then quit from the pause.
    {"quit.replay", 7003,
     [] {
         harness::playOnScreen(Reaction, {harness::Controls::Touch, true}, 4000);
         harness::press(mask(Button::Start));
         harness::steps(30);
         harness::press(mask(Button::X));
         return true;
     }},
};

int fail(const std::string& why)
{
    std::fprintf(stderr, "replaygen: %s\n", why.c_str());
    return 1;
}

bool copyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in && out.good();
}

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    return out.good();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(Usage, stderr);
        return 2;
    }
    // Absolute, because the run moves to a scratch working directory.
    const std::string dir = harness::absolutePath(argv[1]);

    harness::openGameRun(true);
    for (int level = 1; level <= LevelCount; ++level) {
        const std::string name = "/levels/" + std::to_string(level) + ".lvl";
        if (!copyFile(dir + name, "." + name))
            return fail("could not read " + dir + name);
    }
    harness::ScoreRecorder& scores = harness::recordFinalScores();

    std::string expected;
    for (const Game& game : Games) {
        const std::size_t before = scores.getScores().size();
        harness::releaseAll();
        playRandom().setSeed(game.seed);
        harness::enterGame(1, 0);
        if (!game.play())
            return fail(game.file + ": the player did not play it as meant");
        for (int step = 0; step < MaxGameSteps && scores.getScores().size() == before; ++step)
            harness::steps(1);
        const Replay* replay = GameRecording::instance().getFinished();
        if (scores.getScores().size() == before || !replay)
            return fail(game.file + ": the game did not end");
        if (!writeFile(dir + "/" + game.file, serialiseReplay(*replay)))
            return fail("could not write " + dir + "/" + game.file);
        const GameResult& result = GameRecording::instance().getResult();
        expected += harness::checkedLine(game.file, result) + "\n" + harness::boardsLine(game.file, result) + "\n";
        std::printf("%s: %s, %zu runs over %llu steps\n", game.file.c_str(),
                    harness::describeResult(result.score, result.level, result.lives).c_str(), replay->runs.size(),
                    static_cast<unsigned long long>(replay->steps()));
    }
    if (!writeFile(dir + "/expected.txt", expected))
        return fail("could not write " + dir + "/expected.txt");
    return 0;
}
