#include "Timer.h"

#include <SDL.h>

namespace tovi {

namespace {
Timer::Clock& clockFunction()
{
    static Timer::Clock clock;
    return clock;
}
}  // namespace

void Timer::setClock(Clock clock) { clockFunction() = std::move(clock); }

std::uint32_t Timer::ticks()
{
    const Clock& clock = clockFunction();
    return clock ? clock() : SDL_GetTicks();
}

Timer::Timer() : start(ticks()) {}

void Timer::reset() { start = ticks(); }

float Timer::getElapsedTime() const
{
    const std::uint32_t elapsed = ticks() - start;
    return static_cast<float>(elapsed) / 1000.0f;
}

}  // namespace tovi
