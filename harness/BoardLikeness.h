// How alike two boards are, cell for cell, for telling near-copies apart.
#pragma once

#include <string>

// Two boards' likeness at the best of the alignments tried, and that alignment.
struct Likeness {
    double share = 0.0;
    // The second board's cells moved by this many columns and rows.
    int columns = 0;
    int rows = 0;
};

// Shifts up to this many whole cells either way are tried.
const int LikenessShift = 3;

// Boards this alike or more read as one structure.
const double LikenessLimit = 2.0 / 3.0;

// The share of the cells occupied on either board that hold the same code
// on both, with the second board shifted by up to LikenessShift cells in
// each direction, at the shift where it is largest. Boards are tiles values
// (18 codes a row); every gate counts as one colour, as a board's structure
// does not change with its gates' colours. Two empty boards are alike (1).
Likeness boardLikeness(const std::string& first, const std::string& second);
