// The replay file: what it keeps, that it reads back as written, and the error of every kind of broken file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TempFiles.h"
#include "records/Replay.h"

namespace {

Replay sample()
{
    Replay replay;
    replay.seed = {0x01234567u, 0x89ABCDEFu, 0u, 0xFFFFFFFFu};
    replay.name = "Ann = 100% ok";
    replay.levels = {{1, true, 0xFEDCBA9876543210ull}, {2, true, 42}, {3, false, 0}};
    replay.score = -2147483647 - 1;
    replay.level = 3;
    replay.lives = 5;
    tovi::InputRecord idle;
    for (int i = 0; i < 300; ++i)
        replay.append(idle);
    tovi::InputRecord press;
    press.buttons = 0x0110;
    press.pointerX = -3;
    press.pointerY = 239;
    press.pointerDown = true;
    press.focusLost = true;
    press.typed = std::string("a b\n%\xff", 6);
    replay.append(press);
    replay.append(press);
    tovi::InputRecord focus;
    focus.focusLost = true;
    replay.append(focus);
    replay.append(idle);
    return replay;
}

// The sample as text, with its lines from the first run on replaced.
std::string withRuns(const std::string& steps, const std::string& runs)
{
    std::string text = serialiseReplay(sample());
    return text.substr(0, text.find("steps ")) + steps + runs;
}

// count runs of an hour, the longest a run may be.
std::string hourRuns(int count)
{
    std::string runs;
    for (int i = 0; i < count; ++i)
        runs += std::to_string(MaxRunSteps) + " 000" + std::to_string(i % 2) + " 0 0 -\n";
    return runs;
}

std::string parseError(const std::string& text)
{
    Replay replay;
    std::string error;
    EXPECT_FALSE(parseReplay(text, replay, error)) << text;
    return error;
}

}  // namespace

TEST(ReplayFile, WritesRunsOfEqualStepsAndReadsBackEveryField)
{
    const Replay replay = sample();
    ASSERT_EQ(replay.getRuns().size(), 4u) << "equal steps in a row make one run";
    EXPECT_EQ(replay.getRuns()[0].count, 300u);
    EXPECT_EQ(replay.steps(), 304u);

    const std::string text = serialiseReplay(replay);
    EXPECT_EQ(text.substr(0, text.find('\n')), "palletto replay 1");
    EXPECT_NE(text.find("\nseed 0123456789abcdef00000000ffffffff\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n300 0000 0 0 -\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n2 0110 -3 239 df a%20b%0a%25%ff\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nname Ann%20=%20100%25%20ok\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlevel 3 none\n"), std::string::npos) << text;

    Replay read;
    std::string error;
    ASSERT_TRUE(parseReplay(text, read, error)) << error;
    EXPECT_EQ(read.seed, replay.seed);
    EXPECT_EQ(read.name, replay.name);
    EXPECT_EQ(read.levels, replay.levels);
    EXPECT_EQ(read.score, replay.score);
    EXPECT_EQ(read.level, replay.level);
    EXPECT_EQ(read.lives, replay.lives);
    ASSERT_EQ(read.getRuns().size(), replay.getRuns().size());
    for (std::size_t i = 0; i < read.getRuns().size(); ++i) {
        EXPECT_EQ(read.getRuns()[i].count, replay.getRuns()[i].count) << "run " << i;
        EXPECT_TRUE(read.inputOf(read.getRuns()[i]) == replay.inputOf(replay.getRuns()[i])) << "run " << i;
    }
    EXPECT_EQ(serialiseReplay(read), text);

    // A recording cut short: a file of the version that holds where the game stood at the cut.
    Replay cut = replay;
    cut.cut = true;
    cut.atCut = {1250, 2, 4};
    cut.level = 7;
    const std::string cutText = serialiseReplay(cut);
    EXPECT_EQ(cutText.substr(0, cutText.find('\n')), "palletto replay 2");
    EXPECT_NE(cutText.find("\nreached 7\nlives 5\ncut 1250 2 4\nsteps 304\n"), std::string::npos) << cutText;
    Replay cutRead;
    ASSERT_TRUE(parseReplay(cutText, cutRead, error)) << error;
    EXPECT_TRUE(cutRead.cut);
    EXPECT_TRUE(cutRead.recordedEnd() == cut.atCut);
    EXPECT_EQ(serialiseReplay(cutRead), cutText);
    EXPECT_FALSE(read.cut);
    EXPECT_TRUE(read.recordedEnd() == (GameStanding{replay.score, 3, 5}));

    // Edited on another system: carriage returns before the line feeds.
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(parseReplay(crlf, read, error)) << error;
    EXPECT_EQ(serialiseReplay(read), text);
}

TEST(ReplayFile, HandsOutEveryStepInOrder)
{
    const Replay replay = sample();
    ReplayCursor cursor(replay);
    tovi::InputRecord input;
    std::uint64_t pressed = 0;
    std::uint64_t steps = 0;
    while (cursor.next(input)) {
        ++steps;
        if (input.buttons == 0x0110)
            pressed = steps;
    }
    EXPECT_EQ(steps, 304u);
    EXPECT_EQ(pressed, 302u) << "the two pressed steps follow the 300 idle ones";
    EXPECT_FALSE(cursor.next(input));
}

TEST(ReplayFile, BrokenFilesAreRefusedWithTheLineAndTheReason)
{
    const std::string good = serialiseReplay(sample());
    const std::size_t runsAt = good.find("300 0000");
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"empty", "", "line 1: the file ends where the \"palletto replay\" line should follow"},
        {"garbage", "\x89PNG\r\n\x1a\n....", "line 1: not a Palletto replay"},
        {"a high score file", "25000=Your mom\n", "line 1: not a Palletto replay"},
        {"a later version", "palletto replay 3\n" + good.substr(good.find('\n') + 1),
         "line 1: a replay of version 3, and this game reads versions 1 and 2"},
        {"a cut replay without its cut", "palletto replay 2\n" + good.substr(good.find('\n') + 1),
         "line 11: expected the \"cut\" line, found \"steps 304\""},
        {"a cut in a level it never played",
         "palletto replay 2\n" + good.substr(good.find('\n') + 1, good.find("steps") - good.find('\n') - 1) +
             "cut 100 4 5\n",
         "line 11: a cut line is \"cut\", the score, one of the 3 levels listed"},
        {"an end before the cut",
         "palletto replay 2\n" + good.substr(good.find('\n') + 1, good.find("reached") - good.find('\n') - 1) +
             "reached 2\nlives 5\ncut 100 3 5\n",
         "line 11: the game cannot end in level 2, before level 3"},
        {"a version that is no number", "palletto replay one\n", "line 1: the version must be a whole number"},
        {"cut in the header", good.substr(0, good.find("levels")), "line 4: the file ends where the \"levels\" line"},
        {"cut in the runs", good.substr(0, runsAt + 4), "line 13: a run is its count"},
        {"cut after a run", good.substr(0, good.find("\n", runsAt) + 1), "line 14: the file ends where a run should"},
        {"without its end line", good.substr(0, good.size() - 4), "line 17: the file ends where the \"end\" line"},
        {"more after the end", good + "end\n", "line 18: there is more after the \"end\" line"},
        {"a short seed", "palletto replay 1\nseed 12ab\n", "line 2: the seed must be 32 hex digits"},
        {"lines out of order", "palletto replay 1\nname x\n", "line 2: expected the \"seed\" line, found \"name x\""},
        {"a name with a space", "palletto replay 1\nseed 00000000000000000000000000000000\nname a b\n",
         "line 3: the name must be"},
        {"a bad escape", "palletto replay 1\nseed 00000000000000000000000000000000\nname a%g1\n",
         "line 3: the name must be"},
        {"an escape cut short", "palletto replay 1\nseed 00000000000000000000000000000000\nname a%1\n",
         "line 3: the name must be"},
        {"absurd level count", "palletto replay 1\nseed 00000000000000000000000000000000\nname\nlevels 99999999999\n",
         "line 4: the number of levels must be from 1 to 100000"},
        {"levels out of order",
         "palletto replay 1\nseed 00000000000000000000000000000000\nname\nlevels 2\nlevel 2 none\n",
         "line 5: level 2 where level 1 must follow"},
        {"a missing level before another",
         "palletto replay 1\nseed 00000000000000000000000000000000\nname\nlevels 2\nlevel 1 none\nlevel 2 none\n",
         "line 5: level 1 is missing, yet the game went on"},
        {"a score past 32 bits", good.substr(0, good.find("score")) + "score 2147483648\n",
         "line 8: the score must be a whole number that fits 32 bits"},
        {"a level it never played", good.substr(0, good.find("reached")) + "reached 4\n",
         "line 9: the level the game ended in must be one of the 3 levels"},
        {"six lives", good.substr(0, good.find("lives")) + "lives 6\n", "line 10: the lives left must be from 0 to 5"},
        {"absurd step count", withRuns("steps 18446744073709551616\n", ""),
         "line 11: the number of steps must be from 0 to 36000000"},
        {"more runs than steps", withRuns("steps 2\nruns 3\n", ""), "line 12: the number of runs must be from 0 to"},
        {"absurd run", withRuns("steps 36000000\nruns 1\n", "4294967296 0000 0 0 -\nend\n"),
         "line 13: a run of \"4294967296\" steps"},
        {"a run past an hour", withRuns("steps 360001\nruns 1\n", "360001 0000 0 0 -\nend\n"),
         "line 13: a run of \"360001\" steps: it must be from 1 to 360000"},
        {"runs longer than any game", withRuns("steps 36000000\nruns 101\n", hourRuns(100) + "1 0000 0 0 -\nend\n"),
         "line 113: the runs last longer than any game can"},
        {"a zero run", withRuns("steps 1\nruns 1\n", "0 0000 0 0 -\nend\n"), "line 13: a run of \"0\" steps"},
        {"runs that do not add up", withRuns("steps 5\nruns 1\n", "4 0000 0 0 -\nend\n"),
         "line 13: the runs hold 4 steps, not the 5"},
        {"buttons in decimal", withRuns("steps 1\nruns 1\n", "1 16 0 0 -\nend\n"),
         "line 13: the buttons must be 4 hex digits"},
        {"a pointer far off", withRuns("steps 1\nruns 1\n", "1 0000 0 100001 -\nend\n"),
         "line 13: the pointer's x and y"},
        {"unknown flags", withRuns("steps 1\nruns 1\n", "1 0000 0 0 x\nend\n"), "line 13: the flags must be"},
        {"too much typed", withRuns("steps 1\nruns 1\n", "1 0000 0 0 - " + std::string(65, 'a') + "\nend\n"),
         "line 13: what was typed must be 1 to 64"},
        {"a huge line", withRuns("steps 1\nruns 1\n", "1 0000 0 0 - " + std::string(5000, 'a') + "\nend\n"),
         "line 13: the line is longer than any line of a replay"},
        {"a NUL in a run", withRuns("steps 1\nruns 1\n", std::string("1 0000 0 0 - a\0b\nend\n", 21)),
         "line 13: what was typed"},
        {"terminal controls in a line", "palletto replay 1\n\x1b[2J\x07" + std::string(100, 'x') + "\n",
         "line 2: expected the \"seed\" line, found \"\\x1b[2J\\x07" + std::string(35, 'x') + "...\""},
    };
    for (const Case& c : cases) {
        const std::string error = parseError(c.text);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

TEST(ReplayFile, ReadsOnlyARegularFileOfBoundedSize)
{
    scratch::TempDir dir;
    Replay replay;
    std::string error;
    EXPECT_FALSE(readReplay(dir.file("none.txt"), replay, error));
    EXPECT_EQ(error, "no such file");
    EXPECT_FALSE(readReplay(dir.path, replay, error));
    EXPECT_EQ(error, "not a regular file");

    scratch::spit(dir.file("huge.txt"), "palletto replay 1\n");
    std::filesystem::resize_file(dir.file("huge.txt"), MaxReplayBytes + 1);
    EXPECT_FALSE(readReplay(dir.file("huge.txt"), replay, error));
    EXPECT_EQ(error, "larger than any replay (16 MiB)");

    scratch::spit(dir.file("good.txt"), serialiseReplay(sample()));
    ASSERT_TRUE(readReplay(dir.file("good.txt"), replay, error)) << error;
    EXPECT_EQ(replay.steps(), 304u);
}

// Whatever a file holds, its replay takes at most four times the file's size
// in memory, read whole or a piece at a time: many short runs, long typed
// runs, many levels, none at all, and carriage returns that make lines longer.
TEST(ReplayFile, AReplayInMemoryTakesAtMostFourTimesItsFile)
{
    std::vector<std::pair<const char*, Replay>> cases;
    Replay motion = sample();
    motion.clearRuns();
    for (int i = 0; i < 200000; ++i) {
        tovi::InputRecord input;
        input.pointerX = i % 10;
        motion.append(input);
    }
    cases.push_back({"a pointer moving in every step", motion});
    Replay typing = motion;
    typing.clearRuns();
    for (int i = 0; i < 20000; ++i) {
        tovi::InputRecord input;
        input.typed = std::string(i % 2 ? 1 : MaxTypedBytes, '\x01');
        typing.append(input);
    }
    cases.push_back({"typed characters in every step", typing});
    Replay levels = sample();
    levels.levels.clear();
    for (int number = 1; number <= 100000; ++number)
        levels.levels.push_back({number, true, 1});
    cases.push_back({"a hundred thousand levels", levels});
    Replay empty = sample();
    empty.clearRuns();
    empty.name.clear();
    cases.push_back({"nothing but its first lines", empty});

    scratch::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::string text = serialiseReplay(c.second);
        for (const bool crlf : {false, true}) {
            if (crlf) {
                std::string wide;
                for (const char byte : text)
                    wide += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
                text = wide;
            }
            Replay parsed;
            Replay read;
            std::string error;
            ASSERT_TRUE(parseReplay(text, parsed, error)) << error;
            scratch::spit(dir.file("replay.txt"), text);
            ASSERT_TRUE(readReplay(dir.file("replay.txt"), read, error)) << error;
            EXPECT_EQ(serialiseReplay(read), serialiseReplay(c.second));
            EXPECT_LE(parsed.memoryBytes(), 4 * text.size()) << text.size() << " bytes in the file";
            EXPECT_LE(read.memoryBytes(), 4 * text.size()) << text.size() << " bytes in the file";
        }
    }
}

TEST(ReplayFile, LevelsThatDifferAreNamed)
{
    scratch::TempDir dir;
    const auto path = [&dir](int number) { return dir.file(std::to_string(number) + ".lvl"); };
    scratch::spit(path(1), "width=18\n");
    scratch::spit(path(2), "height=12\n");
    Replay replay;
    for (int number = 1; number <= 3; ++number)
        replay.levels.push_back(digestLevel(number, path(number)));
    EXPECT_TRUE(replay.levels[0].present);
    EXPECT_NE(replay.levels[0].digest, replay.levels[1].digest);
    EXPECT_FALSE(replay.levels[2].present);
    std::string error;
    EXPECT_TRUE(compareLevels(replay, path, error)) << error;

    scratch::spit(path(2), "height=13\n");
    EXPECT_FALSE(compareLevels(replay, path, error));
    EXPECT_EQ(error, "made with other levels: " + path(2) + " is not the level 2 it was played on");

    scratch::spit(path(2), "height=12\n");
    scratch::spit(path(3), "width=18\n");
    EXPECT_FALSE(compareLevels(replay, path, error));
    EXPECT_EQ(error, "made with other levels: there was no " + path(3) + " when it was played, and now there is");
}
