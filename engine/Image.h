// One picture: decoded and colour-keyed in the screen's format, decoded with its alpha, or a copy of the screen.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Surface;

namespace tovi {

struct Rect;

class Image {
public:
    Image() : surface(nullptr), version(0) {}
    // Only empty images are copied (the catalogue creates its entries that way);
    // a copy never shares or steals a picture.
    Image(const Image&) : surface(nullptr), version(0) {}
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    bool load(const std::string& path, bool keepAlpha);
    // Becomes a plain copy of an area of the surface (which must lie inside
    // it): same format, no colour key; false without a surface or memory.
    bool copy(SDL_Surface* source, const Rect& area);
    // Becomes the source made factor times smaller, each pixel the mean of a
    // factor x factor block: same format, no colour key. False without a
    // source of at least one block, for a format of other than 2 or 4 bytes a
    // pixel, or without memory.
    bool shrink(const Image& source, int factor);
    int getWidth() const;
    int getHeight() const;
    SDL_Surface* getSurface() const { return surface; }
    // Changes whenever this image's pixels change (loaded, copied, shrunk,
    // freed), to a number no image held before: the same draws of the same
    // pictures at the same versions make the same frame.
    std::uint64_t getVersion() const { return version; }

private:
    void release();
    void changed() { version = ++changes; }

    SDL_Surface* surface;
    std::uint64_t version;
    static std::uint64_t changes;
};

}  // namespace tovi
