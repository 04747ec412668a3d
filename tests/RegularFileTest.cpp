#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "LevelFiles.h"
#include "OrdinaryUser.h"
#include "RegularFile.h"
#include "TempFiles.h"
#include "records/HighscoreTable.h"
#include "rules/LevelData.h"
#include "rules/LevelFile.h"

using tovi::FileStatus;

namespace {

using scratch::spit;
using scratch::TempDir;

// Runs body in a child process that an alarm ends after a few seconds, so a
// read that hangs on a pipe or never ends on a device fails the test instead
// of stopping the suite. The child's exit status, or -1 when it was killed.
int guarded(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(10);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The kinds of file a player, a crash or a mistake can leave where the game
// expects one of its files.
enum class Kind { Bytes, Missing, Directory, Fifo, DevZero, LinkToBytes, LinkToFifo, LinkLoop };

struct Made {
    const char* what;
    Kind kind;
};

const Made SpecialFiles[] = {
    {"a directory", Kind::Directory},       {"a pipe with no writer", Kind::Fifo},
    {"a link to /dev/zero", Kind::DevZero}, {"a link to a pipe", Kind::LinkToFifo},
    {"a link that loops", Kind::LinkLoop},
};

void make(Kind kind, const std::string& path, const std::string& bytes)
{
    const std::string elsewhere = path + ".real";
    switch (kind) {
    case Kind::Bytes: spit(path, bytes); break;
    case Kind::Missing: break;
    case Kind::Directory: ASSERT_EQ(mkdir(path.c_str(), 0755), 0); break;
    case Kind::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
    case Kind::DevZero: ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); break;
    case Kind::LinkToBytes:
        spit(elsewhere, bytes);
        ASSERT_EQ(symlink(elsewhere.c_str(), path.c_str()), 0);
        break;
    case Kind::LinkToFifo:
        ASSERT_EQ(mkfifo(elsewhere.c_str(), 0644), 0);
        ASSERT_EQ(symlink(elsewhere.c_str(), path.c_str()), 0);
        break;
    case Kind::LinkLoop: ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0); break;
    }
}

}  // namespace

TEST(RegularFile, OnlyARegularFileWithinTheLimitIsRead)
{
    constexpr std::size_t Limit = 100;
    const std::string atLimit(Limit, 'x');
    const struct {
        const char* what;
        Kind kind;
        std::string bytes;
        FileStatus status;
    } cases[] = {
        {"a short file", Kind::Bytes, "width=18\n", FileStatus::Read},
        {"an empty file", Kind::Bytes, "", FileStatus::Read},
        {"a file of exactly the limit", Kind::Bytes, atLimit, FileStatus::Read},
        {"a file one byte over the limit", Kind::Bytes, atLimit + "y", FileStatus::TooLarge},
        {"a link to a file", Kind::LinkToBytes, "tiles=B\n", FileStatus::Read},
        {"no file", Kind::Missing, "", FileStatus::Missing},
        {"a directory", Kind::Directory, "", FileStatus::NotRegular},
        {"a pipe with no writer", Kind::Fifo, "", FileStatus::NotRegular},
        {"a link to /dev/zero", Kind::DevZero, "", FileStatus::NotRegular},
        {"a link to a pipe", Kind::LinkToFifo, "", FileStatus::NotRegular},
        {"a link that loops", Kind::LinkLoop, "", FileStatus::Unreadable},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("file");
        make(c.kind, path, c.bytes);
        // The child reports the status it read, plus 100 when the bytes were wrong.
        const int result = guarded([&] {
            std::string bytes = "left over";
            const FileStatus status = tovi::readRegularFile(path, Limit, bytes);
            const bool bytesRight = bytes == (status == FileStatus::Read ? c.bytes : std::string());
            return static_cast<int>(status) + (bytesRight ? 0 : 100);
        });
        EXPECT_EQ(result, static_cast<int>(c.status)) << c.what;
    }
    // The kernel's own files claim a size of 0 and are read to their end.
    std::string bytes;
    EXPECT_EQ(tovi::readRegularFile("/proc/self/status", 64 * 1024, bytes), FileStatus::Read);
    EXPECT_NE(bytes.find("Name:"), std::string::npos);
    EXPECT_EQ(tovi::readRegularFile("/proc/self/status", 10, bytes), FileStatus::TooLarge);
}

TEST(RegularFile, AFileThePlayerMayNotReadIsUnreadable)
{
    TempDir dir;
    const std::string path = dir.file("file");
    spit(path, "900=NINE\n");
    chmod(path.c_str(), 0200);
    ordinary::handOver(dir.path);
    ordinary::handOver(path);
    ordinary::Acting player;
    if (!player.active())
        GTEST_SKIP() << player.reason();
    std::string bytes;
    EXPECT_EQ(tovi::readRegularFile(path, 1024, bytes), FileStatus::Unreadable);
    tovi::RegularFile file(path);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.getStatus(), FileStatus::Unreadable);
}

// A pipe or a device in the place of the high score table is a table that
// cannot be read: never a hang, never the defaults saved over it.
TEST(RegularFile, TheTableIsNeverReadFromASpecialFile)
{
    for (const Made& made : SpecialFiles) {
        TempDir dir;
        const std::string path = dir.file("highscores.plh");
        make(made.kind, path, "");
        const int result = guarded([&] {
            HighscoreTable table;
            const HighscoreTable::FileState state = table.read(path);
            return state == HighscoreTable::FileState::Unreadable && table.size() == 0 ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << made.what << (result < 0 ? ": the read hung" : ": not refused");
    }
}

// A level that is a pipe, a device or far too long yields no board, and the
// checker says why; a link to a real level is read as usual.
TEST(RegularFile, ALevelIsNeverReadFromASpecialOrHugeFile)
{
    const std::string level = levels::text(levels::rows({"BC"}));
    for (const Made& made : SpecialFiles) {
        TempDir dir;
        const std::string path = dir.file("1.lvl");
        make(made.kind, path, "");
        const int result = guarded([&] {
            LevelData data;
            loadLevelFile(data, path);
            const LevelFile file = readLevelFile(path);
            return data.tiles.empty() && file.errors.size() == 1 ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << made.what << (result < 0 ? ": the read hung" : ": not refused");
    }

    TempDir dir;
    const std::string path = dir.file("1.lvl");
    make(Kind::LinkToBytes, path, level);
    const LevelFile read = readLevelFile(path);
    EXPECT_TRUE(read.errors.empty()) << "a link to a level is a level";
    EXPECT_EQ(read.tiles.substr(0, 2), "BC");

    spit(path, level + std::string(MaxLevelBytes, '\n'));
    const LevelFile file = readLevelFile(path);
    ASSERT_EQ(file.errors.size(), 1u);
    EXPECT_EQ(file.errors[0].message, "cannot read the file: too large (a level holds at most 64 KiB)");
}
