// What the command line asks for: play (in fullscreen or a window, at a scale), or print help or the version.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    // Set by --fullscreen or --windowed; otherwise the saved setting stands.
    bool fullscreenChosen = false;
    bool fullscreen = false;
    // 1 to MaxScale from --scale; 0 when none was given.
    int scale = 0;
    // The replay file to watch (--replay), "" for none, and how many times
    // faster than normal it plays (--speed, 1 to MaxSpeed).
    std::string replay;
    int speed = 1;
    // Why the arguments were refused (Action::Refuse).
    std::string error;
};

constexpr int MaxScale = 8;
constexpr int MaxSpeed = 16;

// The arguments after the program's name. Later options win over earlier ones.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help: usage, keys, and where the scores and settings live.
std::string usageText(const std::string& settingsPath);
