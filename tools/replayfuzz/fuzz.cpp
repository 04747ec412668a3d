// Fuzz target for the replay file: any bytes are parsed without a crash, and a replay that is read writes back to
// text that reads to the same replay.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "records/Replay.h"

namespace {

// A broken promise of the reader stops the run, so libFuzzer keeps the input.
void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "replayfuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!parseReplay(bytes, replay, error)) {
        require(error.rfind("line ", 0) == 0, "an error that names no line");
        return 0;
    }
    require(replay.steps() <= MaxReplaySteps, "more steps than a game can last");
    const std::string saved = serialiseReplay(replay);
    Replay again;
    require(parseReplay(saved, again, error), "a replay's own text was refused");
    require(serialiseReplay(again) == saved, "the written replay reads back different");
    return 0;
}
