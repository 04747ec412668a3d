#include "Effects.h"

#include <cmath>
#include <vector>

#include "Dsp.h"

namespace soundgen {
namespace {

double timeOf(std::size_t i) { return static_cast<double>(i) / SampleRate; }

// Events start on a whole sample, so each one's own clock begins exactly at zero.
std::size_t sampleAt(double seconds) { return static_cast<std::size_t>(std::lround(seconds * SampleRate)); }

Signal silence(double seconds) { return Signal(sampleAt(seconds), 0.0f); }

// Short fade at the very end, so no effect stops on a non-zero sample.
void fadeTail(Signal& signal, double seconds)
{
    const std::size_t n = std::min(signal.size(), sampleAt(seconds));
    for (std::size_t i = 0; i < n; ++i)
        signal[signal.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
}

// One hit on a resonant body: a damped sine for each mode, started at a given time.
struct Mode {
    double frequency;
    double amplitude;
    double tau;
};

void addModes(Signal& out, double start, double strength, const std::vector<Mode>& modes, Noise& noise)
{
    for (const Mode& mode : modes) {
        const double phase = noise.next() * Pi;
        const double level = strength * mode.amplitude * (1.0 + 0.15 * noise.next());
        const std::size_t first = sampleAt(start);
        for (std::size_t i = first; i < out.size(); ++i) {
            const double t = timeOf(i - first);
            const double env = decay(t, mode.tau);
            if (env < 1e-4)
                break;
            out[i] += static_cast<float>(level * env * std::sin(TwoPi * mode.frequency * t + phase));
        }
    }
}

// A burst of filtered noise with an exponential decay, for the attack of a hit.
void addBurst(Signal& out, double start, double strength, double tau, Biquad filter, Noise& noise)
{
    const std::size_t first = sampleAt(start);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double env = decay(timeOf(i - first), tau);
        out[i] += static_cast<float>(strength * env * filter.process(noise.next()));
        if (env < 1e-4)
            break;
    }
}

// A diesel engine: one thump of the block and one knock of noise per cylinder firing,
// each firing a little louder or softer than the last, over a low rumble.
class DieselEngine {
public:
    explicit DieselEngine(std::uint32_t seed) : noise(seed) {}
    virtual ~DieselEngine() = default;

    // firingRate in Hz; brightness 0..1 opens the knock and the rumble.
    double next(double firingRate, double brightness)
    {
        phase += firingRate / SampleRate;
        double impulse = 0.0;
        if (phase >= 1.0) {
            phase -= 1.0;
            strength = 0.75 + 0.25 * noise.next();
            impulse = strength;
            sinceFiring = 0.0;
        }
        sinceFiring += 1.0 / SampleRate;
        const double knockEnvelope = strength * decay(sinceFiring, 0.004 + 0.004 * brightness);
        const double thump = block.process(impulse * 6.0);
        const double knock = knockFilter.process(noise.next()) * knockEnvelope * (0.6 + 1.2 * brightness);
        const double hum = rumbleFilter.process(noise.next()) * (0.25 + 0.3 * brightness);
        return thump + knock + hum;
    }

private:
    Noise noise;
    Biquad block = Biquad::lowPass(110.0, 4.0);
    Biquad knockFilter = Biquad::bandPass(700.0, 0.9);
    Biquad rumbleFilter = Biquad::lowPass(160.0, 0.8);
    double phase = 0.0;
    double strength = 1.0;
    double sinceFiring = 1.0;
};

}  // namespace

Signal switchEffect()
{
    Noise noise(25);
    Signal out = silence(0.11);
    // The lever: a hard plastic clack with a little body behind it.
    addBurst(out, 0.0, 0.5, 0.0025, Biquad::highPass(1800.0, 0.7), noise);
    addModes(out, 0.0, 1.0, {{2950.0, 0.55, 0.018}, {4700.0, 0.30, 0.010}, {190.0, 0.5, 0.03}}, noise);
    // The latch snapping home a moment later, softer and higher.
    addBurst(out, 0.032, 0.3, 0.0018, Biquad::highPass(2500.0, 0.7), noise);
    addModes(out, 0.032, 0.6, {{3600.0, 0.5, 0.012}, {5900.0, 0.25, 0.006}}, noise);
    fadeTail(out, 0.01);
    return out;
}

Signal clickEffect()
{
    Noise noise(30);
    Signal out = silence(0.05);
    addBurst(out, 0.0, 0.4, 0.0015, Biquad::bandPass(5200.0, 1.5), noise);
    addModes(out, 0.0, 1.0, {{1850.0, 0.6, 0.010}, {3900.0, 0.3, 0.006}}, noise);
    fadeTail(out, 0.008);
    return out;
}

Signal backEffect()
{
    const double length = 2.6;
    Signal out = silence(length);
    DieselEngine engine(7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Reversing at low revs, the engine labouring a little under the load.
        const double rate = 42.0 + 4.0 * std::sin(TwoPi * 0.7 * t);
        const double rumble = engine.next(rate, 0.35) * 0.6;
        // The beeper: one tone a second, half on and half off, slightly square for its bite.
        const double beepTime = std::fmod(t - 0.05, 1.0);
        const double beepEnvelope = t < 0.05 ? 0.0 : gate(beepTime, 0.006, 0.48, 0.012);
        const double w = TwoPi * 1180.0 * t;
        const double tone = std::sin(w) + 0.28 * std::sin(3.0 * w) + 0.12 * std::sin(5.0 * w);
        out[i] = static_cast<float>(rumble * gate(t, 0.08, length, 0.2) + 0.4 * beepEnvelope * tone);
    }
    return out;
}

Signal driveEffect()
{
    const double length = 3.6;
    Signal out = silence(length);
    DieselEngine engine(11);
    // Distance dulls the sound as the truck goes.
    Biquad distance = Biquad::lowPass(6000.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        double rate;
        double brightness;
        double level;
        if (t < 1.1) {  // idling
            rate = 36.0 + 1.5 * std::sin(TwoPi * 1.3 * t);
            brightness = 0.2;
            level = 0.55;
        } else if (t < 2.3) {  // first gear: revs climb under load
            const double u = (t - 1.1) / 1.2;
            rate = 36.0 + 52.0 * std::sqrt(u);
            brightness = 0.2 + 0.8 * std::sqrt(u);
            level = 0.55 + 0.45 * std::sqrt(u);
        } else if (t < 2.45) {  // the gear change: revs drop, the load comes off
            const double u = (t - 2.3) / 0.15;
            rate = 88.0 - 28.0 * u;
            brightness = 1.0 - 0.5 * u;
            level = 1.0 - 0.3 * u;
        } else {  // second gear, pulling away out of earshot
            const double u = (t - 2.45) / (length - 2.45);
            rate = 60.0 + 25.0 * u;
            brightness = 0.5 + 0.4 * u;
            level = 0.7 * (1.0 - u) * (1.0 - u);
        }
        if (t > 2.0 && i % 64 == 0)
            distance.retune(Biquad::lowPass(6000.0 * std::exp(-(t - 2.0) * 1.1), 0.7));
        out[i] = static_cast<float>(distance.process(engine.next(rate, brightness)) * level * 0.4);
    }
    // The air brakes let go just before the truck moves off.
    Noise air(13);
    Biquad hiss = Biquad::highPass(2800.0, 0.7);
    const std::size_t release = sampleAt(0.85);
    for (std::size_t i = release; i < out.size(); ++i) {
        const double t = timeOf(i - release);
        const double envelope = gate(t, 0.004, 0.45, 0.3) * decay(t, 0.25);
        out[i] += static_cast<float>(0.12 * envelope * hiss.process(air.next()));
    }
    fadeTail(out, 0.1);
    return out;
}

Signal crateEffect()
{
    Noise noise(3);
    Signal out = silence(0.5);
    // The slide: rollers rumbling along the runners, gathering speed.
    Biquad runner = Biquad::bandPass(900.0, 1.2);
    const double slideEnd = 0.17;
    for (std::size_t i = 0; i < out.size() && timeOf(i) < slideEnd; ++i) {
        const double t = timeOf(i);
        const double swell = (t / slideEnd) * (t / slideEnd);
        const double rattle = 0.6 + 0.4 * std::sin(TwoPi * (40.0 + 160.0 * t) * t);
        out[i] += static_cast<float>(1.1 * swell * rattle * runner.process(noise.next()));
    }
    // The front panel meets the cabinet: a wooden knock and the box's thud.
    addBurst(out, slideEnd, 0.9, 0.012, Biquad::bandPass(1300.0, 1.0), noise);
    addModes(out, slideEnd, 1.0, {{118.0, 0.9, 0.045}, {410.0, 0.5, 0.03}, {960.0, 0.25, 0.02}}, noise);
    // The contents settle a moment later.
    addBurst(out, slideEnd + 0.045, 0.25, 0.006, Biquad::bandPass(2200.0, 1.5), noise);
    addModes(out, slideEnd + 0.045, 0.2, {{520.0, 0.4, 0.015}, {1500.0, 0.3, 0.01}}, noise);
    fadeTail(out, 0.05);
    return out;
}

Signal pointEffect()
{
    Noise noise(9);
    Signal out = silence(1.1);
    // A steel bar rings with the inharmonic modes of a free beam, plus the jaw's own modes.
    const std::vector<Mode> steel = {{910.0, 0.65, 0.20},  {2508.0, 0.55, 0.13}, {4918.0, 0.35, 0.08},
                                     {8129.0, 0.20, 0.04}, {1640.0, 0.30, 0.11}, {3470.0, 0.25, 0.07}};
    const struct {
        double time;
        double strength;
    } bounces[] = {{0.0, 1.0}, {0.14, 0.5}, {0.235, 0.28}, {0.29, 0.14}, {0.325, 0.08}};
    for (const auto& bounce : bounces) {
        addBurst(out, bounce.time, 0.8 * bounce.strength, 0.002, Biquad::highPass(3000.0, 0.7), noise);
        addModes(out, bounce.time, bounce.strength, steel, noise);
    }
    fadeTail(out, 0.15);
    return out;
}

Signal lifeEffect()
{
    Noise noise(5);
    const double length = 0.6;
    Signal out = silence(length);
    // The solenoid hammers at twice the mains frequency; the housing rattles along.
    Biquad housing = Biquad::bandPass(1400.0, 1.2);
    Biquad body = Biquad::lowPass(3500.0, 0.7);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        phase += 120.0 * (1.0 + 0.003 * std::sin(TwoPi * 7.0 * t)) / SampleRate;
        phase -= std::floor(phase);
        // A lopsided pulse: the armature strikes hard and falls back softly.
        const double strike = phase < 0.18 ? std::sin(Pi * phase / 0.18) : -0.22 * std::sin(Pi * (phase - 0.18) / 0.82);
        const double rattle = 0.25 * noise.next() * (phase < 0.3 ? 1.0 : 0.3);
        const double raw = std::tanh(3.0 * (strike + rattle));
        const double voiced = 0.55 * body.process(raw) + 0.9 * housing.process(raw);
        out[i] = static_cast<float>(voiced * gate(t, 0.004, length - 0.02, 0.025));
    }
    return out;
}

}  // namespace soundgen
