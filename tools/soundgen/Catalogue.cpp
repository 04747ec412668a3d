#include "Catalogue.h"

#include "Effects.h"
#include "FluidRenderer.h"
#include "Mastering.h"
#include "Songs.h"

namespace soundgen {
namespace {

// Effects peak just under full scale; music sits well below them, so clicks,
// points and buzzers cut through it.
constexpr double EffectPeakDb = -1.0;
constexpr double MusicRmsDb = -24.0;
constexpr double MusicPeakDb = -10.0;
// Jingles are squeezed a little harder than effects so their body is not lost under one drum hit.
constexpr double JingleHeadroomDb = 3.0;

// A loop is played twice and the second pass kept: the first pass's reverb and
// release tails then ring on into the loop's start, just as they will on repeat.
// The synth's chorus and reverb modulators do not repeat with the loop, so the
// kept pass starts on the third pass's opening (which is what truly follows its
// end) and crossfades into its own within a fraction of a second.
bool renderLoop(const Score& score, const std::string& soundFont, Signal& out)
{
    const long length = score.lengthSamples();
    const long crossfade = SampleRate / 4;
    // The limiter looks a little ahead, so render a few samples beyond the crossfade.
    const long extra = crossfade + 256;
    Signal full;
    if (!renderScore(score, soundFont, 3, 2 * length + extra, full))
        return false;
    scaleToRms(full, MusicRmsDb);
    limitPeaks(full, MusicPeakDb);
    out.assign(full.begin() + length, full.begin() + 2 * length);
    for (long i = 0; i < crossfade; ++i) {
        const float own = static_cast<float>(i) / static_cast<float>(crossfade);
        const std::size_t k = static_cast<std::size_t>(i);
        out[k] = own * out[k] + (1.0f - own) * full[static_cast<std::size_t>(2 * length + i)];
    }
    return true;
}

bool renderJingle(const Score& score, const std::string& soundFont, double tailSeconds, Signal& out)
{
    const long length = score.lengthSamples() + static_cast<long>(tailSeconds * SampleRate);
    if (!renderScore(score, soundFont, 1, length, out))
        return false;
    normalizePeak(out, EffectPeakDb + JingleHeadroomDb);
    limitPeaks(out, EffectPeakDb);
    // Fade the last of the tail so the jingle ends on silence.
    const std::size_t fade = static_cast<std::size_t>(0.3 * SampleRate);
    for (std::size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(fade));
    return true;
}

// headroomDb > 0 lifts the effect that far into the limiter, trading its sharpest
// transients for body; peakDb below the usual keeps long, steady effects from nagging.
Signal effect(Signal signal, double headroomDb = 0.0, double peakDb = EffectPeakDb)
{
    normalizePeak(signal, peakDb + headroomDb);
    if (headroomDb > 0.0)
        limitPeaks(signal, peakDb);
    return signal;
}

}  // namespace

const std::vector<MediaFile>& catalogue()
{
    static const std::vector<MediaFile> files = {
        {"snd_button-25.wav", "switch"}, {"snd_button-30.wav", "click"},
        {"snd_drive.wav", "drive"},      {"snd_back.wav", "back"},
        {"snd_crate.wav", "crate"},      {"snd_point.wav", "point"},
        {"snd_life.wav", "life"},        {"snd_fail.wav", "fail"},
        {"snd_win.wav", "win"},          {"music_gameover.wav", "game over"},
        {"music_menu.wav", "menu"},      {"music_game.wav", "game"},
    };
    return files;
}

bool makeMedia(const MediaFile& media, const std::string& soundFont, std::vector<std::int16_t>& samples,
               std::string& error)
{
    const std::string role = media.role;
    Signal signal;
    bool rendered = true;
    if (role == "switch")
        signal = effect(switchEffect());
    else if (role == "click")
        signal = effect(clickEffect());
    else if (role == "drive")
        signal = effect(driveEffect(), 8.0);
    else if (role == "back")
        signal = effect(backEffect(), 2.0, -3.0);
    else if (role == "crate")
        signal = effect(crateEffect(), 5.0);
    else if (role == "point")
        signal = effect(pointEffect(), 3.0);
    else if (role == "life")
        signal = effect(lifeEffect());
    else if (role == "fail")
        rendered = renderJingle(failScore(), soundFont, 0.5, signal);
    else if (role == "win")
        rendered = renderJingle(winScore(), soundFont, 0.8, signal);
    else if (role == "game over")
        rendered = renderLoop(gameOverScore(), soundFont, signal);
    else if (role == "menu")
        rendered = renderLoop(menuScore(), soundFont, signal);
    else if (role == "game")
        rendered = renderLoop(gameScore(), soundFont, signal);
    else
        rendered = false;
    if (!rendered) {
        error = "cannot render \"" + role + "\" with the SoundFont " + soundFont;
        return false;
    }
    samples = quantize(signal);
    return true;
}

}  // namespace soundgen
