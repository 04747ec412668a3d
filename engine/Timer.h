// Milliseconds of the platform's clock since a reset: the time that drives the fixed-step main loop.
#pragma once

#include <cstdint>

namespace tovi {

class Platform;

class Timer {
public:
    // Reads the platform's clock, which must outlive the timer.
    explicit Timer(Platform& platform_);
    virtual ~Timer() = default;

    void reset();
    // Seconds since the last reset; the unsigned difference survives tick wrap-around.
    float getElapsedTime() const;
    // Whole milliseconds since the last reset, counted on past the 32-bit
    // clock's wrap after 49 days as long as it is read at least once in 49 days.
    std::uint64_t getElapsedMilliseconds();

private:
    Platform* platform;
    std::uint32_t start;
    std::uint32_t lastTicks;
    std::uint64_t elapsed;
};

}  // namespace tovi
