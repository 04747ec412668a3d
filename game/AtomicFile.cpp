#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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
// owner, the groups, access lists and read-only mounts.
bool mayWrite(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Overwrites the file from its start and cuts it to the new length. Not crash
// safe, but it needs no new file in the folder and keeps the file's mode,
// owner, group and links as they are.
bool rewriteInPlace(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written =
        writeAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

// Gives the new file the old one's mode, owner and group; false when it cannot.
bool takeOver(int fd, const struct stat& old)
{
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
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

    // One fixed temporary name: a leftover from a crash is simply truncated
    // by the next save instead of piling up.
    const std::string temporary = target + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A folder that does not let us make files: the file itself is the
        // only place the new table can go.
        const bool folderRefuses = errno == EACCES || errno == EPERM;
        return exists && folderRefuses && rewriteInPlace(target, bytes);
    }
    if (exists && !takeOver(fd, old)) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return rewriteInPlace(target, bytes);
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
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
