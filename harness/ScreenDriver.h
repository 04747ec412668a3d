// Plays the front-end screens like a player: presses, taps, and reads back what they sent and drew.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Button.h"
#include "MessageQueue.h"

namespace screens {

// Opens the application and starts the loop on the splash screen. The
// lockstep clock allows one start per process: later screens are entered.
void startOnSplash();

// Switches to a scene the way a scene asks for it; the step that handles the
// switch also runs the new scene's first update.
void enter(const std::string& scene);

// A touch at (x, y), seen by the next update; lift() ends it in the same way.
void touch(int x, int y);
void slideTo(int x, int y);
void lift();

// Copies of the messages waiting on a channel, left in place.
std::vector<Message> waiting(int channel);
// The scene names of the ChangeScene messages waiting on channel 0.
std::vector<std::string> sceneRequests();
bool quitRequested();

// Sound effects playing on the mixer now; silence() stops them all.
int soundsPlaying();
void silence();

// Waits (up to ten seconds of real time, ample for a loaded machine or an
// emulator) for the mixer's audio thread to reach a state.
bool waitFor(const std::function<bool()>& condition);

// How far the mixer has read into a streamed music file (a path under media/),
// or -1 when the file is not open. Starting a track again goes back to its start.
long musicReadPosition(const std::string& file);

// Fills the screen with one colour, so that a frame drawn afterwards shows what it covered.
void paint(int red, int green, int blue);
bool screenIs(int red, int green, int blue);

}  // namespace screens
