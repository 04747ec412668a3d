// One line of bitmap-font text, drawn glyph by glyph from the media catalogue.
#pragma once

#include <string>
#include <vector>

#include "Vector2f.h"

namespace tovi {
class Image;
}

enum TextSize { Small = 0, Medium = 1, Large = 2 };

class Text {
public:
    Text(const std::string& text_, float x, float y, int size_);
    virtual ~Text() = default;

    void setText(const std::string& text_);
    const std::string& getText() const { return text; }
    void setPosition(float x, float y) { position = tovi::Vector2f(x, y); }
    void setPosition(const tovi::Vector2f& p) { position = tovi::Vector2f(p.x, p.y); }
    tovi::Vector2f& getPosition() { return position; }
    // Sizes above Large are ignored.
    void setSize(unsigned size_);
    int getSize() const { return size; }

    int getWidth() const;
    // The height of the size's glyphs: every glyph of a size is as tall as "A".
    int getHeight() const;
    void draw() const;

private:
    // The glyph pictures of the text, looked up once per text and size.
    const std::vector<tovi::Image*>& glyphs() const;

    std::string text;
    tovi::Vector2f position;
    int size;
    mutable std::vector<tovi::Image*> glyphCache;
    mutable bool glyphsFound = false;
};
