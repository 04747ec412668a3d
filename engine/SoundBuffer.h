// One decoded sound effect, owned by the resource catalogue.
#pragma once

#include <string>

struct Mix_Chunk;

namespace tovi {

class SoundBuffer {
public:
    SoundBuffer() : chunk(nullptr) {}
    // Only empty buffers are copied (the catalogue creates its entries that way).
    SoundBuffer(const SoundBuffer&) : chunk(nullptr) {}
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    virtual ~SoundBuffer();

    bool load(const std::string& path);
    Mix_Chunk* getChunk() const { return chunk; }

private:
    Mix_Chunk* chunk;
};

}  // namespace tovi
