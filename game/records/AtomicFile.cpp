#include "records/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save changes: path itself, or the target of the symbolic link at
// path. Empty for a link that leads nowhere.
std::string saveTarget(const std::string& path)
{
    struct stat link;
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    const std::string target = resolved;
    std::free(resolved);
    return target;
}

// Whether the kernel lets this process write the file: it alone knows the
// owner, the groups, access lists and read-only mounts. Without blocking, in
// case a pipe took the file's place since it was looked at.
bool mayWrite(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Overwrites the file from its start and cuts it to the new length. Not crash
// safe, but it needs no new file in the folder and keeps the file's mode,
// owner, group and links as they are. The room for the new content is
// reserved before the first old byte is overwritten, so a full disk fails
// the save while the file is still whole.
bool rewriteInPlace(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    // A reservation that fails may still have lengthened the file: cut back
    // to the old length, which needs no room.
    if (!bytes.empty() && ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size())) != 0) {
        (void)::ftruncate(fd, status.st_size);
        ::close(fd);
        return false;
    }
    const bool written =
        writeAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

// Gives the new file the old one's owner and group; false when it cannot.
bool takeOwner(int fd, const struct stat& old)
{
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return false;
    return (made.st_uid == old.st_uid && made.st_gid == old.st_gid) || ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// The mode a file made with 0666 gets: the process's umask decides.
mode_t newFileMode()
{
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return 0666 & ~mask;
}

// Temporary files are named after their target, ".tmp-" and eight hex
// digits: a fresh name for every save, so no leftover or planted file is
// ever reused, and a pattern a holder of the save lock can clear up.
const char TemporaryMark[] = ".tmp-";
constexpr std::size_t TemporaryDigits = 8;

std::string freshDigits()
{
    static std::uint32_t counter = 0;
    std::uint32_t value = 0;
    if (::getentropy(&value, sizeof value) != 0) {
        struct timespec now;
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        value = static_cast<std::uint32_t>(now.tv_nsec) ^ (static_cast<std::uint32_t>(::getpid()) << 12);
    }
    value ^= counter++;
    char digits[TemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", value);
    return digits;
}

// Makes a new, private temporary file beside target. O_EXCL and O_NOFOLLOW:
// whatever stands at the name, a file or a link, is never opened.
int makeTemporary(const std::string& target, std::string& name)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = target + TemporaryMark + freshDigits();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool isTemporaryOf(const std::string& entry, const std::string& base)
{
    const std::string prefix = base + TemporaryMark;
    if (entry.size() != prefix.size() + TemporaryDigits || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes the names of temporary files of target in the open folder. Only
// the holder of the save lock calls it: no other save is under way then, so
// each is a leftover of a save that was killed (or something planted there).
// unlink removes a link itself, never what it points to.
void removeLeftovers(int folder, const std::string& target)
{
    const int listing = ::dup(folder);
    if (listing < 0)
        return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    const std::size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::vector<std::string> leftovers;
    while (const struct dirent* entry = ::readdir(dir))
        if (isTemporaryOf(entry->d_name, base))
            leftovers.push_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : leftovers)
        ::unlinkat(folder, name.c_str(), 0);
}

}  // namespace

bool replaceFile(const std::string& path, const std::string& bytes)
{
    const std::string target = saveTarget(path);
    // A link to a file that does not exist yet: no old table can be lost, and
    // writing through the link creates its target.
    if (target.empty())
        return rewriteInPlace(path, bytes);

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return false;
    // Taking away the write permission is how a player keeps a table; a
    // rename would replace the file anyway.
    if (exists && (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 || !mayWrite(target)))
        return false;

    std::string temporary;
    const int fd = makeTemporary(target, temporary);
    if (fd < 0) {
        // A folder that does not let us make files: the file itself is the
        // only place the new table can go.
        const bool folderRefuses = errno == EACCES || errno == EPERM;
        return exists && folderRefuses && rewriteInPlace(target, bytes);
    }
    if (exists && !takeOwner(fd, old)) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return rewriteInPlace(target, bytes);
    }
    // The file stays private until its content is complete; the mode is set
    // before the flush so that it reaches the disk with the content.
    const mode_t mode = exists ? (old.st_mode & 07777) : newFileMode();
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lives in the directory; without this a power cut can
    // still bring back the old name after the save reported success.
    const int dir = ::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

SaveLock::SaveLock(const std::string& path) : folder(-1)
{
    std::string target = saveTarget(path);
    if (target.empty())
        target = path;
    const int fd = ::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Two seconds in steps of 10 ms: far longer than any save, short enough
    // that a stopped game holding the lock cannot freeze this one.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            folder = fd;
            removeLeftovers(folder, target);
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        const struct timespec pause = {0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    ::close(fd);
}

SaveLock::~SaveLock()
{
    // Closing the folder lets the lock go.
    if (folder >= 0)
        ::close(folder);
}
