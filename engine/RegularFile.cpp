#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tovi {

const char* describe(FileStatus status)
{
    switch (status) {
    case FileStatus::Read: return "read";
    case FileStatus::Missing: return "no such file";
    case FileStatus::NotRegular: return "not a regular file";
    case FileStatus::TooLarge: return "too large";
    case FileStatus::Unreadable: return "no permission, or a read error";
    }
    return "no permission, or a read error";
}

RegularFile::RegularFile(const std::string& path) : descriptor(-1), status(FileStatus::Unreadable), openedSize(0)
{
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a
    // writer. A regular file reads the same either way.
    take(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

RegularFile::RegularFile(int folder, const std::string& name)
    : descriptor(-1), status(FileStatus::Unreadable), openedSize(0)
{
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    // O_NOFOLLOW refuses a link with ELOOP: it is no regular file of the folder's own.
    if (fd < 0 && errno == ELOOP) {
        status = FileStatus::NotRegular;
        return;
    }
    take(fd);
}

void RegularFile::take(int fd)
{
    if (fd < 0) {
        status = errno == ENOENT ? FileStatus::Missing : FileStatus::Unreadable;
        return;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        status = FileStatus::NotRegular;
        return;
    }
    descriptor = fd;
    status = FileStatus::Read;
    openedSize = static_cast<std::uint64_t>(info.st_size);
}

RegularFile::~RegularFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

long RegularFile::read(char* buffer, std::size_t size)
{
    if (descriptor < 0)
        return -1;
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, size);
        if (got < 0 && errno == EINTR)
            continue;
        return static_cast<long>(got);
    }
}

namespace {

// Reads the whole open file if it holds at most limit bytes. The size the
// file claims is not trusted: it may grow while it is read, and files of the
// kernel's own claim none. One byte past the limit tells a file that is too large.
FileStatus readWhole(RegularFile& file, std::size_t limit, std::string& bytes)
{
    bytes.clear();
    if (!file.isOpen())
        return file.getStatus();
    std::string content;
    char buffer[16 * 1024];
    for (;;) {
        const std::size_t wanted = std::min(sizeof buffer, limit + 1 - content.size());
        const long got = file.read(buffer, wanted);
        if (got < 0)
            return FileStatus::Unreadable;
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > limit)
            return FileStatus::TooLarge;
    }
    bytes.swap(content);
    return FileStatus::Read;
}

}  // namespace

FileStatus readRegularFile(const std::string& path, std::size_t limit, std::string& bytes)
{
    RegularFile file(path);
    return readWhole(file, limit, bytes);
}

FileStatus readRegularFile(int folder, const std::string& name, std::size_t limit, std::string& bytes)
{
    RegularFile file(folder, name);
    return readWhole(file, limit, bytes);
}

}  // namespace tovi
