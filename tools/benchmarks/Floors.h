// Shared pieces of the benchmarks' floors: the thread's CPU clock and a bare pass over the board.
#pragma once
#include <benchmark/benchmark.h>
#include <time.h>

#include "Vector2f.h"
#include "rules/BoardObject.h"
#include "view/DepthOrder.h"

namespace bench {

// Seconds of CPU time this thread has used: other load on the machine does not count.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times `ours` and `floor` in the same iterations, on the thread's CPU clock:
// the benchmark's time is ours, and the counters give the floor (floor_us)
// and ours over it (ratio).
template <typename Ours, typename Floor>
void againstFloor(benchmark::State& state, Ours ours, Floor floor)
{
    double oursTime = 0.0;
    double floorTime = 0.0;
    for (auto _ : state) {
        const double start = threadSeconds();
        ours();
        const double done = threadSeconds();
        floor();
        const double bare = threadSeconds();
        oursTime += done - start;
        floorTime += bare - done;
        state.SetIterationTime(done - start);
    }
    state.counters["floor_us"] = floorTime * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = oursTime / floorTime;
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
