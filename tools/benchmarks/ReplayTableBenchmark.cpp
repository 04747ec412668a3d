// Opening the high score table with ten replays of the largest size kept beside it: its time and memory, against a
// floor of reading the table and the first lines of every replay.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "Application.h"
#include "Floors.h"
#include "Scene.h"
#include "records/DataFiles.h"
#include "records/KeptReplays.h"
#include "records/Replay.h"
#include "rules/LevelFile.h"

namespace {

constexpr int Replays = 10;

// Kilobytes of a line of /proc/self/status ("VmHWM:", "VmRSS:").
long statusKilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key && status >> word)
            return std::atol(word.c_str());
    return 0;
}

// The highest resident memory from now on is measured afresh.
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The folder of the benchmark program: the run directory, with media/ and levels/.
std::string runDirectory()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string exe(path, static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/'));
}

// A replay as large as the recorder lets one grow: a pointer moving in every
// step, one line a step, until the next step would not fit.
Replay largestReplay(const std::string& run)
{
    Replay replay;
    replay.levels = {digestLevel(1, run + "/" + levelFilePath(1))};
    replay.level = 1;
    replay.lives = 3;
    const std::size_t room = MaxReplayBytes - MaxFixedLineBytes - MaxLevelLineBytes - levelLineBytes(replay.levels[0]);
    for (std::uint64_t step = 0;; ++step) {
        tovi::InputRecord input;
        input.pointerX = static_cast<int>(step % 320);
        input.pointerY = static_cast<int>(step / 320 % 240);
        if (replay.runTextBytesWith(input) > room)
            break;
        replay.append(input);
    }
    return replay;
}

// A data folder whose table holds ten entries, each with its replay of the
// largest size, saved the way the game saves them; media/ and levels/ are the
// run's. Made once for every benchmark here.
const std::string& tableFolder()
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    char pattern[] = "/tmp/palletto-bench-table-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        return folder;
    const std::string run = runDirectory();
    const std::string dir = made;
    for (const char* shared : {"media", "levels"})
        if (symlink((run + "/" + shared).c_str(), (dir + "/" + shared).c_str()) != 0)
            return folder;
    Replay replay = largestReplay(run);
    for (int i = 0; i < Replays; ++i) {
        replay.name = "PLAYER " + std::string(1, static_cast<char>('A' + i));
        replay.score = 30000 + 1000 * i;
        if (!saveEntryWithReplay(dir + "/" + HighscoreFileName, dir + "/" + ReplayFolderName, replay))
            return folder;
    }
    folder = dir;
    return folder;
}

// The least opening the table must do: read the table, and the first lines
// of each replay (a piece of 4 KiB), where its name and score stand.
void readHeadsBare(const std::string& folder)
{
    std::vector<char> piece(4096);
    std::ifstream table(folder + "/" + HighscoreFileName);
    std::string line;
    while (std::getline(table, line))
        benchmark::DoNotOptimize(line);
    const std::string replays = folder + "/" + ReplayFolderName;
    std::ifstream list(replays + "/" + KeptListName);
    while (std::getline(list, line)) {
        if (!isReplayName(line))
            continue;
        const int fd = ::open((replays + "/" + line).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        benchmark::DoNotOptimize(::read(fd, piece.data(), piece.size()));
        ::close(fd);
    }
}

// The high score screen loaded and left, as a visit from the menu does:
// the table read, its replays tied to the entries and their levels checked.
void OpenTableWithTenLargestReplays(benchmark::State& state)
{
    const std::string& folder = tableFolder();
    tovi::Scene* scene = tovi::Application::instance().findScene("highscore");
    if (folder.empty() || !scene) {
        state.SkipWithError("could not make the table's folder");
        return;
    }
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here) || chdir(folder.c_str()) != 0) {
        state.SkipWithError("could not enter the table's folder");
        return;
    }
    // The media catalogue is loaded on first use: not part of opening the table.
    scene->load();
    scene->unload();
    double oursTime = 0.0;
    double floorTime = 0.0;
    double wallTime = 0.0;
    long peak = 0;
    for (auto _ : state) {
        const long resident = statusKilobytes("VmRSS:");
        resetPeakMemory();
        const auto wallStart = std::chrono::steady_clock::now();
        const double start = bench::threadSeconds();
        scene->load();
        scene->unload();
        const double done = bench::threadSeconds();
        wallTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        peak = std::max(peak, statusKilobytes("VmHWM:") - resident);
        readHeadsBare(".");
        const double bare = bench::threadSeconds();
        oursTime += done - start;
        floorTime += bare - done;
        state.SetIterationTime(done - start);
    }
    if (chdir(here) != 0)
        state.SkipWithError("could not go back to the run directory");
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorTime * 1000.0 / iterations;
    state.counters["ratio"] = oursTime / floorTime;
    state.counters["wall_ms"] = wallTime * 1000.0 / iterations;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["replay_MB"] = static_cast<double>(MaxReplayBytes) / (1024.0 * 1024.0);
}

// For comparison, what reading every kept replay whole costs (as the table
// once did to tie them to their entries): one replay read whole is what
// watching it costs.
void ReadTenLargestReplaysWhole(benchmark::State& state)
{
    const std::string& folder = tableFolder();
    if (folder.empty()) {
        state.SkipWithError("could not make the table's folder");
        return;
    }
    HighscoreTable table;
    table.read(folder + "/" + HighscoreFileName);
    const std::vector<FoundReplay> found = findReplays(table, folder + "/" + ReplayFolderName);
    long peak = 0;
    double oneReplayBytes = 0.0;
    for (auto _ : state) {
        const long resident = statusKilobytes("VmRSS:");
        resetPeakMemory();
        std::vector<Replay> all;
        for (const FoundReplay& replay : found) {
            all.emplace_back();
            std::string error;
            if (!replay.path.empty() && !readReplay(replay.path, all.back(), error))
                state.SkipWithError(error.c_str());
        }
        peak = std::max(peak, statusKilobytes("VmHWM:") - resident);
        if (!all.empty())
            oneReplayBytes = static_cast<double>(all.front().memoryBytes());
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["one_replay_MB"] = oneReplayBytes / (1024.0 * 1024.0);
    struct stat file {};
    if (!found.empty() && stat(found.front().path.c_str(), &file) == 0 && file.st_size > 0)
        state.counters["one_over_file"] = oneReplayBytes / static_cast<double>(file.st_size);
}

}  // namespace

BENCHMARK(OpenTableWithTenLargestReplays)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTenLargestReplaysWhole)->Unit(benchmark::kMillisecond)->Iterations(2);
