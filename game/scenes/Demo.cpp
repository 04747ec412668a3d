/*
 * start reads a replay of at most MaxReplayBytes, parses it, checks it against the installed
 * levels and its input count, and only then saves the play generator's state and hands the replay
 * to GameRecording; stop undoes both while a demo runs.
 */
#include "scenes/Demo.h"

#include "RegularFile.h"
#include "records/Replay.h"
#include "rules/LevelFile.h"
#include "scenes/GameRecording.h"

bool Demo::start(const std::string& path, const std::string& returnScene, std::string& why)
{
    why.clear();
    std::string bytes;
    const tovi::FileStatus status = tovi::readRegularFile(path, MaxReplayBytes, bytes);
    if (status == tovi::FileStatus::Missing)
        return false;
    if (status != tovi::FileStatus::Read) {
        why = tovi::describe(status);
        return false;
    }
    Replay replay;
    // Played on other levels, the recorded input would lose the crates it
    // was meant to save.
    if (!parseReplay(bytes, replay, why) || !compareLevels(replay, levelFilePath, why))
        return false;
    if (replay.steps() == 0) {
        why = "holds no input";
        return false;
    }
    // Saved only when no demo runs, so a demo started over another keeps the state from before the
    // first.
    if (!running)
        playState = playRandom().getState();
    running = true;
    GameRecording::instance().watchDemo(replay, returnScene);
    return true;
}

void Demo::stop()
{
    if (!running)
        return;
    GameRecording::instance().stopWatching();
    playRandom().setState(playState);
    running = false;
}
