// Entry point of the benchmarks: opens the application headless, then runs every benchmark group.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "Application.h"

int main(int argc, char** argv)
{
    // Headless unless the caller chose drivers: the figures are about our code, not the display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!tovi::Application::instance().init(320, 240, 16, "Palletto")) {
        std::fprintf(stderr, "Failed to init app\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
