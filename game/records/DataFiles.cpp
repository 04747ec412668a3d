/*
 * Recognises the names of kept replays and of the temporary files that saves leave, by exact
 * prefixes and suffixes and counts of lowercase hex digits. isGameTemporary builds on these to
 * decide whether a temporary belongs to a file the game saves, in the data or settings folder or
 * in the replays folder.
 */
#include "records/DataFiles.h"

#include <algorithm>

namespace {

const char ReplayPrefix[] = "replay-";
const char ReplaySuffix[] = ".txt";
constexpr std::size_t ReplayDigits = 16;
const char TemporaryMark[] = ".tmp-";
constexpr std::size_t TemporaryDigits = 8;

// The length is checked first, so text too short for the range gives false. Only lowercase digits
// count.
bool allHex(const std::string& text, std::size_t from, std::size_t count)
{
    return text.size() >= from + count &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                    text.begin() + static_cast<std::ptrdiff_t>(from + count),
                    [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

bool isReplayName(const std::string& name)
{
    // sizeof minus 1 drops the terminating null, giving 7 and 4, so a replay name is 27 characters
    // long.
    const std::size_t prefix = sizeof ReplayPrefix - 1;
    const std::size_t suffix = sizeof ReplaySuffix - 1;
    return name.size() == prefix + ReplayDigits + suffix && name.compare(0, prefix, ReplayPrefix) == 0 &&
        allHex(name, prefix, ReplayDigits) && name.compare(prefix + ReplayDigits, suffix, ReplaySuffix) == 0;
}

bool splitTemporary(const std::string& name, std::string& stem)
{
    const std::size_t mark = sizeof TemporaryMark - 1;
    // At least one stem character is required, so a bare ".tmp-" followed by 8 digits is refused.
    if (name.size() <= mark + TemporaryDigits)
        return false;
    // For "settings.tmp-0a1b2c3d" (21 characters), at is 21 - 8 - 5 = 8, and the stem is
    // "settings".
    const std::size_t at = name.size() - TemporaryDigits - mark;
    if (name.compare(at, mark, TemporaryMark) != 0 || !allHex(name, at + mark, TemporaryDigits))
        return false;
    stem = name.substr(0, at);
    return true;
}

std::string temporaryName(const std::string& saved, const std::string& digits)
{
    return saved + TemporaryMark + digits;
}

bool isGameTemporary(const std::string& name, const std::string& saved, bool inReplays)
{
    std::string stem;
    if (!splitTemporary(name, stem))
        return false;
    // The file being saved counts in either folder.
    if (stem == saved)
        return true;
    if (inReplays)
        return stem == KeptListName || isReplayName(stem);
    return stem == HighscoreFileName || stem == ProgressFileName || stem == SettingsFileName;
}
