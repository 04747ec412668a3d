// The platform of the native build: desktop and handheld, on SDL 1.2.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "Application.h"
#include "Platform.h"
#include "Rect.h"
#include "SdlRect.h"

namespace tovi {

namespace {

// Video drivers that show nobody a picture. SDL falls back to them on its own
// when it finds no display: classic SDL to drawing in the terminal with
// characters, SDL 2 under the compatibility library to drawing into memory.
// The game would then run unseen. Any other driver is taken to show the
// screen: the desktop's, the handheld's framebuffer, a console's.
constexpr const char* UnseenDrivers[] = {"dummy", "offscreen", "caca", "aalib"};

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether SDL_VIDEODRIVER (one name, or a list separated by commas for SDL 2)
// names the driver.
bool askedFor(const std::string& driver)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    std::istringstream names(asked ? asked : "");
    std::string name;
    while (std::getline(names, name, ','))
        if (sameName(name, driver))
            return true;
    return false;
}

class NativePlatform : public Platform {
public:
    std::uint32_t ticks() override { return SDL_GetTicks(); }
    void sleep(std::uint32_t milliseconds) override { SDL_Delay(milliseconds); }

    bool pollEvent(SDL_Event& event) override { return SDL_PollEvent(&event) != 0; }
    bool isJoystickButtonDown(_SDL_Joystick* joystick, int button) override
    {
        // A desktop pad numbers its buttons its own way: it is read by its events.
        return isHandheld() && joystick && SDL_JoystickGetButton(joystick, button) != 0;
    }

    std::string dataPath(const std::string& name) override { return name; }
    std::string configPath(const std::string& name) override
    {
        if (isHandheld())
            return name;
        // Only an absolute $XDG_CONFIG_HOME counts; a relative one is ignored.
        const char* config = std::getenv("XDG_CONFIG_HOME");
        if (config && config[0] == '/')
            return std::string(config) + "/palletto/" + name;
        const char* home = std::getenv("HOME");
        if (home && home[0] == '/')
            return std::string(home) + "/.config/palletto/" + name;
        return name;
    }
    void written() override {}

    void hostLoop(Application& application) override
    {
        if (!application.startLoop())
            return;
        while (application.runPass()) {
            const std::uint32_t rest = application.getRestTime();
            if (rest > 0)
                application.getPlatform().sleep(rest);
        }
        // Close audio and SDL before the process ends: SDL 1.2 over SDL2 keeps an
        // audio thread that crashes once the libraries are unloaded under it.
        application.close();
    }
    std::uint32_t frameSpacing() override
    {
        constexpr std::uint32_t FramesPerSecond = 60;
        return (1000 + FramesPerSecond - 1) / FramesPerSecond;
    }

    // The dummy driver counts when SDL_VIDEODRIVER asks for it by name, as
    // the tests and benchmarks do.
    bool showsPicture(std::string& reason) override
    {
        char name[64] = "";
        if (!SDL_VideoDriverName(name, sizeof name))
            return true;
        const std::string driver = name;
        if (driver == "dummy" && askedFor(driver))
            return true;
        for (const char* unseen : UnseenDrivers) {
            if (sameName(driver, unseen)) {
                reason = "no display to show the game on: SDL found only its \"" + driver +
                    "\" video driver, which shows no picture";
                return false;
            }
        }
        return true;
    }
    bool drawsRepaint() override { return false; }

    // SDL_mixer's start of a track waits inside the call, up to the fade's
    // whole length, until a running fade-out has ended; a start made then
    // would freeze the loop for a frame of up to 200 ms (Music waits for it).
    void startMusic(_Mix_Music* music, int loops) override { Mix_FadeInMusic(music, loops, 100); }
};

}  // namespace

Platform& buildPlatform()
{
    static NativePlatform platform;
    return platform;
}

SDL_Surface* screenPicture(SDL_Surface* decoded)
{
    SDL_Surface* converted = SDL_DisplayFormat(decoded);
    SDL_FreeSurface(decoded);
    if (converted) {
        // The key is matched in the screen format, so near-magenta colours that
        // map onto the same 16-bit value are transparent as well. Run-length
        // encoding lets a blit copy whole runs and skip the key's runs instead
        // of testing every pixel; SDL encodes at the first blit, after which
        // the pixels can only be read between SDL_LockSurface and its unlock.
        SDL_SetColorKey(converted, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(converted->format, 255, 0, 255));
    }
    return converted;
}

bool copyPicture(SDL_Surface* source, const Rect& area, SDL_Surface* picture)
{
    SDL_Rect from = toSdl(area);
    return SDL_BlitSurface(source, &from, picture, nullptr) == 0;
}

bool musicFadingOut() { return Mix_FadingMusic() == MIX_FADING_OUT; }

std::string soundFile(const std::string& path) { return path; }

}  // namespace tovi
