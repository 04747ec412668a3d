// The replays kept beside the high score table: each entry finds its own, a pushed-out entry takes its replay
// along, and odd folders and two saving games lose nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "TempFiles.h"
#include "records/HighscoreTable.h"
#include "records/KeptReplays.h"
#include "records/Replay.h"

namespace {

using scratch::slurp;
using scratch::spit;
using scratch::TempDir;

// Builds a one-level game with the given score, name and seed and fifty recorded inputs. Two games
// with equal score and name still differ by seed, which is how the first test gets its two ACE
// entries.
Replay game(std::int32_t score, const std::string& name, std::uint64_t seed)
{
    Replay replay;
    // The 64-bit seed fills the last two words, high half first: seed 1 gives {0, 0, 0, 1} and
    // seed 2^32 gives {0, 0, 1, 0}.
    replay.seed = {0, 0, static_cast<std::uint32_t>(seed >> 32), static_cast<std::uint32_t>(seed)};
    replay.name = name;
    replay.levels = {{1, true, 7}};
    replay.score = score;
    replay.level = 1;
    replay.lives = 3;
    tovi::InputRecord input;
    // The buttons cycle 0, 1, 2, so the replay always carries a non-empty input stream to write
    // and read back.
    for (int i = 0; i < 50; ++i) {
        input.buttons = static_cast<std::uint16_t>(i % 3);
        replay.append(input);
    }
    return replay;
}

// Lists only the folder's direct entries. A missing folder, or a file standing in its place, gives
// an empty set instead of throwing, which the third test relies on.
std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
    return names;
}

// Reads the table afresh from disk, so it sees what both forked children wrote. It assumes the
// table has at least one entry.
std::int32_t topScore(const std::string& path)
{
    HighscoreTable table;
    table.read(path);
    return table.getEntries().front()->score;
}

// Every shown entry of the table: its replay's name and score, or "-" where it has none.
std::vector<std::string> pairing(const std::string& tablePath, const std::string& folder)
{
    HighscoreTable table;
    table.read(tablePath);
    // findReplays gives one path per table entry, in the table's order, empty where the entry has
    // none. The loop walks the entries in step with it.
    const std::vector<std::string> found = findReplays(table, folder);
    std::vector<std::string> pairs;
    auto entry = table.getEntries().begin();
    for (const std::string& path : found) {
        Replay replay;
        std::string error;
        if (path.empty())
            pairs.push_back("-");
        else if (!readReplay(path, replay, error))
            pairs.push_back("unreadable " + path + ": " + error);
        else if (replay.score != (*entry)->score || replay.name != (*entry)->name)
            pairs.push_back("wrong replay for " + (*entry)->name);
        else
            pairs.push_back(replay.name + " " + std::to_string(replay.score));
        ++entry;
    }
    return pairs;
}

}  // namespace

TEST(KeptReplays, EachEntryHasItsReplayAndAPushedOutEntryTakesItsReplayAlong)
{
    TempDir dir;
    const std::string table = dir.file("highscores.plh");
    const std::string folder = dir.file(ReplayFolderName);

    // The first save creates the table file and the replay folder.
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(30000, "ACE", 1)));
    EXPECT_EQ(slurp(table).substr(0, slurp(table).find('\n')), "30000=ACE") << "the table's format is unchanged";
    // A fresh table holds ten entries, and only the saved game has a replay.
    EXPECT_EQ(pairing(table, folder),
              (std::vector<std::string>{"ACE 30000", "-", "-", "-", "-", "-", "-", "-", "-", "-"}))
        << "the default entries have no replay";

    // Two equal entries each get a replay of their own.
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(30000, "ACE", 2)));
    // Eight games above 30000 plus the two ACEs make ten real entries, which pushes every default
    // entry out of the table.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(saveEntryWithReplay(table, folder, game(40000 + i, "P" + std::to_string(i), 10 + i)));
    EXPECT_EQ(filesIn(folder).size(), 10u);
    std::vector<std::string> pairs = pairing(table, folder);
    // The two ACE games score lowest, so they sort to the last two places, 8 and 9.
    EXPECT_EQ(pairs[8], "ACE 30000");
    EXPECT_EQ(pairs[9], "ACE 30000");
    EXPECT_EQ(std::set<std::string>(pairs.begin(), pairs.end()).count("-"), 0u) << "every entry has its replay";

    // The eleventh game pushes one ACE out of the table, and one replay goes with it.
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(50000, "TOP", 99)));
    EXPECT_EQ(filesIn(folder).size(), 10u);
    pairs = pairing(table, folder);
    EXPECT_EQ(pairs[0], "TOP 50000");
    EXPECT_EQ(pairs[9], "ACE 30000");
    EXPECT_EQ(std::set<std::string>(pairs.begin(), pairs.end()).count("-"), 0u);

    // A game that does not reach the table is not kept at all.
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(10, "LOW", 5)));
    EXPECT_EQ(filesIn(folder).size(), 10u);
}

TEST(KeptReplays, OddFoldersAreTidiedOnlyWhereItIsSafe)
{
    TempDir dir;
    const std::string table = dir.file("highscores.plh");
    const std::string folder = dir.file(ReplayFolderName);
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(30000, "ACE", 1)));

    // Beside it: a replay whose entry an editor removed, a killed save's
    // temporary file, a replay this game cannot read (a later version's),
    // and files of the player's own.
    const Replay orphan = game(31000, "GONE", 3);
    // This file is readable and correctly named, but no table entry matches it.
    spit(folder + "/replay-00000000000000aa.txt", serialiseReplay(orphan));
    spit(folder + "/replay-00000000000000aa.txt.tmp-0123abcd", "half a rep");
    // The header cannot be read by this game, so tidying must leave the file alone.
    spit(folder + "/replay-00000000000000bb.txt", "palletto replay 2\nwhatever it holds\n");
    spit(folder + "/notes.txt", "mine");
    // The content is valid, but the file name is not in the replay-<16 characters>.txt form.
    spit(folder + "/replay-mine.txt", serialiseReplay(orphan));

    EXPECT_EQ(pairing(table, folder)[0], "ACE 30000") << "reading the table changes nothing";
    // ACE's own replay plus the five planted files make six.
    EXPECT_EQ(filesIn(folder).size(), 6u);

    // Tidying happens during this save, not while the table is read.
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(20, "LOW", 4)));
    const std::set<std::string> left = filesIn(folder);
    EXPECT_EQ(left.count("replay-00000000000000aa.txt"), 0u) << "a replay without an entry is removed";
    EXPECT_EQ(left.count("replay-00000000000000aa.txt.tmp-0123abcd"), 0u) << "a killed save's leftover is removed";
    EXPECT_EQ(left.count("replay-00000000000000bb.txt"), 1u) << "what cannot be read is left alone";
    EXPECT_EQ(left.count("notes.txt"), 1u);
    EXPECT_EQ(left.count("replay-mine.txt"), 1u);
    // Four files remain: ACE's replay, the unreadable bb file, notes.txt and replay-mine.txt.
    EXPECT_EQ(left.size(), 4u);

    // An entry whose replay went missing is simply shown without one.
    for (const std::string& name : left)
        if (name.rfind("replay-", 0) == 0 && name.size() == 27 && name != "replay-00000000000000bb.txt")
            std::filesystem::remove(folder + "/" + name);
    EXPECT_EQ(pairing(table, folder)[0], "-");
}

TEST(KeptReplays, ATableThatCannotBeReadKeepsNeitherEntryNorReplay)
{
    TempDir dir;
    const std::string folder = dir.file(ReplayFolderName);
    // A directory where the table file should be makes the table unreadable.
    std::filesystem::create_directory(dir.file("highscores.plh"));
    EXPECT_FALSE(saveEntryWithReplay(dir.file("highscores.plh"), folder, game(30000, "ACE", 1)));
    EXPECT_TRUE(filesIn(folder).empty());

    // A file in the way of the folder: the entry is saved without its replay.
    TempDir other;
    // A plain file sits where the replay folder would go.
    spit(other.file(ReplayFolderName), "a file");
    EXPECT_TRUE(saveEntryWithReplay(other.file("highscores.plh"), other.file(ReplayFolderName), game(30000, "ACE", 1)));
    // The first ten characters are "30000=ACE" followed by its newline.
    EXPECT_EQ(slurp(other.file("highscores.plh")).substr(0, 10), "30000=ACE\n");
    // The file in the folder's way is left untouched.
    EXPECT_EQ(slurp(other.file(ReplayFolderName)), "a file");
}

TEST(KeptReplays, TwoGamesSavingAtOnceKeepEveryEntrysReplay)
{
    TempDir dir;
    const std::string table = dir.file("highscores.plh");
    const std::string folder = dir.file(ReplayFolderName);
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            bool all = true;
            // Child 0 saves 30000, 30010 … 30070 and child 1 saves 30001 … 30071: sixteen games
            // for ten places. The seeds 100 * child + i are all distinct.
            for (int i = 0; i < 8; ++i)
                all = saveEntryWithReplay(table, folder,
                                          game(30000 + 10 * i + child, "C" + std::to_string(child),
                                               static_cast<std::uint64_t>(100 * child + i))) &&
                    all;
            // _exit ends the child at once, without returning into the test framework's flow.
            _exit(all ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<std::string> pairs = pairing(table, folder);
    EXPECT_EQ(std::set<std::string>(pairs.begin(), pairs.end()).count("-"), 0u);
    // The best of the sixteen is child 1's last game: 30000 + 70 + 1.
    EXPECT_EQ(topScore(table), 30071);
    // Ten entries, ten files. Replays of the six pushed-out games must all be gone, even though
    // two processes saved at once.
    EXPECT_EQ(filesIn(folder).size(), 10u) << "no replay of a pushed-out entry is left";
}
