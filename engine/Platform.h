// What the engine asks of the machine it runs on: clock, sleep, events, lasting files, and how the loop is hosted.
#pragma once

#include <cstdint>
#include <string>

union SDL_Event;
struct SDL_Surface;
struct _SDL_Joystick;
struct _Mix_Music;

namespace tovi {

class Application;
struct Rect;

// True in the handheld build, the cross build for its ARM core (tools/arm/):
// no system pointer over its touch screen, hints that name its own buttons,
// settings kept beside the program. False on a desktop and in a browser.
bool isHandheld();

// The engine reaches the machine only through this. The build picks one
// implementation (CMake): engine/NativePlatform.cpp natively (desktop and
// handheld), engine/BrowserPlatform.cpp under emscripten. Tests and tools
// give the application their own (harness/: a scripted clock, scripted
// buttons) with Application::setPlatform.
class Platform {
public:
    virtual ~Platform() = default;

    // The clock: milliseconds from some start, wrapping after 49 days.
    virtual std::uint32_t ticks() = 0;
    // Rests the loop for that long; a scripted clock may advance instead.
    virtual void sleep(std::uint32_t milliseconds) = 0;

    // The event source. stepBegins is called as the loop begins an update
    // step, before the step's events are read: a scripted platform lays out
    // the step's input there. pollEvent gives the next waiting event, false
    // when none is left.
    virtual void stepBegins() {}
    virtual bool pollEvent(SDL_Event& event) = 0;
    // Whether a pad may be plugged in: natively always; a browser knows of
    // none until the page hears that one was connected, and reading its
    // list of pads would set it polling them.
    virtual bool padsMayBePresent() { return true; }
    // Whether a button of the handheld's own joystick (joystick 0, open, or
    // none on a machine without one) is held now, by its SDL number.
    virtual bool isJoystickButtonDown(_SDL_Joystick* joystick, int button) = 0;

    // Storage. The path of a lasting file called name: the working directory
    // natively, the page's persistent folder in a browser.
    virtual std::string dataPath(const std::string& name) = 0;
    // The path of the player's own settings file called name: on a desktop in
    // $XDG_CONFIG_HOME/palletto (~/.config/palletto by default), on the
    // handheld beside the program (its launcher starts it in its own folder),
    // in a browser the page's persistent folder.
    virtual std::string configPath(const std::string& name) = 0;
    // Called after a lasting file was replaced. Natively the write already
    // reached the disk; a browser copies its folder into the page's database.
    virtual void written() = 0;

    // The loop's host. Starts the loop (Application::startLoop) and runs its
    // passes until it quits:
    // natively here, resting between passes for as long as the loop has
    // nothing to do; a browser page must get control back after every pass,
    // so there the page loads the media a little at a time, then calls the
    // passes on its display frames, and this returns at once.
    virtual void hostLoop(Application& application) = 0;
    // Shortest time between two frames, in milliseconds. SDL 1.2 cannot tell
    // the display's refresh rate, so natively it is taken as 60 a second; a
    // browser schedules the passes at its own display rate (0: no cap).
    virtual std::uint32_t frameSpacing() = 0;

    // The screen. Whether the video driver SDL started shows the game to a
    // person; otherwise why not is put in reason.
    virtual bool showsPicture(std::string& reason) = 0;
    // Whether every draw repaints the display (a browser's canvas): the
    // window then keeps the draws until the flip.
    virtual bool drawsRepaint() = 0;

    // Music: starts a loaded track (loops: -1 for ever) fading in.
    virtual void startMusic(_Mix_Music* music, int loops) = 0;
};

// The build's own platform.
Platform& buildPlatform();

// The build's ways with pictures and music, defined beside its platform.
// A decoded picture in the form the screen draws fastest, its colour key
// (magenta) transparent; takes decoded, and gives none when that fails.
SDL_Surface* screenPicture(SDL_Surface* decoded);
// Copies area of source onto picture, which has area's size and source's depth.
bool copyPicture(SDL_Surface* source, const Rect& area, SDL_Surface* picture);
// Whether the music is fading out now, so that a start would wait for it.
bool musicFadingOut();
// The file a sound or track of media/ (a WAV file) is played from: natively
// the WAV itself; in a browser its Ogg Vorbis copy in media/web/, a tenth of
// the download (tools/soundgen makes both).
std::string soundFile(const std::string& path);

}  // namespace tovi
