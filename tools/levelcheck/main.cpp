// Level checker: reports the errors that make the game refuse a level file and design warnings.
#include <iostream>

#include "LevelCheck.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: levelcheck FILE.lvl...\n";
        return 2;
    }
    bool failed = false;
    for (int i = 1; i < argc; ++i) {
        for (const LevelProblem& problem : checkLevel(argv[i])) {
            std::cout << argv[i] << ": " << describe(problem) << "\n";
            failed = failed || problem.error;
        }
    }
    return failed ? 1 : 0;
}
