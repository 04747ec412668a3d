// Building blocks of the effect synthesizer: seeded noise, filters and envelopes.
#pragma once

#include <cstdint>

namespace soundgen {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

// A fixed-seed generator of our own, so every run and every platform gets the same noise.
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    virtual ~Noise() = default;
    // Uniform in [-1, 1).
    double next();

private:
    std::uint32_t state;
};

// Second-order filter (the usual cookbook formulas), run one sample at a time.
class Biquad {
public:
    virtual ~Biquad() = default;
    static Biquad lowPass(double frequency, double q);
    static Biquad highPass(double frequency, double q);
    // Peak gain 1 at the centre frequency.
    static Biquad bandPass(double frequency, double q);
    double process(double x);
    // Takes another filter's response but keeps this one's history, for sweeps without clicks.
    void retune(const Biquad& shape);

private:
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

// Exponential decay with time constant tau (seconds), 1 at t = 0 and 0 before it.
double decay(double t, double tau);

// Linear ramp up over attack, hold, linear ramp down over release ending at length.
double gate(double t, double attack, double length, double release);

}  // namespace soundgen
