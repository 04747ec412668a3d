// Every picture of the game's image catalogue, generated in memory under its catalogue name.
#pragma once

#include <map>
#include <string>

#include "Canvas.h"
#include "Font.h"

class MediaSet {
public:
    virtual ~MediaSet() = default;

    // Draws the whole catalogue; false with a reason when the font cannot be read.
    bool build(const std::string& fontPath, std::string& why);

    // The picture of a catalogue name; the name must exist.
    const Canvas& get(const std::string& name) const;
    bool has(const std::string& name) const { return images.count(name) > 0; }
    // Small, Medium and Large, as the game numbers them.
    const GlyphFont& font(int size) const { return fonts[size]; }

private:
    void put(const std::string& name, const Canvas& picture);

    std::map<std::string, Canvas> images;
    GlyphFont fonts[3];
};
