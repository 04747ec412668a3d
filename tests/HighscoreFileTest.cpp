#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "OrdinaryUser.h"
#include "TempFiles.h"
#include "records/AtomicFile.h"
#include "records/HighscoreTable.h"

namespace {

using scratch::slurp;
using scratch::spit;
using scratch::TempDir;

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Everything in the folder whose name begins with the file's name and is
// not the file itself: temporary files a save left behind.
std::vector<std::string> leftoversOf(const std::string& path)
{
    const std::filesystem::path file(path);
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name != file.filename().string() && name.rfind(file.filename().string(), 0) == 0)
            found.push_back(name);
    }
    return found;
}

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

using FileState = HighscoreTable::FileState;

TEST(HighscoreFile, WriteThenReadGivesTheTableBack)
{
    TempDir dir;
    const std::string path = dir.file("highscores.plh");
    HighscoreTable missing;
    EXPECT_EQ(missing.read(path), FileState::Missing);
    EXPECT_EQ(missing.size(), 0u);

    HighscoreTable table;
    table.addDefaults();
    table.addEntry(3000, "ACE");
    ASSERT_TRUE(table.write(path));
    EXPECT_EQ(slurp(path), table.serialise());
    EXPECT_TRUE(leftoversOf(path).empty());

    HighscoreTable again;
    ASSERT_EQ(again.read(path), FileState::Read);
    EXPECT_EQ(again.serialise(), table.serialise());

    // Temporary files left behind by killed saves are cleared by the next one.
    spit(path + ".tmp-0123abcd", "garbage");
    spit(path + ".tmp-ffffffff", "garbage");
    again.addEntry(99999, "TOP");
    ASSERT_TRUE(again.write(path));
    EXPECT_EQ(slurp(path).substr(0, 10), "99999=TOP\n");
    EXPECT_TRUE(leftoversOf(path).empty());
}

TEST(HighscoreFile, AFileThatIsThereButCannotBeReadIsToldFromAMissingOne)
{
    TempDir dir;
    const std::string path = dir.file("highscores.plh");

    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    HighscoreTable directory;
    EXPECT_EQ(directory.read(path), FileState::Unreadable) << "a directory is no table";
    rmdir(path.c_str());

    spit(path, "");
    HighscoreTable empty;
    EXPECT_EQ(empty.read(path), FileState::Read);
    EXPECT_EQ(empty.size(), 0u);

    spit(path, "900=NINE\n");
    chmod(path.c_str(), 0200);
    ordinary::handOver(dir.path);
    ordinary::handOver(path);
    ordinary::Acting player;
    if (!player.active())
        GTEST_SKIP() << player.reason();
    HighscoreTable denied;
    EXPECT_EQ(denied.read(path), FileState::Unreadable);
    EXPECT_EQ(denied.size(), 0u);
}

// However long the file and its lines, every line that fits is read: an
// over-long line is skipped, never the rest of the file.
TEST(HighscoreFile, EveryLineIsReadHoweverLongTheFile)
{
    const std::string entries = "900=NINE\n800=EIGHT\n";
    const std::size_t longest = HighscoreTable::MaxLineBytes;
    std::string notes;
    while (notes.size() < 70 * 1024)
        notes += "a note, not a score\n";
    const struct {
        const char* what;
        std::string bytes;
        std::string table;
    } cases[] = {
        {"a first line of 100 KiB", std::string(100 * 1024, 'Z') + "\n" + entries, entries},
        {"entries after 70 KiB of other lines", notes + entries, entries},
        {"a first line of 100 KiB without a line feed", std::string(100 * 1024, '7'), ""},
        {"an over-long last line without a line feed", entries + std::string(longest + 1, '7'), entries},
        {"an over-long line between entries", "900=NINE\n1000=" + std::string(longest, 'L') + "\n800=EIGHT\n", entries},
        {"the longest line kept", entries + "1000=" + std::string(longest - 5, 'L') + "\n",
         "1000=" + std::string(longest - 5, 'L') + "\n" + entries},
        // Without "=" the line is written back as "5=" and itself: too long to read again.
        {"a line that would be written back too long", "5" + std::string(longest - 1, 'Z') + "\n" + entries, entries},
        {"a line that would be written back just short enough", "5" + std::string(longest - 3, 'Z') + "\n" + entries,
         entries + "5=5" + std::string(longest - 3, 'Z') + "\n"},
    };
    TempDir dir;
    const std::string path = dir.file("highscores.plh");
    for (const auto& c : cases) {
        spit(path, c.bytes);
        HighscoreTable table;
        ASSERT_EQ(table.read(path), FileState::Read) << c.what;
        EXPECT_EQ(table.serialise(), c.table) << c.what;
        HighscoreTable parsed;
        parsed.parse(c.bytes);
        EXPECT_EQ(parsed.serialise(), c.table) << c.what << ", parsed from memory";
    }
}

TEST(HighscoreFile, ASaveKeepsEveryEntryOfALongFileThatStillRanks)
{
    TempDir dir;
    const std::string path = dir.file("highscores.plh");
    // Ten entries behind an 80 KiB first line, each followed by 10 KiB of dots.
    std::string bytes = std::string(80 * 1024, '#') + "\n";
    std::string expected;
    for (int i = 10; i >= 1; --i) {
        const std::string line = std::to_string(i * 1000) + "=PLAYER " + std::to_string(i) + "\n";
        bytes += line + std::string(10 * 1024, '.') + "\n";
        if (i > 1)
            expected += line;
        // The new score lands below the equal one that was there first.
        if (i == 5)
            expected += "5000=NEW\n";
    }
    spit(path, bytes);

    HighscoreTable table;
    ASSERT_EQ(table.read(path), FileState::Read);
    ASSERT_TRUE(table.qualifies(5000));
    table.addEntry(5000, "NEW");
    ASSERT_TRUE(table.write(path));
    EXPECT_EQ(slurp(path), expected);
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

    // The disk fills up halfway through the new content.
    const int full = inChild([&] {
        const rlimit limit{100, 100};
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        return fresh.write(path) ? 1 : 0;
    });
    EXPECT_EQ(full, 0) << "the write must fail";
    EXPECT_EQ(slurp(path), oldBytes);
    EXPECT_TRUE(leftoversOf(path).empty());
}

// What a test needs to know of a file to tell how it was saved.
struct FileFacts {
    bool exists = false;
    bool isLink = false;
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    std::string bytes;
};

FileFacts factsOf(const std::string& path)
{
    FileFacts facts;
    struct stat status;
    facts.isLink = lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    if (stat(path.c_str(), &status) != 0)
        return facts;
    facts.exists = true;
    facts.inode = status.st_ino;
    facts.mode = status.st_mode & 07777;
    facts.owner = status.st_uid;
    if (S_ISREG(status.st_mode))
        facts.bytes = slurp(path);
    return facts;
}

// How a save went: a new file renamed over the old one (crash safe), the old
// file rewritten, or nothing changed at all.
enum class Saved { CrashSafe, InPlace, Not };

mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void expectSaved(Saved way, bool result, const FileFacts& before, const FileFacts& after, const std::string& newBytes,
                 const std::string& what)
{
    if (way == Saved::Not) {
        EXPECT_FALSE(result) << what;
        EXPECT_EQ(after.exists, before.exists) << what;
        EXPECT_EQ(after.bytes, before.bytes) << what;
        EXPECT_EQ(after.inode, before.inode) << what;
        EXPECT_EQ(after.mode, before.mode) << what;
        return;
    }
    EXPECT_TRUE(result) << what;
    EXPECT_EQ(after.bytes, newBytes) << what;
    if (!before.exists) {
        EXPECT_EQ(after.mode, newFileMode()) << what;
        return;
    }
    EXPECT_EQ(after.mode, before.mode) << what;
    EXPECT_EQ(after.owner, before.owner) << what;
    if (way == Saved::CrashSafe)
        EXPECT_NE(after.inode, before.inode) << what << ": the crash-safe way makes a new file";
    else
        EXPECT_EQ(after.inode, before.inode) << what << ": rewritten in place";
}

class HighscoreSave : public testing::Test {
protected:
    HighscoreSave()
    {
        old.addDefaults();
        for (int i = 0; i < 10; ++i)
            fresh.addEntry(100000 + i, "NEW " + std::to_string(i));
    }
    // Saves the fresh table at path as the ordinary user; skips the test
    // where the suite cannot act as one.
    void saveAsPlayer(const std::string& path, bool& result)
    {
        ordinary::Acting player;
        if (!player.active())
            GTEST_SKIP() << player.reason();
        result = fresh.write(path);
    }

    HighscoreTable old;
    HighscoreTable fresh;
};

// The player's own file and folder, with their permission bits; the save is
// made as an ordinary user, since root may write anything.
TEST_F(HighscoreSave, ThePlayersPermissionsDecideTheWay)
{
    const struct {
        const char* what;
        mode_t folder;
        // 0: there is no file.
        mode_t file;
        Saved way;
    } cases[] = {
        {"a file the player may write", 0755, 0644, Saved::CrashSafe},
        {"a private file", 0755, 0600, Saved::CrashSafe},
        {"no file yet", 0755, 0, Saved::CrashSafe},
        {"a read-only file", 0755, 0444, Saved::Not},
        {"a file in a read-only folder", 0555, 0644, Saved::InPlace},
        {"a private file in a read-only folder", 0555, 0600, Saved::InPlace},
        {"a read-only file in a read-only folder", 0555, 0444, Saved::Not},
        {"no file in a read-only folder", 0555, 0, Saved::Not},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("highscores.plh");
        if (c.file) {
            spit(path, old.serialise());
            chmod(path.c_str(), c.file);
            ordinary::handOver(path);
        }
        ordinary::handOver(dir.path);
        chmod(dir.path.c_str(), c.folder);
        const FileFacts before = factsOf(path);
        bool result = false;
        saveAsPlayer(path, result);
        if (IsSkipped())
            return;
        chmod(dir.path.c_str(), 0755);
        expectSaved(c.way, result, before, factsOf(path), fresh.serialise(), c.what);
        EXPECT_TRUE(leftoversOf(path).empty()) << c.what;
    }
}

// A file of one user saved by another keeps its owner, or is left alone when
// the saver may not write it.
TEST_F(HighscoreSave, AnotherUsersFileKeepsItsOwner)
{
    if (!ordinary::suiteIsRoot())
        GTEST_SKIP() << "only a suite run as root can make files of two users";
    const struct {
        const char* what;
        // The file is the player's and root saves it, or the other way round.
        bool playersFile;
        mode_t file;
        Saved way;
    } cases[] = {
        {"root saves the player's file", true, 0644, Saved::CrashSafe},
        {"the player saves root's file that all may write", false, 0666, Saved::InPlace},
        {"the player saves root's file", false, 0644, Saved::Not},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("highscores.plh");
        spit(path, old.serialise());
        chmod(path.c_str(), c.file);
        if (c.playersFile)
            ordinary::handOver(path);
        ordinary::handOver(dir.path);
        const FileFacts before = factsOf(path);
        bool result = false;
        if (c.playersFile)
            result = fresh.write(path);
        else
            saveAsPlayer(path, result);
        if (IsSkipped())
            return;
        expectSaved(c.way, result, before, factsOf(path), fresh.serialise(), c.what);
        EXPECT_TRUE(leftoversOf(path).empty()) << c.what;
    }
}

TEST_F(HighscoreSave, ALinkIsSavedThroughToItsTarget)
{
    enum Target { PlainFile, ReadOnlyFile, NoFileYet, Pipe };
    const struct {
        const char* what;
        Target target;
        bool relative;
        Saved way;
    } cases[] = {
        {"a link to a file", PlainFile, false, Saved::CrashSafe},
        {"a relative link to a file", PlainFile, true, Saved::CrashSafe},
        {"a link to a read-only file", ReadOnlyFile, false, Saved::Not},
        {"a link to a file not made yet", NoFileYet, false, Saved::InPlace},
        {"a link to a pipe", Pipe, false, Saved::Not},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("highscores.plh");
        ASSERT_EQ(mkdir(dir.file("card").c_str(), 0755), 0);
        const std::string target = dir.file("card/scores.plh");
        if (c.target == PlainFile || c.target == ReadOnlyFile) {
            spit(target, old.serialise());
            chmod(target.c_str(), c.target == ReadOnlyFile ? 0444 : 0644);
        } else if (c.target == Pipe) {
            ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
        }
        ASSERT_EQ(symlink(c.relative ? "card/scores.plh" : target.c_str(), path.c_str()), 0);
        ordinary::handOver(dir.path);
        ordinary::handOver(dir.file("card"));
        ordinary::handOver(target);
        ordinary::handOver(path);
        const FileFacts before = factsOf(target);
        bool result = false;
        saveAsPlayer(path, result);
        if (IsSkipped())
            return;
        expectSaved(c.way, result, before, factsOf(target), fresh.serialise(), c.what);
        EXPECT_TRUE(factsOf(path).isLink) << c.what << ": the link must stay a link";
        EXPECT_TRUE(leftoversOf(path).empty() && leftoversOf(target).empty()) << c.what;
    }
}

// A saver killed at random moments, again and again: after every kill the
// file holds one of the two tables it was saving, whole. The saver tells when
// it starts saving, so the kills fall among its saves; a kill that leaves a
// temporary file behind landed while one was under way, and without any such
// kill the run would have shown nothing.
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
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(started[0]);
            if (::write(started[1], "s", 1) != 1 || close(started[1]) != 0)
                _exit(1);
            for (unsigned i = 0;; ++i)
                (i % 2 ? ten : three).write(path);
        }
        close(started[1]);
        char signal = 0;
        const bool saving = ::read(started[0], &signal, 1) == 1;
        close(started[0]);
        if (saving)
            usleep(static_cast<useconds_t>(random() % 3000));
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);

        const std::string bytes = slurp(path);
        ASSERT_TRUE(bytes == tenBytes || bytes == threeBytes)
            << "seed " << seed << ", kill " << kill << ": file holds\n"
            << bytes;
        HighscoreTable read;
        ASSERT_EQ(read.read(path), FileState::Read);
        EXPECT_EQ(read.size(), bytes == tenBytes ? 10u : 3u);
        ASSERT_TRUE(saving) << "the saver did not start";
        if (!leftoversOf(path).empty())
            ++caughtMidSave;
    }
    EXPECT_GT(caughtMidSave, 0) << "seed " << seed << ": no kill landed while a save was under way";
    RecordProperty("killsDuringASave", caughtMidSave);
    std::printf("batch %d: %d of %d kills landed while a save was under way\n", GetParam(), caughtMidSave, Kills);
}

INSTANTIATE_TEST_SUITE_P(Batches, HighscoreSaveKill, testing::Range(0, 4));

// Files and links planted where a save puts its temporary file: the old fixed
// name, and names of the pattern the save uses now. None is ever opened or
// written through; the table becomes a new regular file of its own.
TEST_F(HighscoreSave, PlantedFilesAtTemporaryNamesAreNeverFollowedOrReused)
{
    enum Plant { LinkToVictim, ReadOnlyFile, Directory };
    const struct {
        const char* what;
        Plant plant;
        // The save's own pattern, which a save in its turn clears away.
        bool ownPattern;
    } cases[] = {
        {"a link to another file at the old temporary name", LinkToVictim, false},
        {"a read-only leftover at the old temporary name", ReadOnlyFile, false},
        {"a directory at the old temporary name", Directory, false},
        {"links to another file at many temporary names", LinkToVictim, true},
        {"read-only leftovers at many temporary names", ReadOnlyFile, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("highscores.plh");
        const std::string victim = dir.file("letter.txt");
        spit(victim, "the player's own words\n");
        chmod(victim.c_str(), 0600);
        spit(path, old.serialise());
        std::vector<std::string> planted;
        if (c.ownPattern) {
            for (unsigned i = 0; i < 64; ++i) {
                char digits[9];
                std::snprintf(digits, sizeof digits, "%08x", i * 0x04000000u + i);
                planted.push_back(path + ".tmp-" + digits);
            }
        } else {
            planted.push_back(path + ".tmp");
        }
        for (const std::string& name : planted) {
            if (c.plant == LinkToVictim) {
                ASSERT_EQ(symlink(victim.c_str(), name.c_str()), 0);
            } else if (c.plant == ReadOnlyFile) {
                spit(name, "left over");
                chmod(name.c_str(), 0444);
            } else {
                ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
            }
        }
        const FileFacts before = factsOf(path);

        const bool result = fresh.write(path);

        expectSaved(Saved::CrashSafe, result, before, factsOf(path), fresh.serialise(), c.what);
        EXPECT_FALSE(factsOf(path).isLink) << c.what;
        const FileFacts letter = factsOf(victim);
        EXPECT_EQ(letter.bytes, "the player's own words\n") << c.what;
        EXPECT_EQ(letter.mode, 0600u) << c.what;
        for (const std::string& name : planted)
            EXPECT_EQ(exists(name), !c.ownPattern) << c.what << ": " << name;
    }
}

// Two games save at the same moment, round after round. Each round's two
// scores beat all earlier ones, so both must stand on top after the round; a save that wrote its own old copy of the
// table would lose the other's.
TEST(HighscoreTwoGames, SavingAtOnceKeepsBothNames)
{
    constexpr int Rounds = 60;
    TempDir dir;
    const std::string path = dir.file("highscores.plh");
    int go[2][2];
    int done[2];
    int doneRead = -1;
    {
        int pipeDone[2];
        ASSERT_EQ(pipe(pipeDone), 0);
        doneRead = pipeDone[0];
        done[0] = done[1] = pipeDone[1];
    }
    pid_t games[2];
    for (int g = 0; g < 2; ++g) {
        ASSERT_EQ(pipe(go[g]), 0);
        games[g] = fork();
        ASSERT_GE(games[g], 0);
        if (games[g] == 0) {
            char round = 0;
            for (int r = 0; r < Rounds && read(go[g][0], &round, 1) == 1; ++r) {
                const bool saved = HighscoreTable::saveEntry(path, 100000 + 1000 * r + g, "GAME " + std::to_string(g));
                const char answer = saved ? 'y' : 'n';
                if (write(done[g], &answer, 1) != 1)
                    _exit(2);
            }
            _exit(0);
        }
    }
    int failedSaves = 0;
    int lostNames = 0;
    for (int r = 0; r < Rounds; ++r) {
        const char start = 'r';
        ASSERT_EQ(write(go[0][1], &start, 1), 1);
        ASSERT_EQ(write(go[1][1], &start, 1), 1);
        for (int g = 0; g < 2; ++g) {
            char answer = 0;
            ASSERT_EQ(read(doneRead, &answer, 1), 1);
            failedSaves += answer == 'y' ? 0 : 1;
        }
        const std::string top =
            std::to_string(100000 + 1000 * r + 1) + "=GAME 1\n" + std::to_string(100000 + 1000 * r) + "=GAME 0\n";
        if (slurp(path).compare(0, top.size(), top) != 0)
            ++lostNames;
    }
    for (pid_t game : games) {
        int status = 0;
        waitpid(game, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(lostNames, 0) << "rounds in which a name was lost, of " << Rounds;
    HighscoreTable table;
    ASSERT_EQ(table.read(path), FileState::Read);
    EXPECT_EQ(table.size(), 10u) << "the defaults and all saves, the ten best kept";
    EXPECT_TRUE(leftoversOf(path).empty());
}

// Names saved in turn over a table read long before, as two windows do, and
// over a table another program changed meanwhile: all are kept.
TEST(HighscoreTwoGames, AnEntryGoesIntoTheFileAsItIsNow)
{
    TempDir dir;
    const std::string path = dir.file("highscores.plh");
    ASSERT_TRUE(HighscoreTable::saveEntry(path, 30000, "FIRST"));
    ASSERT_TRUE(HighscoreTable::saveEntry(path, 29000, "SECOND"));
    spit(path, slurp(path) + "28000=BY HAND\n");
    ASSERT_TRUE(HighscoreTable::saveEntry(path, 27000, "THIRD"));
    EXPECT_EQ(slurp(path).substr(0, 66), "30000=FIRST\n29000=SECOND\n28000=BY HAND\n27000=THIRD\n25000=Your mom\n");
    HighscoreTable table;
    ASSERT_EQ(table.read(path), FileState::Read);
    EXPECT_EQ(table.size(), 10u);

    // A file that cannot be read is never replaced, by the defaults or anything else.
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    EXPECT_FALSE(HighscoreTable::saveEntry(path, 26000, "FOURTH"));
    EXPECT_TRUE(factsOf(path).bytes.empty());
}

// A game that holds the save lock and never lets go (stopped, say) delays
// another game's save a moment; it cannot stop it.
TEST(HighscoreTwoGames, AHolderThatNeverLetsGoCannotStopASave)
{
    TempDir dir;
    const std::string path = dir.file("highscores.plh");
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        SaveLock turn(path);
        const char sign = turn.isHeld() ? 'y' : 'n';
        if (write(held[1], &sign, 1) != 1)
            _exit(1);
        pause();
        _exit(0);
    }
    char sign = 0;
    ASSERT_EQ(read(held[0], &sign, 1), 1);
    EXPECT_EQ(sign, 'y');
    const int saved = inChild([&] {
        alarm(20);
        return HighscoreTable::saveEntry(path, 30000, "PATIENT") ? 0 : 1;
    });
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(slurp(path).substr(0, 14), "30000=PATIENT\n");
}

// A card with no room left: the new table needs one more block than the old.
// Both ways of saving fail before the old table changes, byte for byte. The
// card is a small tmpfs mounted in a mount namespace of a child process, so
// nothing stays mounted; the save runs as an ordinary user, for whom a
// read-only folder forces the in-place way.
TEST(HighscoreFullCard, ASaveThatDoesNotFitLeavesTheOldTableWhole)
{
    // Old: ten lines of 387 bytes, 3,870 in one 4 KiB block. New: a longer
    // name on top makes it 4,190 bytes, two blocks.
    HighscoreTable old;
    for (int i = 0; i < 10; ++i)
        old.addEntry(10 + i, std::string(380, static_cast<char>('A' + i)));
    HighscoreTable fresh;
    for (const auto& entry : old.getEntries())
        fresh.addEntry(entry->score, entry->name);
    fresh.addEntry(99, std::string(700, 'Z'));
    ASSERT_LT(old.serialise().size(), 4096u);
    ASSERT_GT(fresh.serialise().size(), 4096u);

    enum Outcome { Kept = 0, Saved = 1, Changed = 2, LeftOver = 3, NoMount = 77 };
    const struct {
        const char* what;
        mode_t folder;
    } cases[] = {
        {"in place, in a read-only folder", 0555},
        {"the crash-safe way", 0755},
    };
    for (const auto& c : cases) {
        TempDir card;
        const std::string path = card.file("highscores.plh");
        const int outcome = inChild([&] {
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", card.path.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
                return NoMount;
            spit(path, old.serialise());
            const int filler = open(card.file("filler").c_str(), O_WRONLY | O_CREAT, 0644);
            const std::string block(4096, '.');
            while (write(filler, block.data(), block.size()) > 0) {}
            close(filler);
            ordinary::handOver(path);
            ordinary::handOver(card.path);
            chmod(card.path.c_str(), c.folder);
            const gid_t group = ordinary::groupId();
            if (ordinary::suiteIsRoot() &&
                (setgroups(1, &group) != 0 || setresgid(group, group, group) != 0 ||
                 setresuid(ordinary::userId(), ordinary::userId(), ordinary::userId()) != 0))
                return NoMount;
            if (fresh.write(path))
                return Saved;
            if (slurp(path) != old.serialise())
                return Changed;
            return leftoversOf(path).empty() ? Kept : LeftOver;
        });
        if (outcome == NoMount)
            GTEST_SKIP() << "cannot mount a small tmpfs in a mount namespace here (needs root); the full card is "
                            "not tested";
        EXPECT_EQ(outcome, Kept) << c.what << " (1: saved, 2: the old table changed, 3: a file left behind)";
    }
}
