// The difficulty ladder, the table of every shipped level's reaction figures, and the rules its curve keeps.
#pragma once

#include <climits>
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
// A margin not measured.
constexpr int NoMargin = INT_MIN;

// The players of the table, in its column order (harness::MeasuredPlayers).
constexpr int PlayerCount = 4;
extern const char* const PlayerColumns[PlayerCount];

// A level's figures: the largest rung at which each player wins every seed,
// and the smallest margin, in steps, by which a crate's colour was seen
// before its first switch on any seed.
struct Figures {
    int touch = BelowLadder;
    int pad = BelowLadder;
    int touchSeen = BelowLadder;
    int padSeen = BelowLadder;
    int margin = NoMargin;
    // The figure of the player with that column number.
    int of(int player) const;
    int& of(int player);
};

using Table = std::map<int, Figures>;

// Rung number of a figure on the ladder, -1 for one that is not on it.
int rungOf(int figure);

// Reads "level touch d-pad touch-seen d-pad-seen [margin]" lines ('#' starts
// a comment); false if the file cannot be read.
bool readTable(const std::string& path, Table& table);

// The table as readTable reads it, with a heading comment.
std::string tableText(const Table& table);

// Every break of the rules a steady curve keeps, one line each. For each
// player, figures being reaction times (a smaller one is a harder level):
// from one level to the next the figure rises by at most one rung; over every
// five consecutive levels (the first to the fifth) it falls by at least one
// rung; the first level is won with 2.0 s or more; no level is harder than
// the last. The last is still won with 0.25 s by touch with seen colours and
// 0.20 s by d-pad with seen colours.
std::vector<std::string> curveProblems(const Table& table);

// The curve of the table as a small SVG plot (docs/difficulty.svg): a line per
// player over the levels, the reaction time on the ladder's own (near
// logarithmic) scale.
std::string curveSvg(const Table& table);

// Every level whose margin is below the visibility rule's (harness::SeenMarginSteps), one line each.
std::vector<std::string> visibilityProblems(const Table& table);

}  // namespace difficulty
