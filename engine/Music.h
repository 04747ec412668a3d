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
    void play();
    void stop();
    bool isCurrent() const { return current == this; }
    bool isLoaded() const { return music != nullptr; }

    // The track most recently started with play(); never cleared.
    static Music* getCurrent() { return current; }

private:
    _Mix_Music* music;
    bool loop;

    static Music* current;
};

}  // namespace tovi
