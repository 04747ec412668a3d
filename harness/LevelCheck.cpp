/*
 * Turns a level file into a list of problems. checkLevel keeps the loader's errors, sorted by
 * line, then its warnings, and runs a Checker over the board only when there are no errors. The
 * Checker lays each valid tile into a width × height grid of cells. run then checks the numeric
 * keys, and checks each cell's screen placement and where each belt, switch and truck bay leads,
 * marking every cell a way delivers into. After that it reports unmarked gates, merges that crowd
 * a switch, and gate or switch pictures that are hidden or cut off. Every finding is appended to
 * the caller's vector as a warning.
 */
#include "LevelCheck.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "PictureOverlap.h"
#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/Direction.h"
#include "rules/GameState.h"
#include "rules/LevelData.h"
#include "view/HudLayout.h"

namespace {

using tovi::Vector2f;

// The screen the board is drawn on, in pixels: diamonds must fit inside it, and the HUD areas are
// laid out on it.
const float ScreenWidth = 320.0f;
const float ScreenHeight = 240.0f;

// Screen areas the HUD covers: what lies there is hidden or hard to touch.
const std::array<HudArea, 3> HudAreas = hudAreas(ScreenWidth, ScreenHeight, Lives);

// A cell's diamond reaches into the area: the weighted distance from the
// cell's centre to the nearest point of the area is below one.
bool diamondMeets(const Vector2f& centre, const HudArea& area)
{
    // The area's point nearest the centre is the centre clamped into the rectangle on each axis,
    // so a centre inside the area is its own nearest point, at distance zero.
    const float x = std::min(std::max(centre.x, area.left), area.right);
    const float y = std::min(std::max(centre.y, area.top), area.bottom);
    // With half-width 20 and half-height 10 this is a diamond test: for a centre at (100, 50) and
    // an area whose bottom is 45, the nearest point is (100, 45), giving 0 + 5/10 = 0.5 < 1, so
    // they meet.
    return std::fabs(x - centre.x) / 20.0f + std::fabs(y - centre.y) / 10.0f < 1.0f;
}

bool diamondVisible(const Vector2f& centre)
{
    // The diamond's whole box, 20 to each side and 10 up and down, must lie within the 320 × 240
    // screen; touching the edge still counts as visible.
    return centre.x - 20.0f >= 0.0f && centre.x + 20.0f <= ScreenWidth && centre.y - 10.0f >= 0.0f &&
        centre.y + 10.0f <= ScreenHeight;
}

// Ten minutes of play, in update steps: a level whose crates cannot even
// leave their truck in that time is a slip of the keyboard, not a design.
const int PatienceSteps = 10 * 60 * 100;

// A parked truck covering this share of a gate's or switch's picture, in
// percent, hides what the player must read or aim at.
const int TruckCoverPercent = 1;

// How far, in tiles, a crate made at the first step has moved after steps
// update steps, with the speed grown before every step as the game grows it,
// in the game's float arithmetic. No crate made later has moved further.
double crateTravel(float speed, float increment, int steps)
{
    double travelled = 0.0;
    for (int step = 0; step < steps; ++step) {
        // Speed grows before it is added, so the first step already moves speed + increment. With
        // speed 0.00001 and increment 0, a crate covers about 0.6 tiles in the 60000 steps, and
        // numbers() warns.
        speed += increment;
        travelled += speed;
    }
    return travelled;
}

// One board entry: the tile code placed there and k, the index of its tile in the file's tiles
// list. Entries that no valid tile lands on keep the default.
struct Cell {
    TileCode code;
    int k = -1;
};

class Checker {
public:
    Checker(const LevelFile& file_, const LevelData& level_, std::vector<LevelProblem>& out_)
        : file(file_), level(level_), out(out_), cells(static_cast<size_t>(file_.width * file_.height))
    {
        // tileEntry picks the entry a tile fills from its code, its index and the width; a later
        // tile landing on the same entry replaces an earlier one.
        for (size_t i = 0; i < file.tiles.size(); ++i) {
            const TileCode code = tileCode(file.tiles[i]);
            if (code.valid)
                cells[static_cast<size_t>(tileEntry(code, static_cast<int>(i), file.width))] = {code,
                                                                                                static_cast<int>(i)};
        }
    }

    // Runs the checks in a fixed order (numbers, per-cell placement and ways, undelivered gates,
    // merges, pictures), so the warnings appear in that order.
    void run()
    {
        numbers();
        std::vector<bool> reached(cells.size(), false);
        for (size_t entry = 0; entry < cells.size(); ++entry) {
            const Cell& cell = cells[entry];
            if (!cell.code.valid)
                continue;
            const int column = static_cast<int>(entry) % file.width;
            const int row = static_cast<int>(entry) / file.width;
            // A bay's own cell is only where the truck is looked up; its truck is checked where it parks.
            if (cell.code.kind != Truck)
                placement(cell, Vector2f(static_cast<float>(column), static_cast<float>(row)), "cell");
            // Only belts, switches and bays lead anywhere; other kinds are only placed and, for
            // gates, wait to be marked as reached.
            if (cell.code.kind == Conveyor)
                belt(cell, column, row, reached);
            else if (cell.code.kind == Truck)
                bay(cell, column, row, reached);
        }
        // This must follow the whole cell loop, because a gate may be fed by a cell that comes
        // after it in the scan.
        for (size_t entry = 0; entry < cells.size(); ++entry)
            if (cells[entry].code.valid && cells[entry].code.kind == Gate && !reached[entry])
                warn(cells[entry], "no belt, switch or truck delivers into this gate");
        merges();
        pictures();
    }

private:
    // A warning pinned to a cell: the tiles line plus a column and row worked out from the cell's
    // k with LevelWidth.
    void warn(const Cell& cell, const std::string& message)
    {
        LevelProblem problem;
        problem.line = file.tilesLine;
        problem.column = cell.k % LevelWidth;
        problem.row = cell.k / LevelWidth;
        problem.error = false;
        problem.message = message;
        out.push_back(problem);
    }

    // A warning about a key's value: only its line is set, and no cell.
    void warnValue(int line, const std::string& message)
    {
        LevelProblem problem;
        problem.line = line;
        problem.error = false;
        problem.message = message;
        out.push_back(problem);
    }

    void numbers()
    {
        // Zero or negative speed with no growth is reported as never moving. Otherwise the
        // earliest crate's travel is simulated, and less than one tile in PatienceSteps gets the
        // slowness warning.
        if (level.crateSpeed <= 0.0f && level.crateSpeedIncrement <= 0.0f)
            warnValue(file.crateSpeedLine, "\"cratespeed\" and \"cratespeedincrement\" are 0: crates never move");
        else if (crateTravel(level.crateSpeed, level.crateSpeedIncrement, PatienceSteps) < 1.0)
            warnValue(file.crateSpeedLine,
                      "\"cratespeed\" is so slow that no crate leaves its truck within 10 minutes: the level "
                      "would hardly ever end");
        if (file.cratesPerTruck <= 0)
            warnValue(file.cratesPerTruckLine, "\"cratespertruck\" is not above 0: trucks bring nothing");
        if (level.truckCount < 0)
            warnValue(file.truckCountLine, "\"amountoftrucks\" is negative");
        // A bay is any valid Truck cell. Without one, a positive truck count can never be
        // delivered, while a count of zero passes.
        const bool hasBay =
            std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return c.code.valid && c.code.kind == Truck; });
        if (!hasBay && level.truckCount > 0)
            warnValue(file.truckCountLine,
                      "no truck bay, but \"amountoftrucks\" is above 0: the level can never be won");
    }

    // Null both off the board and on an empty or invalid entry; callers that must tell these
    // apart, as wayOn does, test the bounds again.
    const Cell* at(int column, int row) const
    {
        if (column < 0 || column >= file.width || row < 0 || row >= file.height)
            return nullptr;
        const Cell& cell = cells[static_cast<size_t>(row * file.width + column)];
        return cell.code.valid ? &cell : nullptr;
    }

    // A cell can get up to four warnings here: one if its diamond is not wholly on screen, and one
    // for each HUD area it meets.
    void placement(const Cell& cell, const Vector2f& boardPoint, const char* what)
    {
        const Vector2f centre = boardToScreen(boardPoint);
        if (!diamondVisible(centre))
            warn(cell, std::string(what) + " is not wholly on the visible screen");
        for (const HudArea& area : HudAreas)
            if (diamondMeets(centre, area))
                warn(cell, std::string(what) + " lies under " + area.name);
    }

    // Follows the way on from (column, row) in direction d.
    void wayOn(const Cell& from, int column, int row, int d, std::vector<bool>& reached, const char* what)
    {
        const int c = column + directionStepX(d);
        const int r = row + directionStepY(d);
        const Cell* next = at(c, r);
        if (!next) {
            // at() returned null, so the bounds decide between an empty cell and the board's edge.
            const bool onBoard = c >= 0 && c < file.width && r >= 0 && r < file.height;
            warn(from,
                 std::string(what) + (onBoard ? " leads into an empty cell" : " runs off the board") +
                     ": crates there vanish");
            return;
        }
        // Only an existing target is marked; a truck bay target is marked too, then warned about.
        reached[static_cast<size_t>(r * file.width + c)] = true;
        if (next->code.kind == Truck)
            warn(from, std::string(what) + " leads into a truck bay");
    }

    void belt(const Cell& cell, int column, int row, std::vector<bool>& reached)
    {
        // A plain belt leads one way. A switch leads to two cells, one for each setting, and each
        // is checked and marked as its own way.
        const int d = cell.code.direction;
        if (!cell.code.isSwitch) {
            wayOn(cell, column, row, d, reached, "belt");
            return;
        }
        wayOn(cell, column, row, turnDirection(d, 1), reached, "switch (starting setting)");
        wayOn(cell, column, row, turnDirection(d, 3), reached, "switch (thrown)");
    }

    void bay(const Cell& cell, int column, int row, std::vector<bool>& reached)
    {
        const int d = cell.code.direction;
        // A direction-0 truck parks in the column right of its bay; any other direction parks on
        // the bay cell itself. A bay at column 17 facing 0 on an 18-wide board would park at 18,
        // off the board, and gets no further checks.
        const int homeColumn = d == 0 ? column + 1 : column;
        if (homeColumn >= file.width) {
            warn(cell, "the truck would stand off the board and never unload");
            return;
        }
        // Only a direction-0 home can be another cell holding an object; otherwise the home is the
        // bay itself, so nothing is looked up.
        const Cell* parking = d == 0 ? at(homeColumn, row) : nullptr;
        if (parking)
            warn(cell,
                 "the truck parks on top of the object at (" + std::to_string(homeColumn) + ", " + std::to_string(row) +
                     ")");
        // A direction-1 truck is drawn one row below its home.
        placement(cell, Vector2f(static_cast<float>(homeColumn), static_cast<float>(d == 0 ? row : row + 1)),
                  "the parked truck");
        const int c = homeColumn + directionStepX(d);
        const int r = row + directionStepY(d);
        const Cell* first = at(c, r);
        // A missing first cell ends the check. A first cell that is there but is not a belt is
        // still marked as reached, so a gate standing there is not also reported as undelivered.
        if (!first || first->code.kind != Conveyor) {
            warn(cell, "the truck's first cell is not a belt: it never unloads and the level cannot be won");
            if (!first)
                return;
        }
        reached[static_cast<size_t>(r * file.width + c)] = true;
    }

    // Where two ways merge, a crate waiting at the side and one passing
    // overlap on screen; on a switch, or with only corners between the merge
    // and a switch, that overlap hides crates where the decision is due.
    void merges()
    {
        // feeders counts, per entry, how many ways lead into it, using the same geometry as belt
        // and bay: a truck feeds the cell after its home, a belt the cell ahead, a switch both of
        // its outputs. Empty or off-board targets are not counted.
        std::vector<int> feeders(cells.size(), 0);
        auto feed = [this, &feeders](int column, int row) {
            if (at(column, row))
                ++feeders[static_cast<size_t>(row * file.width + column)];
        };
        for (size_t entry = 0; entry < cells.size(); ++entry) {
            const Cell& cell = cells[entry];
            if (!cell.code.valid)
                continue;
            const int column = static_cast<int>(entry) % file.width;
            const int row = static_cast<int>(entry) / file.width;
            const int d = cell.code.direction;
            if (cell.code.kind == Truck) {
                const int home = d == 0 ? column + 1 : column;
                feed(home + directionStepX(d), row + directionStepY(d));
            } else if (cell.code.kind == Conveyor && !cell.code.isSwitch) {
                feed(column + directionStepX(d), row + directionStepY(d));
            } else if (cell.code.kind == Conveyor) {
                for (int turn : {1, 3})
                    feed(column + directionStepX(turnDirection(d, turn)), row + directionStepY(turnDirection(d, turn)));
            }
        }
        for (size_t entry = 0; entry < cells.size(); ++entry) {
            // A merge is a belt or switch fed by two or more ways; other kinds are skipped even
            // when fed twice.
            if (feeders[entry] < 2 || cells[entry].code.kind != Conveyor)
                continue;
            int column = static_cast<int>(entry) % file.width;
            int row = static_cast<int>(entry) / file.width;
            const Cell& merge = cells[entry];
            if (merge.code.isSwitch) {
                warn(merge,
                     "ways merge at a right angle onto this switch: crates ride over each other where its "
                     "decision is due");
                continue;
            }
            // Follow the way on through corners to the first straight belt cell.
            int travel = merge.code.direction;
            // hops is capped at the number of cells, so a closed ring of corners cannot loop
            // forever. The walk stops at an empty or non-belt cell, at a switch (which is warned
            // about), or at a belt that keeps the current direction.
            for (int hops = 0; hops < static_cast<int>(cells.size()); ++hops) {
                column += directionStepX(travel);
                row += directionStepY(travel);
                const Cell* next = at(column, row);
                if (!next || next->code.kind != Conveyor)
                    break;
                if (next->code.isSwitch) {
                    warn(merge,
                         "ways merge at a right angle here and feed the switch at (" + std::to_string(column) + ", " +
                             std::to_string(row) +
                             ") with no straight belt cell between: crates ride over each other where its "
                             "decision is due");
                    break;
                }
                if (next->code.direction == travel)
                    break;
                travel = next->code.direction;
            }
        }
    }

    // A gate or switch that another one's picture largely hides is hard to
    // read and, for a switch, to aim at.
    void pictures()
    {
        // codes and owners are parallel: index i of each names the same cell, so a result found in
        // codes maps back to the Cell to warn on.
        std::vector<PlacedCode> codes;
        std::vector<const Cell*> owners;
        for (size_t entry = 0; entry < cells.size(); ++entry) {
            const Cell& cell = cells[entry];
            if (!cell.code.valid || !(cell.code.kind == Gate || cell.code.isSwitch))
                continue;
            codes.push_back({cell.code, static_cast<int>(entry) % file.width, static_cast<int>(entry) / file.width});
            owners.push_back(&cell);
        }
        // Trucks are given at their parked home, worked out as in bay.
        std::vector<ParkedTruck> trucks;
        for (size_t entry = 0; entry < cells.size(); ++entry) {
            const Cell& cell = cells[entry];
            if (cell.code.valid && cell.code.kind == Truck) {
                const int column = static_cast<int>(entry) % file.width;
                trucks.push_back({cell.code.direction, cell.code.direction == 0 ? column + 1 : column,
                                  static_cast<int>(entry) / file.width});
            }
        }
        std::vector<HiddenPicture> hidden;
        std::vector<PictureUnderTruck> under;
        std::vector<PlacedCode> atEdge;
        // Each finder needs the media catalogue's pictures. If one fails, the finders after it are
        // not called, and a single warning on the tiles line replaces all picture checks.
        if (!findHiddenPictures(codes, hidden) || !findPicturesUnderTrucks(codes, trucks, under) ||
            !findPicturesAtScreenEdge(codes, atEdge)) {
            warnValue(file.tilesLine,
                      "the gate and switch pictures cannot be read from media/: whether they hide one another is not "
                      "checked");
            return;
        }
        // Each hidden pair is pinned to the hidden code; the kind of the code hiding it is read
        // from the grid at its column and row.
        for (const HiddenPicture& h : hidden) {
            const auto owner = std::find_if(codes.begin(), codes.end(), [&h](const PlacedCode& c) {
                return c.column == h.column && c.row == h.row;
            });
            warn(*owners[static_cast<size_t>(owner - codes.begin())],
                 std::string(owner->code.kind == Gate ? "gate" : "switch") + ": " + std::to_string(h.pixels) +
                     " pixels of its picture are hidden by the " +
                     (cellAt(h.byColumn, h.byRow) == Gate ? "gate" : "switch") + " at (" + std::to_string(h.byColumn) +
                     ", " + std::to_string(h.byRow) + ") (more than " + std::to_string(HiddenPixelLimit) + ")");
        }
        for (const PictureUnderTruck& u : under) {
            // The integer percent of the code's shown pixels that lie under the truck, with shown
            // raised to at least 1 so the division never divides by zero: 3 of 250 pixels gives 1
            // and is warned, 2 of 250 gives 0 and is skipped.
            const int percent = 100 * u.pixels / std::max(u.shown, 1);
            if (percent < TruckCoverPercent)
                continue;
            const Cell& owner = *owners[ownerOf(codes, u.column, u.row)];
            warn(owner,
                 std::string(owner.code.kind == Gate ? "gate" : "switch") + ": " + std::to_string(percent) +
                     " % of its picture lies under the truck parked at (" + std::to_string(u.truckColumn) + ", " +
                     std::to_string(u.truckRow) + ")");
        }
        for (const PlacedCode& c : atEdge)
            warn(*owners[ownerOf(codes, c.column, c.row)],
                 std::string(c.code.kind == Gate ? "gate" : "switch") +
                     ": its picture touches the edge of the screen and reads as cut off");
    }

    // The index in codes of the first code at (column, row). Each grid cell adds at most one code,
    // so this is that cell's own code.
    static size_t ownerOf(const std::vector<PlacedCode>& codes, int column, int row)
    {
        return static_cast<size_t>(
            std::find_if(codes.begin(), codes.end(),
                         [column, row](const PlacedCode& c) { return c.column == column && c.row == row; }) -
            codes.begin());
    }

    // Reads the kind at an entry with no bounds or validity check; it is called only with
    // positions taken from codes.
    int cellAt(int column, int row) const { return cells[static_cast<size_t>(row * file.width + column)].code.kind; }

    const LevelFile& file;
    const LevelData& level;
    std::vector<LevelProblem>& out;
    std::vector<Cell> cells;
};

}  // namespace

std::vector<LevelProblem> checkLevel(const std::string& path)
{
    const LevelFile file = readLevelFile(path);
    LevelData level;
    takeNumbers(level, file);
    // Only the loader's errors are sorted; a stable sort keeps errors of the same line in the
    // loader's order.
    std::vector<LevelProblem> problems = file.errors;
    std::stable_sort(problems.begin(), problems.end(),
                     [](const LevelProblem& a, const LevelProblem& b) { return a.line < b.line; });
    problems.insert(problems.end(), file.warnings.begin(), file.warnings.end());
    // The Checker appends its design warnings after the loader's warnings, to the same vector.
    if (file.errors.empty())
        Checker(file, level, problems).run();
    return problems;
}

std::string describe(const LevelProblem& problem)
{
    std::string text;
    // A line of 0 or less and a negative column each drop their part of the text.
    if (problem.line > 0)
        text += "line " + std::to_string(problem.line) + ": ";
    if (problem.column >= 0)
        text += "cell (" + std::to_string(problem.column) + ", " + std::to_string(problem.row) + "): ";
    text += problem.error ? "error: " : "warning: ";
    return text + problem.message;
}
