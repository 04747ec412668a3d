// Shared pieces of the benchmarks' floors: the thread's CPU clock and a bare pass over the board.
#pragma once
#include <benchmark/benchmark.h>
#include <time.h>

#include "BoardObject.h"
#include "DepthOrder.h"
#include "Vector2f.h"

namespace bench {

// Seconds of CPU time this thread has used: other load on the machine does not count.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The least any update step must do: read each object's depth key and move each crate.
template <typename Objects>
void bareStepPass(const Objects& objects, float speed)
{
    float keys = 0.0f;
    for (BoardObject* object : objects) {
        keys += depthKey(*object);
        if (object->kind == Crate) {
            tovi::Vector2f moved = object->position;
            moved.x += speed;
            benchmark::DoNotOptimize(moved);
        }
    }
    benchmark::DoNotOptimize(keys);
}

}  // namespace bench
