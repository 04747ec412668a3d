// One update step of the board with 10 to 500 crates riding, to show that its cost grows linearly with the crates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Floors.h"
#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/GameState.h"
#include "rules/LevelData.h"
#include "rules/Random.h"
#include "view/DepthOrder.h"

namespace {

// A board of belts, 18 columns by 40 rows: room for 720 crates, one a cell.
std::string beltLevel()
{
    const std::string path = "/tmp/palletto-bench-belts.lvl";
    std::string tiles;
    for (int row = 0; row < 40; ++row)
        tiles += std::string(18, 'B');
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fprintf(out,
                     "width=18\nheight=40\ncratespeed=200000\ncrateinterval=100\ncratespeedincrement=0\n"
                     "cratespertruck=10\ntruckdelay=500\namountoftrucks=3\ntiles=%s\n",
                     tiles.c_str());
        std::fclose(out);
    }
    return path;
}

void placeCrate(GameState& state, BoardObject* cell, int colour)
{
    BoardObject* crate = new BoardObject;
    crate->kind = Crate;
    crate->position = cell->position;
    crate->colour = colour;
    crate->link = cell;
    cell->link = crate;
    state.objects.push_back(crate);
}

// Time: one updateObjects pass. Crates creep so slowly that none leaves its
// belt during the run, so the count stays at the argument. The 720 belts are
// updated too, so perf-report compares the cost each added crate brings
// between counts: the same cost all the way up means no quadratic term.
// Floor, in the same iterations: one bare pass over the same objects that
// reads each one's depth key and moves each crate by the step's distance.
void UpdateStepCrates(benchmark::State& state)
{
    static const std::string path = beltLevel();
    const auto crates = static_cast<int>(state.range(0));
    playRandom().setSeed(1);
    GameState game;
    loadLevelFile(game.level, path);
    buildBoard(game);
    int placed = 0;
    for (int row = 0; row < 40 && placed < crates; ++row)
        for (int column = 0; column < 18 && placed < crates; ++column)
            if (BoardObject* cell = cellAt(game.level, column, row); cell && !cell->link)
                placeCrate(game, cell, placed++ % 4);
    if (placed < crates) {
        state.SkipWithError("the belt board is too small for that many crates");
        releaseBoard(game);
        return;
    }
    game.crateSpeed = 1e-7f;
    bench::againstFloor(
        state, [&] { updateObjects(game); }, [&] { bench::bareStepPass(game.objects, game.crateSpeed); });
    state.counters["crates"] = crates;
    releaseBoard(game);
}

}  // namespace

BENCHMARK(UpdateStepCrates)
    ->UseManualTime()
    ->Arg(10)
    ->Arg(30)
    ->Arg(60)
    ->Arg(120)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);
