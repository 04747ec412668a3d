// The replay file: what it keeps, that it reads back as written, and the error of every kind of broken file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFiles.h"
#include "records/Replay.h"

namespace {

Replay sample()
{
    Replay replay;
    // The four 32-bit words are written as 32 lowercase hex digits, each padded to 8, so the zero
    // word shows as "00000000" and the all-ones word as "ffffffff" in the seed line checked below.
    replay.seed = {0x01234567u, 0x89ABCDEFu, 0u, 0xFFFFFFFFu};
    replay.name = "Ann = 100% ok";
    // Each entry is a level number, whether its file was present, and its digest; an absent level
    // carries digest 0 and is written as "level 3 none".
    replay.levels = {{1, true, 0xFEDCBA9876543210ull}, {2, true, 42}, {3, false, 0}};
    // The smallest 32-bit score is spelled as -2147483647 - 1 because 2147483648 alone does not
    // fit an int; the parser refuses 2147483648 as a score.
    replay.score = -2147483647 - 1;
    replay.level = 3;
    // Five is the highest lives count the parser accepts, so the round trip covers the upper
    // bound.
    replay.lives = 5;
    tovi::InputRecord idle;
    // Appending equal records in a row grows one run instead of adding runs, so these 300 become
    // the single line "300 0000 0 0 -".
    for (int i = 0; i < 300; ++i)
        replay.append(idle);
    tovi::InputRecord press;
    // Buttons are written as four hex digits ("0110"), and a negative pointer x is kept as
    // written.
    press.buttons = 0x0110;
    press.pointerX = -3;
    press.pointerY = 239;
    // With both flags set, the flags field reads "df", as the check of the serialised text below
    // expects.
    press.pointerDown = true;
    press.focusLost = true;
    // The explicit length 6 keeps the string to exactly these bytes. The space, newline, '%' and
    // 0xff are each written as '%' plus two lowercase hex digits: "a%20b%0a%25%ff".
    press.typed = std::string("a b\n%\xff", 6);
    replay.append(press);
    // The second equal press extends the run to a count of 2.
    replay.append(press);
    tovi::InputRecord focus;
    focus.focusLost = true;
    replay.append(focus);
    // Only neighbouring records merge, so this idle step starts a fourth run rather than joining
    // the first: runs 300, 2, 1, 1 for 304 steps.
    replay.append(idle);
    return replay;
}

// The sample as text, with its lines from the first run on replaced.
std::string withRuns(const std::string& steps, const std::string& runs)
{
    std::string text = serialiseReplay(sample());
    return text.substr(0, text.find("steps ")) + steps + runs;
}

std::string parseError(const std::string& text)
{
    Replay replay;
    std::string error;
    // A parse that unexpectedly succeeds fails the test and prints the text, and the error is
    // still returned for the caller's prefix check.
    EXPECT_FALSE(parseReplay(text, replay, error)) << text;
    return error;
}

}  // namespace

TEST(ReplayFile, WritesRunsOfEqualStepsAndReadsBackEveryField)
{
    const Replay replay = sample();
    ASSERT_EQ(replay.runs.size(), 4u) << "equal steps in a row make one run";
    EXPECT_EQ(replay.runs[0].count, 300u);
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
    ASSERT_EQ(read.runs.size(), replay.runs.size());
    for (std::size_t i = 0; i < read.runs.size(); ++i) {
        EXPECT_EQ(read.runs[i].count, replay.runs[i].count) << "run " << i;
        EXPECT_TRUE(read.runs[i].input == replay.runs[i].input) << "run " << i;
    }
    // Writing the parsed replay again must reproduce the text byte for byte, so no field is lost
    // or reformatted.
    EXPECT_EQ(serialiseReplay(read), text);

    // Edited on another system: carriage returns before the line feeds.
    std::string crlf;
    // Each line feed becomes CR LF. The parser must accept this, and writing the result again
    // gives back plain line feeds.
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
    // The cursor expands runs step by step. pressed keeps the last pressed step: the idle steps
    // are 1 to 300, and the presses are 301 and 302.
    while (cursor.next(input)) {
        ++steps;
        if (input.buttons == 0x0110)
            pressed = steps;
    }
    EXPECT_EQ(steps, 304u);
    EXPECT_EQ(pressed, 302u) << "the two pressed steps follow the 300 idle ones";
    // Once the steps are used up, next keeps returning false.
    EXPECT_FALSE(cursor.next(input));
}

TEST(ReplayFile, BrokenFilesAreRefusedWithTheLineAndTheReason)
{
    const std::string good = serialiseReplay(sample());
    const std::size_t runsAt = good.find("300 0000");
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "line 1: the file ends where the \"palletto replay\" line should follow"},
        {"garbage", "\x89PNG\r\n\x1a\n....", "line 1: not a Palletto replay"},
        {"a high score file", "25000=Your mom\n", "line 1: not a Palletto replay"},
        {"a later version", "palletto replay 2\n" + good.substr(good.find('\n') + 1),
         "line 1: a replay of version 2, and this game reads version 1"},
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
        {"runs longer than any game", withRuns("steps 36000000\nruns 2\n", "36000000 0000 0 0 -\n1 0000 0 0 -\nend\n"),
         "line 14: the runs last longer than any game can"},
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
    };
    for (const Case& c : cases) {
        const std::string error = parseError(c.text);
        // rfind with position 0 only matches at the start, so each case gives only the beginning
        // of the expected message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

TEST(ReplayFile, ReadsOnlyARegularFileOfBoundedSize)
{
    scratch::TempDir dir;
    Replay replay;
    std::string error;
    // The file's kind and size are checked before any parsing, and each refusal gives its own
    // message.
    EXPECT_FALSE(readReplay(dir.file("none.txt"), replay, error));
    EXPECT_EQ(error, "no such file");
    EXPECT_FALSE(readReplay(dir.path, replay, error));
    EXPECT_EQ(error, "not a regular file");

    scratch::spit(dir.file("huge.txt"), "palletto replay 1\n");
    // The file is grown with resize_file to one byte past MaxReplayBytes, so the size limit is
    // tested without writing 16 MiB of content.
    std::filesystem::resize_file(dir.file("huge.txt"), MaxReplayBytes + 1);
    EXPECT_FALSE(readReplay(dir.file("huge.txt"), replay, error));
    EXPECT_EQ(error, "larger than any replay (16 MiB)");

    scratch::spit(dir.file("good.txt"), serialiseReplay(sample()));
    ASSERT_TRUE(readReplay(dir.file("good.txt"), replay, error)) << error;
    EXPECT_EQ(replay.steps(), 304u);
}

TEST(ReplayFile, LevelsThatDifferAreNamed)
{
    scratch::TempDir dir;
    // compareLevels calls this to find the file for each recorded level number.
    const auto path = [&dir](int number) { return dir.file(std::to_string(number) + ".lvl"); };
    scratch::spit(path(1), "width=18\n");
    scratch::spit(path(2), "height=12\n");
    Replay replay;
    // No 3.lvl exists, so its entry is recorded as not present.
    for (int number = 1; number <= 3; ++number)
        replay.levels.push_back(digestLevel(number, path(number)));
    EXPECT_TRUE(replay.levels[0].present);
    EXPECT_NE(replay.levels[0].digest, replay.levels[1].digest);
    EXPECT_FALSE(replay.levels[2].present);
    std::string error;
    // The files match what was recorded, and the missing third level still counts as a match
    // because it is missing now too.
    EXPECT_TRUE(compareLevels(replay, path, error)) << error;

    // One changed byte changes the digest, and the error names the file's path.
    scratch::spit(path(2), "height=13\n");
    EXPECT_FALSE(compareLevels(replay, path, error));
    EXPECT_EQ(error, "made with other levels: " + path(2) + " is not the level 2 it was played on");

    scratch::spit(path(2), "height=12\n");
    // Level 2 is restored, so only the newly created 3.lvl differs, and it is refused because it
    // did not exist when the game was recorded.
    scratch::spit(path(3), "width=18\n");
    EXPECT_FALSE(compareLevels(replay, path, error));
    EXPECT_EQ(error, "made with other levels: there was no " + path(3) + " when it was played, and now there is");
}
