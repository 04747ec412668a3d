#include "Timer.h"

#include <SDL.h>

namespace tovi {

namespace {
struct Source {
    Timer::Clock clock;
    Timer::Sleep sleep;
};

Source& source()
{
    static Source scripted;
    return scripted;
}
}  // namespace

void Timer::setClock(Clock clock, Sleep sleep)
{
    source().clock = std::move(clock);
    source().sleep = std::move(sleep);
}

std::uint32_t Timer::ticks()
{
    const Clock& clock = source().clock;
    return clock ? clock() : SDL_GetTicks();
}

void Timer::sleep(std::uint32_t milliseconds)
{
    const Source& current = source();
    if (!current.clock)
        SDL_Delay(milliseconds);
    else if (current.sleep)
        current.sleep(milliseconds);
}

Timer::Timer() : start(ticks()), lastTicks(start), elapsed(0) {}

void Timer::reset()
{
    start = ticks();
    lastTicks = start;
    elapsed = 0;
}

float Timer::getElapsedTime() const
{
    const std::uint32_t since = ticks() - start;
    return static_cast<float>(since) / 1000.0f;
}

std::uint64_t Timer::getElapsedMilliseconds()
{
    const std::uint32_t now = ticks();
    elapsed += static_cast<std::uint32_t>(now - lastTicks);
    lastTicks = now;
    return elapsed;
}

}  // namespace tovi
