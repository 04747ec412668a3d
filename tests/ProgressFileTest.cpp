// The progress file: what it keeps, how hostile contents read, and that a
// file the game cannot use is never replaced.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "OrdinaryUser.h"
#include "TempFiles.h"
#include "records/Progress.h"

namespace {

using scratch::slurp;
using scratch::spit;
using scratch::TempDir;

// Builds a LevelResult from the three values these tests set and compare; the tests below read
// back only score, crates and lives.
LevelResult result(std::int32_t score, int crates, int lives)
{
    LevelResult r;
    r.score = score;
    r.crates = crates;
    r.lives = lives;
    return r;
}

// Runs the body in a working directory of its own, where the run's progress
// file lives, and goes back afterwards.
class InDirectory {
public:
    // The old working directory is saved before the change, so the destructor can restore it even
    // when a failed assertion leaves the scope early.
    explicit InDirectory(const std::string& path) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~InDirectory() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

}  // namespace

using FileState = Progress::FileState;

// reach reports true only when it raises the highest level, so both reaching level 1 again and
// reaching 3 after 7 give false.
TEST(ProgressFile, KeepsTheHighestLevelAndEachLevelsBestResult)
{
    Progress progress;
    EXPECT_EQ(progress.getReached(), 1) << "the first level is always open";
    EXPECT_FALSE(progress.reach(1));
    EXPECT_TRUE(progress.reach(7));
    EXPECT_FALSE(progress.reach(3)) << "reaching a lower level takes nothing away";
    EXPECT_EQ(progress.getReached(), 7);

    EXPECT_EQ(progress.best(2), nullptr);
    EXPECT_TRUE(progress.record(2, result(900, 9, 3)));
    struct Case {
        LevelResult tried;
        bool better;
    };
    // Score first, then lives, then crates.
    const Case cases[] = {
        {result(800, 12, 5), false}, {result(900, 9, 3), false}, {result(900, 8, 4), true},
        {result(900, 10, 4), true},  {result(901, 1, 1), true},
    };
    for (const Case& c : cases) {
        // A copy of the best result taken before each attempt lets a rejected attempt be checked
        // to leave the best result exactly as it was.
        const LevelResult before = *progress.best(2);
        EXPECT_EQ(progress.record(2, c.tried), c.better) << c.tried.score << " " << c.tried.lives;
        EXPECT_TRUE(*progress.best(2) == (c.better ? c.tried : before));
    }

    Progress read;
    // Serialising and parsing again must give an equal Progress: the highest level and every
    // level's best result survive the round trip.
    read.parse(progress.serialise());
    EXPECT_TRUE(read == progress) << progress.serialise();
}

TEST(ProgressFile, HostileContentsGiveWhatTheirUsableLinesSay)
{
    struct Case {
        const char* what;
        std::string content;
        int reached;
        int bestLevel;
        std::int32_t bestScore;
    };
    const std::string good = "reached=4\nlevel=2 score=700 crates=7 lives=5\n";
    // A line that breaks any rule is dropped whole, so one bad field loses its result. In the
    // out-of-range case the level 3 line is dropped too, for its six lives. With the same level
    // twice, the higher score wins: level 6 keeps 40 over 30. A file with no usable reached line
    // leaves the first level open, 1.
    const Case cases[] = {
        {"a written file", good, 4, 2, 700},
        {"empty", "", 1, 0, 0},
        {"cut inside a result", "reached=4\nlevel=2 score=700 cra", 4, 0, 0},
        {"cut inside the level", "reached=1", 1, 0, 0},
        {"carriage returns", "reached=4\r\nlevel=2 score=700 crates=7 lives=5\r\n", 4, 2, 700},
        {"garbage",
         std::string("\x7f"
                     "ELF\0\0\x01 reached=x level=?\n==\n=\n",
                     26),
         1, 0, 0},
        {"negative and signed numbers", "reached=-3\nreached=+5\nlevel=2 score=-1 crates=1 lives=1\n", 1, 0, 0},
        {"numbers out of range",
         "reached=10000\nlevel=2 score=2147483648 crates=1 lives=1\nlevel=3 score=5 crates=1 lives=6\n", 1, 0, 0},
        {"a won level with no life", "level=2 score=5 crates=1 lives=0\n", 1, 0, 0},
        {"level 0", "level=0 score=5 crates=1 lives=1\n", 1, 0, 0},
        {"a result line without its level", "score=5 crates=1 lives=1\n", 1, 0, 0},
        {"fields in any order and twice", "lives=2 crates=3 score=40 level=6\nlevel=6 score=30 crates=9 lives=5\n", 1,
         6, 40},
        {"trailing junk in a number", "reached=4x\nlevel=2 score=700z crates=7 lives=5\n", 1, 0, 0},
        {"comments and unknown lines", "# note\nvolume=3\nreached=2\n", 2, 0, 0},
    };
    for (const Case& c : cases) {
        Progress progress;
        progress.parse(c.content);
        EXPECT_EQ(progress.getReached(), c.reached) << c.what;
        // Levels 1 to 10 are all checked, so a result parsed for any level but the expected one
        // fails; a bestLevel of 0 expects none at all.
        for (int level = 1; level <= 10; ++level) {
            const LevelResult* best = progress.best(level);
            if (level == c.bestLevel) {
                ASSERT_NE(best, nullptr) << c.what;
                EXPECT_EQ(best->score, c.bestScore) << c.what;
            } else {
                EXPECT_EQ(best, nullptr) << c.what << ", level " << level;
            }
        }
    }
}

TEST(ProgressFile, AFileThatIsThereButGivesNoContentIsUnreadable)
{
    TempDir dir;
    const std::string path = dir.file("progress.txt");
    Progress missing;
    EXPECT_EQ(missing.read(path), FileState::Missing);

    // A directory at the path is there but gives no content, so it must read as Unreadable rather
    // than Missing.
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    Progress directory;
    EXPECT_EQ(directory.read(path), FileState::Unreadable);
    // The directory is removed so that the pipe can be made at the same path.
    rmdir(path.c_str());

    // A pipe would block a plain open until someone writes to it.
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    Progress pipe;
    EXPECT_EQ(pipe.read(path), FileState::Unreadable);
    unlink(path.c_str());

    // Usable lines, but far more bytes than any progress file.
    std::string huge = "reached=9\n";
    // One byte over the limit is enough: the whole file is refused, and its usable reached=9 line
    // with it, so reached stays at 1.
    huge.resize(Progress::MaxFileBytes + 1, '#');
    spit(path, huge);
    Progress large;
    EXPECT_EQ(large.read(path), FileState::Unreadable);
    EXPECT_EQ(large.getReached(), 1);
}

// What the run records is saved at once, merged with what the file already
// held; a file that could not be read is left byte for byte as it was.
TEST(ProgressFile, SavesMergeWithTheFileAndNeverReplaceOneThatCouldNotBeRead)
{
    struct Case {
        const char* what;
        std::string content;  // empty: no file
        bool saved;
        int reached;
    };
    std::string huge = "reached=20\n";
    huge.resize(Progress::MaxFileBytes + 100, '#');
    // Each run reaches level 4 and wins it, and the cases expect 5 reached afterwards. The file's
    // own higher level, 12, is kept in the merge. Garbage counts as readable and is saved over;
    // the huge file is Unreadable and must stay untouched.
    const Case cases[] = {
        {"no file", "", true, 5},
        {"an older file", "reached=3\nlevel=1 score=50 crates=5 lives=5\n", true, 5},
        {"a further file", "reached=12\nlevel=1 score=50 crates=5 lives=5\n", true, 12},
        {"garbage", "\x01\x02\x03 nothing usable\n", true, 5},
        {"a huge file", huge, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file(Progress::FileName);
        if (!c.content.empty())
            spit(path, c.content);
        // The working directory changes only inside this lambda, so the test's own directory is
        // back before the file is checked. The fork gives each case a run whose progress starts
        // empty.
        const int status = [&] {
            InDirectory here(dir.path);
            const pid_t pid = fork();
            if (pid == 0) {
                // A fresh run in a process of its own: the run's progress starts empty.
                loadProgress();
                reachLevel(4);
                recordWin(4, result(321, 8, 2));
                // _exit ends the child without running the exit handlers or destructors it
                // inherited from the test process.
                _exit(0);
            }
            int childStatus = -1;
            waitpid(pid, &childStatus, 0);
            return childStatus;
        }();
        // A raw status of 0 means the child exited normally with code 0, not killed and not
        // failing.
        ASSERT_EQ(status, 0);
        const std::string after = slurp(path);
        if (!c.saved) {
            // When the file could not be read, the bytes after the run must equal the bytes before
            // it.
            EXPECT_TRUE(after == c.content) << "the file was replaced";
            continue;
        }
        Progress read;
        ASSERT_EQ(read.read(path), FileState::Read) << after;
        EXPECT_EQ(read.getReached(), c.reached) << after;
        ASSERT_NE(read.best(4), nullptr) << after;
        EXPECT_EQ(read.best(4)->score, 321);
        // A level 1 result held only by the file must still be there after the merge.
        if (c.content.find("level=1") != std::string::npos) {
            EXPECT_NE(read.best(1), nullptr) << "a result of the file was lost:\n" << after;
        }
    }
}

// A file the player may write but not read: the run reads nothing from it
// and never saves over it. The run acts as the user "nobody" when the suite
// runs as root (root reads anything).
TEST(ProgressFile, AFileThePlayerMayNotReadIsNeverReplaced)
{
    TempDir dir;
    const std::string path = dir.file(Progress::FileName);
    const std::string content = "reached=9\nlevel=8 score=1 crates=1 lives=1\n";
    spit(path, content);
    // Mode 0200 lets the owner write the file but not read it.
    chmod(path.c_str(), 0200);
    ordinary::handOver(dir.path);
    ordinary::handOver(path);
    {
        ordinary::Acting player;
        // Where no ordinary user can be acted as, the test is skipped rather than run as root, who
        // could read the file anyway.
        if (!player.active())
            GTEST_SKIP() << player.reason();
        ASSERT_NE(geteuid(), 0u) << "the run must not be root's";
        InDirectory here(dir.path);
        Progress denied;
        EXPECT_EQ(denied.read(Progress::FileName), FileState::Unreadable);
        EXPECT_EQ(denied.getReached(), 1);
        EXPECT_EQ(loadProgress().getReached(), 1);
        reachLevel(10);
        recordWin(10, result(5, 1, 1));
    }
    // Read permission is given back so that the test process can compare the bytes.
    chmod(path.c_str(), 0600);
    EXPECT_EQ(slurp(path), content);
}

// A saver killed at random moments: after every kill the file holds one of
// the two progress files it was saving, whole.
TEST(ProgressFile, AKillDuringASaveLeavesTheOldOrTheNewFile)
{
    constexpr int Kills = 200;
    TempDir dir;
    const std::string path = dir.file(Progress::FileName);
    Progress early;
    early.reach(3);
    early.record(1, result(120, 10, 5));
    // The late file extends a copy of the early one by many more levels, so the two saves differ
    // in size and a torn write shows as neither.
    Progress late = early;
    late.reach(25);
    for (int level = 2; level < 25; ++level)
        late.record(level, result(level * 100, level, level % 5 + 1));
    const std::string earlyBytes = early.serialise();
    const std::string lateBytes = late.serialise();
    ASSERT_TRUE(early.write(path));

    // The seed goes into every failure message so that a failing sequence of kill times can be
    // repeated.
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child alternates between the two saves, late first, until the kill arrives; it
            // never leaves the loop on its own.
            for (unsigned i = 0;; ++i)
                (i % 2 ? early : late).write(path);
        }
        // Each kill comes somewhere in the first 3 ms, at a random point inside some save.
        usleep(static_cast<useconds_t>(random() % 3000));
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const std::string bytes = slurp(path);
        ASSERT_TRUE(bytes == earlyBytes || bytes == lateBytes) << "seed " << seed << ", kill " << kill << ":\n"
                                                               << bytes;
        Progress read;
        ASSERT_EQ(read.read(path), FileState::Read);
        // Whichever whole file survived must also read back, with its own highest level of 3 or
        // 25.
        EXPECT_EQ(read.getReached(), bytes == earlyBytes ? 3 : 25);
    }
}
