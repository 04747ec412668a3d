// Where files that must outlive the program live, and how a write to them is made lasting.
#pragma once

#include <string>

namespace tovi {

class Storage {
public:
    // The path of a lasting file called name: the working directory natively,
    // the page's persistent folder in a browser.
    static std::string path(const std::string& name);
    // The path of the player's own settings file called name: on a desktop in
    // $XDG_CONFIG_HOME/palletto (~/.config/palletto by default), on the
    // handheld beside the program (its launcher starts it in its own folder),
    // in a browser the page's persistent folder.
    static std::string configPath(const std::string& name);
    // Called after a lasting file was replaced. Natively the write already
    // reached the disk; a browser copies its folder into the page's database.
    static void written();
};

}  // namespace tovi
