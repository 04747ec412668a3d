// Drives the real engine loop headless with a scripted clock, buttons and pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Application.h"
#include "Button.h"

namespace tovi {
class Music;
class Platform;
}  // namespace tovi

namespace harness {

// Installs the headless drivers and the harness's platform (the lockstep
// clock, the scripted buttons and the step counter) without opening anything:
// for journeys that run the program's own start-up. Once per process.
void installSeams();

// The harness's platform, as the application has it: the build's own, but
// for the clock, the handheld's buttons and the start of every step.
tovi::Platform& platform();
// A clock of the test's own in milliseconds instead of the lockstep clock,
// with the sleep that advances it (none: sleeping does nothing; tests never
// wait in real time). No clock: back to lockstep.
void setClock(std::function<std::uint32_t()> clock, std::function<void(std::uint32_t milliseconds)> sleep = nullptr);
// Whether the held buttons below stand for the handheld's joystick 0 (the
// default), or the platform's own joystick is read (none with the dummy driver).
void scriptJoystick(bool scripted);
// Called with the track right before the mixer is asked to start it, so that
// a test can see what the mixer was doing at that moment; nullptr: none.
void setMusicStartObserver(std::function<void(const tovi::Music& track)> observer);

// Opens the application headless (SDL's dummy video and audio drivers), once
// per process, with the lockstep clock and scripted buttons installed.
tovi::Application& app();

// startLoop() of the real loop: resets the timer and switches to the first scene ("splash").
void start();

// Runs n passes of the real loop. The lockstep clock makes every pass run
// exactly one update step followed by one frame.
void steps(int n);

// Update steps run since the process started.
std::uint64_t stepCount();

// Called at the start of every update step, before its events are read; a
// journey's replay uses it to script input step by step.
void setStepScript(std::function<void(std::uint64_t step)> script);

// Buttons held from now on. The loop polls them at the end of each step, so
// the scenes' update sees them from the step after the next one.
void hold(std::uint16_t buttonMask);
inline void hold(tovi::Button b) { hold(tovi::mask(b)); }
void releaseAll();

// One press of buttons, the same for every test: held for PressHeldSteps
// steps, which one update sees (the loop polls the buttons at the end of a
// step for the next), then let go for PressReleasedSteps steps, which one
// update sees as none held. PressSteps in all.
constexpr int PressHeldSteps = 2;
constexpr int PressReleasedSteps = 2;
constexpr int PressSteps = PressHeldSteps + PressReleasedSteps;
// The buttons a press holds in its step number step (0 first): for scripts
// that run step by step.
constexpr std::uint16_t pressHolds(std::uint16_t buttonMask, int step)
{
    return step < PressHeldSteps ? buttonMask : 0;
}
// Runs a whole press.
void press(std::uint16_t buttonMask);
inline void press(tovi::Button b) { press(tovi::mask(b)); }
// The two halves of a press, for tests that look in between: the buttons
// (nothing else) held until one update has seen them, and every button let
// go until one update has seen none.
void holdUntilSeen(std::uint16_t buttonMask);
inline void holdUntilSeen(tovi::Button b) { holdUntilSeen(tovi::mask(b)); }
void releaseUntilSeen();
// A raw joystick button (0..17), for the diagonals and the mapping table.
void holdJoystickButton(int button, bool down);

// Pointer events, queued as real SDL events and read at the start of the next step.
void pointerMove(int x, int y);
void pointerPress();
void pointerRelease();

// Key events, queued as real SDL events and read at the start of the next step:
// an SDL key symbol and the character SDL reports with the press (0: none).
void keyDown(int key, std::uint16_t character = 0);
void keyUp(int key);
// A press and its release read in the same step, as a quick tap arrives.
void keyTap(int key, std::uint16_t character = 0);
// A joystick 0 button event, read at the start of the next step (the held
// buttons above stand for the joystick's polled state instead).
void joystickEvent(int button, bool down);

// Drops every message waiting on the game's channels, left by an earlier
// test or screen of the same process.
void dropMessages();

// Name of the current scene, or "" before the first switch.
std::string currentScene();

// The path made absolute against the working directory, for a tool's
// arguments before enterTempRunDir moves it.
std::string absolutePath(const std::string& path);

// A fresh temporary directory that holds links to the run directory's media/,
// levels/ and demo/, made the working directory; returns its path.
std::string enterTempRunDir();

}  // namespace harness
