// A recorded game: its seed, the level files it was played on, its result and each step's input, and their text file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "InputRecord.h"
#include "rules/Random.h"

// The formats read: version 1, and version 2, written only for a recording
// that was cut short (its "cut" line); a file of another version is refused
// (docs/replays.md).
constexpr int ReplayVersion = 1;
constexpr int CutReplayVersion = 2;
// A replay file larger than this is none the game wrote: the recorder cuts a
// recording before its file would pass it.
constexpr std::size_t MaxReplayBytes = 16 * 1024 * 1024;
// The longest game a replay may hold: 100 hours of update steps. A count
// beyond it is a broken file, not a game.
constexpr std::uint64_t MaxReplaySteps = 100ull * 3600 * 100;
// The most steps one run may hold: an hour of one unchanged input. A game
// that runs can stand no hour untouched before its crates are all lost, and
// a paused one is kept short (MaxStandingSteps); a longer run is no game's,
// and playing it would cost that hour.
constexpr std::uint32_t MaxRunSteps = 3600 * 100;
// Steps of one unchanged input kept, and played, while the game stands still
// (paused, and not ending): after the first few such steps nothing in play
// moves any more, so the rest of a long pause is left out.
constexpr std::uint32_t MaxStandingSteps = 500;
// Bytes typed in one step, at most; far more than any hand types in 10 ms.
constexpr std::size_t MaxTypedBytes = 64;

// count steps in a row with the same input, kept compactly: a replay holds a
// run for each line of its file and must take no more memory than the file.
struct ReplayRun {
    std::uint32_t count = 0;
    std::uint16_t buttons = 0;
    // PointerDown and FocusLost.
    std::uint8_t flags = 0;
    std::uint8_t typedLength = 0;
    std::int32_t pointerX = 0;
    std::int32_t pointerY = 0;
    // Where the typed characters start in the replay's typed bytes.
    std::uint32_t typedAt = 0;

    static constexpr std::uint8_t PointerDown = 1;
    static constexpr std::uint8_t FocusLost = 2;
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

// Where a game stood: its score, the level it was in and the lives left there.
struct GameStanding {
    std::int32_t score = 0;
    int level = 0;
    int lives = 0;

    bool operator==(const GameStanding& other) const
    {
        return score == other.score && level == other.level && lives == other.lives;
    }
    bool operator!=(const GameStanding& other) const { return !(*this == other); }
};

// What the lines before the runs say: enough to tie a replay to its entry in
// the high score table and to tell whether it can be played on the levels
// installed, without reading its input.
struct ReplayHeader {
    ReplayHeader() = default;
    ReplayHeader(const ReplayHeader&) = default;
    ReplayHeader(ReplayHeader&&) = default;
    ReplayHeader& operator=(const ReplayHeader&) = default;
    ReplayHeader& operator=(ReplayHeader&&) = default;
    virtual ~ReplayHeader() = default;

    // The state of the game's generator (playRandom) when the game started:
    // the generator's own seed, from which it draws every crate and truck.
    Random::State seed{};
    // The name entered for the score in the high score table; empty until then.
    std::string name;
    // Every level file the game looked for while it was recorded, in order.
    std::vector<LevelDigest> levels;
    // The game's result: the final score, the level it ended in and the lives left there.
    std::int32_t score = 0;
    int level = 0;
    int lives = 0;
    // A recording cut short (the file would have grown past what a replay may
    // hold) ends before the game did; where the game stood at the cut is what
    // its input plays to.
    bool cut = false;
    GameStanding atCut;

    // Where the game stands after the replay's last step: the result, or the standing at the cut.
    GameStanding recordedEnd() const;
};

class Replay : public ReplayHeader {
public:
    // Adds one step's input, extending the last run when it is the same and
    // not yet MaxRunSteps long.
    void append(const tovi::InputRecord& input);
    // Adds a run of its own (a file's line), count steps of input.
    void addRun(const tovi::InputRecord& input, std::uint32_t count);
    void clearRuns();
    // Keeps room for as many runs; a reader gives what the file can hold.
    void reserveRuns(std::size_t count) { runs.reserve(count); }
    // Gives back the room kept for typed characters beyond what they take.
    void shrinkTyped() { typed.shrink_to_fit(); }

    // Steps recorded in all.
    std::uint64_t steps() const { return stepCount; }
    const std::vector<ReplayRun>& getRuns() const { return runs; }
    // The input a run repeats.
    tovi::InputRecord inputOf(const ReplayRun& run) const;
    bool isInputOf(const ReplayRun& run, const tovi::InputRecord& input) const;
    // The bytes of the run lines in the file (serialiseReplay), kept as runs
    // are added so that a recorder knows its file's size at every step; and
    // what they would be with one more step of input appended.
    std::size_t runTextBytes() const { return runBytes; }
    std::size_t runTextBytesWith(const tovi::InputRecord& input) const;
    // The bytes the replay takes in memory, its own and what it holds.
    std::size_t memoryBytes() const;

private:
    // Whether one more step of input extends the last run.
    bool extendsLastRun(const tovi::InputRecord& input) const;

    std::vector<ReplayRun> runs;
    // Every run's typed characters, one after the other.
    std::string typed;
    std::uint64_t stepCount = 0;
    std::size_t runBytes = 0;
};

// Counts the steps of one input in a row while the game stands still. Past
// MaxStandingSteps of them a step changes nothing in play: the recorder
// leaves such steps out, and a replay skips those a file holds.
class StandingSteps {
public:
    virtual ~StandingSteps() = default;

    // Whether a step while the game stands (or not) is past the steps that count.
    bool isSpent(bool standing) const { return standing && count >= MaxStandingSteps; }
    // Counts a step of input taken while the game stood (or not).
    void take(bool standing, const tovi::InputRecord& input);
    const tovi::InputRecord& getLast() const { return last; }

private:
    tovi::InputRecord last;
    bool any = false;
    std::uint32_t count = 0;
};

// The length of a run's line in the file, its line feed included.
std::size_t runLineBytes(std::uint32_t count, const tovi::InputRecord& input);
// The most bytes a file's lines other than its runs and levels can take:
// the first line, the seed, a name, the result, the cut and the counts.
constexpr std::size_t MaxFixedLineBytes = 512;
// The most bytes one level line can take.
constexpr std::size_t MaxLevelLineBytes = 32;
// The length of a level's line in the file.
std::size_t levelLineBytes(const LevelDigest& level);

// The digest of a level file: FNV-1a over its bytes (64 bits). It tells a
// changed file, not a forged one; a replay is no proof against a cheat.
std::uint64_t digestBytes(const std::string& bytes);
// The digest of the level file of that number at path; not present when
// there is no regular file there that could be read.
LevelDigest digestLevel(int number, const std::string& path);

// The text of the file: of ReplayVersion, or CutReplayVersion for a cut one.
std::string serialiseReplay(const Replay& replay);

// Reads the text of a file into replay. False, with replay untouched, when the
// text is no replay the game can play; error then names the line and what is
// wrong with it ("line 7: ...").
bool parseReplay(const std::string& bytes, Replay& replay, std::string& error);
// Reads the file at path (a regular file of at most MaxReplayBytes), a piece
// at a time: only the replay is held, never the whole text. The error of a
// file that cannot be read says why.
bool readReplay(const std::string& path, Replay& replay, std::string& error);
// Reads only the lines before the runs of the file name in the open folder
// (never through a symbolic link) or, with folder AT_FDCWD, at the path name.
// A file larger than MaxReplayBytes is refused as readReplay refuses it.
bool readReplayHeader(int folder, const std::string& name, ReplayHeader& header, std::string& error);

// False, with a plain message naming the first level that differs, when a
// level the replay was played on is not the one at levelPath(number) now.
bool compareLevels(const ReplayHeader& replay, const std::function<std::string(int)>& levelPath, std::string& error);

// Hands out a replay's inputs one step after the other.
class ReplayCursor {
public:
    explicit ReplayCursor(const Replay& replay_) : replay(&replay_) {}
    virtual ~ReplayCursor() = default;

    // The next step's input; false when every step has been handed out.
    bool next(tovi::InputRecord& input);
    // Every step has been handed out.
    bool atEnd() const;
    // Leaves out the rest of the steps that repeat input, the last one handed
    // out, up to the next other input.
    void skipRepeats(const tovi::InputRecord& input);
    // Steps handed out or left out so far.
    std::uint64_t getPassed() const { return passed; }

private:
    const Replay* replay;
    std::size_t run = 0;
    std::uint32_t used = 0;
    std::uint64_t passed = 0;
};
