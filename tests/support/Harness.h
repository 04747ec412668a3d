// Drives the real engine loop headless with a scripted clock, buttons and pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Application.h"
#include "Button.h"

namespace harness {

// Installs the headless drivers, the lockstep clock, the scripted buttons and
// the step counter, without opening anything: for journeys that run the
// program's own start-up. Once per process.
void installSeams();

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

// Name of the current scene, or "" before the first switch.
std::string currentScene();

// A fresh temporary directory that holds links to the run directory's media/,
// levels/ and demo/, made the working directory; returns its path.
std::string enterTempRunDir();

}  // namespace harness
