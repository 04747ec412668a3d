// Replay checker: plays replay files headless through the game's own loop and compares their results with the recorded
// ones.
#include <iostream>

#include "ReplayCheck.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: replaycheck FILE...\n"
                     "Run it where the game runs (the folder with media/ and levels/).\n";
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const harness::ReplayCheck check = harness::checkReplayFile(argv[i]);
        const std::string file = argv[i];
        switch (check.verdict) {
        case harness::ReplayCheck::Verdict::Refused:
            std::cerr << file << ": " << check.message << "\n";
            status = status == 0 ? 2 : status;
            break;
        case harness::ReplayCheck::Verdict::Different:
            std::cout << file << ": " << check.message << "\n";
            status = 1;
            break;
        case harness::ReplayCheck::Verdict::Same:
            std::cout << file << ": "
                      << harness::describeResult(check.replayed.score, check.replayed.level, check.replayed.lives)
                      << ", as recorded\n";
            break;
        }
    }
    return status;
}
