// One streamed music track with fade-in and fade-out; remembers which track was started last.
#pragma once

#include <string>

struct _Mix_Music;

namespace tovi {

class Music {
public:
    Music() : music(nullptr), loop(false) {}
    // Only empty tracks are copied (the catalogue creates its entries that way).
    Music(const Music&) : music(nullptr), loop(false) {}
    Music& operator=(const Music&) = delete;
    virtual ~Music();

    bool load(const std::string& path);
    void setLoop(bool loop_) { loop = loop_; }
    bool getLoop() const { return loop; }
    // Fades the track in. While another track still fades out the track waits,
    // current already, and the main loop starts it once that fade has ended.
    // A track not loaded (yet: a browser fetches the music after the first
    // picture) is wanted instead, and starts when it loads unless another
    // track was played or it was stopped meanwhile.
    void play();
    void stop();
    bool isCurrent() const { return current == this; }
    bool isLoaded() const { return music != nullptr; }
    bool isWaiting() const { return waiting == this; }
    bool isWanted() const { return wanted == this; }

    // The track most recently started with play(); never cleared.
    static Music* getCurrent() { return current; }

    // Starts the waiting track if the fade-out it waits for has ended; the main
    // loop calls it in every update step.
    static void startWaiting();

private:
    void start();

    _Mix_Music* music;
    bool loop;

    static Music* current;
    static Music* waiting;
    static Music* wanted;
};

}  // namespace tovi
