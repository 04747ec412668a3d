// The game's bitmap font: glyph pictures cut from a Terminus Font strike, made proportional and outlined.
#pragma once

#include <map>
#include <string>

#include "Canvas.h"

struct FontStyle {
    int strikeHeight;  // pixel height of the Terminus strike
    int gap;           // blank columns right of the outline
    int spaceWidth;    // picture width of the blank
    int overlap;       // columns the game overlaps neighbouring glyphs by
    Rgb top, bottom;   // fill colour from the first ink row to the last
};

class GlyphFont {
public:
    virtual ~GlyphFont() = default;

    // Builds every printable glyph from the bold face at fontPath; false with a reason on failure.
    bool build(const std::string& fontPath, const FontStyle& style, std::string& why);

    // The 44 characters the game draws text with.
    static const std::string& gameCharacters();
    const Canvas& glyph(char c) const;
    // Widths and drawing follow the game's rule: advance = picture width - overlap.
    int width(const std::string& text) const;
    int height() const { return rows; }
    void draw(Canvas& target, const std::string& text, int x, int y) const;
    // Draws centred on cx.
    void drawCentred(Canvas& target, const std::string& text, int cx, int y) const;

private:
    std::map<char, Canvas> glyphs;
    int rows = 0;
    int overlap = 1;
};
