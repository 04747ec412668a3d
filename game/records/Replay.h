// A recorded game: its seed, the level files it was played on, its result and each step's input, and their text file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "InputRecord.h"
#include "rules/Random.h"

// The format written; a file of another version is refused (docs/replays.md).
constexpr int ReplayVersion = 1;
// A replay file larger than this is none the game wrote: about three hours of
// a mouse in constant motion, far more of ordinary play.
constexpr std::size_t MaxReplayBytes = 16 * 1024 * 1024;
// The longest game a replay may hold: 100 hours of update steps. A count
// beyond it is a broken file, not a game.
constexpr std::uint64_t MaxReplaySteps = 100ull * 3600 * 100;
// Bytes typed in one step, at most; far more than any hand types in 10 ms.
constexpr std::size_t MaxTypedBytes = 64;

// count steps in a row with the same input.
struct ReplayRun {
    tovi::InputRecord input;
    std::uint32_t count = 0;
};

// A level file as the game found it when it looked for it.
struct LevelDigest {
    int number = 0;
    // False when there was no file to read (the game ended there).
    bool present = false;
    std::uint64_t digest = 0;

    bool operator==(const LevelDigest& other) const;
    bool operator!=(const LevelDigest& other) const { return !(*this == other); }
};

struct Replay {
    virtual ~Replay() = default;

    // The state of the game's generator (playRandom) when the game started:
    // the generator's own seed, from which it draws every crate and truck.
    Random::State seed{};
    // The name entered for the score in the high score table; empty until then.
    std::string name;
    // Every level file the game looked for, in the order it did.
    std::vector<LevelDigest> levels;
    // The game's result: the final score, the level it ended in and the lives left there.
    std::int32_t score = 0;
    int level = 0;
    int lives = 0;
    std::vector<ReplayRun> runs;

    // Adds one step's input, extending the last run when it is the same.
    void append(const tovi::InputRecord& input);
    // Steps recorded in all.
    std::uint64_t steps() const;
};

// The digest of a level file: FNV-1a over its bytes (64 bits). It tells a
// changed file, not a forged one; a replay is no proof against a cheat.
std::uint64_t digestBytes(const std::string& bytes);
// The digest of the level file of that number at path; not present when
// there is no regular file there that could be read.
LevelDigest digestLevel(int number, const std::string& path);

// The text of the file, of ReplayVersion.
std::string serialiseReplay(const Replay& replay);

// Reads the text of a file into replay. False, with replay untouched, when the
// text is no replay the game can play; error then names the line and what is
// wrong with it ("line 7: ...").
bool parseReplay(const std::string& bytes, Replay& replay, std::string& error);
// Reads the file at path (a regular file of at most MaxReplayBytes). The
// error of a file that cannot be read says why.
bool readReplay(const std::string& path, Replay& replay, std::string& error);

// False, with a plain message naming the first level that differs, when a
// level the replay was played on is not the one at levelPath(number) now.
bool compareLevels(const Replay& replay, const std::function<std::string(int)>& levelPath, std::string& error);

// Hands out a replay's inputs one step after the other.
class ReplayCursor {
public:
    explicit ReplayCursor(const Replay& replay_) : replay(&replay_) {}
    virtual ~ReplayCursor() = default;

    // The next step's input; false when every step has been handed out.
    bool next(tovi::InputRecord& input);
    // Every step has been handed out.
    bool atEnd() const;

private:
    const Replay* replay;
    std::size_t run = 0;
    std::uint32_t used = 0;
};
