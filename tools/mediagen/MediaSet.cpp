/*
 * Builds the image catalogue in a fixed order: the three fonts, then glyphs, board pieces,
 * interface pictures and finally the screens. The glyph and banner entries draw with the fonts.
 * The screens read earlier entries back through get and font, so each put must come after
 * everything it depends on. Pictures are kept in a map keyed by name, and a later put of the same
 * name replaces the earlier one.
 */
#include "MediaSet.h"

#include "BoardPieces.h"
#include "Interface.h"
#include "Palette.h"
#include "Screens.h"

namespace {
// Per size: Terminus strike, blank columns after the outline, width of the blank, overlap, fill.
const FontStyle Styles[3] = {
    {16, 0, 5, 1, {255, 255, 255}, {226, 232, 246}},
    {24, 1, 13, 2, {255, 255, 255}, {255, 224, 140}},
    {32, 1, 11, 3, {255, 246, 150}, {255, 160, 36}},
};
// Name suffixes for the glyph entries, indexed like fonts and Styles: for example 'A' in size 1 is
// stored as "A medium".
const char* const SizeWords[3] = {"small", "medium", "large"};
}  // namespace

bool MediaSet::build(const std::string& fontPath, std::string& why)
{
    // The first font that fails stops the build. why is left as GlyphFont::build set it, and
    // nothing has been put into the catalogue yet.
    for (int s = 0; s < 3; ++s)
        if (!fonts[s].build(fontPath, Styles[s], why))
            return false;
    for (int s = 0; s < 3; ++s)
        for (char c : GlyphFont::gameCharacters())
            put(std::string(1, c) + " " + SizeWords[s], fonts[s].glyph(c));

    // The "02" belts pass true to straightBelt and the "13" belts pass false. -1 gives the plain
    // belt, and each "con n" entry passes n.
    put("conveyor 02", pieces::straightBelt(true, -1));
    put("conveyor 13", pieces::straightBelt(false, -1));
    put("conveyor 02 con 1", pieces::straightBelt(true, 1));
    put("conveyor 02 con 3", pieces::straightBelt(true, 3));
    put("conveyor 13 con 0", pieces::straightBelt(false, 0));
    put("conveyor 13 con 2", pieces::straightBelt(false, 2));
    put("conveyor 02 cross", pieces::crossBelt(true));
    put("conveyor 13 cross", pieces::crossBelt(false));
    // There are four turn belts, n from 0 to 3, each in a plain and a high form.
    for (int n = 0; n < 4; ++n) {
        put("conveyor " + std::to_string(n) + " turn", pieces::turnBelt(n, false));
        put("conveyor " + std::to_string(n) + " turn high", pieces::turnBelt(n, true));
    }
    // Each colour gets a crate and two gate variants. Every gate is drawn twice: with true for the
    // "gate" name and with false for the "gate bg" name.
    for (int c = 0; c < ColourCount; ++c) {
        const std::string colour = colourName(c);
        put("crate " + colour, pieces::crate(c));
        for (int variant = 0; variant < 2; ++variant) {
            put("gate " + std::to_string(variant) + " " + colour, pieces::gate(c, variant, true));
            put("gate bg " + std::to_string(variant) + " " + colour, pieces::gate(c, variant, false));
        }
    }
    put("truck 0", pieces::truck(0));
    put("truck 1", pieces::truck(1));

    put("button pause", interface::button(0, false));
    put("button pause active", interface::button(0, true));
    put("button quit", interface::button(1, false));
    put("button quit active", interface::button(1, true));
    put("text paused", interface::banner(fonts[2], fonts[0], "PAUSED", "START: PLAY ON    X: QUIT", {120, 190, 255}));
    put("text paused keys",
        interface::banner(fonts[2], fonts[0], "PAUSED", "ESC: PLAY ON   BACKSPACE: QUIT", {120, 190, 255}));
    put("text fail", interface::banner(fonts[2], fonts[0], "GAME OVER", "FIVE CRATES WENT ASTRAY", {236, 72, 72}));
    put("text win", interface::banner(fonts[2], fonts[0], "LEVEL CLEAR", "ON TO THE NEXT SHIFT", {96, 220, 110}));
    put("menu selected", interface::highlight(86, 32));
    put("key normal selected", interface::highlight(28, 28));
    put("key backspace selected", interface::highlight(50, 28));
    put("key return selected", interface::highlight(73, 28));
    put("key space selected", interface::highlight(178, 28));
    put("row selected", interface::highlight(284, 22));
    // Catalogue names count from 1 to 10, while click takes frames 0 to 9, hence the i - 1.
    for (int i = 1; i <= 10; ++i)
        put("click " + std::to_string(i), interface::click(i - 1));
    put("star", interface::star());
    put("life", interface::life());
    put("life shadow", interface::lifeShadow());

    put("level", screens::level());
    put("general", screens::general());
    // splash, title, keyboard and the tutorials take *this and paste entries such as "crate blue",
    // "star" and "button pause", so they have to come after those puts.
    put("splash", screens::splash(*this));
    put("title", screens::title(*this));
    put("keyboard", screens::keyboard(*this));
    for (int page = 1; page <= 4; ++page) {
        put("tutorial " + std::to_string(page), screens::tutorial(*this, page, false));
        put("tutorial " + std::to_string(page) + " keys", screens::tutorial(*this, page, true));
    }
    return true;
}

// std::map::at throws std::out_of_range for a name that is not in the catalogue.
const Canvas& MediaSet::get(const std::string& name) const { return images.at(name); }

// insert_or_assign overwrites an existing entry instead of keeping the first one.
void MediaSet::put(const std::string& name, const Canvas& picture) { images.insert_or_assign(name, picture); }
