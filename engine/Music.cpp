#include "Music.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace tovi {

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
#ifdef __EMSCRIPTEN__
    // The browser's mixer has no fades; the track simply starts.
    Mix_PlayMusic(music, loop ? -1 : 1);
#else
    Mix_FadeInMusic(music, loop ? -1 : 1, 100);
#endif
    current = this;
}

void Music::stop()
{
    if (current == this)
        Mix_FadeOutMusic(100);
}

}  // namespace tovi
