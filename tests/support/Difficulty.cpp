/*
 * Holds the reaction-time ladder and converts the difficulty table to and from text lines of
 * level, touch figure and pad figure; tableText writes the layout readTable parses, with '#'
 * heading lines that readTable skips.
 */
#include "Difficulty.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace difficulty {

const std::vector<int> Ladder = {0, 10, 13, 16, 20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 320, 400};

int rungOf(int figure)
{
    const auto found = std::find(Ladder.begin(), Ladder.end(), figure);
    // The rung is the ladder index: 25 gives 5, and a value between rungs, such as 30, gives -1.
    return found == Ladder.end() ? -1 : static_cast<int>(found - Ladder.begin());
}

bool readTable(const std::string& path, Table& table)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int level = 0;
        Figures figures;
        // Lines that do not start with three integers are skipped; a repeated level keeps its last
        // figures.
        if (fields >> level >> figures.touch >> figures.pad)
            table[level] = figures;
    }
    return true;
}

std::string tableText(const Table& table)
{
    std::ostringstream out;
    out << "# Difficulty figures of the shipped levels, written by tools/difficulty (see levels/README.md):\n"
        << "# the largest reaction time, in update steps, at which the reaction-limited player\n"
        << "# wins the level with no crate lost on every seed; -1 when it never does.\n"
        << "# level touch d-pad\n";
    for (const auto& entry : table)
        out << entry.first << " " << entry.second.touch << " " << entry.second.pad << "\n";
    return out.str();
}

}  // namespace difficulty
