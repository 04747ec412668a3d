#include "AutoPlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameSession.h"
#include "Harness.h"
#include "rules/Board.h"
#include "rules/Direction.h"
#include "scenes/SceneGame.h"

namespace harness {

namespace {
constexpr int Unreachable = INT_MAX / 4;
// How far ahead of a crate the player looks, in cells; loops are cut there.
constexpr int Lookahead = 80;

using Cell = std::pair<int, int>;

Cell cellOf(float x, float y)
{
    return Cell(static_cast<int>(std::floor(x + 0.001f)), static_cast<int>(std::floor(y + 0.001f)));
}

Cell stepFrom(const Cell& cell, int d) { return Cell(cell.first + directionStepX(d), cell.second + directionStepY(d)); }

// The board as a player reads it off the screen: what stands in each cell.
// Crates are kept apart, since they are all that moves.
struct View {
    int width = 0;
    int height = 0;
    std::vector<const BoardObject*> grid;
    std::vector<const BoardObject*> crates;

    explicit View(const GameState& state) : width(state.level.width), height(state.level.height)
    {
        grid.assign(static_cast<std::size_t>(std::max(width * height, 0)), nullptr);
        for (const BoardObject* object : state.objects) {
            if (object->kind == Crate) {
                crates.push_back(object);
                continue;
            }
            // A gate cell shows the gate, whatever stands under it; a truck is
            // drawn where it stands, and its bay is where it parks.
            const Cell cell = object->kind == Truck ? cellOf(object->home.x, object->home.y)
                                                    : cellOf(object->position.x, object->position.y);
            const int i = index(cell);
            if (i < 0)
                continue;
            const BoardObject*& slot = grid[static_cast<std::size_t>(i)];
            if (object->kind == Gate || (!slot && (object->kind == Conveyor || object->kind == Truck)))
                slot = object;
        }
    }

    const BoardObject* at(const Cell& cell) const
    {
        const int i = index(cell);
        return i < 0 ? nullptr : grid[static_cast<std::size_t>(i)];
    }

    // What a cell holds, in a few letters: the key under which its distances are kept.
    std::string layout() const
    {
        std::string text = std::to_string(width) + "x" + std::to_string(height) + ":";
        for (const BoardObject* object : grid) {
            if (!object) {
                text += '.';
                continue;
            }
            text += static_cast<char>('a' + object->kind);
            text += static_cast<char>('0' + object->direction + (object->isSwitch ? 4 : 0));
            text += static_cast<char>('0' + object->colour);
        }
        return text;
    }

    // Entry of the cell in grid, or -1 off the board.
    int index(const Cell& cell) const
    {
        if (cell.first < 0 || cell.first >= width || cell.second < 0 || cell.second >= height)
            return -1;
        return cell.second * width + cell.first;
    }
};

// The direction a crate leaves a cell in, for a switch set either way.
int exitDirection(const BoardObject& cell, bool switchState)
{
    if (cell.kind == Conveyor && cell.isSwitch)
        return turnDirection(cell.direction, switchState ? 1 : 3);
    return cell.direction;
}

// Cells from each cell to the nearest gate of each colour, switches set at
// will. The board never changes during a level, so they are worked out once
// per board layout.
struct Distances {
    int width = 0;
    int height = 0;
    std::vector<int> toGate;

    explicit Distances(const View& view) : width(view.width), height(view.height)
    {
        toGate.assign(view.grid.size() * ColourCount, Unreachable);
        for (std::size_t i = 0; i < view.grid.size(); ++i)
            if (view.grid[i] && view.grid[i]->kind == Gate)
                toGate[i * ColourCount + static_cast<std::size_t>(view.grid[i]->colour)] = 0;
        bool changed = true;
        while (changed) {
            changed = false;
            for (std::size_t i = 0; i < view.grid.size(); ++i) {
                const BoardObject* cell = view.grid[i];
                if (!cell || cell->kind == Gate)
                    continue;
                const Cell here(static_cast<int>(i) % width, static_cast<int>(i) / width);
                for (int colour = 0; colour < ColourCount; ++colour) {
                    int& best = toGate[i * ColourCount + static_cast<std::size_t>(colour)];
                    for (bool setting : {true, false}) {
                        if (!setting && !(cell->kind == Conveyor && cell->isSwitch))
                            continue;
                        const int next = distance(stepFrom(here, exitDirection(*cell, setting)), colour);
                        if (next < Unreachable && next + 1 < best) {
                            best = next + 1;
                            changed = true;
                        }
                    }
                }
            }
        }
    }

    int distance(const Cell& cell, int colour) const
    {
        if (cell.first < 0 || cell.first >= width || cell.second < 0 || cell.second >= height)
            return Unreachable;
        return toGate[static_cast<std::size_t>((cell.second * width + cell.first) * ColourCount + colour)];
    }

    // The way a switch should stand for a crate of this colour: towards its
    // gate; failing that, off the belts rather than into a wrong gate.
    bool wantedSetting(const View& view, const Cell& at, const BoardObject& sw, int colour) const
    {
        const Cell ifTrue = stepFrom(at, exitDirection(sw, true));
        const Cell ifFalse = stepFrom(at, exitDirection(sw, false));
        const int viaTrue = distance(ifTrue, colour);
        const int viaFalse = distance(ifFalse, colour);
        if (viaTrue < Unreachable || viaFalse < Unreachable)
            return viaTrue <= viaFalse;
        const BoardObject* falseCell = view.at(ifFalse);
        return falseCell && falseCell->kind == Gate;
    }
};

const Distances& distancesFor(const View& view)
{
    static std::string layout;
    static std::unique_ptr<Distances> distances;
    std::string now = view.layout();
    if (!distances || now != layout) {
        distances.reset(new Distances(view));
        layout = std::move(now);
    }
    return *distances;
}

// The cell where a crate makes its next choice: the one it stands on while it
// waits, or the one it is heading for.
Cell nextChoice(const View& view, const BoardObject& crate, float& distanceToIt)
{
    const float x = crate.position.x;
    const float y = crate.position.y;
    const Cell here = cellOf(x, y);
    const bool onPoint = std::fabs(x - std::round(x)) < 0.001f && std::fabs(y - std::round(y)) < 0.001f;
    const BoardObject* standing = view.at(here);
    if (onPoint && standing && standing->kind == Conveyor) {
        distanceToIt = 0.0f;
        return here;
    }
    const int d = crate.direction;
    Cell ahead;
    if (d == DirectionRight)
        ahead = Cell(static_cast<int>(std::floor(x + 0.001f)) + 1, here.second);
    else if (d == DirectionLeft)
        ahead = Cell(static_cast<int>(std::ceil(x - 0.001f)) - 1, here.second);
    else if (d == DirectionUp)
        ahead = Cell(here.first, static_cast<int>(std::ceil(y - 0.001f)) - 1);
    else
        ahead = Cell(here.first, static_cast<int>(std::floor(y + 0.001f)) + 1);
    distanceToIt = std::fabs(static_cast<float>(ahead.first) - x) + std::fabs(static_cast<float>(ahead.second) - y);
    return ahead;
}

struct Need {
    float distance = 1e9f;
    bool setting = true;
    bool known = true;
};
}  // namespace

bool AutoPlayer::act()
{
    const BoardObject* urgent = choose();
    if (!urgent) {
        steps(1);
        return false;
    }
    tap(boardToScreen(urgent->position));
    return true;
}

const BoardObject* AutoPlayer::choose(const std::function<bool(const BoardObject& crate)>& colourKnown) const
{
    SceneGame& game = gameScene();
    const GameState& state = game.getState();
    if (game.isPaused() || game.isEnding())
        return nullptr;
    const View view(state);
    const Distances& distances = distancesFor(view);

    // For every switch, what the first crate to reach it needs.
    std::map<const BoardObject*, Need> needs;
    for (const BoardObject* crate : view.crates) {
        const bool known = !colourKnown || colourKnown(*crate);
        float travelled = 0.0f;
        Cell cell = nextChoice(view, *crate, travelled);
        std::map<const BoardObject*, bool> seen;
        for (int hop = 0; hop < Lookahead; ++hop) {
            const BoardObject* here = view.at(cell);
            if (!here || here->kind == Gate)
                break;
            bool setting = true;
            if (here->kind == Conveyor && here->isSwitch) {
                if (seen.count(here))
                    break;
                seen[here] = true;
                Need& need = needs[here];
                if (!known) {
                    // Where the crate goes from here depends on its colour.
                    if (travelled < need.distance)
                        need = {travelled, true, false};
                    break;
                }
                setting = distances.wantedSetting(view, cell, *here, crate->colour);
                if (travelled < need.distance)
                    need = {travelled, setting, true};
            }
            cell = stepFrom(cell, exitDirection(*here, setting));
            travelled += 1.0f;
        }
    }

    // Turn the most urgent switch that stands the wrong way.
    const BoardObject* urgent = nullptr;
    float urgentDistance = 1e9f;
    for (const auto& entry : needs) {
        if (entry.second.known && entry.first->switchState != entry.second.setting &&
            entry.second.distance < urgentDistance) {
            urgent = entry.first;
            urgentDistance = entry.second.distance;
        }
    }
    return urgent;
}

}  // namespace harness
