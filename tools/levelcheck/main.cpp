// Level checker: reports the errors that make the game refuse a level file and
// design warnings; with --likeness, how alike the given boards are.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "BoardLikeness.h"
#include "LevelCheck.h"

namespace {

// Goes to stderr with status 2 when arguments are missing, and to stdout with status 0 for --help.
constexpr const char* Usage = "usage: levelcheck FILE.lvl...\n"
                              "       levelcheck --likeness FILE.lvl...\n"
                              "The first form prints every error and design warning of each file and exits\n"
                              "with status 1 when any file has an error. The second prints every pair of\n"
                              "the files' boards with its likeness (the share of occupied cells holding the\n"
                              "same code, gates of any colour alike, at the best shift of up to 3 cells),\n"
                              "most alike first, and exits with status 1 when a pair reaches 2/3.\n";

int likeness(const std::vector<std::string>& paths)
{
    // Every file is read before any comparison, so one file with errors stops the run with status
    // 1 and no pairs printed.
    std::vector<std::string> tiles;
    for (const std::string& path : paths) {
        const LevelFile file = readLevelFile(path);
        if (!file.errors.empty()) {
            std::cerr << path << ": the file has errors; check it without --likeness\n";
            return 1;
        }
        tiles.push_back(file.tiles);
    }
    std::vector<std::tuple<Likeness, std::size_t, std::size_t>> pairs;
    // Each unordered pair is taken once, i before j: four files give six pairs.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        for (std::size_t j = i + 1; j < tiles.size(); ++j)
            pairs.emplace_back(boardLikeness(tiles[i], tiles[j]), i, j);
    // The sort is stable, so pairs with an equal share keep the order of the files on the command
    // line.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a).share > std::get<0>(b).share; });
    bool tooAlike = false;
    for (const auto& pair : pairs) {
        const Likeness& l = std::get<0>(pair);
        char share[16];
        std::snprintf(share, sizeof share, "%.2f", l.share);
        std::cout << share << "  " << paths[std::get<1>(pair)] << "  " << paths[std::get<2>(pair)] << "  (shifted "
                  << l.columns << ", " << l.rows << ")" << (l.share >= LikenessLimit ? "  too alike" : "") << "\n";
        // The status flags any pair at or over LikenessLimit, the same test that prints too alike.
        tooAlike = tooAlike || l.share >= LikenessLimit;
    }
    return tooAlike ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--likeness") {
        args.erase(args.begin());
        // Fewer than two files leave no pair to compare.
        if (args.size() < 2) {
            std::cerr << Usage;
            return 2;
        }
        return likeness(args);
    }
    // --help counts only as the first argument; anywhere else it is taken as a file.
    if (args.empty() || args[0] == "--help") {
        (args.empty() ? std::cerr : std::cout) << Usage;
        return args.empty() ? 2 : 0;
    }
    bool failed = false;
    for (const std::string& path : args) {
        for (const LevelProblem& problem : checkLevel(path)) {
            std::cout << path << ": " << describe(problem) << "\n";
            // Every problem is printed, warnings too, but only errors set the status.
            failed = failed || problem.error;
        }
    }
    return failed ? 1 : 0;
}
