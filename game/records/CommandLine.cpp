/*
 * Turns the arguments after the program's name into one CommandLine by walking them once, left to
 * right. Help and version end the walk at once. Each option that takes a value accepts it joined
 * after "=" or as the next argument. A bad value or an unknown option returns a refused
 * CommandLine carrying a message. Once every argument has been read, a speed other than 1 without
 * a replay is refused. usageText builds the help text around the version and the settings path it
 * is given.
 */
#include "records/CommandLine.h"

#include "Version.h"

namespace {
// A whole factor from 1 to MaxScale, nothing before or after it; 0 otherwise.
int scaleOf(const std::string& text)
{
    // Only one character is allowed, so this range check depends on MaxScale being at most 9. With
    // MaxScale 8, "3" gives 3, while "9", "03" and "10" each give 0.
    if (text.empty() || text.size() > 1 || text[0] < '1' || text[0] > '0' + MaxScale)
        return 0;
    return text[0] - '0';
}

// A whole number from 1 to MaxSpeed, nothing before or after it; 0 otherwise.
int speedOf(const std::string& text)
{
    // These checks let stoi see only one or two digits with no leading zero, so it cannot throw.
    // "16" gives 16, "17" passes here but is turned down below, and "07" is turned down here.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos || text[0] == '0')
        return 0;
    const int speed = std::stoi(text);
    return speed <= MaxSpeed ? speed : 0;
}

// Every other field keeps its default; a caller of a refused line reads only action and error.
CommandLine refuse(const std::string& why)
{
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    refused.error = why;
    return refused;
}
}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Arguments are handled in order, so "--help --bogus" gives help, while "--bogus --help"
        // is refused before --help is reached.
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (argument == "--fullscreen" || argument == "--windowed") {
            // Both flags set the same pair of fields, so the last one given wins.
            line.fullscreenChosen = true;
            line.fullscreen = argument == "--fullscreen";
        } else if (argument == "--scale" || argument.rfind("--scale=", 0) == 0) {
            const bool joined = argument != "--scale";
            // A separate "--scale" with nothing after it cannot take a value.
            if (!joined && i + 1 == arguments.size())
                return refuse("--scale needs a whole factor from 1 to " + std::to_string(MaxScale));
            // substr(8) skips the eight characters of "--scale=". ++i uses up the next argument,
            // even one that looks like an option: "--scale --help" is refused because "--help" is
            // not a factor.
            const std::string value = joined ? argument.substr(8) : arguments[++i];
            line.scale = scaleOf(value);
            if (line.scale == 0)
                return refuse("--scale takes a whole factor from 1 to " + std::to_string(MaxScale) + ", not \"" +
                              value + "\"");
        } else if (argument == "--replay" || argument.rfind("--replay=", 0) == 0) {
            const bool joined = argument != "--replay";
            if (!joined && i + 1 == arguments.size())
                return refuse("--replay needs the replay file to watch");
            // substr(9) skips "--replay=". Both "--replay=" and an empty next argument leave this
            // empty.
            line.replay = joined ? argument.substr(9) : arguments[++i];
            if (line.replay.empty())
                return refuse("--replay needs the replay file to watch");
        } else if (argument == "--speed" || argument.rfind("--speed=", 0) == 0) {
            const bool joined = argument != "--speed";
            if (!joined && i + 1 == arguments.size())
                return refuse("--speed needs a whole factor from 1 to " + std::to_string(MaxSpeed));
            // "--speed=" is also eight characters long.
            const std::string value = joined ? argument.substr(8) : arguments[++i];
            line.speed = speedOf(value);
            if (line.speed == 0)
                return refuse("--speed takes a whole factor from 1 to " + std::to_string(MaxSpeed) + ", not \"" +
                              value + "\"");
        } else {
            return refuse("unknown option \"" + argument + "\"");
        }
    }
    // The check waits until every argument is read, so "--speed 4 --replay f" is accepted as well.
    // "--speed 1" alone passes because it equals the default.
    if (line.speed != 1 && line.replay.empty())
        return refuse("--speed goes with --replay: it sets how fast a replay plays");
    return line;
}

std::string usageText(const std::string& settingsPath)
{
    // The first literal is made a std::string so that the + operators after it concatenate. The
    // settings path is placed in the Files section.
    return std::string("Usage: palletto [OPTION]...\n"
                       "Palletto ") +
        PallettoVersion +
        ", a puzzle game: throw the switches so that every crate rides\n"
        "the conveyor belts to the gate of its own colour.\n"
        "\n"
        "  --fullscreen  fill the screen: the picture at the largest whole factor\n"
        "                that fits, centred on black\n"
        "  --windowed    play in a window\n"
        "  --scale N     show the 320x240 screen N times as large (1 to 8); by default\n"
        "                the largest whole factor that fits the screen\n"
        "  --replay FILE watch the game recorded in FILE (docs/replays.md), then go on\n"
        "                to the high score table\n"
        "  --speed N     play the replay N times as fast (1 to 16)\n"
        "  --help        show this help and end\n"
        "  --version     show the version and end\n"
        "\n"
        "Keys:\n"
        "  arrow keys            choose a switch; in menus, move\n"
        "  Return, Space         turn the chosen switch; in menus, confirm\n"
        "  Escape, P             pause or play on; in the main menu, to the credits\n"
        "                        (there Escape ends the program, Return goes back)\n"
        "  Backspace             while paused, quit the game\n"
        "  + and -               sound louder or softer\n"
        "  F11, Alt+Enter        fullscreen or window\n"
        "  Tab (held)            show the frame rate\n"
        "The mouse works too: click a switch to turn it, the buttons at the top right\n"
        "to pause and quit. A gamepad, also one plugged in later, plays like the\n"
        "handheld: d-pad or left stick, the bottom button turns a switch.\n"
        "\n"
        "Files:\n"
        "  highscores.plh  the ten best scores, in the folder the game starts from (the\n"
        "                  palletto command starts it in $XDG_DATA_HOME/palletto,\n"
        "                  ~/.local/share/palletto by default)\n"
        "  settings        volume, scale and fullscreen, kept in\n"
        "                  " +
        settingsPath +
        "\n"
        "  gamepad         beside it, your own gamepad layout (see README.md)\n"
        "  replays/        beside highscores.plh, the replay of every game in the table:\n"
        "                  choose an entry there (Up, Down and Return, or a click) to\n"
        "                  watch it\n";
}
