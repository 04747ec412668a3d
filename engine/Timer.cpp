/*
 * Measures time from the platform's millisecond ticks, with milliseconds summed read by read in 64
 * bits.
 */
#include "Timer.h"

#include "Platform.h"

namespace tovi {

// Reading ticks for start needs platform set first, which the declaration order gives.
Timer::Timer(Platform& platform_) : platform(&platform_), start(platform->ticks()), lastTicks(start), elapsed(0) {}

void Timer::reset()
{
    start = platform->ticks();
    lastTicks = start;
    elapsed = 0;
}

float Timer::getElapsedTime() const
{
    const std::uint32_t since = platform->ticks() - start;
    return static_cast<float>(since) / 1000.0f;
}

std::uint64_t Timer::getElapsedMilliseconds()
{
    const std::uint32_t now = platform->ticks();
    // Only the unsigned step since the last read is added, so a wrap between two reads still adds
    // the true amount.
    elapsed += static_cast<std::uint32_t>(now - lastTicks);
    lastTicks = now;
    return elapsed;
}

}  // namespace tovi
