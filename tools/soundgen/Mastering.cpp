#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace soundgen {
namespace {
constexpr std::size_t LookAhead = 64;  // about 3 ms
constexpr double ReleaseSeconds = 0.12;

double fromDb(double db) { return std::pow(10.0, db / 20.0); }
}  // namespace

double rmsDb(const Signal& signal)
{
    double sum = 0.0;
    for (float s : signal)
        sum += static_cast<double>(s) * s;
    return 10.0 * std::log10(std::max(sum / static_cast<double>(std::max<std::size_t>(signal.size(), 1)), 1e-20));
}

void scaleToRms(Signal& signal, double targetDb)
{
    const float gain = static_cast<float>(fromDb(targetDb - rmsDb(signal)));
    for (float& s : signal)
        s *= gain;
}

void limitPeaks(Signal& signal, double ceilingDb)
{
    const double ceiling = fromDb(ceilingDb);
    const std::size_t n = signal.size();
    std::vector<double> needed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double level = std::fabs(signal[i]);
        needed[i] = level > ceiling ? ceiling / level : 1.0;
    }
    // Lowest needed gain over the next LookAhead samples (a sliding minimum).
    std::vector<double> ahead(n);
    std::deque<std::size_t> window;
    for (std::size_t k = n; k-- > 0;) {
        while (!window.empty() && needed[window.back()] >= needed[k])
            window.pop_back();
        window.push_back(k);
        if (window.front() >= k + LookAhead)
            window.pop_front();
        ahead[k] = needed[window.front()];
    }
    // Averaging the minimum over the same span ramps the gain down in time, and every
    // value averaged at a peak is at most the gain that peak needs.
    const double release = 1.0 - std::exp(-1.0 / (ReleaseSeconds * SampleRate));
    double sum = 0.0;
    double gain = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += ahead[i];
        if (i >= LookAhead)
            sum -= ahead[i - LookAhead];
        const double ramp = sum / static_cast<double>(std::min(i + 1, LookAhead));
        gain = std::min(ramp, gain + (1.0 - gain) * release);
        signal[i] = static_cast<float>(signal[i] * gain);
    }
}

}  // namespace soundgen
