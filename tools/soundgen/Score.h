// A piece of music as General MIDI instruments and timed notes, ready for rendering.
#pragma once

#include <vector>

namespace soundgen {

// Time runs in ticks of a twelfth of a beat: straight sixteenths fall on multiples of
// three and shuffled eighths on 0 and 8, so both feels share one grid.
constexpr int TicksPerBeat = 12;
constexpr int TicksPerBar = 4 * TicksPerBeat;
constexpr int DrumChannel = 9;

struct Instrument {
    int channel;
    int program;  // General MIDI program, 0-based; ignored on the drum channel
    int volume;   // controller 7
    int reverb;   // controller 91
    int chorus;   // controller 93
};

struct Note {
    int tick;
    int length;
    int channel;
    int key;
    int velocity;
};

struct Score {
    int samplesPerTick;
    int lengthTicks;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;

    void add(int tick, int length, int channel, int key, int velocity)
    {
        notes.push_back({tick, length, channel, key, velocity});
    }
    void chord(int tick, int length, int channel, const std::vector<int>& keys, int velocity)
    {
        for (int key : keys)
            add(tick, length, channel, key, velocity);
    }
    void hit(int tick, int key, int velocity) { add(tick, 6, DrumChannel, key, velocity); }
    long lengthSamples() const { return static_cast<long>(lengthTicks) * samplesPerTick; }
};

}  // namespace soundgen
