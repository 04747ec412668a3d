/*
 * Keeps the player's progress, the highest level reached and each level's best result, both in
 * memory for the run and in a text file of key=value lines. loadProgress merges the file into
 * runProgress. reachLevel and recordWin change runProgress and call save, which rereads the file,
 * merges it with the run both ways and writes only what is new. A file found unreadable at any
 * read sets fileRefused, and from then on save never touches it.
 */
#include "records/Progress.h"

#include <limits>
#include <sstream>

#include "Application.h"
#include "Platform.h"
#include "RegularFile.h"
#include "records/AtomicFile.h"
#include "rules/GameState.h"

namespace {

// Crates a level can deliver.
constexpr int MaxCrates = 1000000;

// A whole non-negative decimal number up to limit, nothing else; false otherwise.
bool parseNumber(const std::string& text, std::int64_t limit, std::int64_t& value)
{
    // Ten digits at most keeps value below 10^10, so the int64 cannot overflow before the limit
    // check. "0042" reads as 42, while "" and "-1" fail.
    if (text.empty() || text.size() > 10)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= limit;
}

// The key=value fields of a line, split at blanks.
std::map<std::string, std::string> fieldsOf(const std::string& line)
{
    // A word without '=' is dropped, and a repeated key keeps its last value. The value is
    // everything after the first '=', so "a=b=c" gives a the value "b=c".
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos)
            fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return fields;
}

// Whether the file at path was unreadable when this run first met it: it is
// never written over, even if it becomes readable later in the run.
bool& fileRefused()
{
    static bool refused = false;
    return refused;
}

void save()
{
    if (fileRefused())
        return;
    const std::string path = tovi::Application::instance().getPlatform().dataPath(Progress::FileName);
    Progress onDisk;
    const Progress::FileState state = onDisk.read(path);
    if (state == Progress::FileState::Unreadable) {
        fileRefused() = true;
        return;
    }
    // Another copy of the game may have saved meanwhile: keep its progress too.
    Progress merged = onDisk;
    merged.merge(runProgress());
    // Merging back leaves the run holding what another copy saved, so the run and the file agree
    // after this call.
    runProgress().merge(merged);
    // A file that was read and already holds everything is not rewritten. A missing one is always
    // written, even when only level 1 is reached.
    if (state == Progress::FileState::Read && merged == onDisk)
        return;
    if (merged.write(path))
        tovi::Application::instance().getPlatform().written();
}

}  // namespace

bool operator==(const LevelResult& a, const LevelResult& b)
{
    return a.score == b.score && a.crates == b.crates && a.lives == b.lives;
}

bool isBetter(const LevelResult& a, const LevelResult& b)
{
    // {score 500, lives 1} beats {score 400, lives 3}, and at 500 each, 3 lives beat 1. Equal
    // results are better in neither direction, so record keeps the first of two ties.
    if (a.score != b.score)
        return a.score > b.score;
    if (a.lives != b.lives)
        return a.lives > b.lives;
    return a.crates > b.crates;
}

bool Progress::reach(int level)
{
    // Only raises: with reached 4, reach(3) and reach(4) return false. reach(10000) is refused as
    // above MaxLevel.
    if (level <= reached || level > MaxLevel)
        return false;
    reached = level;
    return true;
}

const LevelResult* Progress::best(int level) const
{
    const auto found = bests.find(level);
    return found == bests.end() ? nullptr : &found->second;
}

bool Progress::record(int level, const LevelResult& result)
{
    if (level < 1 || level > MaxLevel)
        return false;
    const auto found = bests.find(level);
    if (found != bests.end() && !isBetter(result, found->second))
        return false;
    bests[level] = result;
    return true;
}

void Progress::merge(const Progress& other)
{
    // Going through reach and record applies their bounds, keeping the larger reached and, per
    // level, the better result, whichever side it came from.
    reach(other.reached);
    for (const auto& entry : other.bests)
        record(entry.first, entry.second);
}

bool Progress::operator==(const Progress& other) const { return reached == other.reached && bests == other.bests; }

void Progress::addLine(const std::string& line)
{
    const std::map<std::string, std::string> fields = fieldsOf(line);
    const auto field = [&fields](const char* key, std::int64_t limit, std::int64_t& value) {
        const auto found = fields.find(key);
        return found != fields.end() && parseNumber(found->second, limit, value);
    };
    std::int64_t level = 0;
    // A line with a "reached" field is taken only as that: its other fields are ignored, and an
    // unusable value drops the line.
    if (fields.count("reached")) {
        if (field("reached", MaxLevel, level))
            reach(static_cast<int>(level));
        return;
    }
    std::int64_t score = 0;
    std::int64_t crates = 0;
    std::int64_t lives = 0;
    // Every part of a result must be there and make sense, or the line is skipped.
    if (field("level", MaxLevel, level) && level >= 1 &&
        field("score", std::numeric_limits<std::int32_t>::max(), score) && field("crates", MaxCrates, crates) &&
        field("lives", Lives, lives) && lives >= 1) {
        // "level=2 score=150 crates=3 lives=2" is kept through record. A negative score fails
        // above because parseNumber reads no sign, and lives must be at least 1.
        LevelResult result;
        result.score = static_cast<std::int32_t>(score);
        result.crates = static_cast<int>(crates);
        result.lives = static_cast<int>(lives);
        record(static_cast<int>(level), result);
    }
}

void Progress::parse(const std::string& content)
{
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        // Drops the carriage return of a CRLF line. A last line without a line feed is still read,
        // since end falls back to the content's size.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            addLine(line);
        start = end + 1;
    }
}

Progress::FileState Progress::read(const std::string& path)
{
    std::string content;
    const tovi::FileStatus status = tovi::readRegularFile(path, MaxFileBytes, content);
    if (status == tovi::FileStatus::Missing)
        return FileState::Missing;
    if (status != tovi::FileStatus::Read)
        return FileState::Unreadable;
    // Content is added only after a whole read, so a missing or unreadable file leaves this
    // Progress as it was.
    parse(content);
    return FileState::Read;
}

std::string Progress::serialise() const
{
    // The first line starts with '#', which parse skips. The map writes bests in ascending level
    // order, one line each.
    std::string bytes = "# Palletto progress: the highest level reached and the best result of each level won\n";
    bytes += "reached=" + std::to_string(reached) + "\n";
    for (const auto& entry : bests) {
        bytes += "level=" + std::to_string(entry.first) + " score=" + std::to_string(entry.second.score) +
            " crates=" + std::to_string(entry.second.crates) + " lives=" + std::to_string(entry.second.lives) + "\n";
    }
    return bytes;
}

bool Progress::write(const std::string& path) const { return replaceFile(path, serialise()); }

Progress& runProgress()
{
    static Progress progress;
    return progress;
}

const Progress& loadProgress()
{
    Progress onDisk;
    // A missing file is no error: nothing is merged, and the run keeps its own progress.
    if (onDisk.read(tovi::Application::instance().getPlatform().dataPath(Progress::FileName)) ==
        Progress::FileState::Unreadable)
        fileRefused() = true;
    else
        runProgress().merge(onDisk);
    return runProgress();
}

void reachLevel(int level)
{
    if (runProgress().reach(level))
        save();
}

bool recordWin(int level, const LevelResult& result)
{
    const bool newBest = runProgress().record(level, result);
    // Winning level MaxLevel asks for MaxLevel + 1, which reach refuses, so then only a new best
    // saves.
    const bool opened = runProgress().reach(level + 1);
    if (newBest || opened)
        save();
    return newBest;
}
