#include <SDL.h>
#include <SDL_mixer.h>

#include "Music.h"
#include "Sound.h"
#include "SoundBuffer.h"

namespace tovi {

SoundBuffer::~SoundBuffer()
{
    if (chunk)
        Mix_FreeChunk(chunk);
}

bool SoundBuffer::load(const std::string& path)
{
    if (chunk) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (stream)
        chunk = Mix_LoadWAV_RW(stream, 1);
    return chunk != nullptr;
}

void Sound::play() const
{
    if (!buffer || !buffer->getChunk())
        return;
    // Channel and failure are ignored: a sound is fire and forget, and when
    // every channel is busy it is simply not heard.
    Mix_PlayChannelTimed(-1, buffer->getChunk(), 0, -1);
}

Music* Music::current = nullptr;

Music::~Music()
{
    // A destroyed track must not stay reachable as the current one.
    if (current == this)
        current = nullptr;
    if (music)
        Mix_FreeMusic(music);
}

bool Music::load(const std::string& path)
{
    if (music) {
        Mix_FreeMusic(music);
        music = nullptr;
    }
    music = Mix_LoadMUS(path.c_str());
    return music != nullptr;
}

void Music::play()
{
    if (!music)
        return;
    Mix_FadeInMusic(music, loop ? -1 : 1, 100);
    current = this;
}

void Music::stop()
{
    if (current == this)
        Mix_FadeOutMusic(100);
}

}  // namespace tovi
