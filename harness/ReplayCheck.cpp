/*
 * Replays a recorded game through the running application, compares its end score, level and lives
 * with the recording's, and formats the report lines for a checked replay. checkReplay first
 * compares the recording's levels with the level file, then steps the game with frames suppressed
 * until the recording reports an end or the grace runs out.
 */
#include "ReplayCheck.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "Application.h"
#include "Harness.h"
#include "rules/LevelFile.h"

namespace harness {

namespace {
// After its last step a game that has not ended is given this long (ten
// minutes of play) to end by itself, as a game with no input left may.
constexpr int GraceSteps = 60000;
}  // namespace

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
    // Each board is written as sixteen zero-padded hex digits, so 255 reads 00000000000000ff.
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
    // A level mismatch returns at once, with compareLevels' message and nothing replayed.
    if (!compareLevels(replay, levelFilePath, check.message))
        return check;

    tovi::Application& application = app();
    if (!application.isRunning())
        start();
    // Frames change nothing in play: after the first, none is drawn.
    application.setFrameSpacing(std::numeric_limits<std::uint32_t>::max());
    GameRecording& recording = GameRecording::instance();
    recording.watch(replay, "menu", false);
    const std::uint64_t total = replay.steps();
    std::uint64_t ran = 0;
    // A replay of 1000 steps may run up to 61000 before it is judged as never ending.
    while (!recording.getResult().ended && ran < total + GraceSteps) {
        steps(1);
        ++ran;
    }
    // Lets the menu the watch returns to load.
    steps(1);
    // Frame spacing is set to zero afterwards for whatever runs next.
    application.setFrameSpacing(0);
    check.replayed = recording.getResult();
    const GameResult& result = check.replayed;
    if (!result.ended) {
        check.verdict = ReplayCheck::Verdict::Different;
        check.message = "the game had not ended " + std::to_string(GraceSteps) + " steps after the replay's last";
        return check;
    }
    // Only all three figures matching gives Same; a score alone differing already counts as
    // Different.
    if (result.score == replay.score && result.level == replay.level && result.lives == replay.lives) {
        check.verdict = ReplayCheck::Verdict::Same;
        check.message.clear();
        return check;
    }
    check.verdict = ReplayCheck::Verdict::Different;
    check.message = "recorded " + describeResult(replay.score, replay.level, replay.lives) + ", replayed " +
        describeResult(result.score, result.level, result.lives);
    return check;
}

ReplayCheck checkReplayFile(const std::string& path)
{
    Replay replay;
    std::string error;
    // An unreadable file gives a check with only the read error set; the game is not run.
    if (!readReplay(path, replay, error)) {
        ReplayCheck check;
        check.message = error;
        return check;
    }
    return checkReplay(replay);
}

}  // namespace harness
