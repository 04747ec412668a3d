/*
 * Moves per-level reaction figures to and from a plain text table, checks the table against the
 * curve and visibility rules, and draws it as an SVG chart. Figures stay in update steps
 * throughout. rungOf maps them to positions on Ladder, which both the curve checks and the chart's
 * vertical scale work in. seconds and marginText only format steps as seconds for messages.
 */
#include "Difficulty.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "ReactionPlayer.h"

namespace difficulty {

const std::vector<int> Ladder = {0, 10, 13, 16, 20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 320, 400};

const char* const PlayerColumns[PlayerCount] = {"touch", "d-pad", "touch-seen", "d-pad-seen"};

int Figures::of(int player) const
{
    // Any column number but 0 to 2, out-of-range ones included, yields padSeen.
    switch (player) {
    case 0: return touch;
    case 1: return pad;
    case 2: return touchSeen;
    default: return padSeen;
    }
}

int& Figures::of(int player)
{
    switch (player) {
    case 0: return touch;
    case 1: return pad;
    case 2: return touchSeen;
    default: return padSeen;
    }
}

int rungOf(int figure)
{
    // BelowLadder and any figure not exactly on the ladder both give -1, so the curve checks treat
    // them alike.
    if (figure == BelowLadder)
        return -1;
    const auto found = std::find(Ladder.begin(), Ladder.end(), figure);
    return found == Ladder.end() ? -1 : static_cast<int>(found - Ladder.begin());
}

bool readTable(const std::string& path, Table& table)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    // Entries merge into whatever the table already holds, and a level read again replaces its
    // earlier figures. Lines without five whole numbers are skipped silently, and a missing sixth
    // field leaves margin at NoMargin. The result is true even when no line parsed.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int level = 0;
        Figures figures;
        if (!(fields >> level >> figures.touch >> figures.pad >> figures.touchSeen >> figures.padSeen))
            continue;
        int margin = 0;
        if (fields >> margin)
            figures.margin = margin;
        table[level] = figures;
    }
    return true;
}

std::string tableText(const Table& table)
{
    std::ostringstream out;
    out << "# Difficulty figures of the shipped levels, written by tools/difficulty (see levels/README.md):\n"
        << "# for each player, the largest reaction time, in update steps, at which the\n"
        << "# reaction-limited player wins the level with no crate lost on every seed\n"
        << "# (-1 when it never does); then the smallest margin, in steps, by which a\n"
        << "# crate's colour was seen before its first switch on any seed.\n"
        << "# level touch d-pad touch-seen d-pad-seen margin\n";
    for (const auto& entry : table) {
        const Figures& f = entry.second;
        out << entry.first << " " << f.touch << " " << f.pad << " " << f.touchSeen << " " << f.padSeen;
        // Leaving an unmeasured margin out lets readTable read the line back with margin at
        // NoMargin, so text and table round-trip.
        if (f.margin != NoMargin)
            out << " " << f.margin;
        out << "\n";
    }
    return out.str();
}

namespace {
std::string seconds(int figure)
{
    if (figure == BelowLadder)
        return "not won at once";
    std::ostringstream out;
    // Steps are hundredths of a second: 25 prints as "0.25 s", 200 as "2 s".
    out << figure / 100.0 << " s";
    return out.str();
}

std::string marginText(int margin)
{
    std::ostringstream out;
    // Unlike seconds, this always shows two decimals: a margin of 5 steps prints as "0.05 s".
    out << std::fixed << std::setprecision(2) << margin / 100.0 << " s";
    return out.str();
}
}  // namespace

std::vector<std::string> curveProblems(const Table& table)
{
    std::vector<std::string> problems;
    if (table.empty())
        return problems;
    // The highest level number counts as the last level, whether or not every level below it is
    // present.
    const int last = table.rbegin()->first;
    for (int player = 0; player < PlayerCount; ++player) {
        const std::string name = PlayerColumns[player];
        for (const auto& entry : table) {
            const int level = entry.first;
            const int rung = rungOf(entry.second.of(player));
            // Levels missing from the table are skipped, not flagged. A rise past one rung is
            // flagged, so rung 3 followed by rung 5 reports "by 2 rungs".
            const auto next = table.find(level + 1);
            if (next != table.end() && rungOf(next->second.of(player)) > rung + 1)
                problems.push_back(name + ": level " + std::to_string(level + 1) + " rises from level " +
                                   std::to_string(level) + " by " +
                                   std::to_string(rungOf(next->second.of(player)) - rung) + " rungs");
            const auto fifth = table.find(level + 4);
            // Level + 4 must sit at least one rung lower. Rung 6 at level 2 and rung 6 at level 6
            // is flagged, and off-ladder figures count as rung -1.
            if (fifth != table.end() && rungOf(fifth->second.of(player)) > rung - 1)
                problems.push_back(name + ": levels " + std::to_string(level) + " to " + std::to_string(level + 4) +
                                   " fall by less than a rung (" + seconds(entry.second.of(player)) + " to " +
                                   seconds(fifth->second.of(player)) + ")");
            // This check and those below compare raw step figures, not rungs; a BelowLadder figure
            // of -1 falls under every threshold.
            if (level != last && entry.second.of(player) < table.at(last).of(player))
                problems.push_back(name + ": level " + std::to_string(level) + " (" + seconds(entry.second.of(player)) +
                                   ") is harder than the last (" + seconds(table.at(last).of(player)) + ")");
        }
        const auto first = table.find(1);
        // 200 steps is 2 s.
        if (first != table.end() && first->second.of(player) < 200)
            problems.push_back(name + ": level 1 needs a reaction faster than 2 s (" +
                               seconds(first->second.of(player)) + ")");
    }
    // table.at cannot throw here, as last came from the table, which is not empty at this point.
    if (table.at(last).touchSeen < 25)
        problems.push_back("touch-seen: the last level needs a reaction faster than 0.25 s (" +
                           seconds(table.at(last).touchSeen) + ")");
    if (table.at(last).padSeen < 20)
        problems.push_back("d-pad-seen: the last level needs a reaction faster than 0.2 s (" +
                           seconds(table.at(last).padSeen) + ")");
    return problems;
}

std::vector<std::string> visibilityProblems(const Table& table)
{
    std::vector<std::string> problems;
    for (const auto& entry : table) {
        const int margin = entry.second.margin;
        // An unmeasured margin gets its own message instead of the comparison, since NoMargin is
        // INT_MIN and would always fall below the threshold.
        if (margin == NoMargin)
            problems.push_back("level " + std::to_string(entry.first) + ": no visibility margin measured");
        else if (margin < harness::SeenMarginSteps)
            problems.push_back("level " + std::to_string(entry.first) + ": a crate's colour is seen only " +
                               marginText(margin) + " before its first switch");
    }
    return problems;
}

std::string curveSvg(const Table& table)
{
    const int width = 640;
    const int height = 300;
    const int left = 56;
    const int right = 16;
    const int top = 30;
    const int bottom = 40;
    // Levels are spaced by number, so gaps in the table leave gaps on the axis. With one level or
    // none, every point sits at the left edge.
    const int levels = table.empty() ? 1 : table.rbegin()->first;
    const int rungs = static_cast<int>(Ladder.size());
    // Level 1 maps to left and the highest level to width - right, linearly with integer division.
    auto x = [&](int level) { return left + (levels > 1 ? (level - 1) * (width - left - right) / (levels - 1) : 0); };
    // Rung -1 (below the ladder) sits one rung under 0.
    auto y = [&](int figure) {
        // With 18 rungs and a plot 230 pixels tall, the top rung maps to y 30, rung 0 to 30 + 17 *
        // 230 / 18 = 247, and rung -1 to 260, the plot's bottom edge.
        const int rung = figure == BelowLadder ? -1 : rungOf(figure);
        return top + (rungs - 1 - rung) * (height - top - bottom) / rungs;
    };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"18\" font-size=\"13\">Longest reaction time that still wins "
        << "every seed (generated by tools/difficulty)</text>\n";
    for (int rung = 0; rung < rungs; ++rung) {
        const int figure = Ladder[static_cast<std::size_t>(rung)];
        const int gy = y(figure);
        svg << "<line x1=\"" << left << "\" y1=\"" << gy << "\" x2=\"" << width - right << "\" y2=\"" << gy
            << "\" stroke=\"#ddd\"/>\n";
        // Only even rungs and the top one get a label.
        if (rung % 2 == 0 || rung == rungs - 1)
            svg << "<text x=\"" << left - 6 << "\" y=\"" << gy + 4 << "\" text-anchor=\"end\">" << figure / 100.0
                << " s</text>\n";
    }
    for (const auto& entry : table)
        svg << "<text x=\"" << x(entry.first) << "\" y=\"" << height - bottom + 16 << "\" text-anchor=\"middle\">"
            << entry.first << "</text>\n";
    svg << "<text x=\"" << (left + width - right) / 2 << "\" y=\"" << height - 6
        << "\" text-anchor=\"middle\">level</text>\n";
    // Seen colours dashed, in the colour of their controls' plain line.
    const struct {
        const char* colour;
        const char* dash;
    } lines[PlayerCount] = {{"#e08000", "none"}, {"#1060c0", "none"}, {"#a04000", "6,3"}, {"#103070", "6,3"}};
    for (int player = 0; player < PlayerCount; ++player) {
        const auto& line = lines[player];
        svg << "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" << line.colour << "\" stroke-dasharray=\""
            << line.dash << "\" points=\"";
        // Points follow the map's ascending level order.
        for (const auto& entry : table)
            svg << x(entry.first) << "," << y(entry.second.of(player)) << " ";
        svg << "\"/>\n";
        for (const auto& entry : table)
            svg << "<circle r=\"3\" fill=\"" << line.colour << "\" cx=\"" << x(entry.first) << "\" cy=\""
                << y(entry.second.of(player)) << "\"/>\n";
        // Each player's legend entry, a short line and its name, sits 92 pixels to the right of
        // the previous one along the top.
        svg << "<line x1=\"" << width - right - 370 + player * 92 << "\" y1=\"" << top + 1 << "\" x2=\""
            << width - right - 352 + player * 92 << "\" y2=\"" << top + 1 << "\" stroke-width=\"2\" stroke=\""
            << line.colour << "\" stroke-dasharray=\"" << line.dash << "\"/>\n"
            << "<text x=\"" << width - right - 348 + player * 92 << "\" y=\"" << top + 4 << "\" fill=\"" << line.colour
            << "\">" << PlayerColumns[player] << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace difficulty
