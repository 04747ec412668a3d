/*
 * Builds an isometric board: the placement methods add Items and mark tile cells, and crates add
 * only Items. draw sorts all Items by a depth key, asks pictureOf for each Item's catalogue name,
 * and pastes the picture with an origin chosen by kind and direction. pictureOf reads the tile
 * marks to choose conveyor shapes, so every tile must be placed before draw is called.
 */
#include "Stage.h"

#include <algorithm>

#include "Iso.h"
#include "Palette.h"

namespace {
// Indexed by Kind in declaration order: Conveyor 0, Crate 6, Gate 6.8, GateBackground 0, Truck 30.
double bias(int kind)
{
    static const double biases[] = {0.0, 6.0, 6.8, 0.0, 30.0};
    return biases[kind];
}
}  // namespace

void Stage::conveyor(int c, int r, int direction)
{
    items.push_back({Conveyor, double(c), double(r), direction, 0, false, true, false});
    // The tile index is row-major. The caller must keep (c, r) inside the board, because only
    // truck checks bounds.
    tiles[static_cast<size_t>(r * width + c)] = 1;
}

void Stage::switchTile(int c, int r, int direction, bool on, bool lit)
{
    items.push_back({Conveyor, double(c), double(r), direction, 0, true, on, lit});
    tiles[static_cast<size_t>(r * width + c)] = 1;
}

void Stage::gate(int c, int r, int variant, int colour)
{
    items.push_back({Gate, double(c), double(r), variant, colour, false, false, false});
    items.push_back({GateBackground, double(c), double(r), variant, colour, false, false, false});
    // Three Items share the tile: the gate, its background, and a conveyor underneath that uses
    // the gate's variant as its direction.
    items.push_back({Conveyor, double(c), double(r), variant, 0, false, true, false});
    tiles[static_cast<size_t>(r * width + c)] = 1;
}

void Stage::truck(int c, int r, int direction)
{
    items.push_back({Truck, double(c), double(r), direction, 0, false, false, false});
    // Trucks may stand off the board. In that case they are drawn but mark no tile.
    if (c >= 0 && r >= 0 && c < width && r < height)
        tiles[static_cast<size_t>(r * width + c)] = 1;
}

void Stage::crate(double bx, double by, int colour, int direction)
{
    items.push_back({Crate, bx, by, direction, colour, false, false, false});
}

bool Stage::occupied(int c, int r) const
{
    return c >= 0 && r >= 0 && c < width && r < height && tiles[static_cast<size_t>(r * width + c)];
}

std::string Stage::pictureOf(const Item& item) const
{
    const std::string colour = colourName(item.colour);
    const int d = item.direction;
    switch (item.kind) {
    case Crate: return "crate " + colour;
    case Gate: return "gate " + std::to_string(d) + " " + colour;
    case GateBackground: return "gate bg " + std::to_string(d) + " " + colour;
    case Truck: return "truck " + std::to_string(d);
    case Conveyor: break;
    }
    if (item.isSwitch)
        return "conveyor " + std::to_string(item.on ? d : (d + 1) % 4) + " turn" + (item.lit ? " high" : "");
    // Neighbour order is k = 0 column + 1, 1 row − 1, 2 column − 1, 3 row + 1. The tile at (d + k)
    // % 4 is the neighbour at that turn from direction d.
    static const int steps[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    const int c = static_cast<int>(item.bx), r = static_cast<int>(item.by);
    bool n[4];
    for (int k = 0; k < 4; ++k)
        n[k] = occupied(c + steps[k][0], r + steps[k][1]);
    const bool side1 = n[(d + 1) % 4], back = n[(d + 2) % 4], side3 = n[(d + 3) % 4];
    // A feed from exactly one side, with nothing behind, picks a turn piece. For example, d = 0
    // with only the tile above occupied gives "conveyor 3 turn". The tile ahead is never
    // consulted.
    if (side1 && !back && !side3)
        return "conveyor " + std::to_string((d + 3) % 4) + " turn";
    if (side3 && !side1 && !back)
        return "conveyor " + std::to_string((d + 2) % 4) + " turn";
    const bool along02 = d == 0 || d == 2;
    // After the turn checks, a full four-way neighbourhood gives a cross, a side neighbour gives a
    // junction piece, and anything else gives a straight piece for the axis.
    if (n[0] && n[1] && n[2] && n[3])
        return along02 ? "conveyor 02 cross" : "conveyor 13 cross";
    if (along02 && n[1])
        return "conveyor 02 con 1";
    if (along02 && n[3])
        return "conveyor 02 con 3";
    if (!along02 && n[2])
        return "conveyor 13 con 2";
    if (!along02 && n[0])
        return "conveyor 13 con 0";
    return along02 ? "conveyor 02" : "conveyor 13";
}

void Stage::draw(Canvas& target, const MediaSet& media, int dx, int dy) const
{
    std::vector<const Item*> order;
    for (const Item& item : items)
        order.push_back(&item);
    const auto key = [](const Item* i) {
        const double ex = i->bx - 18.0, ey = i->by;
        // Depth is the squared distance from (18, 0) plus the squared bias. Larger keys are drawn
        // later, on top. The stable sort keeps insertion order for equal keys, such as the gate
        // background and its conveyor.
        return ex * ex + ey * ey + bias(i->kind) * bias(i->kind);
    };
    std::stable_sort(order.begin(), order.end(), [&](const Item* a, const Item* b) { return key(a) < key(b); });
    for (const Item* item : order) {
        const Canvas& picture = media.get(pictureOf(*item));
        const int w = picture.width(), h = picture.height();
        // The game's origin rule, with the shifted truck of direction 0.
        double ox = (item->direction == 0 || item->direction == 3) ? 20.0 : w - 20.0;
        double oy = h - 10.0;
        if (item->kind == Truck && item->direction == 0) {
            ox += 20.0;
            oy -= 10.0;
        }
        double px = boardX(item->bx, item->by), py = boardY(item->bx, item->by);
        // Crates are raised 5 px so they sit on the belt surface.
        if (item->kind == Crate)
            py -= 5.0;
        if (item->kind == Truck && item->direction == 1) {
            // A truck of direction 1 is positioned at the tile below its own.
            px = boardX(item->bx, item->by + 1);
            py = boardY(item->bx, item->by + 1);
        }
        // dx and dy are added after truncation, so whole-pixel shifts never change the rounding.
        target.paste(picture, static_cast<int>(px - ox) + dx, static_cast<int>(py - oy) + dy);
    }
}
