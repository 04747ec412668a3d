// Millisecond clock that drives the fixed-step main loop, and the way the loop rests on it.
#pragma once

#include <cstdint>
#include <functional>

namespace tovi {

class Timer {
public:
    // The clock every Timer reads and the sleep the loop rests with: SDL_GetTicks
    // and SDL_Delay unless a harness scripts them. A scripted clock comes with
    // its own sleep (which advances it) or none, and then sleeping does nothing:
    // tests never wait in real time.
    using Clock = std::function<std::uint32_t()>;
    using Sleep = std::function<void(std::uint32_t milliseconds)>;
    static void setClock(Clock clock, Sleep sleep = nullptr);
    static std::uint32_t ticks();
    static void sleep(std::uint32_t milliseconds);

    Timer();
    virtual ~Timer() = default;

    void reset();
    // Seconds since the last reset; the unsigned difference survives tick wrap-around.
    float getElapsedTime() const;
    // Whole milliseconds since the last reset, counted on past the 32-bit
    // clock's wrap after 49 days as long as it is read at least once in 49 days.
    std::uint64_t getElapsedMilliseconds();

private:
    std::uint32_t start;
    std::uint32_t lastTicks;
    std::uint64_t elapsed;
};

}  // namespace tovi
