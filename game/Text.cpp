/*
 * Draws a string as a row of per-byte glyph images and measures it in the same steps, so getWidth
 * matches where draw places the glyphs.
 */
#include "Text.h"

#include "Application.h"
#include "Image.h"
#include "ResourceManager.h"
#include "Sprite.h"

namespace {
const char* const SizeWords[] = {"small", "medium", "large"};
// Pixels each glyph overlaps the next at small, medium and large: two medium glyphs 8 and 9 wide
// measure (8-2)+(9-2) = 13.
const int Overlap[] = {1, 2, 3};

// Any size outside Small to Large, which the constructor does not check, falls back to Small.
int clampedSize(int size) { return size >= 0 && size <= Large ? size : Small; }

// The glyph of one byte: lower-case letters share the capitals' glyphs.
tovi::Image& glyph(std::string& name, char byte)
{
    // name starts as "A small", "A medium" or "A large", and only its first byte is swapped. Each
    // glyph is therefore looked up as the byte followed by the size word.
    name[0] = (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 0x20) : byte;
    return ResourceManager::instance().getImage(name);
}

// The frame-rate read-out is a Text too; the engine asks the game to draw it.
const bool readoutInstalled = [] {
    // Installed during static initialisation; the readout Text is made on the first call and
    // reused after that.
    tovi::Application::instance().setReadoutDrawer([](const std::string& line) {
        static Text* readout = new Text("", 0.0f, 0.0f, Small);
        readout->setText(line);
        readout->draw();
    });
    return true;
}();
}  // namespace

Text::Text(const std::string& text_, float x, float y, int size_) : text(text_), position(x, y), size(size_) {}

void Text::setSize(unsigned size_)
{
    // The parameter is unsigned, so a negative size arrives as a huge value and is ignored, like
    // any size above Large.
    if (size_ <= static_cast<unsigned>(Large))
        size = static_cast<int>(size_);
}

int Text::getWidth() const
{
    const int s = clampedSize(size);
    std::string name = std::string("A ") + SizeWords[s];
    int pen = 0;
    for (char byte : text)
        pen += glyph(name, byte).getWidth() - Overlap[s];
    return pen;
}

void Text::draw() const
{
    const int s = clampedSize(size);
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    std::string name = std::string("A ") + SizeWords[s];
    int pen = 0;
    for (char byte : text) {
        tovi::Image& image = glyph(name, byte);
        tovi::Sprite sprite(&image);
        sprite.setPosition(position.x + static_cast<float>(pen), position.y);
        window.draw(sprite);
        pen += image.getWidth() - Overlap[s];
    }
}
