/*
 * Draws the full-screen 320 by 240 pictures: the level floor, the general backdrop, the splash,
 * the title menu, the name-entry keyboard and four tutorial pages in a keyboard and a pad version.
 * Local helpers do the shared work. floorTiles lays the isometric floor through boardX and boardY,
 * window frames a small Stage scene, and paragraph wraps text. The screens paste catalogue
 * pictures and use the MediaSet's fonts, so the set must already hold them when these run. Each
 * public function calls sanitise on its canvas before returning it.
 */
#include "Screens.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BoardPieces.h"
#include "Iso.h"
#include "Palette.h"
#include "Stage.h"
#include "Symbols.h"
#include "view/KeyboardLayout.h"

namespace screens {
namespace {
constexpr int W = 320;
constexpr int H = 240;

// A small fixed random sequence, so the textures come out the same every run.
class Dice {
public:
    explicit Dice(unsigned seed) : state(seed) {}
    // A linear congruential step; unsigned arithmetic wraps modulo 2^32. The result keeps the
    // higher bits (>> 16) because the low bits of such a generator repeat quickly. The result lies
    // in 0..n-1, so n must be positive.
    int roll(int n)
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
    }

private:
    unsigned state;
};

void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom)
{
    // The pattern spans y to y + h in user space, so the top colour lands on the rectangle's first
    // row whatever its position.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A raised panel: dark rim, face, a lighter top edge.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb face)
{
    // Four nested rounded rects. The light layer shows only as a 1 px top row, because the dark
    // layer starts 1 px lower. The dark layer shows as a 2 px bottom band, because the face ends
    // at y + h - 3. r must be at least 2 for the inner radius r - 2.
    roundedRect(cr, x, y, w, h, r);
    setColour(cr, palette::Outline);
    cairo_fill(cr);
    roundedRect(cr, x + 1, y + 1, w - 2, h - 2, r - 1);
    setColour(cr, mix(face, palette::White, 0.3));
    cairo_fill(cr);
    roundedRect(cr, x + 1, y + 2, w - 2, h - 3, r - 1);
    setColour(cr, shade(face, 0.7));
    cairo_fill(cr);
    roundedRect(cr, x + 2, y + 2, w - 4, h - 5, r - 2);
    setColour(cr, face);
    cairo_fill(cr);
}

// The board floor: cell diamonds in two tones on the game's own lattice.
void floorTiles(Canvas& c, Rgb a, Rgb b, Rgb line, unsigned seed)
{
    cairo_t* cr = c.cr();
    Dice dice(seed);
    // The loop covers a generous range of cells and skips any cell centre more than one tile
    // beyond the screen. For example, cell (0, 0) lies at (-200, 120) and is skipped, while cell
    // (5, 5) lies at (0, 120) and is drawn.
    for (int bx = -8; bx <= 26; ++bx)
        for (int by = -8; by <= 26; ++by) {
            const double x = boardX(bx, by), y = boardY(bx, by);
            if (x < -40 || x > W + 40 || y < -20 || y > H + 20)
                continue;
            const Iso iso{x, y};
            iso.rect(cr, -0.5, -0.5, 0.5, 0.5, 0.0);
            // For a negative bx + by, % yields -1, which is still true, so the two tones keep
            // alternating on both sides of zero.
            const Rgb base = (bx + by) % 2 ? a : b;
            // Tiles darken a little toward the screen's corners, which keeps the eye on the middle.
            const double dx = (x - W / 2.0) / W, dy = (y - H / 2.0) / H;
            // The falloff is 1 at the centre and 1 - 0.28 × 0.5 = 0.86 at a corner. The dice then
            // multiply by a factor from 0.97 to 1.01.
            const double falloff = 1.0 - 0.28 * (dx * dx + dy * dy);
            setColour(cr, shade(base, falloff * (0.97 + 0.01 * dice.roll(5))));
            cairo_fill(cr);
            // Only two edges of each diamond are stroked, so each shared edge gets a single line
            // from one of its two tiles rather than two.
            iso.moveTo(cr, -0.5, -0.5, 0.0);
            iso.lineTo(cr, 0.5, -0.5, 0.0);
            iso.lineTo(cr, 0.5, 0.5, 0.0);
            setColour(cr, line);
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        }
}

// Scales a keyed picture by a whole factor, optionally in one flat colour (for shadows).
void pasteScaled(Canvas& target, const Canvas& src, int x, int y, int scale, const Rgb* flat = nullptr)
{
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) {
            // Key pixels are skipped so the target shows through, and only the colour is copied.
            // Each remaining source pixel becomes a scale × scale block.
            if (src.isKey(sx, sy))
                continue;
            Rgb colour;
            int a;
            src.get(sx, sy, colour, a);
            if (flat)
                colour = *flat;
            for (int j = 0; j < scale; ++j)
                for (int i = 0; i < scale; ++i)
                    target.set(x + sx * scale + i, y + sy * scale + j, colour);
        }
}

// A big two-times word for the logo, with a deep shadow under it.
void logo(Canvas& target, const GlyphFont& font, const std::string& word, int cx, int y)
{
    // The word is set once at normal size with 8 px of slack on the right, then pasted doubled.
    Canvas line(font.width(word) + 8, font.height(), false);
    font.draw(line, word, 0, 0);
    const int w = font.width(word) + 3;
    // Starting at cx minus (width + 3) puts the doubled word, about twice the width, roughly
    // centred on cx.
    const int x = cx - w;
    const Rgb deep{120, 40, 20};
    // Four flat copies offset 4 to 1 px downward, deepest first, build a solid drop shadow. The
    // coloured word goes on top last.
    for (int d = 4; d >= 1; --d)
        pasteScaled(target, line, x, y + d, 2, &deep);
    pasteScaled(target, line, x, y, 2);
}

// Sets text in lines no wider than maxWidth; returns the y below the last line.
int paragraph(Canvas& c, const GlyphFont& font, const std::string& text, int x, int y, int maxWidth)
{
    const int pitch = font.height() + 1;
    std::string line, word;
    const auto flush = [&]() {
        font.draw(c, line, x, y);
        y += pitch;
        line.clear();
    };
    // Running to i == size makes the end of the text act like a space, so the last word is placed.
    // A word wider than maxWidth still goes on a line of its own. Empty text draws nothing and
    // returns y unchanged.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ') {
            word += text[i];
            continue;
        }
        const std::string candidate = line.empty() ? word : line + " " + word;
        // If adding the word would overflow, the current line is drawn first and the word starts
        // the next line.
        if (!line.empty() && font.width(candidate) > maxWidth)
            flush();
        line = line.empty() ? word : line + " " + word;
        word.clear();
    }
    if (!line.empty())
        flush();
    return y;
}

// A route drawn over a picture: a bright line with a dark edge and an arrow head.
void route(cairo_t* cr, const std::vector<std::pair<double, double>>& points)
{
    // Needs at least two points; the arrow head points along the last segment.
    const auto& a = points[points.size() - 2];
    const auto& b = points.back();
    const double angle = std::atan2(b.second - a.second, b.first - a.first);
    // The first pass draws a 5 px outline-coloured line with a head grown by 3 px. The second pass
    // draws a 2 px glow line over it.
    for (int pass = 0; pass < 2; ++pass) {
        const Rgb colour = pass == 0 ? palette::Outline : palette::Glow;
        const double grow = pass == 0 ? 1.5 : 0.0;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const bool last = i + 2 == points.size();
            // The last segment stops 6 px short of its end, so the round cap stays hidden under
            // the arrow head.
            const double ex = last ? b.first - 6 * std::cos(angle) : points[i + 1].first;
            const double ey = last ? b.second - 6 * std::sin(angle) : points[i + 1].second;
            cairo_move_to(cr, points[i].first, points[i].second);
            cairo_line_to(cr, ex, ey);
        }
        setColour(cr, colour);
        cairo_set_line_width(cr, 2 + 2 * grow);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        const double tip = 2 * grow;
        cairo_move_to(cr, b.first + tip * std::cos(angle), b.second + tip * std::sin(angle));
        // The head is a triangle whose sides lie 0.55 rad either side of the route direction, 9 px
        // long plus the growth.
        cairo_line_to(cr, b.first - (9 + tip) * std::cos(angle - 0.55), b.second - (9 + tip) * std::sin(angle - 0.55));
        cairo_line_to(cr, b.first - (9 + tip) * std::cos(angle + 0.55), b.second - (9 + tip) * std::sin(angle + 0.55));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// A framed window onto the factory floor, with a little scene in it.
void window(Canvas& c, const MediaSet& media, const Stage& stage, int x, int y, int w, int h, int dx, int dy)
{
    // Drawing into a separate canvas clips the scene to w × h. Seeding the floor with x + y gives
    // windows at different places different tile jitter.
    Canvas board(w, h, false);
    floorTiles(board, palette::Floor, palette::FloorAlt, {104, 118, 144}, static_cast<unsigned>(x + y));
    stage.draw(board, media, dx, dy);
    cairo_t* cr = c.cr();
    // A border 2 px wider on each side is filled first, so the pasted board leaves a 2 px frame.
    cairo_rectangle(cr, x - 2, y - 2, w + 4, h + 4);
    setColour(cr, palette::Outline);
    cairo_fill(cr);
    c.paste(board, x, y);
}

// The common frame of the four tutorial pages.
void pageFrame(Canvas& c, const MediaSet& media, const std::string& heading, int page, bool keys)
{
    cairo_t* cr = c.cr();
    verticalGradient(cr, 0, 0, W, H, {34, 52, 104}, {22, 30, 66});
    // The diagonals rise 1 px for every 2 px across, matching the board's diamonds. Starting at -H
    // makes them cover the left corner.
    for (int i = -H; i < W; i += 24) {
        cairo_move_to(cr, i, H);
        cairo_line_to(cr, i + H * 2, 0);
    }
    setColour(cr, {40, 60, 114});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    verticalGradient(cr, 0, 0, W, 32, {52, 84, 160}, {38, 62, 124});
    cairo_rectangle(cr, 0, 32, W, 2);
    setColour(cr, palette::Accent);
    cairo_fill(cr);
    media.font(2).drawCentred(c, heading, W / 2, 3);
    cairo_rectangle(cr, 0, 218, W, 22);
    setColour(cr, {18, 24, 52});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 218, W, 1);
    setColour(cr, {70, 90, 150});
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        // Four page dots in the footer; the current page's dot is larger and in the accent colour.
        cairo_arc(cr, 14 + 11 * i, 229, i + 1 == page ? 4 : 3, 0, 2 * M_PI);
        setColour(cr, i + 1 == page ? palette::Accent : Rgb{90, 104, 150});
        cairo_fill(cr);
    }
    const GlyphFont& small = media.font(0);
    const std::string press = keys ? "RETURN OR CLICK" : "B OR TAP";
    // The last page's hint sends the player to the menu instead of offering NEXT. The hint is
    // right-aligned 6 px from the edge.
    const std::string hint = press + (page < 4 ? ": NEXT   LEFT: BACK" : ": TO THE MENU");
    small.draw(c, hint, W - small.width(hint) - 6, 223);
}

// A direction pad with the pressed arm lit.
void dpad(cairo_t* cr, double cx, double cy)
{
    setColour(cr, palette::Outline);
    cairo_rectangle(cr, cx - 6, cy - 17, 12, 34);
    cairo_rectangle(cr, cx - 17, cy - 6, 34, 12);
    cairo_fill(cr);
    setColour(cr, {84, 92, 116});
    cairo_rectangle(cr, cx - 5, cy - 16, 10, 32);
    cairo_rectangle(cr, cx - 16, cy - 5, 32, 10);
    cairo_fill(cr);
    setColour(cr, {150, 160, 190});
    // Each triangle sits 12 px out along one arm and points outward. y is subtracted because
    // screen y grows downward: k=1 points up.
    for (int k = 0; k < 4; ++k) {
        const double a = k * M_PI / 2;
        const double tx = cx + 12 * std::cos(a), ty = cy - 12 * std::sin(a);
        cairo_move_to(cr, tx + 3 * std::cos(a), ty - 3 * std::sin(a));
        cairo_line_to(cr, tx - 3 * std::sin(a), ty - 3 * std::cos(a));
        cairo_line_to(cr, tx + 3 * std::sin(a), ty + 3 * std::cos(a));
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

// A round face button with its letter.
void faceButton(Canvas& c, const MediaSet& media, const std::string& letter, double cx, double cy, Rgb colour)
{
    cairo_t* cr = c.cr();
    cairo_arc(cr, cx, cy, 11, 0, 2 * M_PI);
    setColour(cr, palette::Outline);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 10, 0, 2 * M_PI);
    setColour(cr, colour);
    cairo_fill(cr);
    const GlyphFont& f = media.font(0);
    // The letter is centred on the button, nudged 1 px to the right.
    f.drawCentred(c, letter, static_cast<int>(cx) + 1, static_cast<int>(cy) - f.height() / 2);
}

// A key of a keyboard with its name, centred on (cx, cy), at least minWidth wide.
void keyCap(Canvas& c, const MediaSet& media, const std::string& name, double cx, double cy, int minWidth = 22)
{
    cairo_t* cr = c.cr();
    const GlyphFont& f = media.font(0);
    // The key is the label's width plus 10 px, but never narrower than minWidth.
    const double w = std::max(minWidth, f.width(name) + 10);
    roundedRect(cr, cx - w / 2, cy - 11, w, 22, 3);
    setColour(cr, palette::Outline);
    cairo_fill(cr);
    roundedRect(cr, cx - w / 2 + 1, cy - 10, w - 2, 20, 2);
    setColour(cr, {120, 130, 160});
    cairo_fill(cr);
    // The light face is 3 px shorter than the darker base, which leaves a lip at the bottom. The
    // label is raised 2 px to sit on the face.
    roundedRect(cr, cx - w / 2 + 1, cy - 10, w - 2, 17, 2);
    setColour(cr, {196, 204, 224});
    cairo_fill(cr);
    f.drawCentred(c, name, static_cast<int>(cx) + 1, static_cast<int>(cy) - 2 - f.height() / 2);
}

// An arrow key: a blank key with a triangle pointing a * 90 degrees anticlockwise from right.
void arrowKey(Canvas& c, const MediaSet& media, int a, double cx, double cy)
{
    keyCap(c, media, "", cx, cy, 19);
    cairo_t* cr = c.cr();
    // a=0 points right, 1 up, 2 left and 3 down. The tip lies 5 px out, and the base lies 3 px
    // behind the centre and 8 px wide.
    const double angle = a * M_PI / 2;
    const double x = cx, y = cy - 1.5;
    cairo_move_to(cr, x + 5 * std::cos(angle), y - 5 * std::sin(angle));
    cairo_line_to(cr, x - 4 * std::sin(angle) - 3 * std::cos(angle), y - 4 * std::cos(angle) + 3 * std::sin(angle));
    cairo_line_to(cr, x + 4 * std::sin(angle) - 3 * std::cos(angle), y + 4 * std::cos(angle) + 3 * std::sin(angle));
    cairo_close_path(cr);
    setColour(cr, palette::Outline);
    cairo_fill(cr);
}

// A pointing finger, for "touch here".
void finger(cairo_t* cr, double x, double y)
{
    setColour(cr, palette::Outline);
    roundedRect(cr, x - 4, y - 1, 8, 14, 3.5);
    // The outline shapes go first, and slightly smaller skin shapes go over them, leaving a dark
    // edge.
    cairo_fill(cr);
    roundedRect(cr, x - 5, y + 8, 15, 13, 4);
    cairo_fill(cr);
    setColour(cr, {255, 214, 180});
    roundedRect(cr, x - 3, y, 6, 12, 2.5);
    cairo_fill(cr);
    roundedRect(cr, x - 4, y + 9, 13, 11, 3);
    cairo_fill(cr);
}

}  // namespace

Canvas level()
{
    Canvas c(W, H, false);
    floorTiles(c, palette::Floor, palette::FloorAlt, {104, 118, 144}, 7);
    cairo_t* cr = c.cr();
    // A painted safety line round the edge of the hall floor, and the dock strip under the score.
    cairo_rectangle(cr, 0, H - 26, W, 26);
    setColour(cr, {62, 70, 94});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, H - 26, W, 2);
    setColour(cr, {148, 160, 186});
    cairo_fill(cr);
    // Starting at -10 cuts off the first accent trapezoid at the left edge. One trapezoid follows
    // every 16 px.
    for (int x = -10; x < W; x += 16) {
        cairo_move_to(cr, x, H - 24);
        cairo_line_to(cr, x + 8, H - 24);
        cairo_line_to(cr, x + 4, H - 20);
        cairo_line_to(cr, x - 4, H - 20);
        cairo_close_path(cr);
    }
    setColour(cr, palette::Accent);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, H - 20, W, 1);
    setColour(cr, {40, 44, 60});
    cairo_fill(cr);
    c.sanitise();
    return c;
}

Canvas general()
{
    Canvas c(W, H, false);
    cairo_t* cr = c.cr();
    verticalGradient(cr, 0, 0, W, H, {40, 62, 124}, {18, 26, 60});
    // Faint lattice of the board, as if the floor plan hung on the wall.
    for (int i = -H * 2; i < W + H * 2; i += 40) {
        cairo_move_to(cr, i, 0);
        cairo_line_to(cr, i + H * 2, H);
        cairo_move_to(cr, i, H);
        cairo_line_to(cr, i + H * 2, 0);
    }
    setColour(cr, {48, 72, 136});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    roundedRect(cr, 16, 30, W - 32, H - 34, 8);
    setColour(cr, {16, 22, 50});
    cairo_fill(cr);
    roundedRect(cr, 17, 31, W - 34, H - 36, 7);
    setColour(cr, {30, 42, 86});
    cairo_fill(cr);
    // A soft light band near the top of the panel, nothing that would fight the scrolling credits.
    verticalGradient(cr, 18, 32, W - 36, 40, {38, 54, 104}, {30, 42, 86});
    c.sanitise();
    return c;
}

Canvas splash(const MediaSet& media)
{
    Canvas c(W, H, false);
    cairo_t* cr = c.cr();
    verticalGradient(cr, 0, 0, W, H, {24, 34, 82}, {60, 100, 176});
    // Sun-burst behind the maker's emblem.
    for (int i = 0; i < 24; ++i) {
        // 24 sectors of π/12 each; only the first half of each sector is filled. The 400 px reach
        // passes the screen corners from (160, 52).
        const double a0 = i * M_PI / 12, a1 = a0 + M_PI / 24;
        cairo_move_to(cr, 160, 52);
        cairo_line_to(cr, 160 + 400 * std::cos(a0), 52 + 400 * std::sin(a0));
        cairo_line_to(cr, 160 + 400 * std::cos(a1), 52 + 400 * std::sin(a1));
        cairo_close_path(cr);
    }
    setColour(cr, {255, 255, 255}, 0.05);
    cairo_fill(cr);
    // Emblem: a gear with a little pyramid of crates in front of it.
    const double gx = 160, gy = 50;
    // The first pass fills the teeth and disc together, enlarged by 1.5 px, in the outline colour.
    // The second pass paints them again at normal size in steel, so a dark edge remains.
    for (int pass = 0; pass < 2; ++pass) {
        const double grow = pass == 0 ? 1.5 : 0.0;
        for (int i = 0; i < 12; ++i) {
            cairo_save(cr);
            cairo_translate(cr, gx, gy);
            cairo_rotate(cr, i * M_PI / 6);
            cairo_rectangle(cr, -5 - grow, -40 - grow, 10 + 2 * grow, 14);
            cairo_restore(cr);
        }
        cairo_arc(cr, gx, gy, 30 + grow, 0, 2 * M_PI);
        setColour(cr, pass == 0 ? palette::Outline : Rgb{206, 214, 232});
        cairo_fill(cr);
    }
    cairo_arc(cr, gx, gy, 24, 0, 2 * M_PI);
    setColour(cr, {150, 164, 196});
    cairo_fill(cr);
    // The crates form a pyramid: two side by side 34 px apart, and the third raised 19 px between
    // them.
    c.paste(media.get("crate blue"), 160 - 20 - 17, 46);
    c.paste(media.get("crate red"), 160 - 20 + 17, 46);
    c.paste(media.get("crate yellow"), 160 - 20, 27);
    // Factory roofs along the bottom: saw-tooth halls and chimneys.
    const Rgb hall{20, 28, 64};
    setColour(cr, hall);
    cairo_move_to(cr, 0, 218);
    // Each 32 px hall climbs from 188 to 176, then drops straight back down. Running to x == W
    // inclusive makes the last tooth run past the right edge.
    for (int x = 0; x <= W; x += 32) {
        cairo_line_to(cr, x, 188);
        cairo_line_to(cr, x + 24, 176);
        cairo_line_to(cr, x + 24, 188);
    }
    cairo_line_to(cr, W, 218);
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int x : {40, 120, 250}) {
        cairo_rectangle(cr, x, 150, 10, 40);
        cairo_fill(cr);
        cairo_rectangle(cr, x - 2, 148, 14, 4);
        cairo_fill(cr);
    }
    // Three lit windows per hall, 6 px apart. Their colour is set inside the loop because the
    // chimneys were filled in the hall colour.
    for (int x = 6; x < W; x += 32)
        for (int k = 0; k < 3; ++k) {
            cairo_rectangle(cr, x + 6 * k, 198, 4, 5);
            setColour(cr, {255, 210, 90});
            cairo_fill(cr);
        }
    cairo_rectangle(cr, 0, H - 20, W, 20);
    setColour(cr, {14, 18, 40});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, H - 20, W, 1);
    setColour(cr, palette::Accent);
    cairo_fill(cr);
    c.sanitise();
    return c;
}

Canvas title(const MediaSet& media)
{
    Canvas c(W, H, false);
    floorTiles(c, palette::Floor, palette::FloorAlt, {104, 118, 144}, 11);
    cairo_t* cr = c.cr();
    // A little working line on the right: truck, belts, two lit switches and three gates.
    Stage s(20, 20);
    s.truck(7, 13, 0);
    s.conveyor(8, 13, 0);
    s.switchTile(9, 13, 0, true, true);
    s.conveyor(9, 12, 1);
    s.gate(9, 11, 1, 1);
    s.conveyor(9, 14, 3);
    s.switchTile(9, 15, 3, false, true);
    s.conveyor(10, 15, 0);
    s.gate(11, 15, 0, 4);
    s.crate(9, 12.1, 1, 1);
    s.crate(9.9, 15, 4, 0);
    s.draw(c, media, -26, 0);
    // Title board along the top.
    verticalGradient(cr, 0, 0, W, 74, {40, 62, 124}, {24, 36, 80});
    cairo_rectangle(cr, 0, 74, W, 2);
    setColour(cr, palette::Outline);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 72, W, 2);
    setColour(cr, palette::Accent);
    cairo_fill(cr);
    logo(c, media.font(2), "PALLETTO", W / 2, 6);
    media.font(0).drawCentred(c, "SORT THE CRATES, RUN THE FACTORY", W / 2, 55);
    // The five menu plates in the bands the menu tests touches against
    // (SceneMenu: from y = 79, 32 pixels each, down to the screen's last row).
    const char* const labels[] = {"PLAY", "LEVELS", "HOW TO PLAY", "HIGHSCORE", "QUIT"};
    const Rgb faces[] = {{54, 160, 84}, {30, 150, 150}, {52, 110, 208}, {214, 140, 30}, {196, 60, 64}};
    const GlyphFont& small = media.font(0);
    for (int i = 0; i < 5; ++i) {
        // Each menu band is 32 px from y = 79. The plate starts 2 px into the band and is 28 px
        // tall, which leaves a 4 px gap between plates.
        const int top = 79 + 32 * i;
        panel(cr, 19, top + 2, 85, 28, 6, faces[i]);
        // The long label takes two lines: one line would fill the plate edge to edge.
        const std::string label = labels[i];
        // Labels longer than 9 characters split at their last space. "HOW TO PLAY" becomes "HOW
        // TO" over "PLAY", while "HIGHSCORE", at exactly 9 characters, stays on one line.
        const size_t split = label.size() > 9 ? label.rfind(' ') : std::string::npos;
        if (split == std::string::npos)
            small.drawCentred(c, label, 62, top + 2 + (25 - small.height()) / 2 + 1);
        else {
            small.drawCentred(c, label.substr(0, split), 62, top + 2 + 13 - small.height());
            small.drawCentred(c, label.substr(split + 1), 62, top + 2 + 12);
        }
    }
    c.sanitise();
    return c;
}

Canvas keyboard(const MediaSet& media)
{
    Canvas c(W, H, false);
    cairo_t* cr = c.cr();
    // Everything above the panel stays magenta, so the table shows through.
    roundedRect(cr, 2, 58, W - 4, H + 20, 10);
    setColour(cr, palette::Outline);
    cairo_fill(cr);
    roundedRect(cr, 3, 59, W - 6, H + 20, 9);
    setColour(cr, {96, 112, 150});
    cairo_fill(cr);
    roundedRect(cr, 3, 61, W - 6, H + 20, 9);
    setColour(cr, {56, 66, 100});
    cairo_fill(cr);
    const GlyphFont& small = media.font(0);
    const GlyphFont& medium = media.font(1);
    small.drawCentred(c, "NEW HIGHSCORE - ENTER YOUR NAME", W / 2, 64);
    // Name field; the game writes the name at (18, 87).
    roundedRect(cr, 10, 82, W - 20, 30, 4);
    setColour(cr, palette::Outline);
    cairo_fill(cr);
    roundedRect(cr, 11, 83, W - 22, 28, 3);
    setColour(cr, {14, 18, 40});
    cairo_fill(cr);
    cairo_rectangle(cr, 12, 108, W - 24, 2);
    setColour(cr, {40, 50, 90});
    cairo_fill(cr);
    // Keys come from the shared layout, so the picture matches the positions the game tests.
    // Widths come from keyWidth, and colours from the key type.
    for (const KeyLayout& k : KeyboardLayout) {
        const int w = keyWidth(k.type);
        const bool special = k.type != KeyType::Normal;
        const Rgb face = k.type == KeyType::Return ? Rgb{60, 164, 84}
            : k.type == KeyType::Backspace         ? Rgb{200, 80, 70}
            : k.type == KeyType::Space             ? Rgb{150, 162, 190}
                                                   : Rgb{214, 222, 238};
        roundedRect(cr, k.x, k.y, w, KeyHeight, 4);
        setColour(cr, palette::Outline);
        cairo_fill(cr);
        roundedRect(cr, k.x + 1, k.y + 1, w - 2, KeyHeight - 2, 3);
        setColour(cr, shade(face, 0.62));
        cairo_fill(cr);
        // The face is 3 px shorter than the shaded base, leaving a lip. A 1 px line near the top,
        // mixed toward white, lights its upper edge.
        roundedRect(cr, k.x + 1, k.y + 1, w - 2, KeyHeight - 5, 3);
        setColour(cr, face);
        cairo_fill(cr);
        cairo_rectangle(cr, k.x + 3, k.y + 2, w - 6, 1);
        setColour(cr, mix(face, palette::White, 0.6));
        cairo_fill(cr);
        const std::string label = k.type == KeyType::Backspace ? "DEL"
            : k.type == KeyType::Return                        ? "DONE"
            : k.type == KeyType::Space                         ? "SPACE"
                                                               : std::string(1, k.character);
        // The special keys show words in the small font, while normal keys show their character in
        // the medium font, centred within 25 px of the key's top.
        const GlyphFont& f = special ? small : medium;
        f.drawCentred(c, label, k.x + w / 2 + 1, k.y + (25 - f.height()) / 2 + 1);
    }
    c.sanitise();
    return c;
}

Canvas tutorial(const MediaSet& media, int page, bool keys)
{
    Canvas c(W, H, false);
    cairo_t* cr = c.cr();
    const GlyphFont& small = media.font(0);
    // Pages 1 to 3 are handled by number, and any other page value draws page 4.
    if (page == 1) {
        pageFrame(c, media, "THE GOAL", 1, keys);
        Stage s(20, 20);
        s.truck(5, 9, 0);
        for (int col = 6; col <= 8; ++col)
            s.conveyor(col, 9, 0);
        s.gate(9, 9, 0, 4);
        s.crate(6.3, 9, 4, 0);
        s.crate(8.2, 9, 4, 0);
        window(c, media, s, 10, 42, 156, 84, -28, -80);
        paragraph(c, small,
                  "TRUCKS BRING CRATES AND THE BELTS CARRY THEM. STEER EVERY CRATE INTO THE GATE OF ITS OWN COLOUR.",
                  174, 44, 140);
        small.drawCentred(c, "EACH COLOUR HAS ITS OWN SYMBOL:", W / 2, 134);
        for (int i = 0; i < ColourCount; ++i) {
            Stage g(20, 20);
            g.conveyor(8, 9, 0);
            g.gate(9, 9, 0, i);
            g.crate(8.25, 9, i, 0);
            // Each colour sample is drawn straight onto the page, moved 51 px further right per
            // colour.
            g.draw(c, media, 38 + 51 * i - 160, 204 - 130);
        }
    } else if (page == 2) {
        pageFrame(c, media, "SWITCHES", 2, keys);
        for (int side = 0; side < 2; ++side) {
            Stage s(20, 20);
            for (int col = 5; col <= 7; ++col)
                s.conveyor(col, 9, 0);
            // The two windows differ in which side the switch is lit for: true in the left window,
            // false in the right.
            s.switchTile(8, 9, 0, side == 0, true);
            s.conveyor(8, 8, 1);
            s.conveyor(8, 7, 1);
            s.conveyor(8, 10, 3);
            s.conveyor(8, 11, 3);
            s.crate(6, 9, 3, 0);
            const int x = 10 + 156 * side;
            window(c, media, s, x, 42, 144, 86, -68, -82);
            // The way the crate will go: in from the lower left, out up-left or down-right.
            const double sx = x + 72, sy = 42 + 43 - 7;
            if (side == 0)
                route(cr, {{sx - 22, sy + 11}, {sx - 4, sy + 2}, {sx - 26, sy - 9}, {sx - 46, sy - 19}});
            else
                route(cr, {{sx - 22, sy + 11}, {sx - 2, sy + 1}, {sx + 22, sy + 13}, {sx + 44, sy + 24}});
        }
        finger(cr, 290, 66);
        small.drawCentred(c, keys ? "CLICK" : "TAP", 292, 50);
        const int y =
            paragraph(c, small,
                      keys ? "A LIT SWITCH SENDS CRATES LEFT OR RIGHT. CLICK IT TO FLIP IT, OR PICK IT WITH "
                             "THE ARROW KEYS AND FLIP IT WITH RETURN."
                           : "A LIT SWITCH SENDS CRATES LEFT OR RIGHT. TAP IT TO FLIP IT, OR PICK IT WITH THE "
                             "D-PAD AND FLIP IT WITH B.",
                      12, 136, keys ? 242 : 250);
        // paragraph returns the y below its last line, so this text follows 4 px after the first
        // block however many lines it took.
        paragraph(c, small, "A CRATE TURNS THE WAY THE SWITCH POINTS AS IT ARRIVES.", 12, y + 4, 250);
        if (keys) {
            // The four arrow keys form an inverted T: up above, and left, down and right 20 px
            // apart below, with RETURN under them.
            arrowKey(c, media, 1, 289, 142);
            arrowKey(c, media, 2, 269, 164);
            arrowKey(c, media, 3, 289, 164);
            arrowKey(c, media, 0, 309, 164);
            keyCap(c, media, "RETURN", 289, 196);
        } else {
            dpad(cr, 290, 152);
            faceButton(c, media, "B", 290, 192, {232, 72, 64});
        }
    } else if (page == 3) {
        pageFrame(c, media, "SCORE AND LIVES", 3, keys);
        // Three stars staggered beside the scoring text.
        c.paste(media.get("star"), 14, 44);
        c.paste(media.get("star"), 30, 52);
        c.paste(media.get("star"), 20, 60);
        paragraph(c, small, "RIGHT GATE: THE CRATE SCORES. EVERY SWITCH IT PASSED ADDS 25.", 62, 44, 250);
        c.paste(media.get("life shadow"), 18, 86);
        // A life picture next to the empty slots, showing a lost crate beside the shadows of two
        // others.
        c.paste(media.get("life"), 7, 82);
        c.paste(media.get("life shadow"), 34, 86);
        paragraph(c, small, "WRONG GATE: YOU LOSE A LIFE. THE FIFTH LOST CRATE ENDS THE GAME.", 62, 86, 250);
        c.paste(media.get("truck 0"), 4, 118);
        // The truck text wraps at 240 px, and the line about belts speeding up follows 6 px below
        // it.
        const int y = paragraph(c, small,
                                "TRUCKS COME BACK TILL THE DAY'S LOADS RUN OUT. EMPTY TRUCKS AND CLEAR BELTS WIN THE "
                                "LEVEL.",
                                72, 128, 240);
        paragraph(c, small, "BELTS SPEED UP AS YOU PLAY.", 72, y + 6, 240);
    } else {
        pageFrame(c, media, "PAUSE AND MORE", 4, keys);
        c.paste(media.get("button pause"), 14, 42);
        paragraph(c, small,
                  keys ? "ESCAPE OR THE PAUSE BUTTON: PAUSE AND PLAY ON."
                       : "START OR THE PAUSE BUTTON: PAUSE AND PLAY ON.",
                  50, 42, 262);
        c.paste(media.get("button quit"), 14, 82);
        paragraph(c, small,
                  keys ? "WHILE PAUSED, BACKSPACE OR THE QUIT BUTTON END THE GAME."
                       : "WHILE PAUSED, X, LEFT AND B, OR THE QUIT BUTTON END THE GAME.",
                  50, 82, 262);
        if (keys) {
            // On the keyboard page the volume and frame-rate controls are key caps. The pad page
            // shows round face buttons instead.
            keyCap(c, media, "-", 20, 130);
            keyCap(c, media, "+", 44, 130);
            paragraph(c, small, "+ AND - KEYS: SOUND LOUDER OR SOFTER. F11: FULLSCREEN.", 64, 124, 248);
            keyCap(c, media, "TAB", 32, 166);
            paragraph(c, small, "HOLD TAB TO SEE THE FRAME RATE.", 64, 160, 248);
        } else {
            faceButton(c, media, "-", 20, 130, {150, 162, 190});
            faceButton(c, media, "+", 44, 130, {150, 162, 190});
            paragraph(c, small, "VOLUME BUTTONS: SOUND LOUDER OR SOFTER.", 64, 124, 248);
            faceButton(c, media, "L", 32, 166, {150, 162, 190});
            paragraph(c, small, "HOLD L TO SEE THE FRAME RATE.", 64, 160, 248);
        }
        // The credits line runs almost the full width (292 px) at the foot of the page.
        paragraph(c, small,
                  keys ? "ESCAPE IN THE MENU: THE CREDITS. THERE ESCAPE QUITS, RETURN GOES BACK."
                       : "START IN THE MENU: THE CREDITS. THERE START QUITS, B GOES BACK.",
                  14, 186, 292);
    }
    c.sanitise();
    return c;
}
}  // namespace screens
