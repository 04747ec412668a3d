// A sprite that flips through frames, stepped by the main loop once per update step.
#pragma once

#include <vector>

#include "Sprite.h"

namespace tovi {

class Animation : public Sprite {
public:
    Animation();
    explicit Animation(Image* first);
    // Copies the playing state; each object stays registered under its own address.
    Animation(const Animation& other);
    Animation& operator=(const Animation& other);
    ~Animation() override;

    void addFrame(Image* frame);
    void setLoop(bool loop_) { loop = loop_; }
    // Frames advanced per update step.
    void setSpeed(float speed_);
    void play();
    void pause() { playing = false; }
    void stop();
    bool isPlaying() const { return playing; }
    float getFrame() const { return frame; }

    void update();

private:
    std::vector<Image*> frames;
    bool loop;
    bool playing;
    float speed;
    float frame;
};

}  // namespace tovi
