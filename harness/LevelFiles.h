// Small level files written by the tests, and a play state loaded from them.
#pragma once

#include <initializer_list>
#include <string>

#include "rules/GameState.h"

namespace levels {

// The rows joined into one tiles value, each padded with '.' to 18 codes.
std::string rows(std::initializer_list<std::string> lines);

// A complete level text: the nine keys with small defaults, then the tiles line.
// Lines in extraKeys (each ending in "\n") stand between the keys and "tiles"
// and win over the defaults.
std::string text(const std::string& tiles, const std::string& extraKeys = "");

// Writes contents to a fresh file in a temporary directory and returns its path.
std::string write(const std::string& contents);

// A play state on the level text: loaded, board built, play generator seeded.
struct Board {
    explicit Board(const std::string& levelText, unsigned seed = 1);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    BoardObject* at(int column, int row) const;
    // The crates in objects, in list order.
    std::vector<BoardObject*> crates() const;
    // Puts a crate of the given colour on the cell at (column, row), standing on its point.
    BoardObject* placeCrate(int column, int row, int colour, int direction = 0);

    GameState state;
};

}  // namespace levels
