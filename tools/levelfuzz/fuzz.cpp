// Fuzz target for level files: any bytes are loaded, played for a while and checked.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "LevelCheck.h"
#include "rules/GameState.h"
#include "rules/Random.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    static const std::string path = "/tmp/levelfuzz-" + std::to_string(getpid()) + ".lvl";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    checkLevel(path);
    playRandom().setSeed(1);
    GameState state;
    loadLevelFile(state.level, path);
    // Replayed as a test, every input would otherwise leave a file behind.
    std::remove(path.c_str());
    buildBoard(state);
    for (int step = 0; step < 300 && !state.level.tiles.empty(); ++step) {
        playStep(state);
        updateIcons(state.icons);
    }
    releaseBoard(state);
    return 0;
}
