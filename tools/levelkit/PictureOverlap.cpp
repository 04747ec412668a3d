#include "PictureOverlap.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Board.h"
#include "BoardObject.h"
#include "BoardPictures.h"
#include "DepthOrder.h"
#include "Direction.h"
#include "MediaCatalogue.h"
#include "PicturePixels.h"
#include "ResourceManager.h"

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

}  // namespace

bool findHiddenPictures(const std::vector<PlacedCode>& codes, std::vector<HiddenPicture>& hidden)
{
    std::vector<Piece> pieces;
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
