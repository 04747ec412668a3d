// A handle that plays a sound buffer once on the first free mixer channel.
#pragma once

namespace tovi {

class SoundBuffer;

class Sound {
public:
    Sound() : buffer(nullptr) {}
    explicit Sound(SoundBuffer* buffer_) : buffer(buffer_) {}
    Sound(const Sound&) = default;
    Sound& operator=(const Sound&) = default;
    virtual ~Sound() = default;

    void play() const;
    SoundBuffer* getBuffer() const { return buffer; }

private:
    SoundBuffer* buffer;
};

}  // namespace tovi
