// The difficulty ladder and the table of every shipped level's reaction figures.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace difficulty {

// Reaction times the figures are measured on, in update steps (100 a second):
// 0 (reacts at once), then a geometric ladder, each rung about a quarter
// longer than the one before (Renard's R10 series from 0.1 s to 4 s).
extern const std::vector<int> Ladder;
// The figure of a level that even a player reacting at once cannot win.
constexpr int BelowLadder = -1;

// A level's figures: the largest rung at which each player wins every seed.
struct Figures {
    int touch = BelowLadder;
    int pad = BelowLadder;
};

using Table = std::map<int, Figures>;

// Rung number of a figure on the ladder, -1 for one that is not on it.
int rungOf(int figure);

// Reads "level touch pad" lines ('#' starts a comment); false if the file cannot be read.
bool readTable(const std::string& path, Table& table);

// The table as readTable reads it, with a heading comment.
std::string tableText(const Table& table);

}  // namespace difficulty
