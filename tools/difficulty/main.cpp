// Measures every level's difficulty: the longest reaction time at which the reaction-limited player still wins it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Difficulty.h"
#include "GameSession.h"
#include "ReactionPlayer.h"

namespace {

using harness::Controls;

constexpr const char* Usage =
    "usage: difficulty [--jobs N] [--seeds N] [--out DIR] [LEVEL...]   (run from the run directory)\n"
    "Finds, for each level (all shipped levels when none is named), the largest\n"
    "reaction time on the ladder at which the reaction-limited player wins with no\n"
    "crate lost on every seed, by touch and by d-pad, and prints the table.\n"
    "--jobs   worker processes (default: the number of processors)\n"
    "--seeds  seeds per reaction time, 1 to N (default 5)\n"
    "--out    also write DIR/difficulty.txt (the named levels' rows replaced)\n"
    "         and DIR/difficulty.svg, the curve of the whole table\n";

struct Unit {
    int level;
    Controls controls;
};

// Wins with no crate lost on every seed; stops at the first seed that fails.
bool winsEverySeed(int level, int reaction, Controls controls, int seeds)
{
    for (int seed = 1; seed <= seeds; ++seed)
        if (!harness::playWithReaction(level, static_cast<unsigned>(seed), reaction, controls).won)
            return false;
    return true;
}

// Bisection over the ladder's rungs, taking a longer reaction never to make a
// level easier: lo wins (or is -1, below the ladder), hi loses (or lies past it).
int figureOf(int level, Controls controls, int seeds)
{
    int lo = -1;
    int hi = static_cast<int>(difficulty::Ladder.size());
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (winsEverySeed(level, difficulty::Ladder[static_cast<std::size_t>(mid)], controls, seeds))
            lo = mid;
        else
            hi = mid;
    }
    return lo < 0 ? difficulty::BelowLadder : difficulty::Ladder[static_cast<std::size_t>(lo)];
}

int shippedLevelCount()
{
    int count = 0;
    while (std::ifstream("levels/" + std::to_string(count + 1) + ".lvl"))
        ++count;
    return count;
}

// Runs every unit in a worker process of its own, `jobs` at a time; each
// worker writes its figure to a pipe.
std::map<std::pair<int, Controls>, int> sweep(const std::vector<Unit>& units, int jobs, int seeds)
{
    std::map<std::pair<int, Controls>, int> figures;
    std::map<pid_t, std::pair<Unit, int>> running;
    std::size_t next = 0;
    while (next < units.size() || !running.empty()) {
        while (next < units.size() && static_cast<int>(running.size()) < jobs) {
            const Unit unit = units[next++];
            int fds[2];
            if (pipe(fds) != 0) {
                std::perror("difficulty: pipe");
                std::exit(1);
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                harness::openGameRun(false);
                const int figure = figureOf(unit.level, unit.controls, seeds);
                const std::string text = std::to_string(figure);
                const bool written = write(fds[1], text.c_str(), text.size()) == static_cast<ssize_t>(text.size());
                _exit(written ? 0 : 1);
            }
            close(fds[1]);
            running[pid] = {unit, fds[0]};
        }
        int status = 0;
        const pid_t done = wait(&status);
        if (done < 0)
            break;
        const auto found = running.find(done);
        if (found == running.end())
            continue;
        const Unit unit = found->second.first;
        char buffer[32] = {};
        const ssize_t got = read(found->second.second, buffer, sizeof buffer - 1);
        close(found->second.second);
        running.erase(found);
        if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "difficulty: the worker for level %d failed\n", unit.level);
            std::exit(1);
        }
        figures[{unit.level, unit.controls}] = std::atoi(buffer);
        std::fprintf(stderr, "level %d %s: %s\n", unit.level, unit.controls == Controls::Touch ? "touch" : "d-pad",
                     buffer);
    }
    return figures;
}

// The curve of the table as a small SVG plot: a line per player over the
// levels, the reaction time on the ladder's own (near logarithmic) scale.
std::string curveSvg(const difficulty::Table& table)
{
    const int width = 640;
    const int height = 300;
    const int left = 56;
    const int right = 16;
    const int top = 30;
    const int bottom = 40;
    const int levels = table.empty() ? 1 : table.rbegin()->first;
    const int rungs = static_cast<int>(difficulty::Ladder.size());
    auto x = [&](int level) { return left + (levels > 1 ? (level - 1) * (width - left - right) / (levels - 1) : 0); };
    // Rung -1 (below the ladder) sits one rung under 0.
    auto y = [&](int figure) {
        const int rung = figure == difficulty::BelowLadder ? -1 : difficulty::rungOf(figure);
        return top + (rungs - 1 - rung) * (height - top - bottom) / rungs;
    };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"18\" font-size=\"13\">Longest reaction time that still wins "
        << "every seed (generated by tools/difficulty)</text>\n";
    for (int rung = 0; rung < rungs; ++rung) {
        const int figure = difficulty::Ladder[static_cast<std::size_t>(rung)];
        const int gy = y(figure);
        svg << "<line x1=\"" << left << "\" y1=\"" << gy << "\" x2=\"" << width - right << "\" y2=\"" << gy
            << "\" stroke=\"#ddd\"/>\n";
        if (rung % 2 == 0 || rung == rungs - 1)
            svg << "<text x=\"" << left - 6 << "\" y=\"" << gy + 4 << "\" text-anchor=\"end\">" << figure / 100.0
                << " s</text>\n";
    }
    for (const auto& entry : table)
        svg << "<text x=\"" << x(entry.first) << "\" y=\"" << height - bottom + 16 << "\" text-anchor=\"middle\">"
            << entry.first << "</text>\n";
    svg << "<text x=\"" << (left + width - right) / 2 << "\" y=\"" << height - 6
        << "\" text-anchor=\"middle\">level</text>\n";
    const struct {
        const char* name;
        const char* colour;
        bool pad;
    } lines[] = {{"touch", "#e08000", false}, {"d-pad", "#1060c0", true}};
    int legend = 0;
    for (const auto& line : lines) {
        svg << "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" << line.colour << "\" points=\"";
        for (const auto& entry : table)
            svg << x(entry.first) << "," << y(line.pad ? entry.second.pad : entry.second.touch) << " ";
        svg << "\"/>\n";
        for (const auto& entry : table)
            svg << "<circle r=\"3\" fill=\"" << line.colour << "\" cx=\"" << x(entry.first) << "\" cy=\""
                << y(line.pad ? entry.second.pad : entry.second.touch) << "\"/>\n";
        svg << "<text x=\"" << width - right - 120 + legend * 60 << "\" y=\"" << top + 4 << "\" fill=\"" << line.colour
            << "\">" << line.name << "</text>\n";
        ++legend;
    }
    svg << "</svg>\n";
    return svg.str();
}

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    int jobs = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    int seeds = 5;
    std::string outDir;
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--jobs" || arg == "--seeds" || arg == "--out") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--out")
                outDir = value;
            else
                (arg == "--jobs" ? jobs : seeds) = std::atoi(value.c_str());
        } else if (std::atoi(arg.c_str()) > 0) {
            levels.push_back(std::atoi(arg.c_str()));
        } else {
            std::fputs(Usage, stderr);
            return 2;
        }
    }
    if (jobs < 1 || seeds < 1) {
        std::fputs(Usage, stderr);
        return 2;
    }
    if (levels.empty())
        for (int level = 1; level <= shippedLevelCount(); ++level)
            levels.push_back(level);

    std::vector<Unit> units;
    for (int level : levels)
        for (Controls controls : {Controls::Pad, Controls::Touch})
            units.push_back({level, controls});
    const auto figures = sweep(units, jobs, seeds);

    difficulty::Table table;
    if (!outDir.empty())
        difficulty::readTable(outDir + "/difficulty.txt", table);
    for (int level : levels)
        table[level] = {figures.at({level, Controls::Touch}), figures.at({level, Controls::Pad})};

    std::printf("level  touch  d-pad\n");
    for (int level : levels) {
        const difficulty::Figures& f = table[level];
        std::printf("%5d  %5d  %5d\n", level, f.touch, f.pad);
    }
    if (outDir.empty())
        return 0;
    const bool ok = writeText(outDir + "/difficulty.txt", difficulty::tableText(table)) &&
        writeText(outDir + "/difficulty.svg", curveSvg(table));
    if (!ok) {
        std::fprintf(stderr, "difficulty: could not write into %s\n", outDir.c_str());
        return 1;
    }
    return 0;
}
