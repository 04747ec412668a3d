#include "view/Text.h"

#include "Application.h"
#include "Image.h"
#include "ResourceManager.h"
#include "Sprite.h"

namespace {
const char* const SizeWords[] = {"small", "medium", "large"};
const int Overlap[] = {1, 2, 3};

int clampedSize(int size) { return size >= 0 && size <= Large ? size : Small; }

// The glyph of one byte: lower-case letters share the capitals' glyphs.
tovi::Image& glyph(std::string& name, char byte)
{
    name[0] = (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 0x20) : byte;
    return ResourceManager::instance().getImage(name);
}

// The frame-rate read-out is a Text too; the engine asks the game to draw it.
const bool readoutInstalled = [] {
    tovi::Application::instance().setReadoutDrawer([](const std::string& line) {
        static Text* readout = new Text("", 0.0f, 0.0f, Small);
        readout->setText(line);
        readout->draw();
    });
    return true;
}();
}  // namespace

Text::Text(const std::string& text_, float x, float y, int size_) : text(text_), position(x, y), size(size_) {}

void Text::setText(const std::string& text_)
{
    if (text_ == text)
        return;
    text = text_;
    glyphsFound = false;
}

void Text::setSize(unsigned size_)
{
    if (size_ <= static_cast<unsigned>(Large) && static_cast<int>(size_) != size) {
        size = static_cast<int>(size_);
        glyphsFound = false;
    }
}

const std::vector<tovi::Image*>& Text::glyphs() const
{
    // Looked up when first needed, not when made: texts are made before the
    // catalogue can be loaded, during static initialisation.
    if (!glyphsFound) {
        std::string name = std::string("A ") + SizeWords[clampedSize(size)];
        glyphCache.clear();
        for (char byte : text)
            glyphCache.push_back(&glyph(name, byte));
        glyphsFound = true;
    }
    return glyphCache;
}

int Text::getWidth() const
{
    const int overlap = Overlap[clampedSize(size)];
    int pen = 0;
    for (const tovi::Image* image : glyphs())
        pen += image->getWidth() - overlap;
    return pen;
}

int Text::getHeight() const
{
    std::string name = std::string("A ") + SizeWords[clampedSize(size)];
    return glyph(name, 'A').getHeight();
}

void Text::draw() const
{
    const int overlap = Overlap[clampedSize(size)];
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    int pen = 0;
    for (tovi::Image* image : glyphs()) {
        tovi::Sprite sprite(image);
        sprite.setPosition(position.x + static_cast<float>(pen), position.y);
        window.draw(sprite);
        pen += image->getWidth() - overlap;
    }
}
