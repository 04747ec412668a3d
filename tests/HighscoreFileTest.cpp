#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "HighscoreTable.h"

namespace {

class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/palletto-scores-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "";
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Runs the body in a child process and returns its exit status, so that a
// test can drop privileges or set limits without touching the test process.
template <typename Body>
int inChild(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(HighscoreFile, WriteThenReadGivesTheTableBack)
{
    TempDir dir;
    const std::string path = dir.file("highscores.plh");
    HighscoreTable missing;
    EXPECT_FALSE(missing.read(path));
    EXPECT_EQ(missing.size(), 0u);

    HighscoreTable table;
    table.addDefaults();
    table.addEntry(3000, "ACE");
    ASSERT_TRUE(table.write(path));
    EXPECT_EQ(slurp(path), table.serialise());
    EXPECT_FALSE(exists(path + ".tmp"));

    HighscoreTable again;
    ASSERT_TRUE(again.read(path));
    EXPECT_EQ(again.serialise(), table.serialise());

    // A temporary file left behind by a crash is simply replaced.
    spit(path + ".tmp", "garbage");
    again.addEntry(99999, "TOP");
    ASSERT_TRUE(again.write(path));
    EXPECT_EQ(slurp(path).substr(0, 10), "99999=TOP\n");
    EXPECT_FALSE(exists(path + ".tmp"));
}

TEST(HighscoreFile, UnreadableEmptyAndHugeFiles)
{
    TempDir dir;
    const std::string path = dir.file("highscores.plh");

    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    HighscoreTable directory;
    EXPECT_FALSE(directory.read(path)) << "a directory is no table";
    rmdir(path.c_str());

    spit(path, "");
    HighscoreTable empty;
    EXPECT_TRUE(empty.read(path));
    EXPECT_EQ(empty.size(), 0u);

    // Far beyond the read limit: only whole lines within it count.
    std::string huge;
    while (huge.size() < HighscoreTable::MaxFileBytes - 3)
        huge += "1=x\n";
    huge += "777777=cut by the limit\n";
    huge += std::string(4 * 1024 * 1024, '9') + "=beyond\n";
    spit(path, huge);
    HighscoreTable big;
    ASSERT_TRUE(big.read(path));
    ASSERT_EQ(big.size(), HighscoreTable::Shown);
    EXPECT_EQ(big.getEntries().front()->score, 1);

    // One giant line with no line feed gives nothing rather than a clipped entry.
    spit(path, "5" + std::string(HighscoreTable::MaxFileBytes * 2, 'Z'));
    HighscoreTable oneLine;
    ASSERT_TRUE(oneLine.read(path));
    EXPECT_EQ(oneLine.size(), 0u);
}

TEST(HighscoreFile, FailedWritesLeaveTheOldFileWhole)
{
    TempDir dir;
    const std::string path = dir.file("highscores.plh");
    HighscoreTable old;
    old.addDefaults();
    ASSERT_TRUE(old.write(path));
    const std::string oldBytes = slurp(path);

    HighscoreTable fresh;
    for (int i = 0; i < 10; ++i)
        fresh.addEntry(100000 + i, "A LONGER NAME " + std::to_string(i));

    // The temporary file's place is taken.
    ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0755), 0);
    EXPECT_FALSE(fresh.write(path));
    EXPECT_EQ(slurp(path), oldBytes);
    rmdir((path + ".tmp").c_str());

    // The disk fills up halfway through the new content.
    const int full = inChild([&] {
        const rlimit limit{100, 100};
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        return fresh.write(path) ? 1 : 0;
    });
    EXPECT_EQ(full, 0) << "the write must fail";
    EXPECT_EQ(slurp(path), oldBytes);
    EXPECT_FALSE(exists(path + ".tmp"));

    // A directory the player may not write to (root ignores permissions, so
    // the child becomes an ordinary user first).
    const int denied = inChild([&] {
        chmod(dir.path.c_str(), 0555);
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 2;
        return fresh.write(path) ? 1 : 0;
    });
    chmod(dir.path.c_str(), 0755);
    EXPECT_EQ(denied, 0) << "the write must fail";
    EXPECT_EQ(slurp(path), oldBytes);
}

// A saver killed at random moments, again and again: after every kill the
// file holds one of the two tables it was saving, whole.
class HighscoreSaveKill : public testing::TestWithParam<int> {};

TEST_P(HighscoreSaveKill, FileIsAlwaysTheOldOrTheNewTable)
{
    constexpr int Kills = 250;
    TempDir dir;
    const std::string path = dir.file("highscores.plh");
    HighscoreTable ten;
    ten.addDefaults();
    HighscoreTable three;
    three.addEntry(31337, "ELITE");
    three.addEntry(42, "ANSWER");
    three.addEntry(7, "");
    const std::string tenBytes = ten.serialise();
    const std::string threeBytes = three.serialise();
    ASSERT_TRUE(ten.write(path));

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    int caughtMidSave = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (unsigned i = 0;; ++i)
                (i % 2 ? ten : three).write(path);
        }
        usleep(static_cast<useconds_t>(random() % 3000));
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);

        const std::string bytes = slurp(path);
        ASSERT_TRUE(bytes == tenBytes || bytes == threeBytes)
            << "seed " << seed << ", kill " << kill << ": file holds\n" << bytes;
        HighscoreTable read;
        ASSERT_TRUE(read.read(path));
        EXPECT_EQ(read.size(), bytes == tenBytes ? 10u : 3u);
        if (exists(path + ".tmp"))
            ++caughtMidSave;
    }
    RecordProperty("killsDuringASave", caughtMidSave);
    std::printf("batch %d: %d of %d kills landed while a save was under way\n", GetParam(), caughtMidSave, Kills);
}

INSTANTIATE_TEST_SUITE_P(Batches, HighscoreSaveKill, testing::Range(0, 4));
