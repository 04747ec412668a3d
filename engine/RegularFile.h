// Reading the files the game is given or keeps, so that no pipe, device or huge file can hang it or fill its memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tovi {

// What became of an attempt to read a file.
enum class FileStatus {
    // Opened (RegularFile), or read whole (readRegularFile).
    Read,
    // No file of that name.
    Missing,
    // A directory, pipe, device or socket, or a link to one.
    NotRegular,
    // A regular file longer than the limit it was read with.
    TooLarge,
    // There, but not readable: no permission, a read error, a link that loops.
    Unreadable,
};

// A few words for a tool or a message: "no such file", "not a regular file", ...
const char* describe(FileStatus status);

// A regular file open for reading. Every file the game reads is opened this
// way: without blocking, so that a pipe with no writer cannot stop the game,
// and kept open only when the open descriptor is a regular file, so that
// nothing swapped in after a check is read. A symbolic link is followed: a
// link to a regular file is a legitimate way to keep a file elsewhere.
class RegularFile {
public:
    explicit RegularFile(const std::string& path);
    // The file name in the open folder, where a symbolic link is refused
    // (NotRegular): a folder the game keeps files in takes no link to elsewhere.
    RegularFile(int folder, const std::string& name);
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    virtual ~RegularFile();

    // Read while the file is open, otherwise why it is not.
    FileStatus getStatus() const { return status; }
    bool isOpen() const { return descriptor >= 0; }
    // The size the file had when it was opened; it may change while it is read.
    std::uint64_t getSize() const { return openedSize; }
    // Reads up to size bytes: the number read, 0 at the end of the file, -1 on
    // a read error.
    long read(char* buffer, std::size_t size);

private:
    void take(int fd);

    int descriptor;
    FileStatus status;
    std::uint64_t openedSize;
};

// Reads the whole regular file at path into bytes if it holds at most limit
// bytes; never holds more than limit + 1 bytes of it. bytes is left empty
// unless the result is Read.
FileStatus readRegularFile(const std::string& path, std::size_t limit, std::string& bytes);
// The same for the file name in the open folder, never through a symbolic link.
FileStatus readRegularFile(int folder, const std::string& name, std::size_t limit, std::string& bytes);

}  // namespace tovi
