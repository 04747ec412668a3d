#include "Music.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace tovi {

namespace {
Music::StartObserver& startObserver()
{
    static Music::StartObserver observer;
    return observer;
}

#ifdef __EMSCRIPTEN__
// The browser's mixer has no fades: a fade-out halts the track at once, and a
// track simply starts.
bool fadingOut() { return false; }
void startTrack(Mix_Music* music, int loops) { Mix_PlayMusic(music, loops); }
#else
// SDL_mixer's start of a track waits inside the call, up to the fade's whole
// length, until a running fade-out has ended; a start made then would freeze
// the loop for a frame of up to 200 ms.
bool fadingOut() { return Mix_FadingMusic() == MIX_FADING_OUT; }
void startTrack(Mix_Music* music, int loops) { Mix_FadeInMusic(music, loops, 100); }
#endif
}  // namespace

Music* Music::current = nullptr;
Music* Music::waiting = nullptr;

Music::~Music()
{
    // A destroyed track must not stay reachable as the current or waiting one.
    if (current == this)
        current = nullptr;
    if (waiting == this)
        waiting = nullptr;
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
    current = this;
    // Waiting for the loop rather than halting the old track lets it fade out
    // to the end: the old track never stops short.
    if (fadingOut()) {
        waiting = this;
        return;
    }
    waiting = nullptr;
    start();
}

void Music::stop()
{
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
    if (!waiting || fadingOut())
        return;
    Music* track = waiting;
    waiting = nullptr;
    track->start();
}

void Music::setStartObserver(StartObserver observer) { startObserver() = std::move(observer); }

void Music::start()
{
    if (startObserver())
        startObserver()(*this);
    startTrack(music, loop ? -1 : 1);
}

}  // namespace tovi
