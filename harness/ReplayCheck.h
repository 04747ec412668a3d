// Plays a replay headless through the real loop and compares what it gives with what it recorded.
#pragma once

#include <string>

#include "records/Replay.h"
#include "scenes/GameRecording.h"

namespace harness {

struct ReplayCheck {
    enum class Verdict {
        // Played to its end with the recorded score, level and lives.
        Same,
        // Played, but to another result (or not to its end).
        Different,
        // Not played: unreadable, broken, or made with other levels.
        Refused,
    };
    Verdict verdict = Verdict::Refused;
    // Why it was refused, or how the results differ; empty when the same.
    std::string message;
    Replay recorded;
    GameResult replayed;
};

// The run's levels/ decide: a replay made with other levels is refused.
// Opens the headless application when it is not open yet.
ReplayCheck checkReplay(const Replay& replay);
// The same for the file at path; a file that cannot be read is refused, its
// error naming the line.
ReplayCheck checkReplayFile(const std::string& path);

// "score 4520, level 3, lives 2": the words for a result.
std::string describeResult(std::int32_t score, int level, int lives);

// What replaycheck prints for a replay that gave its recorded result:
// "FILE: score 4520, level 3, lives 5, as recorded".
std::string checkedLine(const std::string& file, const GameResult& result);
// And with --boards: "FILE: boards" and the hash of the board at the end of
// each level, 16 hex digits each, the same on every platform.
std::string boardsLine(const std::string& file, const GameResult& result);

}  // namespace harness
