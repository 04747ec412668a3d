#include "Music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "Application.h"
#include "Platform.h"

namespace tovi {

Music* Music::current = nullptr;
Music* Music::waiting = nullptr;
Music* Music::wanted = nullptr;

Music::~Music()
{
    // A destroyed track must not stay reachable as the current or waiting one.
    if (current == this)
        current = nullptr;
    if (waiting == this)
        waiting = nullptr;
    if (wanted == this)
        wanted = nullptr;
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
    if (music && wanted == this)
        play();
    return music != nullptr;
}

void Music::play()
{
    if (!music) {
        wanted = this;
        return;
    }
    wanted = nullptr;
    current = this;
    // Waiting for the loop rather than halting the old track lets it fade out
    // to the end: the old track never stops short.
    if (musicFadingOut()) {
        waiting = this;
        return;
    }
    waiting = nullptr;
    start();
}

void Music::stop()
{
    if (wanted == this)
        wanted = nullptr;
    if (current != this)
        return;
    // A track that is still waiting never sounded: it just stays silent.
    if (waiting == this) {
        waiting = nullptr;
        return;
    }
    Mix_FadeOutMusic(100);
}

void Music::startWaiting()
{
    if (!waiting || musicFadingOut())
        return;
    Music* track = waiting;
    waiting = nullptr;
    track->start();
}

void Music::start() { Application::instance().getPlatform().startMusic(music, loop ? -1 : 1); }

}  // namespace tovi
