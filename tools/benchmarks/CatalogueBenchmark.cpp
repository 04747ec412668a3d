// Loading the whole media catalogue, against a bare loop of the SDL calls that loading cannot avoid.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <fstream>
#include <vector>

#include "ResourceManager.h"
#include "view/MediaCatalogue.h"

namespace {

// CPU time of the loading thread: loading is all on this thread, and on a
// machine shared with other work wall time mostly measures the neighbours.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int presentFiles()
{
    int count = 0;
    for (const ResourceManager::ImageEntry& entry : mediaCatalogue().images)
        count += std::ifstream(entry.file).good() ? 1 : 0;
    for (const auto* list : {&mediaCatalogue().sounds, &mediaCatalogue().music})
        for (const ResourceManager::FileEntry& entry : *list)
            count += std::ifstream(entry.file).good() ? 1 : 0;
    return count;
}

// The floor: each catalogue file decoded once with nothing around the library
// calls: pictures decoded, converted and keyed (or kept with their alpha),
// sounds decoded, music opened for streaming. Everything is held until the end
// and then freed, as a catalogue holds its media until it is destroyed.
void loadBare()
{
    std::vector<SDL_Surface*> surfaces;
    std::vector<Mix_Chunk*> chunks;
    std::vector<Mix_Music*> tracks;
    for (const ResourceManager::ImageEntry& entry : mediaCatalogue().images) {
        SDL_Surface* surface = IMG_Load(entry.file.c_str());
        if (surface && !entry.keepAlpha) {
            SDL_Surface* converted = SDL_DisplayFormat(surface);
            SDL_FreeSurface(surface);
            surface = converted;
            if (surface)
                SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(surface->format, 255, 0, 255));
        }
        surfaces.push_back(surface);
    }
    for (const ResourceManager::FileEntry& entry : mediaCatalogue().sounds) {
        SDL_RWops* stream = SDL_RWFromFile(entry.file.c_str(), "rb");
        chunks.push_back(stream ? Mix_LoadWAV_RW(stream, 1) : nullptr);
    }
    for (const ResourceManager::FileEntry& entry : mediaCatalogue().music)
        tracks.push_back(Mix_LoadMUS(entry.file.c_str()));
    for (SDL_Surface* surface : surfaces)
        if (surface)
            SDL_FreeSurface(surface);
    for (Mix_Chunk* chunk : chunks)
        if (chunk)
            Mix_FreeChunk(chunk);
    for (Mix_Music* music : tracks)
        if (music)
            Mix_FreeMusic(music);
}

// Time: a manager built (the whole catalogue loaded) and destroyed, in thread
// CPU time. Counters: the floor measured in the same iterations, and the ratio
// of the two; a ratio near 1 means loading adds nothing to the libraries' work.
void LoadCatalogue(benchmark::State& state)
{
    const int files = presentFiles();
    if (files == 0) {
        state.SkipWithError("no catalogue file under media/: run from the build's run directory");
        return;
    }
    loadBare();  // warms the file cache for both sides alike
    double catalogueTime = 0.0;
    double floorTime = 0.0;
    for (auto _ : state) {
        const double start = threadSeconds();
        {
            ResourceManager manager;
            benchmark::DoNotOptimize(&manager);
        }
        const double loaded = threadSeconds();
        loadBare();
        const double bare = threadSeconds();
        catalogueTime += loaded - start;
        floorTime += bare - loaded;
        state.SetIterationTime(loaded - start);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["files"] = files;
    state.counters["floor_ms"] = floorTime * 1000.0 / iterations;
    state.counters["ratio"] = catalogueTime / floorTime;
}

}  // namespace

BENCHMARK(LoadCatalogue)->UseManualTime()->Unit(benchmark::kMillisecond);
