#include "ReplayCheck.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "Application.h"
#include "Harness.h"
#include "rules/LevelFile.h"

namespace harness {

std::string describeResult(std::int32_t score, int level, int lives)
{
    return "score " + std::to_string(score) + ", level " + std::to_string(level) + ", lives " + std::to_string(lives);
}

std::string checkedLine(const std::string& file, const GameResult& result)
{
    return file + ": " + describeResult(result.score, result.level, result.lives) + ", as recorded";
}

std::string boardsLine(const std::string& file, const GameResult& result)
{
    std::string line = file + ": boards";
    for (std::uint64_t board : result.boards) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(board));
        line += std::string(" ") + hex;
    }
    return line;
}

ReplayCheck checkReplay(const Replay& replay)
{
    ReplayCheck check;
    check.recorded = replay;
    if (!compareLevels(replay, levelFilePath, check.message))
        return check;

    tovi::Application& application = app();
    if (!application.isRunning())
        start();
    // Frames change nothing in play: after the first, none is drawn.
    application.setFrameSpacing(std::numeric_limits<std::uint32_t>::max());
    GameRecording& recording = GameRecording::instance();
    recording.watch(replay, "menu", false);
    // The game ends at the latest in the step after the replay's last, where
    // its recording ended; a long pause is skipped, so it may end sooner.
    const std::uint64_t limit = replay.steps() + 2;
    check.stepsRun = 0;
    while (!recording.getResult().ended && check.stepsRun < limit) {
        steps(1);
        ++check.stepsRun;
    }
    // Lets the menu the watch returns to load.
    steps(1);
    application.setFrameSpacing(0);
    check.replayed = recording.getResult();
    const GameResult& result = check.replayed;
    if (!result.ended) {
        check.verdict = ReplayCheck::Verdict::Different;
        check.message = "the game had not ended a step after the replay's last";
        return check;
    }
    const GameStanding recorded = replay.recordedEnd();
    if (result.score == recorded.score && result.level == recorded.level && result.lives == recorded.lives) {
        check.verdict = ReplayCheck::Verdict::Same;
        check.message.clear();
        return check;
    }
    check.verdict = ReplayCheck::Verdict::Different;
    check.message = std::string(replay.cut ? "recorded up to its cut " : "recorded ") +
        describeResult(recorded.score, recorded.level, recorded.lives) + ", replayed " +
        describeResult(result.score, result.level, result.lives);
    return check;
}

ReplayCheck checkReplayFile(const std::string& path)
{
    Replay replay;
    std::string error;
    if (!readReplay(path, replay, error)) {
        ReplayCheck check;
        check.message = error;
        return check;
    }
    return checkReplay(replay);
}

}  // namespace harness
