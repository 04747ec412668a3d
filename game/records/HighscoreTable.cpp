#include "records/HighscoreTable.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "RegularFile.h"
#include "records/AtomicFile.h"

namespace {

struct DefaultEntry {
    std::int32_t score;
    const char* name;
};
// Added lowest first, as the sort expects nothing of the order.
constexpr DefaultEntry Defaults[] = {
    {250, "Noob"}, {1250, "Newbie"},     {2500, "Novice"},     {5000, "mr L337"},   {7500, "Average Joe"},
    {10000, "Bo"}, {12500, "Dock Boss"}, {16250, "Forklift9"}, {20000, "Crateman"}, {25000, "Your mom"},
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The score text's leading decimal number: white space, an optional sign,
// digits, and anything after them ignored. False when there are no digits or
// the number does not fit 32 bits; such lines are skipped by the reader.
bool parseScore(const std::string& text, std::int32_t& score)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            return false;
    }
    if (digits == 0)
        return false;
    score = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

// Cuts bytes that arrive in pieces into lines and hands each line to take,
// without its line feed. A line longer than MaxLineBytes is skipped whole,
// and only that much of it is ever held.
class LineSplitter {
public:
    explicit LineSplitter(std::function<void(const std::string&)> take_) : take(std::move(take_)) {}

    void feed(const char* bytes, std::size_t size)
    {
        const char* const stop = bytes + size;
        while (bytes != stop) {
            const char* lineFeed = std::find(bytes, stop, '\n');
            const std::size_t piece = static_cast<std::size_t>(lineFeed - bytes);
            if (overLong || line.size() + piece > HighscoreTable::MaxLineBytes) {
                overLong = true;
                line.clear();
            } else {
                line.append(bytes, piece);
            }
            if (lineFeed == stop)
                return;
            endLine();
            bytes = lineFeed + 1;
        }
    }

    // The last line needs no line feed; an empty one gives no entry anyway.
    void finish() { endLine(); }

private:
    void endLine()
    {
        if (!overLong)
            take(line);
        line.clear();
        overLong = false;
    }

    std::function<void(const std::string&)> take;
    std::string line;
    bool overLong = false;
};

}  // namespace

std::string formatScore(std::int32_t score)
{
    // Widened so that the lowest int has a magnitude too.
    std::int64_t magnitude = score < 0 ? -static_cast<std::int64_t>(score) : score;
    std::string reversed;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            reversed += '.';
        reversed += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (score < 0)
        reversed += '-';
    return std::string(reversed.rbegin(), reversed.rend());
}

HighscoreEntry* HighscoreTable::addEntry(std::unique_ptr<HighscoreEntry> entry)
{
    HighscoreEntry* added = entry.get();
    entries.push_back(std::move(entry));
    // std::list::sort is stable: equal scores keep the order they were added in.
    entries.sort([](const std::unique_ptr<HighscoreEntry>& a, const std::unique_ptr<HighscoreEntry>& b) {
        return a->score > b->score;
    });
    return added;
}

HighscoreEntry* HighscoreTable::addEntry(std::int32_t score, const std::string& name)
{
    return addEntry(std::unique_ptr<HighscoreEntry>(new HighscoreEntry{score, name}));
}

void HighscoreTable::addDefaults()
{
    for (const DefaultEntry& entry : Defaults)
        addEntry(entry.score, entry.name);
}

bool HighscoreTable::qualifies(std::int32_t score) const
{
    if (entries.empty())
        return true;
    const std::size_t lowest = std::min(entries.size(), Shown) - 1;
    return score > (*std::next(entries.begin(), static_cast<std::ptrdiff_t>(lowest)))->score;
}

void HighscoreTable::addLine(const std::string& line)
{
    const std::size_t equals = line.find('=');
    const std::string scoreText = equals == std::string::npos ? line : line.substr(0, equals);
    const std::string name = equals == std::string::npos ? line : line.substr(equals + 1);
    std::int32_t score = 0;
    if (!parseScore(scoreText, score))
        return;
    // A line without "=" is written back longer than it was read; one that
    // would then be too long to read again is skipped now, not lost later.
    if (std::to_string(score).size() + 1 + name.size() > MaxLineBytes)
        return;
    addEntry(score, name);
    // An entry pushed below the tenth place can never come back up, so a
    // long file costs no more than a short one.
    if (entries.size() > Shown)
        entries.pop_back();
}

void HighscoreTable::parse(const std::string& content)
{
    LineSplitter lines([this](const std::string& line) { addLine(line); });
    lines.feed(content.data(), content.size());
    lines.finish();
}

HighscoreTable::FileState HighscoreTable::read(const std::string& path)
{
    tovi::RegularFile file(path);
    if (!file.isOpen())
        return file.getStatus() == tovi::FileStatus::Missing ? FileState::Missing : FileState::Unreadable;
    HighscoreTable found;
    LineSplitter lines([&found](const std::string& line) { found.addLine(line); });
    std::vector<char> buffer(64 * 1024);
    long got = 0;
    while ((got = file.read(buffer.data(), buffer.size())) > 0)
        lines.feed(buffer.data(), static_cast<std::size_t>(got));
    if (got < 0)
        return FileState::Unreadable;
    lines.finish();
    for (std::unique_ptr<HighscoreEntry>& entry : found.entries)
        addEntry(std::move(entry));
    return FileState::Read;
}

std::string HighscoreTable::serialise() const
{
    std::string bytes;
    std::size_t written = 0;
    for (const std::unique_ptr<HighscoreEntry>& entry : entries) {
        if (written++ == Shown)
            break;
        bytes += std::to_string(entry->score);
        bytes += '=';
        bytes += entry->name;
        bytes += '\n';
    }
    return bytes;
}

bool HighscoreTable::write(const std::string& path) const
{
    SaveLock turn(path);
    return replaceFile(path, serialise());
}

bool HighscoreTable::saveEntry(const std::string& path, std::int32_t score, const std::string& name)
{
    SaveLock turn(path);
    FileState file = FileState::Missing;
    return enterEntry(path, score, name, file);
}

bool HighscoreTable::enterEntry(const std::string& path, std::int32_t score, const std::string& name, FileState& file)
{
    HighscoreTable now;
    file = now.read(path);
    if (file == FileState::Unreadable)
        return false;
    if (file == FileState::Missing)
        now.addDefaults();
    now.addEntry(score, name);
    return replaceFile(path, now.serialise());
}
