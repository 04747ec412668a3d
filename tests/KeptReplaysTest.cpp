// The replays kept beside the high score table: each entry finds its own, a pushed-out entry takes its replay
// along, and odd folders and two saving games lose nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

Replay game(std::int32_t score, const std::string& name, std::uint64_t seed)
{
    Replay replay;
    replay.seed = {0, 0, static_cast<std::uint32_t>(seed >> 32), static_cast<std::uint32_t>(seed)};
    replay.name = name;
    replay.levels = {{1, true, 7}};
    replay.score = score;
    replay.level = 1;
    replay.lives = 3;
    tovi::InputRecord input;
    for (int i = 0; i < 50; ++i) {
        input.buttons = static_cast<std::uint16_t>(i % 3);
        replay.append(input);
    }
    return replay;
}

// The replay files in the folder (the game's list of them aside).
std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != KeptListName)
                names.insert(entry.path().filename().string());
    return names;
}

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
    const std::vector<FoundReplay> found = findReplays(table, folder);
    std::vector<std::string> pairs;
    auto entry = table.getEntries().begin();
    for (const FoundReplay& replay : found) {
        if (replay.path.empty())
            pairs.push_back("-");
        else if (replay.header.score != (*entry)->score || replay.header.name != (*entry)->name)
            pairs.push_back("wrong replay for " + (*entry)->name);
        else
            pairs.push_back(replay.header.name + " " + std::to_string(replay.header.score));
        ++entry;
    }
    return pairs;
}

// The file of the shown entry at row, or "" when it has none.
std::string replayOf(const std::string& tablePath, const std::string& folder, std::size_t row)
{
    HighscoreTable table;
    table.read(tablePath);
    const std::vector<FoundReplay> found = findReplays(table, folder);
    return row < found.size() ? found[row].path : std::string();
}

}  // namespace

TEST(KeptReplays, EachEntryHasItsReplayAndAPushedOutEntryTakesItsReplayAlong)
{
    TempDir dir;
    const std::string table = dir.file("highscores.plh");
    const std::string folder = dir.file(ReplayFolderName);

    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(30000, "ACE", 1)));
    EXPECT_EQ(slurp(table).substr(0, slurp(table).find('\n')), "30000=ACE") << "the table's format is unchanged";
    EXPECT_EQ(pairing(table, folder),
              (std::vector<std::string>{"ACE 30000", "-", "-", "-", "-", "-", "-", "-", "-", "-"}))
        << "the default entries have no replay";

    // Two equal entries each get a replay of their own.
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(30000, "ACE", 2)));
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(saveEntryWithReplay(table, folder, game(40000 + i, "P" + std::to_string(i), 10 + i)));
    EXPECT_EQ(filesIn(folder).size(), 10u);
    std::vector<std::string> pairs = pairing(table, folder);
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

// The folder holds, besides the game's own replays, what others put there. A
// save removes only what the game wrote and no entry owns any more, and the
// leftovers of killed saves; a replay put there is left, and can be watched
// when it matches an entry.
TEST(KeptReplays, OnlyTheReplaysTheGameWroteAreRemoved)
{
    TempDir dir;
    const std::string table = dir.file("highscores.plh");
    const std::string folder = dir.file(ReplayFolderName);
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(30000, "ACE", 1)));
    // A game the table kept, whose entry an editor then removed.
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(31000, "GONE", 3)));
    const std::string gone = replayOf(table, folder, 0);
    ASSERT_FALSE(gone.empty());
    spit(table, slurp(table).substr(slurp(table).find('\n') + 1));

    // Put there by the player: a friend's game of a name in the table (the
    // defaults' "Bo", 10000), one of no entry, one of another version, files
    // of other names, and a link of a replay's name to a file of theirs.
    spit(folder + "/replay-00000000000000a1.txt", serialiseReplay(game(10000, "Bo", 5)));
    spit(folder + "/replay-00000000000000a2.txt", serialiseReplay(game(29000, "FRIEND", 6)));
    spit(folder + "/replay-00000000000000bb.txt", "palletto replay 3\nwhatever it holds\n");
    spit(folder + "/notes.txt", "mine");
    spit(folder + "/replay-mine.txt", serialiseReplay(game(30000, "ACE", 7)));
    spit(dir.file("letter.txt"), "the player's own words\n");
    ASSERT_EQ(symlink(dir.file("letter.txt").c_str(), (folder + "/replay-00000000000000cc.txt").c_str()), 0);
    // Left by saves that were killed.
    spit(folder + "/replay-00000000000000dd.txt.tmp-0123abcd", "half a rep");
    spit(folder + "/" + KeptListName + ".tmp-89abcdef", "half a list");

    EXPECT_EQ(pairing(table, folder),
              (std::vector<std::string>{"ACE 30000", "-", "-", "-", "-", "Bo 10000", "-", "-", "-"}))
        << "a replay put there that matches an entry can be watched";
    EXPECT_EQ(filesIn(folder).size(), 10u) << "reading the table changes nothing";

    // A game that takes the place the removed entry left: the save tidies the folder.
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(20, "LOW", 4)));
    const std::set<std::string> left = filesIn(folder);
    EXPECT_EQ(left.count(gone.substr(folder.size() + 1)), 0u) << "the game's replay without an entry is removed";
    EXPECT_EQ(left.count("replay-00000000000000dd.txt.tmp-0123abcd"), 0u) << "a killed save's leftover is removed";
    EXPECT_EQ(left.count(std::string(KeptListName) + ".tmp-89abcdef"), 0u);
    for (const char* kept :
         {"replay-00000000000000a1.txt", "replay-00000000000000a2.txt", "replay-00000000000000bb.txt", "notes.txt",
          "replay-mine.txt", "replay-00000000000000cc.txt"})
        EXPECT_EQ(left.count(kept), 1u) << kept << " is not the game's";
    EXPECT_EQ(left.size(), 8u) << "those, ACE's and LOW's:\n" << testing::PrintToString(left);
    EXPECT_EQ(slurp(dir.file("letter.txt")), "the player's own words\n");

    // Pushed out of the table, the friend's "Bo" game stays all the same.
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(saveEntryWithReplay(table, folder, game(40000 + i, "P" + std::to_string(i), 10 + i)));
    EXPECT_EQ(filesIn(folder).count("replay-00000000000000a1.txt"), 1u);
    EXPECT_EQ(filesIn(folder).size(), 6u + 10u) << "the six put there and the ten entries' own";

    // An entry whose replay went missing is simply shown without one.
    const std::string top = replayOf(table, folder, 0);
    ASSERT_FALSE(top.empty());
    std::filesystem::remove(top);
    EXPECT_EQ(pairing(table, folder)[0], "-");
}

// A save killed between listing a new replay and writing it leaves a name
// without a file: the next save drops it from the list, and the list never
// makes the game remove a file it did not write.
TEST(KeptReplays, TheListOfTheGamesReplaysSurvivesAKilledSave)
{
    TempDir dir;
    const std::string table = dir.file("highscores.plh");
    const std::string folder = dir.file(ReplayFolderName);
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(30000, "ACE", 1)));
    const std::string list = folder + "/" + KeptListName;
    spit(list, slurp(list) + "replay-00000000000000ee.txt\n");
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(30500, "BEN", 2)));
    EXPECT_EQ(slurp(list).find("replay-00000000000000ee.txt"), std::string::npos) << slurp(list);
    EXPECT_EQ(pairing(table, folder)[0], "BEN 30500");
    EXPECT_EQ(pairing(table, folder)[1], "ACE 30000");

    // A list that cannot be read: nothing is written into the folder or removed from it.
    const std::set<std::string> before = filesIn(folder);
    std::filesystem::remove(list);
    std::filesystem::create_directory(list);
    spit(table, "");
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(31000, "CAL", 3)));
    EXPECT_EQ(filesIn(folder), before);
    EXPECT_EQ(slurp(table).substr(0, 10), "31000=CAL\n") << "the entry is saved without its replay";
}

// replays/ as a symbolic link, to a folder of another game's replays: the
// game writes nothing there, reads nothing from it and removes nothing, and
// says so once. A file of that name is no folder either.
TEST(KeptReplays, AReplaysFolderThatIsALinkOrAFileKeepsNoReplays)
{
    TempDir dir;
    TempDir other;
    std::set<std::string> theirs;
    for (int i = 0; i < 11; ++i) {
        const std::string text = serialiseReplay(game(50000 + i, "THEIRS", static_cast<std::uint64_t>(i)));
        char name[40];
        std::snprintf(name, sizeof name, "replay-%016llx.txt", static_cast<unsigned long long>(digestBytes(text)));
        spit(other.file(name), text);
        theirs.insert(name);
    }
    // Their list of their replays too: not this table's, all the same.
    spit(other.file(KeptListName), *theirs.begin() + "\n");
    const std::string table = dir.file("highscores.plh");
    const std::string folder = dir.file(ReplayFolderName);
    ASSERT_EQ(symlink(other.path.c_str(), folder.c_str()), 0);

    testing::internal::CaptureStderr();
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(60000, "MINE", 1)));
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(61000, "MINE", 2)));
    const std::vector<std::string> pairs = pairing(table, folder);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(filesIn(other.path), theirs) << "their replays are all there, and only they";
    EXPECT_EQ(slurp(table).substr(0, 22), "61000=MINE\n60000=MINE\n") << "the entries are saved";
    EXPECT_EQ(pairs[0], "-") << "nothing is read through the link";
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find(folder), std::string::npos) << told;

    // A file in the way of the folder: the entry is saved without its replay.
    TempDir third;
    spit(third.file(ReplayFolderName), "a file");
    EXPECT_TRUE(saveEntryWithReplay(third.file("highscores.plh"), third.file(ReplayFolderName), game(30000, "ACE", 1)));
    EXPECT_EQ(slurp(third.file("highscores.plh")).substr(0, 10), "30000=ACE\n");
    EXPECT_EQ(slurp(third.file(ReplayFolderName)), "a file");
}

// Tying replays to entries reads only the lines before their runs: a replay
// broken after them is tied all the same, and refused only when it is played.
TEST(KeptReplays, OnlyTheHeadOfAReplayIsReadToTieItToItsEntry)
{
    TempDir dir;
    const std::string table = dir.file("highscores.plh");
    const std::string folder = dir.file(ReplayFolderName);
    ASSERT_TRUE(saveEntryWithReplay(table, folder, game(30000, "ACE", 1)));
    const std::string path = replayOf(table, folder, 0);
    std::string text = slurp(path);
    text.replace(text.find("\nend\n"), 5, "\nbroken\n");
    spit(path, text);
    EXPECT_EQ(pairing(table, folder)[0], "ACE 30000");
    Replay replay;
    std::string error;
    EXPECT_FALSE(readReplay(path, replay, error));
    EXPECT_NE(error.find("expected the \"end\" line"), std::string::npos) << error;
}

TEST(KeptReplays, ATableThatCannotBeReadKeepsNeitherEntryNorReplay)
{
    TempDir dir;
    const std::string folder = dir.file(ReplayFolderName);
    std::filesystem::create_directory(dir.file("highscores.plh"));
    EXPECT_FALSE(saveEntryWithReplay(dir.file("highscores.plh"), folder, game(30000, "ACE", 1)));
    EXPECT_TRUE(filesIn(folder).empty());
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
            for (int i = 0; i < 8; ++i)
                all = saveEntryWithReplay(table, folder,
                                          game(30000 + 10 * i + child, "C" + std::to_string(child),
                                               static_cast<std::uint64_t>(100 * child + i))) &&
                    all;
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
    EXPECT_EQ(topScore(table), 30071);
    EXPECT_EQ(filesIn(folder).size(), 10u) << "no replay of a pushed-out entry is left";
    const std::string list = slurp(folder + "/" + KeptListName);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 11) << "a line of its own and the ten replays:\n" << list;
}
