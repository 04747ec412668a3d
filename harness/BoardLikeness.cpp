/*
 * Turns two tiles strings into maps from occupied cell to code, then slides the second over the
 * first by every whole-cell shift up to LikenessShift either way. It keeps the shift with the
 * largest share of matching codes.
 */
#include "BoardLikeness.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "rules/BoardObject.h"
#include "rules/LevelFile.h"

namespace {

using Cells = std::map<std::pair<int, int>, char>;

// The occupied cells of a tiles value with their codes, every gate made blue.
Cells cellsOf(const std::string& tiles)
{
    Cells cells;
    // The k-th code sits at column k % LevelWidth, row k / LevelWidth; codes tileCode rejects are
    // left out and count as empty.
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        const TileCode code = tileCode(tiles[k]);
        if (!code.valid)
            continue;
        char shown = tiles[k];
        // Only the gate's direction survives, so boards that differ only in gate colours match.
        if (code.kind == Gate)
            shown = code.direction == 0 ? 'J' : 'K';
        cells[{static_cast<int>(k) % LevelWidth, static_cast<int>(k) / LevelWidth}] = shown;
    }
    return cells;
}

}  // namespace

Likeness boardLikeness(const std::string& first, const std::string& second)
{
    const Cells a = cellsOf(first);
    const Cells b = cellsOf(second);
    Likeness best;
    if (a.empty() && b.empty()) {
        best.share = 1.0;
        return best;
    }
    for (int rows = -LikenessShift; rows <= LikenessShift; ++rows) {
        for (int columns = -LikenessShift; columns <= LikenessShift; ++columns) {
            int same = 0;
            int both = 0;
            for (const auto& cell : b) {
                // A second-board cell at (c, r) is matched with the first board's cell at (c +
                // columns, r + rows).
                const auto there = a.find({cell.first.first + columns, cell.first.second + rows});
                if (there == a.end())
                    continue;
                ++both;
                if (there->second == cell.second)
                    ++same;
            }
            // The denominator counts cells occupied on both boards once. For example, 10 and 10
            // occupied cells with 8 overlapping, 6 of them with the same code, give 6 / 12 = 0.5.
            // The early return for two empty boards keeps this from dividing by zero.
            const double share = static_cast<double>(same) / static_cast<double>(a.size() + b.size() - both);
            // The smallest shift wins a tie, so identical boards align in place.
            if (share > best.share ||
                (share == best.share &&
                 std::abs(rows) + std::abs(columns) < std::abs(best.rows) + std::abs(best.columns))) {
                best.share = share;
                best.columns = columns;
                best.rows = rows;
            }
        }
    }
    return best;
}
