#include "HighscoreTable.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "AtomicFile.h"

namespace {

struct DefaultEntry {
    std::int32_t score;
    const char* name;
};
// Added lowest first, as the sort expects nothing of the order.
constexpr DefaultEntry Defaults[] = {
    {250, "Noob"},        {1250, "Newbie"}, {2500, "Novice"},   {5000, "mr L337"},  {7500, "Average Joe"},
    {10000, "Bo"},        {12500, "Dock Boss"}, {16250, "Forklift9"}, {20000, "Crateman"}, {25000, "Your mom"},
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

void HighscoreTable::parse(const std::string& content)
{
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        const std::string line = content.substr(start, end - start);
        start = end + 1;

        const std::size_t equals = line.find('=');
        const std::string scoreText = equals == std::string::npos ? line : line.substr(0, equals);
        const std::string name = equals == std::string::npos ? line : line.substr(equals + 1);
        std::int32_t score = 0;
        if (!parseScore(scoreText, score))
            continue;
        addEntry(score, name);
        // An entry pushed below the tenth place can never come back up, so a
        // long file costs no more than a short one.
        if (entries.size() > Shown)
            entries.pop_back();
    }
}

bool HighscoreTable::read(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::string content(MaxFileBytes + 1, '\0');
    const std::size_t got = std::fread(&content[0], 1, content.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // A directory opens but cannot be read: that is no table either.
    if (failed)
        return false;
    content.resize(got);
    if (got > MaxFileBytes) {
        // The line cut by the limit would be a wrong score or a clipped name.
        const std::size_t lastLineFeed = content.rfind('\n', MaxFileBytes - 1);
        content.resize(lastLineFeed == std::string::npos ? 0 : lastLineFeed + 1);
    }
    parse(content);
    return true;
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

bool HighscoreTable::write(const std::string& path) const { return replaceFile(path, serialise()); }
