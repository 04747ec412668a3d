// Replay checker: plays replay files headless through the game's own loop and compares their results with the recorded
// ones.
#include <cstring>
#include <iostream>

#include "ReplayCheck.h"

// --boards is recognised only as the first argument. Refused files go to stderr, and differing or
// matching results go to stdout. The exit status is 0 when every file matches and 1 when any file
// differs, even if others were refused. It is 2 when some file was refused and none differed.
int main(int argc, char** argv)
{
    int first = 1;
    const bool boards = argc > 1 && std::strcmp(argv[1], "--boards") == 0;
    if (boards)
        ++first;
    if (first >= argc) {
        std::cerr << "usage: replaycheck [--boards] FILE...\n"
                     "Run it where the game runs (the folder with media/ and levels/).\n"
                     "--boards  also prints, for a replay that gives its result, the hash of\n"
                     "          the board at the end of each level\n";
        return 2;
    }
    int status = 0;
    for (int i = first; i < argc; ++i) {
        const harness::ReplayCheck check = harness::checkReplayFile(argv[i]);
        const std::string file = argv[i];
        switch (check.verdict) {
        case harness::ReplayCheck::Verdict::Refused:
            std::cerr << file << ": " << check.message << "\n";
            // A refusal sets 2 only if nothing has been recorded yet, so an earlier difference
            // keeps the status at 1.
            status = status == 0 ? 2 : status;
            break;
        case harness::ReplayCheck::Verdict::Different:
            std::cout << file << ": " << check.message << "\n";
            status = 1;
            break;
        case harness::ReplayCheck::Verdict::Same:
            std::cout << harness::checkedLine(file, check.replayed) << "\n";
            if (boards)
                std::cout << harness::boardsLine(file, check.replayed) << "\n";
            break;
        }
    }
    return status;
}
