/*
 * Helpers for tests that play on small levels. rows and text build a level text with an 18-wide
 * board, write stores it in a per-process temporary directory, and Board seeds the play generator,
 * loads that file into a GameState and builds its board.
 */
#include "LevelFiles.h"
#include "rules/Random.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "Application.h"
#include "rules/Board.h"

namespace levels {

std::string rows(std::initializer_list<std::string> lines)
{
    std::string tiles;
    for (const std::string& line : lines)
        tiles += line + std::string(line.size() < 18 ? 18 - line.size() : 0, '.');
    return tiles;
}

std::string text(const std::string& tiles, const std::string& extraKeys)
{
    return "width=18\nheight=6\ncratespeed=200000\ncrateinterval=100\ncratespeedincrement=0\n"
           "cratespertruck=10\ntruckdelay=500\namountoftrucks=3\n" +
        extraKeys + "tiles=" + tiles + "\n";
}

std::string write(const std::string& contents)
{
    // The directory is made on the first call and reused after that; counter gives each file its
    // own name: 1.lvl, 2.lvl and so on.
    static std::string dir;
    static int counter = 0;
    if (dir.empty()) {
        char pattern[] = "/tmp/palletto-levels-XXXXXX";
        dir = mkdtemp(pattern);
    }
    const std::string path = dir + "/" + std::to_string(++counter) + ".lvl";
    std::ofstream out(path.c_str(), std::ios::binary);
    out << contents;
    return path;
}

Board::Board(const std::string& levelText, unsigned seed)
{
    // The rules need no window and no pictures: nothing is opened or loaded here.
    playRandom().setSeed(seed);
    loadLevelFile(state.level, write(levelText));
    buildBoard(state);
}

Board::~Board() { releaseBoard(state); }

BoardObject* Board::at(int column, int row) const { return cellAt(state.level, column, row); }

std::vector<BoardObject*> Board::crates() const
{
    std::vector<BoardObject*> found;
    for (BoardObject* object : state.objects)
        if (object->kind == Crate)
            found.push_back(object);
    return found;
}

BoardObject* Board::placeCrate(int column, int row, int colour, int direction)
{
    BoardObject* cell = at(column, row);
    BoardObject* crate = new BoardObject;
    crate->kind = Crate;
    crate->position = cell->position;
    crate->direction = direction;
    crate->colour = colour;
    // The crate and the cell point at each other through link, and the crate joins state.objects
    // so that crates() finds it.
    crate->link = cell;
    cell->link = crate;
    state.objects.push_back(crate);
    return crate;
}

}  // namespace levels
