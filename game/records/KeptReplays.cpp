#include "records/KeptReplays.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <iostream>
#include <set>

#include "Excerpt.h"
#include "RegularFile.h"
#include "records/AtomicFile.h"

namespace {

// A list of the names of every replay a table can have owned is far smaller.
constexpr std::size_t MaxKeptListBytes = 64 * 1024;

std::string replayName(const std::string& text)
{
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(digestBytes(text)));
    return "replay-" + std::string(digits) + ".txt";
}

// The replays folder opened as a folder of its own, made first if asked;
// -1 when there is none. A symbolic link or another kind of file in its
// place is no folder of the game's: its files may be anyone's, so the
// replays are not kept, and the player is told once.
int openFolder(const std::string& path, bool make)
{
    if (make)
        ::mkdir(path.c_str(), 0777);
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    static bool told = false;
    if (folder < 0 && (errno == ELOOP || errno == ENOTDIR) && !told) {
        told = true;
        std::cerr << "Replays folder " << tovi::excerpt(path, tovi::PathExcerptBytes)
                  << " is a symbolic link or no folder: the high score table keeps no replays" << std::endl;
    }
    return folder;
}

class OpenFolder {
public:
    OpenFolder(const std::string& path, bool make) : fd(openFolder(path, make)) {}
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    virtual ~OpenFolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int get() const { return fd; }

private:
    int fd;
};

bool exists(int folder, const std::string& name)
{
    struct stat there;
    return ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
}

// The names of replay files in the folder, sorted, so that equal entries
// take their replays in one order every time.
std::vector<std::string> replayNames(int folder)
{
    std::vector<std::string> names;
    const int listing = ::dup(folder);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return names;
    }
    while (const struct dirent* entry = ::readdir(dir))
        if (isReplayName(entry->d_name))
            names.push_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The replays the game wrote into the folder, from its list. False when the
// list is there but cannot be read: which replays are the game's is then
// unknown, and none is written or removed.
bool readKeptList(int folder, std::set<std::string>& owned)
{
    std::string bytes;
    const tovi::FileStatus status = tovi::readRegularFile(folder, KeptListName, MaxKeptListBytes, bytes);
    if (status == tovi::FileStatus::Missing)
        return true;
    if (status != tovi::FileStatus::Read)
        return false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        if (isReplayName(line))
            owned.insert(line);
        start = end + 1;
    }
    return true;
}

bool writeKeptList(int folder, const std::set<std::string>& owned)
{
    std::string text = "# The replays the game wrote for its high score table: it removes no other file here\n";
    for (const std::string& name : owned)
        text += name + "\n";
    return saveFileAt(folder, KeptListName, text, true);
}

// A replay file of the folder that a shown entry can have.
struct Candidate {
    std::string name;
    bool owned = false;
    ReplayHeader header;
};

// Ties replays to the shown entries of the table: each entry gets the first
// free replay of its name and score, the game's own (in the order of their
// names) before those put there. The files are read one at a time, and only
// the lines before their runs; take is given each file that could be read,
// with the entry it goes to (-1: none). Once every entry has one, only the
// game's own files are read on, and only when everyOwned asks for them.
void matchFolder(const HighscoreTable& table, int folder, const std::set<std::string>& owned, bool everyOwned,
                 const std::function<void(Candidate&, int)>& take)
{
    std::vector<const HighscoreEntry*> waiting;
    for (const std::unique_ptr<HighscoreEntry>& entry : table.getEntries()) {
        if (waiting.size() == HighscoreTable::Shown)
            break;
        waiting.push_back(entry.get());
    }
    std::vector<std::string> names = replayNames(folder);
    std::stable_partition(names.begin(), names.end(), [&owned](const std::string& name) { return owned.count(name); });
    std::size_t unmatched = waiting.size();
    for (const std::string& name : names) {
        Candidate file;
        file.name = name;
        file.owned = owned.count(name) > 0;
        if (unmatched == 0 && !(everyOwned && file.owned))
            break;
        std::string error;
        // A file that cannot be read (another version's, a damaged one) is nobody's, and left alone.
        if (!readReplayHeader(folder, name, file.header, error))
            continue;
        int row = -1;
        for (std::size_t i = 0; i < waiting.size() && row < 0; ++i) {
            if (waiting[i] && waiting[i]->score == file.header.score && waiting[i]->name == file.header.name) {
                row = static_cast<int>(i);
                waiting[i] = nullptr;
                --unmatched;
            }
        }
        take(file, row);
    }
}

// Removes the replays the game wrote whose entries are no longer shown (pushed
// out of the table, or removed by an editor), and drops the names of those
// gone from the list. Only the holder of the table's SaveLock calls it.
void prune(const std::string& tablePath, int folder, std::set<std::string> owned)
{
    HighscoreTable table;
    const HighscoreTable::FileState state = table.read(tablePath);
    // A table that cannot be read may still hold every entry: nothing is removed.
    if (state == HighscoreTable::FileState::Unreadable)
        return;
    if (state == HighscoreTable::FileState::Missing)
        table.addDefaults();
    std::vector<std::string> unowned;
    matchFolder(table, folder, owned, true, [&unowned](Candidate& file, int row) {
        if (file.owned && row < 0)
            unowned.push_back(file.name);
    });
    const std::size_t before = owned.size();
    for (const std::string& name : unowned)
        if (::unlinkat(folder, name.c_str(), 0) == 0)
            owned.erase(name);
    for (auto it = owned.begin(); it != owned.end();)
        it = exists(folder, *it) ? std::next(it) : owned.erase(it);
    if (owned.size() != before)
        writeKeptList(folder, owned);
}

}  // namespace

bool saveEntryWithReplay(const std::string& tablePath, const std::string& folderPath, const Replay& replay)
{
    SaveLock turn(tablePath);
    const std::string text = serialiseReplay(replay);
    const std::string name = replayName(text);
    const OpenFolder folder(folderPath, true);
    std::set<std::string> owned;
    const bool listed = folder.get() >= 0 && readKeptList(folder.get(), owned);
    // A file of that name is this game's, kept before, or one put there: it stays as it is.
    bool written = false;
    if (listed && !exists(folder.get(), name)) {
        owned.insert(name);
        // Listed before it is written: a kill between the two leaves a name
        // without a file, which the next save drops from the list.
        written = writeKeptList(folder.get(), owned) && saveFileAt(folder.get(), name, text, false);
    }
    HighscoreTable::FileState state = HighscoreTable::FileState::Missing;
    const bool saved = HighscoreTable::enterEntry(tablePath, replay.score, replay.name, state);
    if (!saved && written)
        ::unlinkat(folder.get(), name.c_str(), 0);
    if (saved && listed)
        prune(tablePath, folder.get(), owned);
    return saved;
}

std::vector<FoundReplay> findReplays(const HighscoreTable& table, const std::string& folderPath)
{
    std::vector<FoundReplay> found(std::min(table.size(), HighscoreTable::Shown));
    const OpenFolder folder(folderPath, false);
    if (folder.get() < 0)
        return found;
    std::set<std::string> owned;
    readKeptList(folder.get(), owned);
    matchFolder(table, folder.get(), owned, false, [&found, &folderPath](Candidate& file, int row) {
        if (row < 0)
            return;
        found[static_cast<std::size_t>(row)].path = folderPath + "/" + file.name;
        found[static_cast<std::size_t>(row)].header = std::move(file.header);
    });
    return found;
}
