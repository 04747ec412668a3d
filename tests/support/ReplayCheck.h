// Plays a replay headless through the real loop and compares what it gives with what it recorded.
#pragma once

#include <string>

#include "GameRecording.h"
#include "Replay.h"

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

// "score 4.520, level 3, lives 2"-style words for a result.
std::string describeResult(std::int32_t score, int level, int lives);

}  // namespace harness
