#include "records/Replay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Excerpt.h"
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
    for (std::size_t i = 0; i < word.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(word[i]);
        if (byte != '%') {
            if (byte <= 0x20 || byte >= 0x7F)
                return false;
            bytes += word[i];
            continue;
        }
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
    if (i == text.size() || text.size() - i > 19)
        return false;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > high + 1 && magnitude > -low + 1)
            return false;
    }
    value = negative ? -magnitude : magnitude;
    return value >= low && value <= high;
}

bool readHex(const std::string& text, std::size_t digits, std::uint64_t& value)
{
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

// The shortest line a run can have: "1 0000 0 0 -" and its line feed. A
// file's runs can be no more than its bytes left over this.
constexpr std::size_t MinRunLineBytes = 13;
// The shortest level line: "level 1 none" and its line feed.
constexpr std::size_t MinLevelLineBytes = 13;

// Walks the lines of a text in memory, or of a file read a piece at a time
// (only a piece and the line being read are held), and keeps the number of
// the line it is on.
class Lines {
public:
    explicit Lines(const std::string& bytes)
        : data(bytes.data()), size(bytes.size()), read(bytes.size()), known(bytes.size())
    {
    }
    explicit Lines(tovi::RegularFile& file_) : file(&file_), known(file_.getSize()) {}

    // The next line without its line feed (and a carriage return before it);
    // false at the end of the text, when the line is too long (isTooLong), the
    // file grows past MaxReplayBytes (isTooLarge) or cannot be read (hasFailed).
    bool next(std::string& line)
    {
        std::size_t end = position;
        for (;;) {
            const void* found = end < size ? std::memchr(data + end, '\n', size - end) : nullptr;
            if (found) {
                end = static_cast<std::size_t>(static_cast<const char*>(found) - data);
                break;
            }
            end = size;
            if (end - position > MaxLineBytes || !fill(end))
                break;
        }
        if (position >= size)
            return false;
        ++number;
        if (end - position > MaxLineBytes) {
            tooLong = true;
            return false;
        }
        line.assign(data + position, end - position);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        position = end + 1;
        return true;
    }

    int getNumber() const { return number; }
    bool isTooLong() const { return tooLong; }
    bool isTooLarge() const { return tooLarge; }
    bool hasFailed() const { return failed; }
    // Bytes not read yet, as far as the text's or the file's size tells.
    std::size_t remaining() const
    {
        const std::uint64_t done = read - (size - std::min(position, size));
        return done < known ? static_cast<std::size_t>(known - done) : 0;
    }

private:
    // Reads the next piece of the file behind what is left of the buffer;
    // end, a place in the buffer, moves with it. False when nothing came.
    bool fill(std::size_t& end)
    {
        if (!file || tooLarge || failed)
            return false;
        const std::size_t kept = std::min(position, size);
        buffer.erase(0, kept);
        end -= kept;
        position -= kept;
        const std::size_t had = buffer.size();
        buffer.resize(had + Piece);
        const long got = file->read(&buffer[had], Piece);
        buffer.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
        data = buffer.data();
        size = buffer.size();
        if (got < 0)
            failed = true;
        if (got <= 0)
            return false;
        read += static_cast<std::uint64_t>(got);
        if (read > MaxReplayBytes) {
            tooLarge = true;
            return false;
        }
        return true;
    }

    static constexpr std::size_t Piece = 64 * 1024;

    tovi::RegularFile* file = nullptr;
    std::string buffer;
    const char* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    // Bytes taken from the file so far, and the size it had when opened.
    std::uint64_t read = 0;
    std::uint64_t known = 0;
    int number = 0;
    bool tooLong = false;
    bool tooLarge = false;
    bool failed = false;
};

class Parser {
public:
    Parser(Lines& lines_, ReplayHeader& header_) : lines(lines_), header(header_) {}

    // The lines before the runs.
    bool parseHeader();
    // The runs and the end, into replay (the header's own).
    bool parseRuns(Replay& replay);
    const std::string& getError() const { return error; }

private:
    bool fail(const std::string& why)
    {
        error = "line " + std::to_string(lines.getNumber()) + ": " + why;
        return false;
    }
    // The next line, split into words; the first must be key.
    bool keyLine(const char* key, std::vector<std::string>& words);
    bool nextLine(const char* expected);
    bool versionAndSeed();
    bool levels();
    bool result();
    bool cut();
    bool run(Replay& replay, std::uint64_t& steps);

    Lines& lines;
    ReplayHeader& header;
    int version = 0;
    std::uint64_t steps = 0;
    std::uint64_t runs = 0;
    std::string line;
    std::string error;
};

bool Parser::nextLine(const char* expected)
{
    if (lines.next(line))
        return true;
    if (lines.isTooLarge()) {
        error = "larger than any replay (" + std::to_string(MaxReplayBytes / (1024 * 1024)) + " MiB)";
        return false;
    }
    if (lines.hasFailed()) {
        error = tovi::describe(tovi::FileStatus::Unreadable);
        return false;
    }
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
        return fail("expected the \"" + std::string(key) + "\" line, found \"" + tovi::excerpt(line) + "\"");
    return true;
}

bool Parser::versionAndSeed()
{
    if (!nextLine("the \"palletto replay\" line"))
        return false;
    const std::string magic = Magic;
    if (line.compare(0, magic.size(), magic) != 0)
        return fail("not a Palletto replay: it must begin with \"" + magic + std::to_string(ReplayVersion) + "\"");
    std::int64_t number = 0;
    if (!readNumber(line.substr(magic.size()), 1, std::numeric_limits<std::int32_t>::max(), number))
        return fail("the version must be a whole number, not \"" + tovi::excerpt(line.substr(magic.size()), 20) + "\"");
    if (number != ReplayVersion && number != CutReplayVersion)
        return fail("a replay of version " + std::to_string(number) + ", and this game reads versions " +
                    std::to_string(ReplayVersion) + " and " + std::to_string(CutReplayVersion));
    version = static_cast<int>(number);

    std::vector<std::string> words;
    if (!keyLine("seed", words))
        return false;
    if (words.size() != 2 || !readSeed(words[1], header.seed))
        return fail("the seed must be 32 hex digits");

    if (!keyLine("name", words))
        return false;
    if (words.size() > 2 || !unescape(words.size() == 2 ? words[1] : std::string(), header.name))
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
    header.levels.reserve(std::min(static_cast<std::size_t>(count), lines.remaining() / MinLevelLineBytes));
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
        level.present = words[2] != "none";
        if (level.present && !readHex(words[2], 16, level.digest))
            return fail("the digest of level " + std::to_string(i) + " must be 16 hex digits or \"none\"");
        // The game ends at the first level file it cannot find.
        if (!level.present && i != count)
            return fail("level " + std::to_string(i) + " is missing, yet the game went on to another");
        header.levels.push_back(level);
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
    header.score = static_cast<std::int32_t>(value);

    if (!keyLine("reached", words))
        return false;
    const int last = static_cast<int>(header.levels.size());
    // A recording cut short lists the levels up to its cut; the game went on.
    if (version == CutReplayVersion) {
        if (words.size() != 2 || !readNumber(words[1], 1, MaxLevels, value))
            return fail("the level the game ended in must be from 1 to " + std::to_string(MaxLevels));
    } else if (words.size() != 2 || !readNumber(words[1], 1, last, value)) {
        return fail("the level the game ended in must be one of the " + std::to_string(last) + " levels it lists");
    }
    header.level = static_cast<int>(value);

    if (!keyLine("lives", words))
        return false;
    if (words.size() != 2 || !readNumber(words[1], 0, Lives, value))
        return fail("the lives left must be from 0 to " + std::to_string(Lives));
    header.lives = static_cast<int>(value);
    return true;
}

bool Parser::cut()
{
    header.cut = version == CutReplayVersion;
    if (!header.cut)
        return true;
    std::vector<std::string> words;
    if (!keyLine("cut", words))
        return false;
    std::int64_t score = 0;
    std::int64_t level = 0;
    std::int64_t lives = 0;
    const int last = static_cast<int>(header.levels.size());
    if (words.size() != 4 ||
        !readNumber(words[1], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                    score) ||
        !readNumber(words[2], 1, last, level) || !readNumber(words[3], 0, Lives, lives))
        return fail("a cut line is \"cut\", the score, one of the " + std::to_string(last) +
                    " levels listed and the lives left where the recording was cut");
    if (level > header.level)
        return fail("the game cannot end in level " + std::to_string(header.level) + ", before level " +
                    std::to_string(level) + " where its recording was cut");
    header.atCut.score = static_cast<std::int32_t>(score);
    header.atCut.level = static_cast<int>(level);
    header.atCut.lives = static_cast<int>(lives);
    return true;
}

bool Parser::parseHeader()
{
    if (!versionAndSeed() || !levels() || !result() || !cut())
        return false;
    std::vector<std::string> words;
    std::int64_t count = 0;
    if (!keyLine("steps", words))
        return false;
    if (words.size() != 2 || !readNumber(words[1], 0, static_cast<std::int64_t>(MaxReplaySteps), count))
        return fail("the number of steps must be from 0 to " + std::to_string(MaxReplaySteps));
    steps = static_cast<std::uint64_t>(count);
    if (!keyLine("runs", words))
        return false;
    // Each run holds a step at least, so no more runs than steps.
    if (words.size() != 2 || !readNumber(words[1], 0, static_cast<std::int64_t>(steps), count))
        return fail("the number of runs must be from 0 to the number of steps, " + std::to_string(steps));
    runs = static_cast<std::uint64_t>(count);
    return true;
}

bool Parser::run(Replay& replay, std::uint64_t& counted)
{
    const std::vector<std::string> words = wordsOf(line);
    if (words.size() < 5 || words.size() > 6)
        return fail("a run is its count, the buttons, the pointer's x and y, its flags and what was typed");
    std::int64_t count = 0;
    if (!readNumber(words[0], 1, MaxRunSteps, count))
        return fail("a run of \"" + tovi::excerpt(words[0], 20) + "\" steps: it must be from 1 to " +
                    std::to_string(MaxRunSteps) + " (an hour of one input: no game stands so long untouched)");
    counted += static_cast<std::uint64_t>(count);
    if (counted > MaxReplaySteps)
        return fail("the runs last longer than any game can (" + std::to_string(MaxReplaySteps) + " steps)");
    tovi::InputRecord input;
    std::uint64_t buttons = 0;
    if (!readHex(words[1], 4, buttons))
        return fail("the buttons must be 4 hex digits");
    input.buttons = static_cast<std::uint16_t>(buttons);
    std::int64_t x = 0;
    std::int64_t y = 0;
    if (!readNumber(words[2], -MaxCoordinate, MaxCoordinate, x) ||
        !readNumber(words[3], -MaxCoordinate, MaxCoordinate, y))
        return fail("the pointer's x and y must be whole numbers from " + std::to_string(-MaxCoordinate) + " to " +
                    std::to_string(MaxCoordinate));
    input.pointerX = static_cast<int>(x);
    input.pointerY = static_cast<int>(y);
    const std::string& flags = words[4];
    if (flags != "-" && flags != "d" && flags != "f" && flags != "df")
        return fail("the flags must be \"-\", \"d\" (pointer down), \"f\" (focus lost) or \"df\"");
    input.pointerDown = flags.find('d') != std::string::npos;
    input.focusLost = flags.find('f') != std::string::npos;
    if (words.size() == 6 &&
        (!unescape(words[5], input.typed) || input.typed.empty() || input.typed.size() > MaxTypedBytes))
        return fail("what was typed must be 1 to " + std::to_string(MaxTypedBytes) +
                    " printable characters and %XX escapes");
    replay.addRun(input, static_cast<std::uint32_t>(count));
    return true;
}

bool Parser::parseRuns(Replay& replay)
{
    // As many runs as the file can still hold, whatever the count claims.
    replay.reserveRuns(static_cast<std::size_t>(std::min<std::uint64_t>(runs, lines.remaining() / MinRunLineBytes)));
    std::uint64_t counted = 0;
    for (std::uint64_t i = 0; i < runs; ++i) {
        if (!nextLine("a run") || !run(replay, counted))
            return false;
    }
    if (counted != steps)
        return fail("the runs hold " + std::to_string(counted) + " steps, not the " + std::to_string(steps) +
                    " the \"steps\" line gives");
    if (!nextLine("the \"end\" line"))
        return false;
    if (line != "end")
        return fail("expected the \"end\" line, found \"" + tovi::excerpt(line) + "\"");
    if (lines.next(line) || lines.isTooLong())
        return fail("there is more after the \"end\" line");
    if (lines.isTooLarge() || lines.hasFailed())
        return nextLine("nothing");
    return true;
}

// Reads a whole replay from lines into replay, which is left as it was on failure.
bool parseLines(Lines& lines, Replay& replay, std::string& error)
{
    Replay read;
    Parser parser(lines, read);
    if (!parser.parseHeader() || !parser.parseRuns(read)) {
        error = parser.getError();
        return false;
    }
    read.shrinkTyped();
    replay = std::move(read);
    return true;
}

std::string tooLargeError()
{
    return "larger than any replay (" + std::to_string(MaxReplayBytes / (1024 * 1024)) + " MiB)";
}

// Opened, and no larger than a replay may be; otherwise error says why.
bool openable(tovi::RegularFile& file, std::string& error)
{
    if (!file.isOpen()) {
        error = tovi::describe(file.getStatus());
        return false;
    }
    if (file.getSize() > MaxReplayBytes) {
        error = tooLargeError();
        return false;
    }
    return true;
}

// How many decimal digits a count has.
std::size_t digitsOf(std::uint64_t value)
{
    std::size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

bool LevelDigest::operator==(const LevelDigest& other) const
{
    return number == other.number && present == other.present && digest == other.digest;
}

GameStanding ReplayHeader::recordedEnd() const
{
    if (cut)
        return atCut;
    GameStanding end;
    end.score = score;
    end.level = level;
    end.lives = lives;
    return end;
}

std::size_t runLineBytes(std::uint32_t count, const tovi::InputRecord& input)
{
    // COUNT BUTTONS X Y FLAGS [TYPED] and the line feed.
    std::size_t bytes = digitsOf(count) + 1 + 4 + 1 + std::to_string(input.pointerX).size() + 1 +
        std::to_string(input.pointerY).size() + 1 + (input.pointerDown && input.focusLost ? 2 : 1) + 1;
    if (!input.typed.empty())
        bytes += 1 + escape(input.typed).size();
    return bytes;
}

std::size_t levelLineBytes(const LevelDigest& level)
{
    return 6 + std::to_string(level.number).size() + 1 + (level.present ? 16 : 4) + 1;
}

void Replay::addRun(const tovi::InputRecord& input, std::uint32_t count)
{
    ReplayRun made;
    made.count = count;
    made.buttons = input.buttons;
    made.flags = static_cast<std::uint8_t>((input.pointerDown ? ReplayRun::PointerDown : 0) |
                                           (input.focusLost ? ReplayRun::FocusLost : 0));
    made.pointerX = input.pointerX;
    made.pointerY = input.pointerY;
    const std::size_t length = std::min(input.typed.size(), MaxTypedBytes);
    made.typedLength = static_cast<std::uint8_t>(length);
    made.typedAt = static_cast<std::uint32_t>(typed.size());
    typed.append(input.typed, 0, length);
    runs.push_back(made);
    stepCount += count;
    runBytes += runLineBytes(count, input);
}

bool Replay::extendsLastRun(const tovi::InputRecord& input) const
{
    return !runs.empty() && runs.back().count < MaxRunSteps && isInputOf(runs.back(), input);
}

std::size_t Replay::runTextBytesWith(const tovi::InputRecord& input) const
{
    if (extendsLastRun(input))
        return runBytes + digitsOf(runs.back().count + 1) - digitsOf(runs.back().count);
    return runBytes + runLineBytes(1, input);
}

void Replay::append(const tovi::InputRecord& input)
{
    if (extendsLastRun(input)) {
        ReplayRun& last = runs.back();
        runBytes += digitsOf(last.count + 1) - digitsOf(last.count);
        ++last.count;
        ++stepCount;
        return;
    }
    addRun(input, 1);
}

void Replay::clearRuns()
{
    runs.clear();
    typed.clear();
    stepCount = 0;
    runBytes = 0;
}

tovi::InputRecord Replay::inputOf(const ReplayRun& run) const
{
    tovi::InputRecord input;
    input.buttons = run.buttons;
    input.pointerX = run.pointerX;
    input.pointerY = run.pointerY;
    input.pointerDown = (run.flags & ReplayRun::PointerDown) != 0;
    input.focusLost = (run.flags & ReplayRun::FocusLost) != 0;
    input.typed.assign(typed, run.typedAt, run.typedLength);
    return input;
}

bool Replay::isInputOf(const ReplayRun& run, const tovi::InputRecord& input) const
{
    return run.buttons == input.buttons && run.pointerX == input.pointerX && run.pointerY == input.pointerY &&
        ((run.flags & ReplayRun::PointerDown) != 0) == input.pointerDown &&
        ((run.flags & ReplayRun::FocusLost) != 0) == input.focusLost &&
        input.typed.compare(0, std::string::npos, typed, run.typedAt, run.typedLength) == 0;
}

std::size_t Replay::memoryBytes() const
{
    std::size_t bytes = sizeof(Replay) + runs.capacity() * sizeof(ReplayRun) + levels.capacity() * sizeof(LevelDigest);
    // An empty string's capacity is what it holds in itself; more is on the heap.
    const std::size_t inPlace = std::string().capacity();
    for (const std::string* text : {&typed, &name})
        if (text->capacity() > inPlace)
            bytes += text->capacity() + 1;
    return bytes;
}

std::uint64_t digestBytes(const std::string& bytes)
{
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
    if (tovi::readRegularFile(path, MaxLevelBytes, bytes) == tovi::FileStatus::Read) {
        level.present = true;
        level.digest = digestBytes(bytes);
    }
    return level;
}

std::string serialiseReplay(const Replay& replay)
{
    std::string text;
    text.reserve(MaxFixedLineBytes + replay.levels.size() * MaxLevelLineBytes + replay.runTextBytes());
    text += Magic + std::to_string(replay.cut ? CutReplayVersion : ReplayVersion) + "\n";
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
    if (replay.cut)
        text += "cut " + std::to_string(replay.atCut.score) + " " + std::to_string(replay.atCut.level) + " " +
            std::to_string(replay.atCut.lives) + "\n";
    text += "steps " + std::to_string(replay.steps()) + "\n";
    text += "runs " + std::to_string(replay.getRuns().size()) + "\n";
    for (const ReplayRun& run : replay.getRuns()) {
        const tovi::InputRecord input = replay.inputOf(run);
        text += std::to_string(run.count) + " " + hex(input.buttons, 4) + " " + std::to_string(input.pointerX) + " " +
            std::to_string(input.pointerY) + " ";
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
    Lines lines(bytes);
    return parseLines(lines, replay, error);
}

bool readReplay(const std::string& path, Replay& replay, std::string& error)
{
    tovi::RegularFile file(path);
    if (!openable(file, error))
        return false;
    Lines lines(file);
    return parseLines(lines, replay, error);
}

bool readReplayHeader(int folder, const std::string& name, ReplayHeader& header, std::string& error)
{
    tovi::RegularFile file(folder, name);
    if (!openable(file, error))
        return false;
    Lines lines(file);
    ReplayHeader read;
    Parser parser(lines, read);
    if (!parser.parseHeader()) {
        error = parser.getError();
        return false;
    }
    header = read;
    return true;
}

bool compareLevels(const ReplayHeader& replay, const std::function<std::string(int)>& levelPath, std::string& error)
{
    for (const LevelDigest& recorded : replay.levels) {
        const std::string path = levelPath(recorded.number);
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

void StandingSteps::take(bool standing, const tovi::InputRecord& input)
{
    count = standing && any && input == last ? count + 1 : 0;
    last = input;
    any = true;
}

bool ReplayCursor::next(tovi::InputRecord& input)
{
    const std::vector<ReplayRun>& runs = replay->getRuns();
    while (run < runs.size() && used >= runs[run].count) {
        ++run;
        used = 0;
    }
    if (run >= runs.size())
        return false;
    input = replay->inputOf(runs[run]);
    ++used;
    ++passed;
    return true;
}

bool ReplayCursor::atEnd() const { return passed >= replay->steps(); }

void ReplayCursor::skipRepeats(const tovi::InputRecord& input)
{
    const std::vector<ReplayRun>& runs = replay->getRuns();
    while (run < runs.size() && (used >= runs[run].count || replay->isInputOf(runs[run], input))) {
        passed += runs[run].count - used;
        ++run;
        used = 0;
    }
}
