// Long random play through the real loop: random buttons and taps in every scene, with the saved table and the heap
// watched.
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

#include "AutoPlayer.h"
#include "Harness.h"
#include "records/HighscoreTable.h"
#include "rules/Board.h"
#include "rules/Random.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneHighscore.h"
#include "view/Key.h"
#include "view/Keyboard.h"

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
// held for a while, and taps or drags anywhere on the screen. Random input
// alone rarely scores enough for the table, so stretches of it alternate with
// stretches of sensible play: switches tapped as the automated player would,
// and a name typed and finished on the keyboard. Every game then has a chance
// to end with a score that is written to the file.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint32_t seed) : random(seed) {}

    void step()
    {
        if (stretchLeft == 0) {
            sensible = pick(0, 2) != 0;
            stretchLeft = pick(200, 3000);
        }
        --stretchLeft;
        if (tapLeft > 0) {
            if (--tapLeft == 0)
                harness::pointerRelease();
            return;
        }
        if (sensible && playSensibly())
            return;
        playRandomly();
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // Pressed now, released two steps later: long enough for an update to see it.
    void tap(const tovi::Vector2f& point)
    {
        harness::hold(0);
        if (pointerDown)
            harness::pointerRelease();
        pointerDown = false;
        harness::pointerMove(static_cast<int>(point.x), static_cast<int>(point.y));
        harness::pointerPress();
        tapLeft = 2;
    }

    // Returns false where sensible play has nothing to do, and random input takes the step.
    bool playSensibly()
    {
        const std::string scene = harness::currentScene();
        tovi::Scene* current = tovi::Application::instance().getCurrentScene();
        if (scene == "game") {
            const auto* game = dynamic_cast<SceneGame*>(current);
            if (!game || game->isPaused() || game->isEnding())
                return false;
            harness::hold(0);
            if (const BoardObject* urgent = autoPlayer.choose())
                tap(boardToScreen(urgent->position));
            return true;
        }
        if (scene == "highscore") {
            const auto* highscore = dynamic_cast<SceneHighscore*>(current);
            const Keyboard* keyboard = highscore ? highscore->getKeyboard() : nullptr;
            if (!keyboard || !keyboard->isActive())
                return false;
            const auto& keys = keyboard->getKeys();
            const Key& key = *keys[static_cast<std::size_t>(pick(0, static_cast<int>(keys.size()) - 1))];
            if (key.getType() == KeyType::Normal || key.getType() == KeyType::Return)
                tap(key.getPosition() + key.getSize() * 0.5f);
            return true;
        }
        return false;
    }

    void playRandomly()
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

    std::mt19937 random;
    harness::AutoPlayer autoPlayer;
    bool sensible = false;
    int stretchLeft = 0;
    int holdLeft = 0;
    int tapLeft = 0;
    bool pointerDown = false;
};

// What the screen shows, finer than the scene: the game's pause and its two
// endings, and the high score screen with its keyboard open.
std::string view()
{
    const std::string scene = harness::currentScene();
    tovi::Scene* current = tovi::Application::instance().getCurrentScene();
    if (const auto* game = dynamic_cast<SceneGame*>(current)) {
        if (game->isEnding())
            return game->isWon() ? "game:won" : "game:over";
        if (game->isPaused())
            return "game:paused";
    }
    if (const auto* highscore = dynamic_cast<SceneHighscore*>(current)) {
        if (highscore->getKeyboard() && highscore->getKeyboard()->isActive())
            return "highscore:keyboard";
    }
    return scene;
}

// PALLETTO_SOAK_STEPS and PALLETTO_SOAK_SEED choose the length and the input;
// the same seed replays the same run.
TEST(Soak, RandomPlayThroughEveryScene)
{
    const std::uint64_t total = envNumber("PALLETTO_SOAK_STEPS", 20000);
    const auto seed = static_cast<std::uint32_t>(envNumber("PALLETTO_SOAK_SEED", 1));
    const std::string dir = harness::enterTempRunDir();
    const std::string tablePath = dir + "/" + SceneHighscore::FileName;
    playRandom().setSeed(seed);

    RandomPlayer player(seed);
    harness::setStepScript([&player](std::uint64_t) { player.step(); });
    harness::app();
    harness::start();

    // The heap after the first tenth is the baseline: by then every scene has
    // had its chance to load what it keeps. Later checkpoints may not climb
    // above the highest of the first half by more than the slack.
    const std::uint64_t checkpoint = std::max<std::uint64_t>(total / 10, 1);
    constexpr std::size_t Slack = 1024 * 1024;
    constexpr std::uint64_t LongRun = 100000;
    std::vector<std::size_t> heap;
    std::map<std::string, std::uint64_t> stepsInScene;
    struct stat last {};
    std::uint64_t writes = 0;
    for (std::uint64_t step = 1; step <= total; ++step) {
        if (!tovi::Application::instance().isRunning())
            harness::start();
        harness::steps(1);
        ++stepsInScene[view()];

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

    // A long run has time for every screen and for games that end in the
    // table; a short one only reports what it reached.
    if (total >= LongRun) {
        EXPECT_GT(writes, 0u) << report.str();
        for (const char* screen : {"splash", "menu", "howtoplay", "credits", "game", "game:paused", "game:won",
                                   "game:over", "highscore", "highscore:keyboard"})
            EXPECT_GT(stepsInScene[screen], 0u) << screen << " never shown\n" << report.str();
    }

    const std::size_t half = (heap.size() + 1) / 2;
    const std::size_t earlyPeak = *std::max_element(heap.begin(), heap.begin() + static_cast<std::ptrdiff_t>(half));
    for (std::size_t i = half; i < heap.size(); ++i)
        EXPECT_LE(heap[i], earlyPeak + Slack) << "heap grew by checkpoint " << i + 1 << "\n" << report.str();
}

}  // namespace
