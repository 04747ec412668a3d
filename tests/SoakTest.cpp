// Long random play through the real loop: random buttons and taps in every scene, with the saved table and the heap watched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "HighscoreTable.h"
#include "SceneHighscore.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#ifdef SOAK_ASAN
// From the sanitizer runtime; gcc ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes the program holds on the heap right now.
std::size_t heapInUse()
{
#ifdef SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::uint64_t envNumber(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A saved table is valid when reading it back and saving again gives the same bytes:
// every line a score and a name, best first, no more lines than are shown.
void expectValidTable(const std::string& bytes, std::uint64_t step)
{
    HighscoreTable table;
    table.parse(bytes);
    EXPECT_EQ(table.serialise(), bytes) << "high score file after step " << step << ":\n" << bytes;
}

// Random input that a restless player could give: a few buttons at a time,
// held for a while, and taps or drags anywhere on the screen.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint32_t seed) : random(seed) {}

    void step()
    {
        if (holdLeft == 0) {
            std::uint16_t buttons = 0;
            const int count = pick(0, 2);
            for (int i = 0; i < count; ++i)
                buttons = static_cast<std::uint16_t>(buttons | (1u << pick(0, 13)));
            harness::hold(buttons);
            holdLeft = pick(1, 30);
        }
        --holdLeft;
        if (pointerDown) {
            if (pick(0, 9) == 0)
                harness::pointerMove(pick(0, 319), pick(0, 239));
            if (pick(0, 7) == 0) {
                harness::pointerRelease();
                pointerDown = false;
            }
        } else if (pick(0, 40) == 0) {
            harness::pointerMove(pick(0, 319), pick(0, 239));
            harness::pointerPress();
            pointerDown = true;
        }
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    std::mt19937 random;
    int holdLeft = 0;
    bool pointerDown = false;
};

// PALLETTO_SOAK_STEPS and PALLETTO_SOAK_SEED choose the length and the input;
// the same seed replays the same run.
TEST(Soak, RandomPlayThroughEveryScene)
{
    const std::uint64_t total = envNumber("PALLETTO_SOAK_STEPS", 20000);
    const auto seed = static_cast<std::uint32_t>(envNumber("PALLETTO_SOAK_SEED", 1));
    const std::string dir = harness::enterTempRunDir();
    const std::string tablePath = dir + "/" + SceneHighscore::FileName;
    std::srand(seed);

    RandomPlayer player(seed);
    harness::setStepScript([&player](std::uint64_t) { player.step(); });
    harness::app();
    harness::start();

    // The heap after the first tenth is the baseline: by then every scene has
    // had its chance to load what it keeps. Later checkpoints may not climb
    // above the highest of the first half by more than the slack.
    const std::uint64_t checkpoint = std::max<std::uint64_t>(total / 10, 1);
    constexpr std::size_t Slack = 1024 * 1024;
    std::vector<std::size_t> heap;
    std::map<std::string, std::uint64_t> stepsInScene;
    struct stat last {};
    std::uint64_t writes = 0;
    for (std::uint64_t step = 1; step <= total; ++step) {
        if (!tovi::Application::instance().isRunning())
            harness::start();
        harness::steps(1);
        ++stepsInScene[harness::currentScene()];

        struct stat now {};
        if (stat(tablePath.c_str(), &now) == 0 &&
            (now.st_ino != last.st_ino || now.st_size != last.st_size || now.st_mtim.tv_nsec != last.st_mtim.tv_nsec ||
             now.st_mtim.tv_sec != last.st_mtim.tv_sec)) {
            last = now;
            ++writes;
            expectValidTable(slurp(tablePath), step);
        }
        if (step % checkpoint == 0)
            heap.push_back(heapInUse());
        if (testing::Test::HasFailure())
            break;
    }
    ASSERT_FALSE(heap.empty());

    std::ostringstream report;
    report << total << " steps, seed " << seed << ", " << writes << " table writes; steps per scene:";
    for (const auto& entry : stepsInScene)
        report << " " << (entry.first.empty() ? "(none)" : entry.first) << "=" << entry.second;
    report << "; heap at checkpoints (KiB):";
    for (std::size_t bytes : heap)
        report << " " << bytes / 1024;
    std::printf("%s\n", report.str().c_str());
    RecordProperty("soak", report.str());

    const std::size_t half = (heap.size() + 1) / 2;
    const std::size_t earlyPeak = *std::max_element(heap.begin(), heap.begin() + static_cast<std::ptrdiff_t>(half));
    for (std::size_t i = half; i < heap.size(); ++i)
        EXPECT_LE(heap[i], earlyPeak + Slack) << "heap grew by checkpoint " << i + 1 << "\n" << report.str();
}

}  // namespace
