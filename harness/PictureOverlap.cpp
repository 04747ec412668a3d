#include "PictureOverlap.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "PicturePixels.h"
#include "ResourceManager.h"
#include "rules/Board.h"
#include "rules/BoardObject.h"
#include "rules/Direction.h"
#include "view/BoardPictures.h"
#include "view/DepthOrder.h"
#include "view/MediaCatalogue.h"

namespace {

struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // The colour shown at (x, y) of the picture, 0 where it is transparent.
    std::uint32_t at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<std::size_t>(y * width + x)] : 0;
    }
};

// The catalogue picture of that name, read once; null when it cannot be read.
const Mask* maskOf(const std::string& name)
{
    static std::map<std::string, Mask> masks;
    const auto known = masks.find(name);
    if (known != masks.end())
        return known->second.width > 0 ? &known->second : nullptr;
    Mask& mask = masks[name];
    for (const ResourceManager::ImageEntry& entry : mediaCatalogue().images) {
        if (entry.name == name && !readPicturePixels(entry.file, mask.width, mask.height, mask.pixels))
            mask = Mask();
    }
    return mask.width > 0 ? &mask : nullptr;
}

// One drawn picture of a gate or switch, placed on the screen, with its place
// in the drawing order; a switch may show any of its curves.
struct Piece {
    int cell = 0;
    float depth = 0.0f;
    int order = 0;
    int left = 0;
    int top = 0;
    std::vector<const Mask*> masks;
};

// Pixels of `below` (shown as `b`) that `above` (shown as `a`) covers with another colour.
int hiddenPixels(const Piece& below, const Mask& b, const Piece& above, const Mask& a)
{
    const int left = std::max({below.left, above.left, 0});
    const int top = std::max({below.top, above.top, 0});
    const int right = std::min({below.left + b.width, above.left + a.width, 320});
    const int bottom = std::min({below.top + b.height, above.top + a.height, 240});
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint32_t under = b.at(x - below.left, y - below.top);
            const std::uint32_t over = a.at(x - above.left, y - above.top);
            if (under && over && under != over)
                ++count;
        }
    }
    return count;
}

// A piece placed as the game places its object: its origin comes from the
// picture the object is made with, which for a switch is the straight belt.
bool place(Piece& piece, const PlacedCode& code, const std::string& setupPicture, const std::vector<std::string>& shown,
           int kind)
{
    const Mask* setup = maskOf(setupPicture);
    if (!setup)
        return false;
    for (const std::string& name : shown) {
        const Mask* mask = maskOf(name);
        if (!mask)
            return false;
        piece.masks.push_back(mask);
    }
    const tovi::Vector2f origin =
        spriteOrigin(kind, code.code.direction, static_cast<float>(setup->width), static_cast<float>(setup->height));
    const tovi::Vector2f cell(static_cast<float>(code.column), static_cast<float>(code.row));
    const tovi::Vector2f screen = boardToScreen(cell);
    piece.left = static_cast<int>(screen.x) - static_cast<int>(origin.x);
    piece.top = static_cast<int>(screen.y) - static_cast<int>(origin.y);
    piece.depth = depthKeyAt(cell, kind);
    return true;
}

// The pieces of every code, in the codes' order: a gate's back wall and
// front, a switch with every curve it may show.
bool makePieces(const std::vector<PlacedCode>& codes, std::vector<Piece>& pieces)
{
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const PlacedCode& code = codes[i];
        const int d = code.code.direction;
        Piece piece;
        piece.cell = static_cast<int>(i);
        if (code.code.kind == Gate) {
            const std::string rest = std::to_string(d) + " " + colourName(code.code.colour);
            // The back wall is drawn with the belts, the front with the crates' bias.
            Piece back = piece;
            back.order = 2 * piece.cell;
            if (!place(back, code, "gate bg " + rest, {"gate bg " + rest}, GateBackground))
                return false;
            pieces.push_back(back);
            piece.order = 2 * piece.cell + 1;
            if (!place(piece, code, "gate " + rest, {"gate " + rest}, Gate))
                return false;
        } else {
            std::vector<std::string> shown;
            for (int curve : {d, turnDirection(d, 1)})
                for (const char* lit : {"", " high"})
                    shown.push_back("conveyor " + std::to_string(curve) + " turn" + lit);
            piece.order = 2 * piece.cell;
            if (!place(piece, code, (d == 0 || d == 2) ? "conveyor 02" : "conveyor 13", shown, Conveyor))
                return false;
        }
        pieces.push_back(piece);
    }
    return true;
}

}  // namespace

bool findHiddenPictures(const std::vector<PlacedCode>& codes, std::vector<HiddenPicture>& hidden)
{
    std::vector<Piece> pieces;
    if (!makePieces(codes, pieces))
        return false;
    // The scene's order: by depth, equal depths in table order.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.depth < b.depth || (a.depth == b.depth && a.order < b.order);
    });

    // The worst case over the curves the switches may show.
    std::map<std::pair<int, int>, int> covered;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& below = pieces[i];
            const Piece& above = pieces[j];
            if (below.cell == above.cell)
                continue;
            int worst = 0;
            for (const Mask* b : below.masks)
                for (const Mask* a : above.masks)
                    worst = std::max(worst, hiddenPixels(below, *b, above, *a));
            covered[{below.cell, above.cell}] += worst;
        }
    }
    for (const auto& entry : covered) {
        if (entry.second <= HiddenPixelLimit)
            continue;
        const PlacedCode& below = codes[static_cast<std::size_t>(entry.first.first)];
        const PlacedCode& above = codes[static_cast<std::size_t>(entry.first.second)];
        hidden.push_back({below.column, below.row, above.column, above.row, entry.second});
    }
    return true;
}

namespace {

// The pieces of one code that show together: a gate's back and front, or one
// curve of a switch; a switch gives one set for each curve it may show.
std::vector<std::vector<std::pair<const Piece*, const Mask*>>> looksOf(const std::vector<Piece>& pieces, int cell)
{
    std::vector<std::vector<std::pair<const Piece*, const Mask*>>> looks;
    std::vector<std::pair<const Piece*, const Mask*>> layers;
    for (const Piece& piece : pieces) {
        if (piece.cell != cell)
            continue;
        if (piece.masks.size() == 1) {
            layers.push_back({&piece, piece.masks.front()});
            continue;
        }
        for (const Mask* mask : piece.masks)
            looks.push_back({{&piece, mask}});
    }
    if (!layers.empty())
        looks.push_back(layers);
    return looks;
}

// The screen pixels a look covers, clipped to the screen, and the box around them.
struct Shown {
    std::vector<std::pair<int, int>> pixels;
    int left = 320, top = 240, right = -1, bottom = -1;
};

Shown shownOf(const std::vector<std::pair<const Piece*, const Mask*>>& look)
{
    Shown shown;
    std::map<std::pair<int, int>, bool> seen;
    for (const auto& layer : look) {
        const Piece& piece = *layer.first;
        const Mask& mask = *layer.second;
        for (int y = 0; y < mask.height; ++y) {
            for (int x = 0; x < mask.width; ++x) {
                if (!mask.at(x, y))
                    continue;
                const int sx = piece.left + x;
                const int sy = piece.top + y;
                shown.left = std::min(shown.left, sx);
                shown.top = std::min(shown.top, sy);
                shown.right = std::max(shown.right, sx);
                shown.bottom = std::max(shown.bottom, sy);
                if (sx >= 0 && sy >= 0 && sx < 320 && sy < 240 && !seen[{sx, sy}]) {
                    seen[{sx, sy}] = true;
                    shown.pixels.push_back({sx, sy});
                }
            }
        }
    }
    return shown;
}

}  // namespace

bool findPicturesUnderTrucks(const std::vector<PlacedCode>& codes, const std::vector<ParkedTruck>& trucks,
                             std::vector<PictureUnderTruck>& under)
{
    std::vector<Piece> pieces;
    if (!makePieces(codes, pieces))
        return false;
    for (const ParkedTruck& truck : trucks) {
        const std::string name = "truck " + std::to_string(truck.direction);
        const Mask* mask = maskOf(name);
        if (!mask)
            return false;
        const tovi::Vector2f origin =
            spriteOrigin(Truck, truck.direction, static_cast<float>(mask->width), static_cast<float>(mask->height));
        const tovi::Vector2f home(static_cast<float>(truck.column), static_cast<float>(truck.row));
        // A truck driving up is drawn one row below the cell it stands in.
        const tovi::Vector2f screen =
            boardToScreen(truck.direction == 1 ? tovi::Vector2f(home.x, home.y + 1.0f) : home);
        const int left = static_cast<int>(screen.x) - static_cast<int>(origin.x);
        const int top = static_cast<int>(screen.y) - static_cast<int>(origin.y);
        const float depth = depthKeyAt(home, Truck);
        for (std::size_t cell = 0; cell < codes.size(); ++cell) {
            int worst = 0;
            int shownPixels = 0;
            for (const auto& look : looksOf(pieces, static_cast<int>(cell))) {
                // The truck hides only what is drawn before it.
                if (std::any_of(look.begin(), look.end(), [depth](const std::pair<const Piece*, const Mask*>& l) {
                        return l.first->depth >= depth;
                    }))
                    continue;
                const Shown shown = shownOf(look);
                int covered = 0;
                for (const auto& p : shown.pixels)
                    if (mask->at(p.first - left, p.second - top))
                        ++covered;
                if (covered * std::max(shownPixels, 1) >= worst * std::max(static_cast<int>(shown.pixels.size()), 1)) {
                    worst = covered;
                    shownPixels = static_cast<int>(shown.pixels.size());
                }
            }
            if (worst > 0)
                under.push_back({codes[cell].column, codes[cell].row, truck.column, truck.row, worst, shownPixels});
        }
    }
    return true;
}

bool findPicturesAtScreenEdge(const std::vector<PlacedCode>& codes, std::vector<PlacedCode>& atEdge)
{
    std::vector<Piece> pieces;
    if (!makePieces(codes, pieces))
        return false;
    for (std::size_t cell = 0; cell < codes.size(); ++cell) {
        bool touches = false;
        for (const auto& look : looksOf(pieces, static_cast<int>(cell))) {
            const Shown shown = shownOf(look);
            touches = touches || shown.left <= 0 || shown.top <= 0 || shown.right >= 319 || shown.bottom >= 239;
        }
        if (touches)
            atEdge.push_back(codes[cell]);
    }
    return true;
}
