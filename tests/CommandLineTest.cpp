/*
 * Drives parseCommandLine through tables of argument lists and checks the action it picks. A
 * non-empty error must go with Refuse and only with Refuse. For Play, the test also checks the
 * fullscreen, scale, replay and speed settings. It then checks that usageText names every option,
 * key and file location and keeps each line within 80 columns.
 */
#include <gtest/gtest.h>

#include "records/CommandLine.h"

namespace {

using Action = CommandLine::Action;

TEST(CommandLine, ReadsTheOptionsAndRefusesAnythingElse)
{
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        bool fullscreenChosen;
        bool fullscreen;
        int scale;
    };
    // Rules shown here: a later --fullscreen or --windowed overrides an earlier one, and the last
    // --scale wins. Scale must be a plain integer from 1 to 8, with 0 meaning none was given.
    // --help or --version beats options before it, and a --version placed ahead of an unknown
    // option still wins. Option names are case-sensitive, and a bare argument such as "level3" is
    // refused.
    const Case cases[] = {
        {{}, Action::Play, false, false, 0},
        {{"--fullscreen"}, Action::Play, true, true, 0},
        {{"--windowed"}, Action::Play, true, false, 0},
        {{"--fullscreen", "--windowed"}, Action::Play, true, false, 0},
        {{"--scale", "3"}, Action::Play, false, false, 3},
        {{"--scale=8", "--fullscreen"}, Action::Play, true, true, 8},
        {{"--scale", "2", "--scale", "1"}, Action::Play, false, false, 1},
        {{"--help"}, Action::Help, false, false, 0},
        {{"-h"}, Action::Help, false, false, 0},
        {{"--scale", "2", "--version"}, Action::Version, false, false, 0},
        {{"--version", "--bogus"}, Action::Version, false, false, 0},
        {{"--bogus"}, Action::Refuse, false, false, 0},
        {{"--fullscreen", "-x"}, Action::Refuse, false, false, 0},
        {{"level3"}, Action::Refuse, false, false, 0},
        {{"--scale"}, Action::Refuse, false, false, 0},
        {{"--scale", "0"}, Action::Refuse, false, false, 0},
        {{"--scale", "9"}, Action::Refuse, false, false, 0},
        {{"--scale", "12"}, Action::Refuse, false, false, 0},
        {{"--scale", "-2"}, Action::Refuse, false, false, 0},
        {{"--scale", "2x"}, Action::Refuse, false, false, 0},
        {{"--scale="}, Action::Refuse, false, false, 0},
        {{"--Fullscreen"}, Action::Refuse, false, false, 0},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += " " + a;
        // The trace prefixes the program name so a failing case prints as the full command line.
        SCOPED_TRACE("palletto" + shown);
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.error.empty(), c.action != Action::Refuse) << line.error;
        // Refused, help and version lines carry no settings worth checking, so only Play cases go
        // on.
        if (c.action != Action::Play)
            continue;
        EXPECT_EQ(line.fullscreenChosen, c.fullscreenChosen);
        EXPECT_EQ(line.fullscreen, c.fullscreen);
        EXPECT_EQ(line.scale, c.scale);
    }
}

TEST(CommandLine, ReadsTheReplayToWatchAndItsSpeed)
{
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        const char* replay;
        int speed;
    };
    // --replay takes the next argument as-is, even one that looks like an option, so "--replay
    // --speed" names a file called "--speed". Speed defaults to 1 and must be 1–16 with no leading
    // zero or fraction. It is refused when no replay is given.
    const Case cases[] = {
        {{"--replay", "game.txt"}, Action::Play, "game.txt", 1},
        {{"--replay=a b.txt", "--speed", "16"}, Action::Play, "a b.txt", 16},
        {{"--speed=4", "--replay", "--speed"}, Action::Play, "--speed", 4},
        {{"--replay"}, Action::Refuse, "", 1},
        {{"--replay="}, Action::Refuse, "", 1},
        {{"--replay", "x", "--speed"}, Action::Refuse, "", 1},
        {{"--replay", "x", "--speed", "0"}, Action::Refuse, "", 1},
        {{"--replay", "x", "--speed", "17"}, Action::Refuse, "", 1},
        {{"--replay", "x", "--speed", "08"}, Action::Refuse, "", 1},
        {{"--replay", "x", "--speed", "2.5"}, Action::Refuse, "", 1},
        {{"--speed", "2"}, Action::Refuse, "", 1},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += " " + a;
        SCOPED_TRACE("palletto" + shown);
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.error.empty(), c.action != Action::Refuse) << line.error;
        if (c.action != Action::Play)
            continue;
        EXPECT_EQ(line.replay, c.replay);
        EXPECT_EQ(line.speed, c.speed);
    }
}

TEST(CommandLine, HelpNamesEveryOptionTheKeysAndWhereTheFilesLive)
{
    // The settings path passed in must appear in the text, so help shows where that user's files
    // live.
    const std::string help = usageText("/home/player/.config/palletto/settings");
    for (const char* part :
         {"--fullscreen", "--windowed", "--scale N", "--replay FILE", "--speed N", "replays/", "--help", "--version",
          "Escape", "Backspace", "F11", "Alt+Enter", "highscores.plh", "/home/player/.config/palletto/settings"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    // Every line fits a terminal of 80 columns.
    std::size_t start = 0;
    // The update expression moves start past each newline before searching again, so end - start
    // is one line's length without its newline. Text after the last newline is not measured.
    for (std::size_t end = help.find('\n'); end != std::string::npos; end = help.find('\n', start = end + 1))
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
}

}  // namespace
