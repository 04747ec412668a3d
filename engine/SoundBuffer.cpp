/*
 * Owns one SDL_mixer chunk, freed on destruction or before a reload.
 */
#include "SoundBuffer.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace tovi {

SoundBuffer::~SoundBuffer()
{
    if (chunk)
        Mix_FreeChunk(chunk);
}

bool SoundBuffer::load(const std::string& path)
{
    // A failed load leaves the buffer empty, not holding the old sound.
    if (chunk) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (stream)
        chunk = Mix_LoadWAV_RW(stream, 1);
    return chunk != nullptr;
}

}  // namespace tovi
