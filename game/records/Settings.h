// The player's settings that outlive the program: volume, window scale and fullscreen.
#pragma once

#include <string>

#include "Gamepad.h"

struct Settings {
    int volume = 40;
    // A whole factor of the 320x240 screen; 0 lets the program pick the largest that fits.
    int scale = 0;
    bool fullscreen = false;

    bool operator==(const Settings& other) const
    {
        return volume == other.volume && scale == other.scale && fullscreen == other.fullscreen;
    }
    bool operator!=(const Settings& other) const { return !(*this == other); }
};

// Reads the settings file at path into settings. A missing file gives the
// defaults and no warning. A file that cannot be read or does not parse gives
// the defaults, and warning says why in one line; the file is left as it is.
void readSettings(const std::string& path, Settings& settings, std::string& warning);

// The text of a settings file: one "name=value" line per setting.
std::string settingsText(const Settings& settings);

// Saves the settings crash-safe, making the folder when it is missing.
bool writeSettings(const std::string& path, const Settings& settings);

// Reads the player's own gamepad layout file (tovi::parsePadLayout). False
// when there is none or it is faulty; warning then says why in one line, or
// stays empty when the file is missing.
bool readPadLayout(const std::string& path, tovi::PadLayout& layout, std::string& warning);
