// One picture: decoded and colour-keyed in the screen's format, decoded with its alpha, or a copy of the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace tovi {

struct Rect;

class Image {
public:
    Image() : surface(nullptr) {}
    // Only empty images are copied (the catalogue creates its entries that way);
    // a copy never shares or steals a picture.
    Image(const Image&) : surface(nullptr) {}
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    bool load(const std::string& path, bool keepAlpha);
    // Becomes a plain copy of an area of the surface (which must lie inside
    // it): same format, no colour key; false without a surface or memory.
    bool copy(SDL_Surface* source, const Rect& area);
    // The pixels of a picture file as it shows when drawn keyed, row after
    // row: 0xRRGGBB with the top byte 0xFF, or 0 where it is transparent (the
    // key colour, or fully transparent in a file with alpha). Needs no window;
    // false when the file is unreadable.
    static bool readPixels(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels);
    int getWidth() const;
    int getHeight() const;
    SDL_Surface* getSurface() const { return surface; }
    // Grows whenever the pixels of any image change (loaded, copied, freed):
    // the same draws of the same images make the same picture while it stays.
    static std::uint64_t changeCount() { return changes; }

private:
    void release();

    SDL_Surface* surface;
    static std::uint64_t changes;
};

}  // namespace tovi
