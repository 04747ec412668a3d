#include "Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "SoundBuffer.h"

namespace tovi {

void Sound::play() const
{
    if (!buffer || !buffer->getChunk())
        return;
    // Channel and failure are ignored: a sound is fire and forget, and when
    // every channel is busy it is simply not heard.
    Mix_PlayChannelTimed(-1, buffer->getChunk(), 0, -1);
}

}  // namespace tovi
