/*
 * Turns a score into sorted note-on and note-off events and plays them through one FluidSynth
 * instance. renderScore builds the settings and synth, loads the SoundFont, and sets each
 * channel's program and controllers. It then alternates between rendering audio up to an event's
 * sample and sending that event, renders the remaining tail, and averages the stereo output to
 * mono.
 */
#include "FluidRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace soundgen {
namespace {

struct Event {
    long sample;
    bool on;
    int channel;
    int key;
    int velocity;
};

std::vector<Event> schedule(const Score& score, int passes)
{
    std::vector<Event> events;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass is shifted by a whole score length: with a length of 100 samples, pass 2
        // starts at sample 200.
        const long offset = pass * score.lengthSamples();
        for (const Note& note : score.notes) {
            const long start = offset + static_cast<long>(note.tick) * score.samplesPerTick;
            const long end = start + static_cast<long>(note.length) * score.samplesPerTick;
            events.push_back({start, true, note.channel, note.key, note.velocity});
            events.push_back({end, false, note.channel, note.key, 0});
        }
    }
    // A note that ends where the same note starts again must stop before it restarts.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // stable_sort keeps the insertion order for anything this comparison treats as equal.
        return a.sample != b.sample ? a.sample < b.sample : (!a.on && b.on);
    });
    return events;
}

void quietLog(int, const char*, void*) {}

}  // namespace

bool renderScore(const Score& score, const std::string& soundFont, int passes, long samples, Signal& out)
{
    // Only these three levels are silenced; error and panic messages keep their existing handler.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, quietLog, nullptr);
    std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> settings(new_fluid_settings(),
                                                                            delete_fluid_settings);
    if (!settings)
        return false;
    fluid_settings_setnum(settings.get(), "synth.sample-rate", SampleRate);
    // One rendering thread keeps the output identical from run to run.
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    // The synth is declared after the settings it was built from, so it is destroyed first.
    std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)> synth(new_fluid_synth(settings.get()), delete_fluid_synth);
    if (!synth || fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
        return false;
    for (const Instrument& instrument : score.instruments) {
        // The drum channel gets no program change; volume, reverb and chorus are still set on it.
        if (instrument.channel != DrumChannel)
            fluid_synth_program_change(synth.get(), instrument.channel, instrument.program);
        fluid_synth_cc(synth.get(), instrument.channel, 7, instrument.volume);
        fluid_synth_cc(synth.get(), instrument.channel, 91, instrument.reverb);
        fluid_synth_cc(synth.get(), instrument.channel, 93, instrument.chorus);
    }

    std::vector<float> left(static_cast<std::size_t>(samples));
    std::vector<float> right(static_cast<std::size_t>(samples));
    long done = 0;
    // Writes separate left and right buffers at offset done in chunks of at most 4096 frames; if
    // end is not past done, nothing is written.
    auto renderUntil = [&](long end) {
        while (done < end) {
            const int chunk = static_cast<int>(std::min(end - done, 4096L));
            fluid_synth_write_float(synth.get(), chunk, left.data(), static_cast<int>(done), 1, right.data(),
                                    static_cast<int>(done), 1);
            done += chunk;
        }
    };
    for (const Event& event : schedule(score, passes)) {
        // The events are sorted, so once one falls at or past the end of the buffer, all the rest
        // do too.
        if (event.sample >= samples)
            break;
        renderUntil(event.sample);
        if (event.on)
            fluid_synth_noteon(synth.get(), event.channel, event.key, event.velocity);
        else
            fluid_synth_noteoff(synth.get(), event.channel, event.key);
    }
    // Fills whatever is left after the last event, which holds the passes' release and reverb
    // tails.
    renderUntil(samples);

    out.resize(left.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = 0.5f * (left[i] + right[i]);
    return true;
}

}  // namespace soundgen
