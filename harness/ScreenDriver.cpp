/*
 * Drives the running application as a player would, through the harness and the shared
 * MessageQueue singleton. startOnSplash() must run first. Each input helper sets the pointer state
 * and then runs exactly one step, so the next update sees the change. The readers look at queued
 * messages without consuming them, ask SDL_mixer about its channels, read the mixer's file offset
 * from /proc, or compare the window surface with one colour. waitFor() polls in real time because
 * the mixer works on its own audio thread.
 */
#include "ScreenDriver.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dirent.h>
#include <unistd.h>

#include <fstream>

#include "Application.h"
#include "Harness.h"

namespace screens {

void startOnSplash()
{
    // app() comes first, so the application is open before the calls that follow act on it and the
    // loop starts.
    harness::app();
    harness::releaseAll();
    harness::dropMessages();
    harness::start();
}

void enter(const std::string& scene)
{
    // The request is posted on the Application channel just as a scene posts one, and the single
    // step is the one that handles it.
    MessageQueue::instance().push(Channel::Application, Message::changeScene(scene));
    harness::steps(1);
}

void touch(int x, int y)
{
    // The move comes before the press, so the press lands at (x, y) and not at the pointer's
    // previous position.
    harness::pointerMove(x, y);
    harness::pointerPress();
    harness::steps(1);
}

void slideTo(int x, int y)
{
    harness::pointerMove(x, y);
    harness::steps(1);
}

void lift()
{
    harness::pointerRelease();
    harness::steps(1);
}

std::vector<Message> waiting(int channel)
{
    // The channel is drained into the vector and each message is pushed back in the same order, so
    // the queue ends as it began while the caller keeps copies.
    MessageQueue& queue = MessageQueue::instance();
    std::vector<Message> messages;
    while (queue.hasMessages(channel)) {
        messages.push_back(queue.front(channel));
        queue.pop(channel);
    }
    for (const Message& message : messages)
        queue.push(channel, message);
    return messages;
}

std::vector<std::string> sceneRequests()
{
    std::vector<std::string> names;
    for (const Message& message : waiting(Channel::Application)) {
        if (message.is(MessageKind::ChangeScene))
            names.push_back(message.getText());
    }
    return names;
}

bool quitRequested()
{
    for (const Message& message : waiting(Channel::Application)) {
        if (message.is(MessageKind::Quit))
            return true;
    }
    return false;
}

// The channel argument -1 means every mixer channel, both for the count here and for the halt
// below.
int soundsPlaying() { return Mix_Playing(-1); }

void silence() { Mix_HaltChannel(-1); }

bool waitFor(const std::function<bool()>& condition)
{
    // Checks every 5 ms for at most 10000 ms (2000 checks), then checks once more after the last
    // delay, so a state reached during the final wait still counts.
    for (int waited = 0; waited < 10000; waited += 5) {
        if (condition())
            return true;
        SDL_Delay(5);
    }
    return condition();
}

// Relies on Linux /proc. It resolves each of the process's own descriptors with readlink and takes
// the "pos:" field from the fdinfo of one whose path ends in "/file". Entries that readlink cannot
// resolve, such as "." and "..", are skipped. If several descriptors match, the last one read
// decides. The result is -1 when /proc cannot be opened or nothing matches.
long musicReadPosition(const std::string& file)
{
    DIR* fds = opendir("/proc/self/fd");
    if (!fds)
        return -1;
    long position = -1;
    while (const dirent* entry = readdir(fds)) {
        const std::string fd = entry->d_name;
        char target[4096];
        const ssize_t length = readlink(("/proc/self/fd/" + fd).c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        // readlink does not end the text with a null byte, so the string is built from the
        // returned length.
        const std::string path(target, static_cast<std::size_t>(length));
        // The leading slash is required, so "a.ogg" does not match ".../xa.ogg", while a name such
        // as "music/a.ogg" still matches ".../media/music/a.ogg".
        if (path.size() < file.size() + 1 ||
            path.compare(path.size() - file.size() - 1, std::string::npos, "/" + file) != 0)
            continue;
        std::ifstream info("/proc/self/fdinfo/" + fd);
        std::string key;
        while (info >> key) {
            if (key == "pos:") {
                info >> position;
                break;
            }
        }
    }
    closedir(fds);
    return position;
}

void paint(int red, int green, int blue) { tovi::Application::instance().getWindow().clear(red, green, blue); }

// Returns false, rather than throwing, when there is no surface or it is not two bytes per pixel.
// The scan stops at the first pixel that differs from the mapped colour.
bool screenIs(int red, int green, int blue)
{
    SDL_Surface* screen = tovi::Application::instance().getWindow().getScreen();
    if (!screen || screen->format->BytesPerPixel != 2)
        return false;
    const Uint32 wanted =
        SDL_MapRGB(screen->format, static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue));
    SDL_LockSurface(screen);
    bool all = true;
    for (int y = 0; y < screen->h && all; ++y) {
        const Uint16* row =
            reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        for (int x = 0; x < screen->w && all; ++x)
            all = row[x] == wanted;
    }
    SDL_UnlockSurface(screen);
    return all;
}

}  // namespace screens
