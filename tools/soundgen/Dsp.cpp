/*
 * Holds the effect synthesizer's primitives: a xorshift noise source, filters built from shared
 * cookbook terms, and two envelope shapes. The three Biquad factories share the same frequency and
 * Q terms from prepare and only fill in different numerators; process keeps the running history,
 * and retune swaps in new coefficients while leaving that history alone.
 */
#include "Dsp.h"

#include <cmath>

#include "Wave.h"

namespace soundgen {

// A zero state would stay zero under xorshift, so a zero seed is replaced by 1.
Noise::Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}

double Noise::next()
{
    // xorshift32: tiny, fast and the same everywhere.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The state is never zero, so dividing by 2^31 and subtracting 1 stays strictly inside (-1,
    // 1).
    return static_cast<double>(state) / 2147483648.0 - 1.0;
}

namespace {
struct Coefficients {
    double cosW;
    double alpha;
};

Coefficients prepare(double frequency, double q)
{
    const double w = TwoPi * frequency / SampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}
}  // namespace

Biquad Biquad::lowPass(double frequency, double q)
{
    const Coefficients c = prepare(frequency, q);
    // Every coefficient is divided by a0, so process needs no a0 term.
    const double a0 = 1.0 + c.alpha;
    Biquad f;
    f.b0 = (1.0 - c.cosW) / 2.0 / a0;
    f.b1 = (1.0 - c.cosW) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * c.cosW / a0;
    f.a2 = (1.0 - c.alpha) / a0;
    return f;
}

Biquad Biquad::highPass(double frequency, double q)
{
    const Coefficients c = prepare(frequency, q);
    const double a0 = 1.0 + c.alpha;
    Biquad f;
    f.b0 = (1.0 + c.cosW) / 2.0 / a0;
    f.b1 = -(1.0 + c.cosW) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * c.cosW / a0;
    f.a2 = (1.0 - c.alpha) / a0;
    return f;
}

Biquad Biquad::bandPass(double frequency, double q)
{
    const Coefficients c = prepare(frequency, q);
    const double a0 = 1.0 + c.alpha;
    Biquad f;
    f.b0 = c.alpha / a0;
    f.b1 = 0.0;
    f.b2 = -c.alpha / a0;
    f.a1 = -2.0 * c.cosW / a0;
    f.a2 = (1.0 - c.alpha) / a0;
    return f;
}

double Biquad::process(double x)
{
    // Direct form I: the history starts at zero, so the first outputs come from the input alone.
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void Biquad::retune(const Biquad& shape)
{
    b0 = shape.b0;
    b1 = shape.b1;
    b2 = shape.b2;
    a1 = shape.a1;
    a2 = shape.a2;
}

double decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

double gate(double t, double attack, double length, double release)
{
    // With a zero attack or release these early checks mean neither division below is ever reached
    // with a zero divisor.
    if (t < 0.0 || t >= length)
        return 0.0;
    if (t < attack)
        return t / attack;
    if (t > length - release)
        return (length - t) / release;
    return 1.0;
}

}  // namespace soundgen
