/*
 * Turns one fixed-size strike of a FreeType face into a map of outlined, magenta-keyed glyph
 * canvases. build loads each character as a monochrome bitmap, trims it to its inked columns, and
 * fits all glyphs into a single band of rows. That band runs from the top of 'A' to the lowest ink
 * among the game characters, plus one outline row above and one below. It then paints each glyph
 * with a vertical gradient, outlines and sanitises it. glyph, width and draw all advance by
 * picture width minus overlap, and they need build to have succeeded first.
 */
#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

namespace {
// The outline every glyph gets, so text reads on light and dark backgrounds alike.
const Rgb Ink{22, 18, 38};

// Extra signs that only the pictures use (the game draws the 44 of gameCharacters).
const std::string PictureSigns = "!?+'()<>=%&#*";

// A blank or unloadable character keeps width 0 and no rows.
struct Bitmap {
    int width = 0;
    int top = 0;  // row of the cell
    std::vector<std::vector<bool>> rows;
};
}  // namespace

const std::string& GlyphFont::gameCharacters()
{
    static const std::string list = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ /.,:;-\"";
    return list;
}

bool GlyphFont::build(const std::string& fontPath, const FontStyle& style, std::string& why)
{
    overlap = style.overlap;
    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        why = "FreeType does not start";
        return false;
    }
    FT_Face face;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face)) {
        why = "cannot open " + fontPath;
        FT_Done_FreeType(library);
        return false;
    }
    // If several strikes share the height, the last one wins.
    int strike = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].height == style.strikeHeight)
            strike = i;
    if (strike < 0 || FT_Select_Size(face, strike)) {
        why = fontPath + " has no strike of height " + std::to_string(style.strikeHeight);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return false;
    }
    // The metrics are 26.6 fixed point, so shifting right by 6 gives whole pixels. ascender minus
    // bitmap_top is the glyph's first bitmap row, counted from the top of the cell.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);

    // Cut every glyph to its inked columns; rows keep the cell's baseline.
    std::map<char, Bitmap> cut;
    const std::string all = gameCharacters() + PictureSigns;
    for (char c : all) {
        Bitmap b;
        if (c != ' ' &&
            !FT_Load_Char(face, static_cast<FT_ULong>(static_cast<unsigned char>(c)),
                          FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            const int cellTop = ascender - face->glyph->bitmap_top;
            int minX = 1 << 20, maxX = -1;
            // A mono bitmap packs eight pixels per byte, most significant bit first, with pitch
            // bytes per row.
            for (unsigned r = 0; r < bm.rows; ++r)
                for (unsigned x = 0; x < bm.width; ++x)
                    if ((bm.buffer[r * static_cast<unsigned>(bm.pitch) + x / 8] >> (7 - x % 8)) & 1) {
                        minX = std::min(minX, static_cast<int>(x));
                        maxX = std::max(maxX, static_cast<int>(x));
                    }
            if (maxX >= 0) {
                b.width = maxX - minX + 1;
                b.top = cellTop;
                for (unsigned r = 0; r < bm.rows; ++r) {
                    std::vector<bool> row(static_cast<size_t>(b.width));
                    for (int x = 0; x < b.width; ++x) {
                        const unsigned bx = static_cast<unsigned>(x + minX);
                        row[static_cast<size_t>(x)] =
                            (bm.buffer[r * static_cast<unsigned>(bm.pitch) + bx / 8] >> (7 - bx % 8)) & 1;
                    }
                    b.rows.push_back(row);
                }
            }
            // A monospaced face draws the hyphen as wide as a letter; a proportional font wants it shorter.
            if (c == '-' && b.width > 4) {
                // Keeps about two thirds of the columns, centred: a width of 7 keeps 5 columns
                // starting at column 1.
                const int keep = (b.width * 2 + 2) / 3, cut0 = (b.width - keep) / 2;
                for (std::vector<bool>& row : b.rows)
                    row = std::vector<bool>(row.begin() + cut0, row.begin() + cut0 + keep);
                b.width = keep;
            }
        }
        cut[c] = b;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // One band of rows for the whole size, from the capitals' top to the lowest tail. The double
    // quote stands higher than the capitals in Terminus; it is lowered to their top so that lines
    // stay short enough to stack 20 px apart.
    const auto inkTop = [](const Bitmap& b) {
        for (size_t r = 0; r < b.rows.size(); ++r)
            if (std::find(b.rows[r].begin(), b.rows[r].end(), true) != b.rows[r].end())
                return b.top + static_cast<int>(r);
        return 1 << 20;
    };
    // A glyph whose ink starts above the top of 'A' has its top pushed down to that row.
    const int first = inkTop(cut['A']);
    int last = -1;
    for (char c : all) {
        Bitmap& b = cut[c];
        if (inkTop(b) < first && inkTop(b) != 1 << 20)
            b.top += first - inkTop(b);
    }
    for (char c : gameCharacters()) {
        const Bitmap& b = cut[c];
        for (size_t r = 0; r < b.rows.size(); ++r)
            if (std::find(b.rows[r].begin(), b.rows[r].end(), true) != b.rows[r].end())
                last = std::max(last, b.top + static_cast<int>(r));
    }
    // The two extra rows hold the outline, so ink lands on rows 1 to rows - 2.
    rows = last - first + 1 + 2;

    for (char c : all) {
        const Bitmap& b = cut[c];
        // The width is the ink width plus two outline columns plus the style gap.
        const int width = c == ' ' ? style.spaceWidth : b.width + 2 + style.gap;
        Canvas g(width, rows, false);
        for (size_t r = 0; r < b.rows.size(); ++r) {
            // Ink rows outside the band, such as picture-sign tails below every game character,
            // are dropped.
            const int y = b.top + static_cast<int>(r) - first + 1;
            if (y < 1 || y > rows - 2)
                continue;
            // t runs from 0 on the first ink row to 1 on the last: with 14 rows, y = 1 gives 0 and
            // y = 12 gives 11 / 11. The max guards a band too short to divide by.
            const double t = static_cast<double>(y - 1) / std::max(1, rows - 3);
            for (int x = 0; x < b.width; ++x)
                if (b.rows[r][static_cast<size_t>(x)])
                    g.set(x + 1, y, mix(style.top, style.bottom, t));
        }
        g.outline(Ink, true);
        g.sanitise();
        glyphs.emplace(c, g);
    }
    return true;
}

// Lowercase maps to uppercase. Unknown characters draw as the blank, and at(' ') throws if build
// never ran.
const Canvas& GlyphFont::glyph(char c) const
{
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 0x20);
    const auto found = glyphs.find(c);
    return found != glyphs.end() ? found->second : glyphs.at(' ');
}

// With widths 8 and 9 and overlap 1, "AB" measures 7 + 8 = 15.
int GlyphFont::width(const std::string& text) const
{
    int pen = 0;
    for (char c : text)
        pen += glyph(c).width() - overlap;
    return pen;
}

void GlyphFont::draw(Canvas& target, const std::string& text, int x, int y) const
{
    int pen = 0;
    for (char c : text) {
        const Canvas& g = glyph(c);
        target.paste(g, x + pen, y);
        pen += g.width() - overlap;
    }
}

// Integer halving: a width of 15 centred on 40 starts at 33.
void GlyphFont::drawCentred(Canvas& target, const std::string& text, int cx, int y) const
{
    draw(target, text, cx - width(text) / 2, y);
}
