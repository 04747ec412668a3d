// Measures every level's difficulty: the longest reaction time at which each reaction-limited player still wins it.
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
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

using harness::MeasuredPlayers;

// Printed on stderr with exit status 2 for an argument that is neither a known flag with a value
// nor a positive level, and for --jobs or --seeds below 1.
constexpr const char* Usage =
    "usage: difficulty [--jobs N] [--seeds N] [--out DIR] [LEVEL...]   (run from the run directory)\n"
    "Finds, for each level (all shipped levels when none is named), the largest\n"
    "reaction time on the ladder at which the reaction-limited player wins with no\n"
    "crate lost on every seed, for each of four players: touch (with the finger's\n"
    "travel), d-pad (watching the cursor before B), and both again knowing a\n"
    "crate's colour only once 15 % of its picture shows. It also measures how long\n"
    "before its first switch each crate's colour is first seen (the smallest margin\n"
    "over the seeds), prints the table and every break of the curve's and the\n"
    "visibility's rules.\n"
    "--jobs   worker processes (default: the number of processors)\n"
    "--seeds  seeds per reaction time, 1 to N (default 5)\n"
    "--out    also write DIR/difficulty.txt (the named levels' rows replaced)\n"
    "         and DIR/difficulty.svg, the curve of the whole table\n";

// What a worker measures: a player's figure, or the visibility margin.
constexpr int VisibilityUnit = difficulty::PlayerCount;

// One worker's task, keyed in the results as (level, what); what is a player index below
// PlayerCount, or VisibilityUnit.
struct Unit {
    int level;
    int what;
};

const char* unitName(int what) { return what == VisibilityUnit ? "margin" : difficulty::PlayerColumns[what]; }

// Wins with no crate lost on every seed; stops at the first seed that fails.
bool winsEverySeed(int level, int reaction, const harness::Player& player, int seeds)
{
    // Every rung is judged on the same seeds, 1 to seeds.
    for (int seed = 1; seed <= seeds; ++seed)
        if (!harness::playWithReaction(level, static_cast<unsigned>(seed), reaction, player).won)
            return false;
    return true;
}

// Bisection over the ladder's rungs, taking a longer reaction never to make a
// level easier: lo wins (or is -1, below the ladder), hi loses (or lies past it).
int figureOf(int level, const harness::Player& player, int seeds)
{
    // lo starts below rung 0 and hi past the top rung. With eight rungs: mid 3 wins so lo is 3,
    // mid 5 loses so hi is 5, mid 4 wins so lo is 4, and Ladder[4] is the figure.
    int lo = -1;
    int hi = static_cast<int>(difficulty::Ladder.size());
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (winsEverySeed(level, difficulty::Ladder[static_cast<std::size_t>(mid)], player, seeds))
            lo = mid;
        else
            hi = mid;
    }
    // If lo is still -1, rung 0 already lost, and the figure is BelowLadder.
    return lo < 0 ? difficulty::BelowLadder : difficulty::Ladder[static_cast<std::size_t>(lo)];
}

// The smallest margin over the seeds, with the crates seen late and the
// worst switch, as "margin late crates column row".
std::string marginOf(int level, int seeds)
{
    harness::Visibility worst;
    // INT_MAX lets the first seed replace it. Copying the whole Visibility keeps the column and
    // row from the margin's own seed, and a tie keeps the earlier seed.
    worst.worstMargin = INT_MAX;
    int late = 0;
    int crates = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        const harness::Visibility v = harness::crateVisibility(level, static_cast<unsigned>(seed));
        // These are summed over the seeds, so each crate counts once per seed.
        late += v.late;
        crates += v.crates;
        if (v.worstMargin < worst.worstMargin)
            worst = v;
    }
    // The margin leads because sweep keeps only what atoi reads, which is the first number.
    return std::to_string(worst.worstMargin) + " " + std::to_string(late) + " " + std::to_string(crates) + " " +
        std::to_string(worst.worstColumn) + " " + std::to_string(worst.worstRow);
}

int shippedLevelCount()
{
    int count = 0;
    // Counts levels/1.lvl onward from the working directory, up to the first file that cannot be
    // opened, so a gap hides every later level.
    while (std::ifstream("levels/" + std::to_string(count + 1) + ".lvl"))
        ++count;
    return count;
}

// Runs every unit in a worker process of its own, `jobs` at a time; each
// worker writes its result to a pipe, the figure or margin first.
std::map<std::pair<int, int>, int> sweep(const std::vector<Unit>& units, int jobs, int seeds)
{
    std::map<std::pair<int, int>, int> results;
    // Each live worker's pid, with its unit and the read end of its pipe, kept until wait reaps
    // it.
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
            // The child closes the read end, opens its own game run, measures, and sends the text
            // in one write; _exit skips the exit handlers and the stdio flushing of the parent's
            // copied state.
            if (pid == 0) {
                close(fds[0]);
                harness::openGameRun(false);
                const std::string text = unit.what == VisibilityUnit
                    ? marginOf(unit.level, seeds)
                    : std::to_string(figureOf(unit.level, MeasuredPlayers[unit.what], seeds));
                const bool written = write(fds[1], text.c_str(), text.size()) == static_cast<ssize_t>(text.size());
                _exit(written ? 0 : 1);
            }
            // The result is read only after the child exits, which its few bytes allow without the
            // child blocking on a full pipe.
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
        char buffer[128] = {};
        // Reading one byte short of the zero-filled buffer leaves a terminator for atoi and the
        // printout.
        const ssize_t got = read(found->second.second, buffer, sizeof buffer - 1);
        close(found->second.second);
        running.erase(found);
        // An empty pipe, an abnormal end or a non-zero status ends the whole tool with status 1.
        if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "difficulty: the worker for level %d failed\n", unit.level);
            std::exit(1);
        }
        results[{unit.level, unit.what}] = std::atoi(buffer);
        if (unit.what == VisibilityUnit)
            std::fprintf(stderr, "level %d margin: %s (margin, crates seen late, crates, worst switch)\n", unit.level,
                         buffer);
        else
            std::fprintf(stderr, "level %d %s: %s\n", unit.level, unitName(unit.what), buffer);
    }
    return results;
}

bool writeText(const std::string& path, const std::string& text)
{
    // Binary mode writes the text unchanged; the result is also false when the file cannot be
    // opened.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    // sysconf gives -1 when it cannot tell, and the check below turns that into the usage text.
    int jobs = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    int seeds = 5;
    std::string outDir;
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag last on the line has no value and falls through to the level test, where atoi
        // gives 0 and the usage is printed; atoi also reads "3x" as 3.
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

    // Each level's margin unit is queued before its players, highest index first; this only sets
    // the launch order, since results are keyed by level and what.
    std::vector<Unit> units;
    for (int level : levels)
        for (int what = VisibilityUnit; what >= 0; --what)
            units.push_back({level, what});
    const auto results = sweep(units, jobs, seeds);

    difficulty::Table table;
    // With --out the stored table is read first, so rows of levels not measured now survive and
    // the named levels' rows are overwritten.
    if (!outDir.empty())
        difficulty::readTable(outDir + "/difficulty.txt", table);
    for (int level : levels) {
        difficulty::Figures& f = table[level];
        for (int player = 0; player < difficulty::PlayerCount; ++player)
            f.of(player) = results.at({level, player});
        f.margin = results.at({level, VisibilityUnit});
    }

    std::printf("level  touch  d-pad  touch-seen  d-pad-seen  margin\n");
    for (int level : levels) {
        const difficulty::Figures& f = table[level];
        std::printf("%5d  %5d  %5d  %10d  %10d  %6d\n", level, f.touch, f.pad, f.touchSeen, f.padSeen, f.margin);
    }
    // The rules are checked over the whole table, stored rows included, although only the measured
    // levels are printed; a broken rule does not change the exit status.
    for (const std::string& problem : difficulty::curveProblems(table))
        std::printf("curve: %s\n", problem.c_str());
    for (const std::string& problem : difficulty::visibilityProblems(table))
        std::printf("visibility: %s\n", problem.c_str());
    if (outDir.empty())
        return 0;
    // Because of the &&, the curve is not written when the table cannot be written.
    const bool ok = writeText(outDir + "/difficulty.txt", difficulty::tableText(table)) &&
        writeText(outDir + "/difficulty.svg", difficulty::curveSvg(table));
    if (!ok) {
        std::fprintf(stderr, "difficulty: could not write into %s\n", outDir.c_str());
        return 1;
    }
    return 0;
}
