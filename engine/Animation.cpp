#include "Animation.h"

#include <cmath>

#include "Application.h"

namespace tovi {

Animation::Animation() : loop(false), playing(false), speed(1.0f), frame(0.0f)
{
    Application::instance().addAnimation(this);
}

Animation::Animation(Image* first)
    : Sprite(first), frames(1, first), loop(false), playing(false), speed(1.0f), frame(0.0f)
{
    Application::instance().addAnimation(this);
}

Animation::Animation(const Animation& other)
    : Sprite(other), frames(other.frames), loop(other.loop), playing(other.playing), speed(other.speed),
      frame(other.frame)
{
    Application::instance().addAnimation(this);
}

Animation& Animation::operator=(const Animation& other)
{
    Sprite::operator=(other);
    frames = other.frames;
    loop = other.loop;
    playing = other.playing;
    speed = other.speed;
    frame = other.frame;
    return *this;
}

Animation::~Animation() { Application::instance().removeAnimation(this); }

void Animation::addFrame(Image* frameImage)
{
    frames.push_back(frameImage);
    if (frames.size() == 1)
        setImage(frameImage);
}

void Animation::setSpeed(float speed_)
{
    // A negative or non-finite speed would drive the cursor off the frame list
    // (or never out of the wrap loop); such a speed holds the animation still.
    speed = std::isfinite(speed_) && speed_ > 0.0f ? speed_ : 0.0f;
}

void Animation::play()
{
    playing = true;
    if (frame >= static_cast<float>(frames.size()))
        frame = 0.0f;
}

void Animation::stop()
{
    playing = false;
    frame = 0.0f;
}

void Animation::update()
{
    if (!playing || frames.empty())
        return;
    frame += speed;
    const float count = static_cast<float>(frames.size());
    if (loop) {
        // The remainder is exact: for a cursor below 2^24 it is what taking
        // the count off until the cursor fits gives, and far above that taking
        // it off no longer changes the float, so such a loop would never end.
        if (frame >= count)
            frame = std::fmod(frame, count);
    } else if (frame >= count) {
        playing = false;
        return;
    }
    setImage(frames[static_cast<std::size_t>(frame)]);
}

}  // namespace tovi
