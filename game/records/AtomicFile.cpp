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

#include "records/DataFiles.h"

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
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", value);
    return digits;
}

// Whether name in the folder is still the file open as fd.
bool isNamed(int folder, const std::string& name, int fd)
{
    struct stat named;
    struct stat opened;
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &opened) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Makes a new, private temporary file for the file saved in the folder (a
// fresh name for every save, so no leftover or planted file is ever reused).
// O_EXCL and O_NOFOLLOW: whatever stands at the name, a file or a link, is
// never opened. The save holds a lock on it for as long as it exists; one
// that a cleaner removed before the lock was taken is given up for another.
int makeTemporary(int folder, const std::string& saved, std::string& name)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = temporaryName(saved, freshDigits());
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Where files cannot be locked no cleaner runs either (SaveLock).
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (held && isNamed(folder, name, fd))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Fills the temporary file, gives it its mode and flushes it to the disk;
// closing it lets its lock go. The mode is set before the flush so that it
// reaches the disk with the content.
bool completeTemporary(int fd, const std::string& bytes, mode_t mode)
{
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

// The rename lives in the directory: without a flush a power cut can still
// bring back the old name after the save reported success.
void flushFolder(int folder)
{
    if (folder >= 0)
        ::fsync(folder);
}

// Removes the temporary file name in the folder if no save holds it any
// more: a killed save's leftover, or something planted at such a name. A
// link is removed itself, never what it points to.
void removeLeftover(int folder, const std::string& name)
{
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ELOOP)
            ::unlinkat(folder, name.c_str(), 0);
        return;
    }
    // Held while it is removed: a save that just made the file, and takes
    // its lock only now, finds it gone and makes another.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && isNamed(folder, name, fd))
        ::unlinkat(folder, name.c_str(), 0);
    ::close(fd);
}

// Removes the leftovers of the game's saves in the open folder: temporary
// files of saved (the file the lock was taken for), of the other files the
// game keeps there, and, in a replays folder of its own (never a link), of
// the replays and their list. Only the holder of the save lock calls it.
void removeLeftovers(int folder, const std::string& saved)
{
    const int replays = ::openat(folder, ReplayFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    for (const int at : {folder, replays}) {
        if (at < 0)
            continue;
        const int listing = ::dup(at);
        DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (!dir) {
            if (listing >= 0)
                ::close(listing);
            continue;
        }
        std::vector<std::string> leftovers;
        while (const struct dirent* entry = ::readdir(dir))
            if (isGameTemporary(entry->d_name, saved, at == replays))
                leftovers.push_back(entry->d_name);
        ::closedir(dir);
        for (const std::string& name : leftovers)
            removeLeftover(at, name);
    }
    if (replays >= 0)
        ::close(replays);
}

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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
    const int fd = makeTemporary(AT_FDCWD, target, temporary);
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
    // The file stays private until its content is complete.
    if (!completeTemporary(fd, bytes, exists ? (old.st_mode & 07777) : newFileMode()) ||
        std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    const int dir = ::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    flushFolder(dir);
    if (dir >= 0)
        ::close(dir);
    return true;
}

bool saveFileAt(int folder, const std::string& name, const std::string& bytes, bool replace)
{
    struct stat there;
    if (!replace && ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    std::string temporary;
    const int fd = makeTemporary(folder, name, temporary);
    if (fd < 0)
        return false;
    // rename replaces a link itself, never its target.
    if (!completeTemporary(fd, bytes, newFileMode()) ||
        ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return false;
    }
    flushFolder(folder);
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
            removeLeftovers(folder, baseName(target));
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
