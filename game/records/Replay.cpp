/*
 * Writes and reads a game's replay as line-based text: a header with the seed and name, the digest
 * of each level file played, the result, and then every step's input packed into runs of equal
 * input. serialiseReplay writes the fields in exactly the order Parser reads them. Parser refuses
 * anything out of order, out of range or after the end, and names the line where it stopped.
 * Recording goes through Replay::append and playback through ReplayCursor. compareLevels checks
 * that the level files on disk still match the recorded digests.
 */
#include "records/Replay.h"

#include <cstdio>
#include <limits>

#include "RegularFile.h"
#include "rules/GameState.h"
#include "rules/LevelFile.h"

namespace {

// Longest line read: a run line with the most typed bytes, each escaped, is
// far shorter; a longer one is no line the game wrote.
constexpr std::size_t MaxLineBytes = 1024;
// More level files than any game can look for (the progress keeps 9999).
constexpr int MaxLevels = 100000;
// Where a pointer can be: the screen and a generous margin around it.
constexpr int MaxCoordinate = 100000;

const char Magic[] = "palletto replay ";

// digits is the zero-padded field width, so hex(10, 4) gives "000a". The buffer holds up to 16
// digits plus the terminator.
std::string hex(std::uint64_t value, int digits)
{
    char text[17];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

// Typed bytes as one word: letters, digits and a few marks as they are, every
// other byte as "%" and two hex digits, so a space or a line feed cannot
// break the line.
std::string escape(const std::string& bytes)
{
    // "a b%" becomes "a%20b%25". '%' itself is always escaped so that unescape can tell an escape
    // from a plain character.
    std::string word;
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F && byte != '%')
            word += c;
        else
            word += "%" + hex(byte, 2);
    }
    return word;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool unescape(const std::string& word, std::string& bytes)
{
    bytes.clear();
    // Refuses any raw blank, control or non-ASCII byte, and any '%' not followed by two hex
    // digits. Both cases of hex are read, so "%4A" and "%4a" both give 'J'.
    for (std::size_t i = 0; i < word.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(word[i]);
        if (byte != '%') {
            if (byte <= 0x20 || byte >= 0x7F)
                return false;
            bytes += word[i];
            continue;
        }
        // Both digits must lie inside the word: in "ab%4" the '%' at index 2 has only one digit
        // after it, and the word is refused.
        if (i + 2 >= word.size())
            return false;
        const int high = hexDigit(word[i + 1]);
        const int low = hexDigit(word[i + 2]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::vector<std::string> wordsOf(const std::string& line)
{
    // Splits at each single space, so two spaces in a row give an empty word, while a trailing
    // space adds none. serialiseReplay never writes either.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t space = line.find(' ', i);
        const std::size_t end = space == std::string::npos ? line.size() : space;
        words.push_back(line.substr(i, end - i));
        i = end + 1;
    }
    return words;
}

// A decimal number from low to high: an optional "-", digits, nothing else.
bool readNumber(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& value)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        i = 1;
    // A lone "-" or an empty text fails, and so do more than 19 digits.
    if (i == text.size() || text.size() - i > 19)
        return false;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        // Stops once the magnitude is past both bounds, so a long number fails early instead of
        // growing on. The +1 lets a value just past a bound through to the final range check. With
        // low -5 and high 5, "123" stops at 12.
        if (magnitude > high + 1 && magnitude > -low + 1)
            return false;
    }
    value = negative ? -magnitude : magnitude;
    return value >= low && value <= high;
}

bool readHex(const std::string& text, std::size_t digits, std::uint64_t& value)
{
    // The digit count must match exactly: for 4 digits "00ff" passes and "ff" fails.
    if (text.size() != digits)
        return false;
    value = 0;
    for (const char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return true;
}

bool readSeed(const std::string& text, Random::State& seed)
{
    // Each seed word takes 8 hex digits, in the order serialiseReplay writes them with hex(word,
    // 8).
    if (text.size() != 32)
        return false;
    for (std::size_t i = 0; i < seed.size(); ++i) {
        std::uint64_t word = 0;
        if (!readHex(text.substr(8 * i, 8), 8, word))
            return false;
        seed[i] = static_cast<std::uint32_t>(word);
    }
    return true;
}

// Walks the text line by line and keeps the number of the line it is on.
class Lines {
public:
    explicit Lines(const std::string& bytes_) : bytes(bytes_) {}

    // The next line without its line feed (and a carriage return before it);
    // false at the end of the text or when the line is too long (tooLong).
    bool next(std::string& line)
    {
        if (position >= bytes.size())
            return false;
        // The count rises before the length check, so an error after a too-long line names that
        // line.
        ++number;
        std::size_t end = bytes.find('\n', position);
        if (end == std::string::npos)
            end = bytes.size();
        if (end - position > MaxLineBytes) {
            tooLong = true;
            return false;
        }
        line.assign(bytes, position, end - position);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // After a last line without a line feed, position passes the size, and the next call
        // returns false.
        position = end + 1;
        return true;
    }

    int getNumber() const { return number; }
    bool isTooLong() const { return tooLong; }

private:
    const std::string& bytes;
    std::size_t position = 0;
    int number = 0;
    bool tooLong = false;
};

class Parser {
public:
    // Fills the Replay it is given as it reads. parseReplay passes a fresh one and copies it out
    // only on success.
    Parser(const std::string& bytes, Replay& replay_) : lines(bytes), replay(replay_) {}

    bool parse();
    const std::string& getError() const { return error; }

private:
    bool fail(const std::string& why)
    {
        // Uses the number of the line last taken, which is the one being checked.
        error = "line " + std::to_string(lines.getNumber()) + ": " + why;
        return false;
    }
    // The next line, split into words; the first must be key.
    bool keyLine(const char* key, std::vector<std::string>& words);
    bool nextLine(const char* expected);
    bool header();
    bool levels();
    bool result();
    bool run(std::uint64_t& steps);

    Lines lines;
    Replay& replay;
    std::string line;
    std::string error;
};

bool Parser::nextLine(const char* expected)
{
    if (lines.next(line))
        return true;
    if (lines.isTooLong())
        return fail("the line is longer than any line of a replay (" + std::to_string(MaxLineBytes) + " bytes)");
    // The number of the line that is missing.
    error = "line " + std::to_string(lines.getNumber() + 1) + ": the file ends where " + expected +
        " should follow: it was cut short";
    return false;
}

bool Parser::keyLine(const char* key, std::vector<std::string>& words)
{
    if (!nextLine(("the \"" + std::string(key) + "\" line").c_str()))
        return false;
    words = wordsOf(line);
    if (words.empty() || words[0] != key)
        return fail("expected the \"" + std::string(key) + "\" line, found \"" + line.substr(0, 40) + "\"");
    return true;
}

bool Parser::header()
{
    if (!nextLine("the \"palletto replay\" line"))
        return false;
    const std::string magic = Magic;
    // Only the line's start is compared with Magic; the rest must be the version number alone.
    if (line.compare(0, magic.size(), magic) != 0)
        return fail("not a Palletto replay: it must begin with \"" + magic + std::to_string(ReplayVersion) + "\"");
    std::int64_t version = 0;
    if (!readNumber(line.substr(magic.size()), 1, std::numeric_limits<std::int32_t>::max(), version))
        return fail("the version must be a whole number, not \"" + line.substr(magic.size(), 20) + "\"");
    if (version != ReplayVersion)
        return fail("a replay of version " + std::to_string(version) + ", and this game reads version " +
                    std::to_string(ReplayVersion));

    std::vector<std::string> words;
    if (!keyLine("seed", words))
        return false;
    if (words.size() != 2 || !readSeed(words[1], replay.seed))
        return fail("the seed must be 32 hex digits");

    if (!keyLine("name", words))
        return false;
    // A "name" line with no second word is an empty name, as serialiseReplay writes one. More than
    // one word is refused.
    if (words.size() > 2 || !unescape(words.size() == 2 ? words[1] : std::string(), replay.name))
        return fail("the name must be one word of printable characters and %XX escapes");
    return true;
}

bool Parser::levels()
{
    std::vector<std::string> words;
    if (!keyLine("levels", words))
        return false;
    std::int64_t count = 0;
    if (words.size() != 2 || !readNumber(words[1], 1, MaxLevels, count))
        return fail("the number of levels must be from 1 to " + std::to_string(MaxLevels));
    // Level lines must run from 1 upward with no gaps, each line's number equal to its place in
    // the list.
    for (int i = 1; i <= count; ++i) {
        if (!keyLine("level", words))
            return false;
        std::int64_t number = 0;
        if (words.size() != 3 || !readNumber(words[1], 1, MaxLevels, number))
            return fail("a level line is \"level\", the level's number and its digest (or \"none\")");
        if (number != i)
            return fail("level " + std::to_string(number) + " where level " + std::to_string(i) + " must follow");
        LevelDigest level;
        level.number = i;
        // A present level's digest is 16 hex digits; "none" marks a level file that was not found.
        level.present = words[2] != "none";
        if (level.present && !readHex(words[2], 16, level.digest))
            return fail("the digest of level " + std::to_string(i) + " must be 16 hex digits or \"none\"");
        // The game ends at the first level file it cannot find.
        if (!level.present && i != count)
            return fail("level " + std::to_string(i) + " is missing, yet the game went on to another");
        replay.levels.push_back(level);
    }
    return true;
}

bool Parser::result()
{
    std::vector<std::string> words;
    std::int64_t value = 0;
    if (!keyLine("score", words))
        return false;
    if (words.size() != 2 ||
        !readNumber(words[1], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                    value))
        return fail("the score must be a whole number that fits 32 bits");
    replay.score = static_cast<std::int32_t>(value);

    if (!keyLine("reached", words))
        return false;
    const int last = static_cast<int>(replay.levels.size());
    // The level the game ended in must be one the list names, from 1 to the number of level lines
    // read.
    if (words.size() != 2 || !readNumber(words[1], 1, last, value))
        return fail("the level the game ended in must be one of the " + std::to_string(last) + " levels it lists");
    replay.level = static_cast<int>(value);

    if (!keyLine("lives", words))
        return false;
    // Zero lives left is allowed here.
    if (words.size() != 2 || !readNumber(words[1], 0, Lives, value))
        return fail("the lives left must be from 0 to " + std::to_string(Lives));
    replay.lives = static_cast<int>(value);
    return true;
}

bool Parser::run(std::uint64_t& steps)
{
    const std::vector<std::string> words = wordsOf(line);
    if (words.size() < 5 || words.size() > 6)
        return fail("a run is its count, the buttons, the pointer's x and y, its flags and what was typed");
    std::int64_t count = 0;
    if (!readNumber(words[0], 1, static_cast<std::int64_t>(MaxReplaySteps), count))
        return fail("a run of \"" + words[0].substr(0, 20) + "\" steps: it must be from 1 to " +
                    std::to_string(MaxReplaySteps));
    // Summing after each run keeps the total within MaxReplaySteps before parse compares it with
    // the "steps" line.
    steps += static_cast<std::uint64_t>(count);
    if (steps > MaxReplaySteps)
        return fail("the runs last longer than any game can (" + std::to_string(MaxReplaySteps) + " steps)");
    ReplayRun made;
    made.count = static_cast<std::uint32_t>(count);
    std::uint64_t buttons = 0;
    if (!readHex(words[1], 4, buttons))
        return fail("the buttons must be 4 hex digits");
    made.input.buttons = static_cast<std::uint16_t>(buttons);
    std::int64_t x = 0;
    std::int64_t y = 0;
    if (!readNumber(words[2], -MaxCoordinate, MaxCoordinate, x) ||
        !readNumber(words[3], -MaxCoordinate, MaxCoordinate, y))
        return fail("the pointer's x and y must be whole numbers from " + std::to_string(-MaxCoordinate) + " to " +
                    std::to_string(MaxCoordinate));
    made.input.pointerX = static_cast<int>(x);
    made.input.pointerY = static_cast<int>(y);
    const std::string& flags = words[4];
    // The flags are one of four exact words, with 'd' before 'f', so "fd" is refused.
    if (flags != "-" && flags != "d" && flags != "f" && flags != "df")
        return fail("the flags must be \"-\", \"d\" (pointer down), \"f\" (focus lost) or \"df\"");
    made.input.pointerDown = flags.find('d') != std::string::npos;
    made.input.focusLost = flags.find('f') != std::string::npos;
    // The typed word is optional. When present it must unescape to 1 to MaxTypedBytes bytes,
    // matching serialiseReplay, which writes it only when something was typed.
    if (words.size() == 6 &&
        (!unescape(words[5], made.input.typed) || made.input.typed.empty() || made.input.typed.size() > MaxTypedBytes))
        return fail("what was typed must be 1 to " + std::to_string(MaxTypedBytes) +
                    " printable characters and %XX escapes");
    replay.runs.push_back(made);
    return true;
}

bool Parser::parse()
{
    if (!header() || !levels() || !result())
        return false;
    std::vector<std::string> words;
    std::int64_t steps = 0;
    if (!keyLine("steps", words))
        return false;
    // The steps read here bound the number of runs, and the runs' counts must later add up to it
    // exactly.
    if (words.size() != 2 || !readNumber(words[1], 0, static_cast<std::int64_t>(MaxReplaySteps), steps))
        return fail("the number of steps must be from 0 to " + std::to_string(MaxReplaySteps));
    std::int64_t runs = 0;
    if (!keyLine("runs", words))
        return false;
    // Each run holds a step at least, so no more runs than steps.
    if (words.size() != 2 || !readNumber(words[1], 0, steps, runs))
        return fail("the number of runs must be from 0 to the number of steps, " + std::to_string(steps));
    std::uint64_t counted = 0;
    for (std::int64_t i = 0; i < runs; ++i) {
        if (!nextLine("a run") || !run(counted))
            return false;
    }
    if (counted != static_cast<std::uint64_t>(steps))
        return fail("the runs hold " + std::to_string(counted) + " steps, not the " + std::to_string(steps) +
                    " the \"steps\" line gives");
    if (!nextLine("the \"end\" line"))
        return false;
    if (line != "end")
        return fail("expected the \"end\" line, found \"" + line.substr(0, 40) + "\"");
    // Anything after "end", even a blank line, fails. The file may end "end" with or without a
    // final line feed.
    if (lines.next(line) || lines.isTooLong())
        return fail("there is more after the \"end\" line");
    return true;
}

}  // namespace

bool LevelDigest::operator==(const LevelDigest& other) const
{
    return number == other.number && present == other.present && digest == other.digest;
}

void Replay::append(const tovi::InputRecord& input)
{
    // Consecutive equal inputs extend the last run, and a run at MaxReplaySteps starts a new one.
    // Inputs A, A, B give runs {A, 2} and {B, 1}.
    if (!runs.empty() && runs.back().input == input && runs.back().count < MaxReplaySteps) {
        ++runs.back().count;
        return;
    }
    ReplayRun fresh;
    fresh.input = input;
    fresh.count = 1;
    runs.push_back(fresh);
}

std::uint64_t Replay::steps() const
{
    std::uint64_t total = 0;
    for (const ReplayRun& run : runs)
        total += run.count;
    return total;
}

std::uint64_t digestBytes(const std::string& bytes)
{
    // Folds in each byte with an xor and a multiply, so the same bytes in another order give
    // another digest.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

LevelDigest digestLevel(int number, const std::string& path)
{
    LevelDigest level;
    level.number = number;
    std::string bytes;
    // A file that is missing, unreadable or larger than MaxLevelBytes counts as absent and is
    // written as "none".
    if (tovi::readRegularFile(path, MaxLevelBytes, bytes) == tovi::FileStatus::Read) {
        level.present = true;
        level.digest = digestBytes(bytes);
    }
    return level;
}

std::string serialiseReplay(const Replay& replay)
{
    // The "steps" and "runs" lines are computed from the runs themselves, so they always agree
    // with the run lines Parser later checks them against.
    std::string text = Magic + std::to_string(ReplayVersion) + "\n";
    text += "seed ";
    for (const std::uint32_t word : replay.seed)
        text += hex(word, 8);
    text += "\n";
    text += replay.name.empty() ? std::string("name\n") : "name " + escape(replay.name) + "\n";
    text += "levels " + std::to_string(replay.levels.size()) + "\n";
    for (const LevelDigest& level : replay.levels)
        text += "level " + std::to_string(level.number) + " " + (level.present ? hex(level.digest, 16) : "none") + "\n";
    text += "score " + std::to_string(replay.score) + "\n";
    text += "reached " + std::to_string(replay.level) + "\n";
    text += "lives " + std::to_string(replay.lives) + "\n";
    text += "steps " + std::to_string(replay.steps()) + "\n";
    text += "runs " + std::to_string(replay.runs.size()) + "\n";
    for (const ReplayRun& run : replay.runs) {
        const tovi::InputRecord& input = run.input;
        text += std::to_string(run.count) + " " + hex(input.buttons, 4) + " " + std::to_string(input.pointerX) + " " +
            std::to_string(input.pointerY) + " ";
        // Maps the two flags onto the four words run accepts.
        text += input.pointerDown ? (input.focusLost ? "df" : "d") : (input.focusLost ? "f" : "-");
        if (!input.typed.empty())
            text += " " + escape(input.typed);
        text += "\n";
    }
    text += "end\n";
    return text;
}

bool parseReplay(const std::string& bytes, Replay& replay, std::string& error)
{
    Replay read;
    // Parsing into a local leaves the caller's replay untouched when the text is refused.
    Parser parser(bytes, read);
    if (!parser.parse()) {
        error = parser.getError();
        return false;
    }
    replay = read;
    return true;
}

bool readReplay(const std::string& path, Replay& replay, std::string& error)
{
    std::string bytes;
    const tovi::FileStatus status = tovi::readRegularFile(path, MaxReplayBytes, bytes);
    if (status == tovi::FileStatus::TooLarge) {
        // The limit is shown in whole MiB, rounded down by the integer division.
        error = "larger than any replay (" + std::to_string(MaxReplayBytes / (1024 * 1024)) + " MiB)";
        return false;
    }
    if (status != tovi::FileStatus::Read) {
        error = tovi::describe(status);
        return false;
    }
    return parseReplay(bytes, replay, error);
}

bool compareLevels(const Replay& replay, const std::function<std::string(int)>& levelPath, std::string& error)
{
    for (const LevelDigest& recorded : replay.levels) {
        const std::string path = levelPath(recorded.number);
        // A level matches only when its number, whether it was found and its digest all agree. A
        // level file added, removed or changed since the recording is caught, and the first
        // mismatch ends the check.
        if (digestLevel(recorded.number, path) == recorded)
            continue;
        if (!recorded.present)
            error = "made with other levels: there was no " + path + " when it was played, and now there is";
        else
            error = "made with other levels: " + path + " is not the level " + std::to_string(recorded.number) +
                " it was played on";
        return false;
    }
    return true;
}

bool ReplayCursor::next(tovi::InputRecord& input)
{
    const std::vector<ReplayRun>& runs = replay->runs;
    // Skips runs already used up, and any with a count of zero, then gives the current run's input
    // once per call until its count is spent.
    while (run < runs.size() && used >= runs[run].count) {
        ++run;
        used = 0;
    }
    if (run >= runs.size())
        return false;
    input = runs[run].input;
    ++used;
    return true;
}

bool ReplayCursor::atEnd() const
{
    const std::vector<ReplayRun>& runs = replay->runs;
    // Repeats next's skipping on copies, so asking whether input remains does not move the cursor.
    std::size_t at = run;
    std::uint32_t taken = used;
    while (at < runs.size() && taken >= runs[at].count) {
        ++at;
        taken = 0;
    }
    return at >= runs.size();
}
