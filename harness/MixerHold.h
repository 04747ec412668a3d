// Holds SDL's audio thread still while a test looks at short-lived mixer state.
#pragma once

#include <SDL.h>

// The mixer advances in real time on its own thread, so a 50 ms click or a
// 100 ms fade can be over before a slow machine (or an emulator) reaches the
// check after it. While a MixerHold lives the thread waits for the audio lock,
// and the state a call leaves stays put until the hold ends. The lock is
// recursive: the mixer calls made meanwhile on this thread take it again.
class MixerHold {
public:
    MixerHold() { SDL_LockAudio(); }
    ~MixerHold() { SDL_UnlockAudio(); }
    MixerHold(const MixerHold&) = delete;
    MixerHold& operator=(const MixerHold&) = delete;
};
