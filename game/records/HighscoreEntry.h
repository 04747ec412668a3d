// One row of the high score table: the points and the name they were entered under.
#pragma once

#include <cstdint>
#include <string>

struct HighscoreEntry {
    std::int32_t score;
    // Any bytes but the line feed; typed names are capitals and spaces.
    std::string name;
};
