// Runs one piece of the game's real work headless, between marker calls that an
// instruction counter picks up (tools/arm/insncount.c):
//   palletto_workload catalogue              marks 1 and 2 around the first catalogue load,
//                                            then marks 3 and 4 around nothing
//   palletto_workload game LEVEL WARM COUNT  plays LEVEL with no input; after WARM passes of
//                                            the loop, COUNT samples of: mark 10, one pass
//                                            (update step + frame), mark 11, one more frame,
//                                            mark 12, mark 13. Prints the scene of each sample.
// Two marks around nothing give the cost of a marker, to subtract from a measure.
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Harness.h"
#include "ResourceManager.h"
#include "rules/Random.h"
#include "scenes/Messages.h"

namespace {

// An unknown prctl option: the kernel refuses it and nothing happens, but the
// counter sees the system call and its argument.
constexpr int MarkerOption = 0x504c4c54;

void mark(unsigned long id) { prctl(MarkerOption, id, 0UL, 0UL, 0UL); }

int usage()
{
    std::fprintf(stderr, "usage: palletto_workload catalogue | game LEVEL WARM COUNT\n");
    return 2;
}

int runCatalogue()
{
    harness::app();
    mark(1);
    ResourceManager::instance();
    mark(2);
    mark(3);
    mark(4);
    return 0;
}

int runGame(int level, int warm, int count)
{
    tovi::Application& application = harness::app();
    ResourceManager::instance();
    harness::start();
    // The game seeds its colours from the clock; a fixed seed makes the counts repeatable.
    playRandom().setSeed(1);
    MessageQueue& queue = MessageQueue::instance();
    queue.push(Channel::Application, Message::changeScene("game"));
    queue.push(Channel::Game, Message::of(GameMessage::Level, level));
    queue.push(Channel::Game, Message::of(GameMessage::Score, 0));
    harness::steps(warm);
    if (harness::currentScene() != "game") {
        std::fprintf(stderr, "level %d: the game scene is not running after %d steps\n", level, warm);
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        mark(10);
        application.runPass();
        mark(11);
        application.drawFrame();
        mark(12);
        mark(13);
        std::printf("%s\n", harness::currentScene().c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (chdir(PALLETTO_RUN_DIR) != 0) {
        std::perror(PALLETTO_RUN_DIR);
        return 1;
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "catalogue" && argc == 2)
        return runCatalogue();
    if (mode == "game" && argc == 5)
        return runGame(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    return usage();
}
