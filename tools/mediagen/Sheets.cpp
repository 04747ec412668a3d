/*
 * Composes mock-ups of the game's screens and a contact sheet of the catalogue pictures, then
 * writes them as PNG files. Each screen is built at 320×240 from MediaSet pictures and fonts,
 * using the game's own placement rules (the sprite helper and Stage::draw). It is then cut to
 * 5-6-5 colour by quantised and doubled by enlarged before saving. writeSheets builds every
 * picture in memory first and writes them only afterwards, in list order.
 */
#include "Sheets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Iso.h"
#include "Palette.h"
#include "ResourceManager.h"
#include "Stage.h"
#include "Version.h"
#include "view/MediaCatalogue.h"

namespace {
// Logical screen size that every mock-up is composed at; the saved screen shots are twice this.
constexpr int W = 320;
constexpr int H = 240;

// Places a picture the way the game's RenderWindow::draw does: position minus origin, truncated.
void sprite(Canvas& screen, const Canvas& picture, double x, double y, double ox = 0, double oy = 0)
{
    // Truncation toward zero happens after the subtraction, so a centre of 10.5 with origin 3.0
    // lands at column 7.
    screen.paste(picture, static_cast<int>(x - ox), static_cast<int>(y - oy));
}

// What the 16-bit screen shows: every colour cut to 5-6-5.
Canvas quantised(const Canvas& screen)
{
    Canvas out(screen.width(), screen.height(), false);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            Rgb c;
            int a;
            screen.get(x, y, c, a);
            // Keeps the top 5 (or 6) bits and copies the highest bits into the freed low bits, so
            // full white stays 255. For example, red 200 becomes 200 | 6 = 206.
            out.set(x, y, {(c.r & 0xf8) | (c.r >> 5), (c.g & 0xfc) | (c.g >> 6), (c.b & 0xf8) | (c.b >> 5)});
        }
    return out;
}

// Nearest-neighbour enlargement: each source pixel becomes a scale × scale block, and alpha is
// dropped because the result is opaque.
Canvas enlarged(const Canvas& src, int scale)
{
    Canvas out(src.width() * scale, src.height() * scale, false);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            Rgb c;
            int a;
            // Integer division maps output pixels back to the source. With scale 2, output columns
            // 4 and 5 both read source column 2.
            src.get(x / scale, y / scale, c, a);
            out.set(x, y, c);
        }
    return out;
}

// Simulated dichromat vision (Machado et al. 2009, full severity), applied in linear light.
Canvas simulated(const Canvas& src, const double m[3][3])
{
    // Decodes an 8-bit sRGB value to linear light so the matrix mixes light, not gamma-encoded
    // numbers.
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // Clamps first because the matrices can push channels below 0 or above 1, then re-encodes to
    // sRGB and rounds to the nearest byte.
    const auto enc = [](double l) {
        l = std::clamp(l, 0.0, 1.0);
        const double s = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
        return static_cast<int>(s * 255 + 0.5);
    };
    Canvas out(src.width(), src.height(), false);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            Rgb c;
            int a;
            src.get(x, y, c, a);
            const double r = lin(c.r), g = lin(c.g), b = lin(c.b);
            out.set(x, y,
                    {enc(m[0][0] * r + m[0][1] * g + m[0][2] * b), enc(m[1][0] * r + m[1][1] * g + m[1][2] * b),
                     enc(m[2][0] * r + m[2][1] * g + m[2][2] * b)});
        }
    return out;
}

// The sample level of the game mock-up: two trucks, four switches, six gates.
Stage sampleBoard()
{
    // The board is 18×18, which matches the 18.0 that Stage::draw measures depth from.
    Stage s(18, 18);
    s.truck(4, 10, 0);
    s.conveyor(5, 10, 0);
    s.conveyor(6, 10, 0);
    s.switchTile(7, 10, 0, true, true);
    s.conveyor(7, 9, 1);
    s.conveyor(7, 8, 1);
    s.switchTile(7, 7, 1, false, true);
    s.conveyor(6, 7, 2);
    s.conveyor(5, 7, 1);
    s.gate(5, 6, 1, 1);
    s.conveyor(8, 7, 0);
    s.conveyor(9, 7, 0);
    s.gate(10, 7, 0, 0);
    s.conveyor(7, 11, 3);
    s.switchTile(7, 12, 3, true, true);
    s.conveyor(8, 12, 0);
    s.conveyor(9, 12, 1);
    s.conveyor(9, 11, 1);
    s.gate(9, 10, 1, 4);
    s.conveyor(6, 12, 2);
    s.conveyor(5, 12, 1);
    s.gate(5, 11, 1, 5);
    s.truck(12, 11, 1);
    s.conveyor(12, 10, 1);
    s.conveyor(12, 9, 1);
    s.switchTile(12, 8, 1, true, true);
    s.conveyor(11, 8, 1);
    s.conveyor(11, 7, 1);
    s.gate(11, 6, 1, 2);
    s.conveyor(13, 8, 0);
    s.conveyor(14, 8, 0);
    s.gate(15, 8, 0, 3);
    // Fractional coordinates put crates partway between tile centres. Crates do not mark tiles, so
    // they never change which conveyor pieces are chosen.
    s.crate(5.4, 10, 0, 0);
    s.crate(7, 8.4, 1, 1);
    s.crate(8.4, 12, 4, 0);
    s.crate(12, 9.5, 2, 1);
    s.crate(13.6, 8, 3, 0);
    s.crate(6, 12, 5, 2);
    return s;
}

// lost is the number of life pictures drawn, filling slots from the left. Values above 5 draw past
// the five shadow slots.
void hud(Canvas& screen, const MediaSet& media, int score, int lost, bool paused)
{
    const Canvas& pause = media.get(paused ? "button pause active" : "button pause");
    const Canvas& quit = media.get("button quit");
    // Centre origin, so the pause button sits 5 px in from the top-right corner.
    sprite(screen, pause, W - pause.width() / 2.0 - 5, pause.height() / 2.0 + 5, pause.width() / 2.0,
           pause.height() / 2.0);
    // The quit button is drawn only while paused, 10 px left of the pause button.
    if (paused)
        sprite(screen, quit, W - pause.width() - quit.width() / 2.0 - 10, quit.height() / 2.0 + 5, quit.width() / 2.0,
               quit.height() / 2.0);
    const Canvas& slot = media.get("life shadow");
    const Canvas& life = media.get("life");
    for (int k = 0; k < 5; ++k)
        sprite(screen, slot, W - 100 + 18 * k, H, slot.width() / 2, slot.height());
    for (int k = 0; k < lost; ++k)
        sprite(screen, life, W - 100 + 18 * k, H - 12, 20, life.height() - 10);
    // font(1) is used as the medium size here and in the other screens.
    media.font(1).draw(screen, "SCORE   " + std::to_string(score), 5, H - 23);
}

// ending selects the banner: positive shows the win text, negative the fail text, and 0 shows
// none. When paused is set, the paused banner takes precedence.
Canvas gameScreen(const MediaSet& media, bool paused, int ending)
{
    Canvas screen(W, H, false);
    screen.paste(media.get("level"), 0, 0);
    sampleBoard().draw(screen, media);
    const Canvas& star = media.get("star");
    // Five stars trail diagonally down-left from the gate at tile (10, 7), 22 px across and 16 px
    // down per step.
    for (int i = 0; i < 5; ++i)
        sprite(screen, star, boardX(10, 7) - 40 - 22 * i, boardY(10, 7) + 40 + 16 * i, star.width() / 2,
               star.height() / 2);
    const Canvas& click = media.get("click 4");
    // The click marker is centred on the switch at tile (7, 12).
    sprite(screen, click, boardX(7, 12), boardY(7, 12), click.width() / 2, click.height() / 2);
    hud(screen, media, 1250, 2, paused);
    if (paused || ending) {
        const Canvas& banner = media.get(paused ? "text paused" : ending > 0 ? "text win" : "text fail");
        sprite(screen, banner, W / 2.0, H / 2.0, banner.width() / 2.0, banner.height() / 2.0);
    }
    return screen;
}

Canvas splashScreen(const MediaSet& media)
{
    Canvas screen = media.get("splash");
    const GlyphFont& small = media.font(0);
    media.font(1).draw(screen, "Tovi Works Studios", 58, 100);
    small.draw(screen, "presents", 124, 130);
    small.draw(screen, "a R.O.V.E. February 2010 entry", 6, H - 16);
    const std::string version = std::string("v") + PallettoVersion;
    // The version string is right-aligned so its right end sits 6 px from the screen edge,
    // whatever its length.
    small.draw(screen, version, W - small.width(version) - 6, H - 16);
    return screen;
}

Canvas menuScreen(const MediaSet& media, int selection)
{
    Canvas screen = media.get("title");
    // Menu rows are 32 px apart. Selection 1 puts the marker at y = 111.
    sprite(screen, media.get("menu selected"), 18, 79 + 32 * selection);
    return screen;
}

// slide is the top edge of the on-screen keyboard. Any value of H or more leaves it off screen.
// name replaces the third row's entry and is also shown in the keyboard's text field.
Canvas highscoreScreen(const MediaSet& media, double slide, const std::string& name)
{
    Canvas screen = media.get("general");
    const GlyphFont& medium = media.font(1);
    const GlyphFont& large = media.font(2);
    large.draw(screen, "HIGHSCORES", static_cast<int>(W / 2 - 0.5 * large.width("HIGHSCORES")), 2);
    const char* const names[] = {"Your mom",    "Crateman", "Forklift9", "Dock Boss", "Bo",
                                 "Average Joe", "mr L337",  "Novice",    "Newbie",    "Noob"};
    const char* const scores[] = {"25.000", "20.000", "16.250", "12.500", "10.000",
                                  "7.500",  "5.000",  "2.500",  "1.250",  "250"};
    for (int i = 0; i < 10; ++i) {
        const int y = 35 + 20 * i;
        medium.draw(screen, std::to_string(i + 1) + ".", 30, y);
        // Row index 2 (rank 3) is where the player's name appears in the table.
        medium.draw(screen, i == 2 ? name : names[i], 60, y);
        // Scores are right-aligned 30 px from the right edge.
        medium.draw(screen, scores[i], W - medium.width(scores[i]) - 30, y);
    }
    if (slide < H) {
        // Truncating slide gives the keyboard's top row. The text field and the selected key are
        // drawn relative to it, so they slide with the keyboard.
        const int top = static_cast<int>(slide);
        sprite(screen, media.get("keyboard"), 0, top);
        medium.draw(screen, name, 18, top + 87);
        sprite(screen, media.get("key normal selected"), 162, top + 180);
    }
    return screen;
}

Canvas creditsScreen(const MediaSet& media)
{
    Canvas screen = media.get("general");
    const GlyphFont* fonts[] = {&media.font(0), &media.font(1), &media.font(2)};
    struct Line {
        const char* text;
        int size;
        bool centred;
        int y;
    };
    const Line lines[] = {{"Graphics", 1, false, 20},
                          {"made with our own generator", 0, false, 45},
                          {"Fonts", 1, false, 95},
                          {"Terminus Font by D. Zhekov", 0, false, 120},
                          {"terminus-font.sourceforge.net", 0, false, 145},
                          {"Special thanks to", 1, true, 195},
                          {"Anyone who provided feedback", 0, true, 220}};
    for (const Line& l : lines) {
        const GlyphFont& f = *fonts[l.size];
        // size indexes fonts (0 small, 1 medium, 2 large). Uncentred medium lines are headings at
        // x = 60, and other uncentred lines are indented to x = 100.
        const int x = l.centred ? static_cast<int>(W * 0.5 - f.width(l.text) * 0.5) : (l.size == 1 ? 60 : 100);
        f.draw(screen, l.text, x, l.y);
    }
    return screen;
}

// Every catalogue picture, three times enlarged, on a neutral checker so keyed edges show.
Canvas contactSheet(const MediaSet& media)
{
    // Pictures are shown three times their size, on a sheet 1800 px wide.
    const int scale = 3, sheetW = 1800;
    std::vector<std::pair<std::string, const Canvas*>> list;
    for (const ResourceManager::ImageEntry& e : mediaCatalogue().images) {
        const Canvas& c = media.get(e.name);
        // Pictures 320 px wide or wider, such as full-screen backgrounds, are left off the sheet.
        if (c.width() < W)
            list.emplace_back(e.name, &c);
    }
    // Lay out in rows.
    int x = 8, y = 8, rowH = 0;
    std::vector<std::pair<int, int>> at;
    for (const auto& item : list) {
        // Each cell is 16 px taller than the enlarged picture to leave room for its label.
        const int w = item.second->width() * scale, h = item.second->height() * scale + 16;
        // Wraps to a new row when the cell would cross the 8 px right margin. The next row starts
        // below the tallest cell of the finished row.
        if (x + w > sheetW - 8) {
            x = 8;
            y += rowH + 8;
            rowH = 0;
        }
        at.emplace_back(x, y);
        // Cells are at least 40 px wide, so very narrow pictures still leave room for part of
        // their label.
        x += std::max(w, 40) + 8;
        rowH = std::max(rowH, h);
    }
    // The sheet's height comes from the last row's position, so the layout pass must finish before
    // the sheet is created.
    Canvas sheet(sheetW, y + rowH + 8, false);
    cairo_t* cr = sheet.cr();
    for (int cy = 0; cy < sheet.height(); cy += 12)
        for (int cx = 0; cx < sheetW; cx += 12) {
            cairo_rectangle(cr, cx, cy, 12, 12);
            // Alternating 12 px squares form a checker, so transparent and keyed edges show
            // against two greys.
            setColour(cr, (cx / 12 + cy / 12) % 2 ? Rgb{150, 156, 166} : Rgb{170, 176, 186});
            cairo_fill(cr);
        }
    for (size_t i = 0; i < list.size(); ++i) {
        const Canvas& c = *list[i].second;
        // Pictures with alpha are scaled by cairo onto a transparent canvas to keep their
        // transparency. Opaque ones go through enlarged.
        Canvas big = c.hasAlpha() ? Canvas(c.width() * scale, c.height() * scale, true) : enlarged(c, scale);
        if (c.hasAlpha()) {
            cairo_t* bcr = big.cr();
            cairo_scale(bcr, scale, scale);
            cairo_set_source_surface(bcr, c.surface(), 0, 0);
            // The nearest filter keeps pixels as hard blocks; the default filter would blur them
            // at three times scale.
            cairo_pattern_set_filter(cairo_get_source(bcr), CAIRO_FILTER_NEAREST);
            cairo_paint(bcr);
        }
        sheet.paste(big, at[i].first, at[i].second);
        // Labels are cut to 22 characters and placed 2 px below the enlarged picture.
        media.font(0).draw(sheet, list[i].first.substr(0, 22), at[i].first, at[i].second + c.height() * scale + 2);
    }
    return sheet;
}

// On failure, sets why to name the path and returns false.
bool save(const Canvas& c, const std::string& path, std::string& why)
{
    if (!c.writePng(path)) {
        why = "cannot write " + path;
        return false;
    }
    return true;
}
}  // namespace

bool writeSheets(const MediaSet& media, const std::string& folder, std::string& why)
{
    static const double Protan[3][3] = {
        {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
    static const double Deutan[3][3] = {
        {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
    // The game screen is quantised once and reused for the plain shot and both colour-blindness
    // shots, so the simulations act on the 5-6-5 colours.
    const Canvas game = quantised(gameScreen(media, false, 0));
    struct Shot {
        std::string name;
        Canvas picture;
    };
    std::vector<Shot> shots;
    shots.push_back({"contact_sheet", contactSheet(media)});
    shots.push_back({"screen_splash", enlarged(quantised(splashScreen(media)), 2)});
    shots.push_back({"screen_menu", enlarged(quantised(menuScreen(media, 1)), 2)});
    shots.push_back({"screen_game", enlarged(game, 2)});
    shots.push_back({"screen_game_paused", enlarged(quantised(gameScreen(media, true, 0)), 2)});
    shots.push_back({"screen_game_won", enlarged(quantised(gameScreen(media, false, 1)), 2)});
    shots.push_back({"screen_game_failed", enlarged(quantised(gameScreen(media, false, -1)), 2)});
    shots.push_back({"screen_game_deuteranopia", enlarged(simulated(game, Deutan), 2)});
    shots.push_back({"screen_game_protanopia", enlarged(simulated(game, Protan), 2)});
    // Passing slide = H hides the keyboard and shows the plain table.
    shots.push_back({"screen_highscore", enlarged(quantised(highscoreScreen(media, H, "Forklift9")), 2)});
    // Passing slide = 0 shows the keyboard fully up, with a long run of wide letters to check that
    // the text field fits.
    shots.push_back({"screen_highscore_keyboard", enlarged(quantised(highscoreScreen(media, 0, "WWWWWWWWWWWWWW")), 2)});
    shots.push_back({"screen_credits", enlarged(quantised(creditsScreen(media)), 2)});
    for (int page = 1; page <= 4; ++page)
        shots.push_back({"screen_tutorial_" + std::to_string(page),
                         enlarged(quantised(media.get("tutorial " + std::to_string(page))), 2)});
    // Stops at the first file that fails. Files already written stay on disk, and why holds the
    // failing path.
    for (const Shot& s : shots)
        if (!save(s.picture, folder + "/" + s.name + ".png", why))
            return false;
    return true;
}
