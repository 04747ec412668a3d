// How far the player has come: the highest level reached, the best result of each level, and the "progress.txt" file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// What one level gave when it was won.
struct LevelResult {
    // Points scored in that level alone.
    std::int32_t score = 0;
    // Crates that reached the gate of their colour.
    int crates = 0;
    // Lives left when the level ended.
    int lives = 0;
};

bool operator==(const LevelResult& a, const LevelResult& b);
// A higher score is better; on equal scores more lives, then more crates.
bool isBetter(const LevelResult& a, const LevelResult& b);

// How a practised level ended, as the game tells the level select.
enum class PracticeOutcome : int { Quit = 0, Failed = 1, Won = 2, NewBest = 3 };

class Progress {
public:
    static constexpr const char* FileName = "progress.txt";
    // Highest level number kept; a line with a higher one is skipped.
    static constexpr int MaxLevel = 9999;
    // A progress file of every level there could be stays far below this; a
    // larger file is none the game wrote and is left alone.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    // What reading the file found. Unreadable covers every file that is there
    // but gave no content: no read permission, a read error, not a plain file,
    // or larger than MaxFileBytes. Such a file must never be replaced.
    enum class FileState { Read, Missing, Unreadable };

    Progress() = default;
    virtual ~Progress() = default;

    // At least 1: the first level is always open.
    int getReached() const { return reached; }
    // Raises the highest level reached to level; false when it was already there.
    bool reach(int level);
    // The best result of the level, or null when it has never been won.
    const LevelResult* best(int level) const;
    // Keeps the result when the level has none or a worse one; true then.
    bool record(int level, const LevelResult& result);
    // Takes the higher level reached and each level's better result.
    void merge(const Progress& other);
    bool operator==(const Progress& other) const;
    bool operator!=(const Progress& other) const { return !(*this == other); }

    // Adds what the content's usable lines say; see docs/progress.md.
    void parse(const std::string& content);
    // Reads the file without blocking (a pipe of that name is not waited on).
    // Adds nothing unless it was read whole.
    FileState read(const std::string& path);
    std::string serialise() const;
    // Saves the file crash-safe (see replaceFile); false when it was not saved.
    bool write(const std::string& path) const;

private:
    void addLine(const std::string& line);

    int reached = 1;
    std::map<int, LevelResult> bests;
};

// The progress of this run: everything recorded since the program started,
// merged with the file each time it is read.
Progress& runProgress();

// Reads the file into the run's progress and returns it. A file that is there
// but unreadable stays untouched for the rest of the run.
const Progress& loadProgress();

// A whole game entered the level: it counts as reached. Saved at once.
void reachLevel(int level);

// A won level: its result is kept when it beats the best, and the next level
// counts as reached. True when the result is a new best. Saved at once.
bool recordWin(int level, const LevelResult& result);
