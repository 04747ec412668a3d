// Writes the menu's demo: levels 1 to 3 played well by the test harness's scripted player through the real loop.

#include <cstdio>
#include <string>

#include "GameSession.h"
#include "Harness.h"
#include "ReactionPlayer.h"
#include "records/Replay.h"
#include "rules/GameState.h"
#include "scenes/GameRecording.h"
#include "scenes/SceneGame.h"

namespace {

constexpr const char* Usage = "usage: demogen FILE   (run from the run directory)\n"
                              "Plays levels 1 to 3 of levels/ with the scripted player of the test harness\n"
                              "through the real loop and writes the game as a replay to FILE: the menu's\n"
                              "demo (demo/demo.replay).\n";

// The demo's levels.
constexpr int LastLevel = 3;
// The play generator's seed. The player wins these levels at far slower
// reactions on every seed the difficulty sweep tries (docs/difficulty.txt).
constexpr std::uint64_t Seed = 20261214;
// A quick player's reaction, 0.3 s: it wins the first levels with every crate
// delivered and still plays at a pace a watcher can follow.
constexpr int Reaction = 30;
// Far more steps than a level of the demo lasts.
constexpr int MaxLevelSteps = 60000;

bool fail(const std::string& why)
{
    std::fprintf(stderr, "demogen: %s\n", why.c_str());
    return false;
}

// Plays the demo's game into replay; false, saying why, when the player did
// not win every level with no crate lost.
bool play(Replay& replay)
{
    harness::openGameRun(false);
    playRandom().setSeed(Seed);
    // Recorded as every game is, from its first step.
    harness::enterGame(1, 0);
    if (harness::currentScene() != "game")
        return fail("there is no level 1 to play");
    SceneGame& game = harness::gameScene();
    for (int level = 1; level <= LastLevel; ++level) {
        const harness::ReactionResult result =
            harness::playOnScreen(Reaction, harness::Player{harness::Controls::Touch, false}, MaxLevelSteps);
        if (!result.won || result.lost > 0)
            return fail("the player did not win level " + std::to_string(level) + " with every crate delivered");
        if (level == LastLevel)
            break;
        // Through the level's end to the next level's first step.
        for (int step = 0; step < MaxLevelSteps && (game.isEnding() || game.getState().levelNumber == level); ++step)
            harness::steps(1);
        if (game.isEnding() || game.getState().levelNumber != level + 1)
            return fail("there is no level " + std::to_string(level + 1) + " to play");
    }
    // The last level's end is shown, and the demo ends a step before the game
    // would go on to the next level.
    while (game.getEndTimer() > 1)
        harness::steps(1);

    const Replay* recorded = GameRecording::instance().getRecording();
    if (!recorded)
        return fail("the game was not recorded");
    replay = *recorded;
    const GameState& state = game.getState();
    replay.score = state.score;
    replay.level = state.levelNumber;
    replay.lives = Lives - state.lostCount;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(Usage, stderr);
        return 2;
    }
    // Absolute, because the run moves to a scratch working directory.
    const std::string path = harness::absolutePath(argv[1]);

    Replay replay;
    if (!play(replay))
        return 1;
    const std::string text = serialiseReplay(replay);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (!file || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "demogen: could not write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: levels 1 to %d, score %d, %zu runs over %llu steps\n", argv[1], LastLevel, replay.score,
                replay.runs.size(), static_cast<unsigned long long>(replay.steps()));
    return 0;
}
