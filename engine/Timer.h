// Millisecond clock that drives the fixed-step main loop.
#pragma once

#include <cstdint>
#include <functional>

namespace tovi {

class Timer {
public:
    // The clock every Timer reads: SDL_GetTicks unless a harness scripts it.
    using Clock = std::function<std::uint32_t()>;
    static void setClock(Clock clock);
    static std::uint32_t ticks();

    Timer();
    virtual ~Timer() = default;

    void reset();
    // Seconds since the last reset; the unsigned difference survives tick wrap-around.
    float getElapsedTime() const;

private:
    std::uint32_t start;
};

}  // namespace tovi
