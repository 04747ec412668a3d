// The game's own random numbers: one seed gives the same sequence on every platform and C library.
#pragma once

#include <array>
#include <cstdint>

// xoshiro128** seeded through SplitMix64: 32-bit arithmetic only, so it costs
// the handheld's ARM core no more than the desktop, and nothing in it depends
// on the C library (whose rand differs between platforms).
class Random {
public:
    explicit Random(std::uint64_t seed_ = 0) { setSeed(seed_); }
    virtual ~Random() = default;

    // The whole of the generator: the same state gives the same numbers from
    // there on, which is what a replay keeps of a game's start.
    using State = std::array<std::uint32_t, 4>;

    void setSeed(std::uint64_t seed_);
    std::uint64_t getSeed() const { return seed; }
    State getState() const { return {state[0], state[1], state[2], state[3]}; }
    // An all-zero state, which the generator cannot leave, is taken as the seed 0.
    void setState(const State& state_);
    std::uint32_t next();
    // A whole number from 0 to bound - 1, every one equally likely; 0 when bound is not positive.
    int below(int bound);

private:
    std::uint64_t seed;
    std::uint32_t state[4];
};

// What changes play draws from here (the colour of each crate, the trucks' first
// countdowns), and nothing else does: the same seed and input give the same game.
Random& playRandom();
// Decoration (bursts of stars) draws from here, so it never shifts what play draws.
Random& decorationRandom();
