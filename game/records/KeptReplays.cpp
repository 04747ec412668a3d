#include "records/KeptReplays.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "records/AtomicFile.h"
#include "records/Replay.h"

namespace {

// Replay files are named "replay-", 16 hex digits of their content's digest
// and ".txt": a name no other file in the folder takes by chance, the same
// for the same game, and one that tells them from anything else put there.
const char Prefix[] = "replay-";
const char Suffix[] = ".txt";
constexpr std::size_t Digits = 16;
// replaceFile's temporary files: the target's name, ".tmp-" and 8 hex digits.
const char TemporaryMark[] = ".tmp-";
constexpr std::size_t TemporaryDigits = 8;

bool allHex(const std::string& text, std::size_t from, std::size_t count)
{
    if (text.size() < from + count)
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::size_t replayNameLength() { return sizeof Prefix - 1 + Digits + sizeof Suffix - 1; }

bool isReplayName(const std::string& name)
{
    return name.size() == replayNameLength() && name.rfind(Prefix, 0) == 0 && allHex(name, sizeof Prefix - 1, Digits) &&
        name.compare(sizeof Prefix - 1 + Digits, std::string::npos, Suffix) == 0;
}

bool isLeftover(const std::string& name)
{
    const std::size_t base = replayNameLength();
    const std::size_t mark = sizeof TemporaryMark - 1;
    return name.size() == base + mark + TemporaryDigits && isReplayName(name.substr(0, base)) &&
        name.compare(base, mark, TemporaryMark) == 0 && allHex(name, base + mark, TemporaryDigits);
}

std::string replayName(const std::string& text)
{
    char digits[Digits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(digestBytes(text)));
    return Prefix + std::string(digits) + Suffix;
}

// The names in the folder, sorted, so that equal entries take their replays in one order every time.
std::vector<std::string> listFolder(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const struct dirent* entry = ::readdir(dir))
        names.push_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

struct KeptFile {
    std::string name;
    Replay replay;
    bool taken = false;
};

// The replays in the folder that can be read. A file that cannot (another
// version's, a damaged one) is left out, and left alone.
std::vector<KeptFile> readFolder(const std::string& folder)
{
    std::vector<KeptFile> kept;
    for (const std::string& name : listFolder(folder)) {
        if (!isReplayName(name))
            continue;
        KeptFile file;
        file.name = name;
        std::string error;
        if (readReplay(folder + "/" + name, file.replay, error))
            kept.push_back(std::move(file));
    }
    return kept;
}

// Gives each shown entry the first free replay of its name and score.
std::vector<std::string> match(const HighscoreTable& table, std::vector<KeptFile>& kept)
{
    std::vector<std::string> found;
    for (const std::unique_ptr<HighscoreEntry>& entry : table.getEntries()) {
        if (found.size() == HighscoreTable::Shown)
            break;
        std::string name;
        for (KeptFile& file : kept) {
            if (!file.taken && file.replay.score == entry->score && file.replay.name == entry->name) {
                file.taken = true;
                name = file.name;
                break;
            }
        }
        found.push_back(name);
    }
    return found;
}

// Removes the replays of entries that are no longer in the table and what
// killed saves left. Only the holder of the table's SaveLock calls it.
void prune(const std::string& tablePath, const std::string& folder)
{
    HighscoreTable table;
    const HighscoreTable::FileState state = table.read(tablePath);
    // A table that cannot be read may still hold every entry: nothing is removed.
    if (state == HighscoreTable::FileState::Unreadable)
        return;
    if (state == HighscoreTable::FileState::Missing)
        table.addDefaults();
    std::vector<KeptFile> kept = readFolder(folder);
    match(table, kept);
    for (const KeptFile& file : kept)
        if (!file.taken)
            ::unlink((folder + "/" + file.name).c_str());
    for (const std::string& name : listFolder(folder))
        if (isLeftover(name))
            ::unlink((folder + "/" + name).c_str());
}

}  // namespace

bool saveEntryWithReplay(const std::string& tablePath, const std::string& folder, const Replay& replay)
{
    SaveLock turn(tablePath);
    const std::string text = serialiseReplay(replay);
    const std::string path = folder + "/" + replayName(text);
    const bool folderThere = ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
    // The same game kept before (its file of the same name) stays whatever happens.
    const bool fresh = ::access(path.c_str(), F_OK) != 0;
    const bool kept = folderThere && replaceFile(path, text) && fresh;
    HighscoreTable::FileState state = HighscoreTable::FileState::Missing;
    const bool saved = HighscoreTable::enterEntry(tablePath, replay.score, replay.name, state);
    if (!saved) {
        if (kept)
            ::unlink(path.c_str());
        return false;
    }
    if (folderThere)
        prune(tablePath, folder);
    return true;
}

std::vector<std::string> findReplays(const HighscoreTable& table, const std::string& folder)
{
    std::vector<KeptFile> kept = readFolder(folder);
    std::vector<std::string> found = match(table, kept);
    for (std::string& name : found)
        if (!name.empty())
            name = folder + "/" + name;
    return found;
}
