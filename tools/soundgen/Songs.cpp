#include "Songs.h"

#include <vector>

namespace soundgen {
namespace {

// General MIDI drum keys.
constexpr int Kick = 36;
constexpr int SideStick = 37;
constexpr int Snare = 38;
constexpr int Clap = 39;
constexpr int ClosedHat = 42;
constexpr int PedalHat = 44;
constexpr int OpenHat = 46;
constexpr int Crash = 49;
constexpr int Ride = 51;
constexpr int Tambourine = 54;

// General MIDI programs, 0-based.
constexpr int ElectricPiano = 4;
constexpr int Vibraphone = 11;
constexpr int DrawbarOrgan = 16;
constexpr int FingerBass = 33;
constexpr int SynthBass = 38;
constexpr int SynthVoice = 54;
constexpr int Trombone = 57;
constexpr int Tuba = 58;
constexpr int SynthBrass = 62;
constexpr int TenorSax = 66;
constexpr int SquareLead = 80;
constexpr int SawLead = 81;
constexpr int WarmPad = 89;
constexpr int ChoirPad = 91;
constexpr int AcousticPiano = 0;

// Tick of a straight sixteenth within a bar, pushed late on the off-sixteenths for swing.
int swung(int bar, int sixteenth) { return bar * TicksPerBar + sixteenth * 3 + (sixteenth % 2 == 1 ? 1 : 0); }

int straight(int bar, int sixteenth) { return bar * TicksPerBar + sixteenth * 3; }

// Tick of a shuffled eighth: the second of each pair falls on the last triplet.
int shuffled(int bar, int eighth) { return bar * TicksPerBar + (eighth / 2) * TicksPerBeat + (eighth % 2) * 8; }

struct Phrase {
    int sixteenth;
    int sixteenths;
    int key;
};

}  // namespace

Score menuScore()
{
    Score score{1225, 8 * TicksPerBar, {}, {}};  // 90 bpm: a beat is 14700 samples
    const int keys = 0, bass = 1, hook = 2;
    score.instruments = {{keys, ElectricPiano, 112, 50, 40},
                         {bass, FingerBass, 110, 10, 0},
                         {hook, Vibraphone, 127, 70, 20},
                         {DrumChannel, 0, 118, 20, 0}};
    // Dm9, Bbmaj9, Gm9, A7(b9): two bars each, voiced close around middle C.
    const std::vector<std::vector<int>> voicings = {
        {53, 57, 60, 64}, {50, 53, 57, 60}, {53, 57, 58, 62}, {55, 58, 61, 64}};
    const int roots[] = {38, 34, 31, 33};
    for (int bar = 0; bar < 8; ++bar) {
        const int chord = bar / 2;
        const bool second = bar % 2 == 1;
        const std::vector<int>& voicing = voicings[chord];
        const int root = roots[chord];

        score.chord(swung(bar, 0), 20, keys, voicing, 78);
        score.chord(swung(bar, second ? 10 : 7), 10, keys, voicing, 62);

        score.add(swung(bar, 0), 14, bass, root, 104);
        score.add(swung(bar, 7), 5, bass, root + 12, 80);
        score.add(swung(bar, 10), 8, bass, root + (second ? 7 : 0), 96);
        if (second) {
            // A chromatic step up into the next chord's root.
            const int next = roots[(chord + 1) % 4];
            score.add(swung(bar, 14), 5, bass, next + (next > root ? -1 : 1), 84);
        }

        score.hit(swung(bar, 0), Kick, 118);
        score.hit(swung(bar, 10), Kick, 100);
        if (second) {
            score.hit(swung(bar, 7), Kick, 88);
            score.hit(swung(bar, 15), Snare, 38);
        }
        score.hit(swung(bar, 4), Snare, 112);
        score.hit(swung(bar, 12), Snare, 112);
        for (int s = 0; s < 16; s += 2)
            score.hit(swung(bar, s), ClosedHat, s % 4 == 0 ? 84 : 58);
        score.hit(swung(bar, 15), ClosedHat, 40);
        if (bar % 4 == 3)
            score.hit(swung(bar, 14), OpenHat, 70);
    }
    // The hook answers in the second half: a falling line over the third and fourth chords too.
    const std::vector<Phrase> hookLine = {{0, 3, 74},  {3, 3, 72},  {6, 4, 69},  {10, 6, 72},
                                          {16, 3, 77}, {19, 3, 76}, {22, 4, 74}, {26, 6, 69}};
    for (int half : {4, 6})
        for (const Phrase& p : hookLine)
            score.add(swung(half + p.sixteenth / 16, p.sixteenth % 16), p.sixteenths * 3, hook,
                      p.key - (half == 6 ? 2 : 0), 92);
    return score;
}

Score gameScore()
{
    Score score{799, 16 * TicksPerBar, {}, {}};  // 138 bpm: a beat is 9588 samples
    const int bass = 0, pad = 1, arp = 2, lead = 3;
    score.instruments = {{bass, SynthBass, 108, 10, 0},
                         {pad, WarmPad, 72, 90, 60},
                         {arp, SawLead, 108, 70, 80},
                         {lead, SquareLead, 80, 90, 70},
                         {DrumChannel, 0, 120, 15, 0}};
    // Am, F, C, G, one bar each.
    const int roots[] = {45, 41, 48, 43};
    const std::vector<std::vector<int>> pads = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
    const std::vector<std::vector<int>> arps = {{69, 72, 76, 81}, {69, 72, 77, 81}, {67, 72, 76, 79}, {67, 71, 74, 79}};
    const int arpOrder[] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1};
    for (int bar = 0; bar < 16; ++bar) {
        const int chord = bar % 4;
        for (int beat = 0; beat < 4; ++beat) {
            score.hit(straight(bar, beat * 4), Kick, 120);
            score.hit(straight(bar, beat * 4 + 2), OpenHat, 76);
            for (int s : {1, 3})
                score.hit(straight(bar, beat * 4 + s), ClosedHat, 46);
            // The rolling bass fills the three sixteenths between kicks.
            for (int s = 1; s < 4; ++s)
                score.add(straight(bar, beat * 4 + s), 2, bass, roots[chord] - 12 + (s == 3 ? 12 : 0),
                          s == 1 ? 108 : 92);
        }
        score.hit(straight(bar, 4), Clap, 96);
        score.hit(straight(bar, 12), Clap, 96);
        score.chord(straight(bar, 0), TicksPerBar, pad, pads[chord], 74);
        if (bar >= 2)
            for (int s = 0; s < 16; ++s)
                score.add(straight(bar, s), 2, arp, arps[chord][arpOrder[s]], s % 4 == 0 ? 92 : 70);
    }
    score.hit(0, Crash, 96);
    score.hit(straight(8, 0), Crash, 96);
    // A snare roll lifts the last bar back into the crash at the top of the loop.
    for (int s = 0; s < 16; ++s)
        score.hit(straight(15, s), Snare, 40 + s * 5);
    const std::vector<Phrase> melody = {{0, 6, 76},  {6, 4, 72},  {10, 6, 69}, {16, 6, 77}, {22, 4, 76}, {26, 6, 72},
                                        {32, 6, 76}, {38, 4, 79}, {42, 6, 76}, {48, 8, 74}, {56, 4, 71}, {60, 4, 74}};
    for (int start : {8, 12})
        for (const Phrase& p : melody)
            score.add(straight(start, 0) + p.sixteenth * 3, p.sixteenths * 3 - 1, lead, p.key + 12, 96);
    return score;
}

Score gameOverScore()
{
    Score score{1125, 12 * TicksPerBar, {}, {}};  // 98 bpm: a beat is 13500 samples
    const int bass = 0, piano = 1, sax = 2, organ = 3;
    score.instruments = {{bass, FingerBass, 96, 10, 0},
                         {piano, AcousticPiano, 127, 40, 0},
                         {sax, TenorSax, 116, 60, 10},
                         {organ, DrawbarOrgan, 100, 50, 30},
                         {DrumChannel, 0, 116, 30, 0}};
    // Twelve-bar changes in F: F7 x4, Bb7 x2, F7 x2, C7, Bb7, F7, C7.
    const char changes[] = "FFFFBBFFCBFC";
    auto rootOf = [](char c) { return c == 'F' ? 41 : c == 'B' ? 46 : 48; };
    auto shellOf = [](char c) {
        return c == 'F' ? std::vector<int>{57, 63, 65}
            : c == 'B'  ? std::vector<int>{56, 62, 65}
                        : std::vector<int>{58, 64, 67};
    };
    for (int bar = 0; bar < 12; ++bar) {
        const char chord = changes[bar];
        const int root = rootOf(chord) - (chord == 'F' ? 0 : 12);
        const bool secondOfPair = bar > 0 && changes[bar - 1] == chord && (bar % 2 == 1);
        // Walking boogie bass: up 1-3-5-6, and back down b7-6-5-3 when the chord stays.
        const int up[] = {0, 4, 7, 9};
        const int down[] = {10, 9, 7, 4};
        for (int beat = 0; beat < 4; ++beat) {
            score.add(shuffled(bar, beat * 2), 7, bass, root + (secondOfPair ? down[beat] : up[beat]), 100);
            score.add(shuffled(bar, beat * 2 + 1), 3, bass, root + (secondOfPair ? down[beat] : up[beat]), 70);
        }
        for (int beat = 0; beat < 4; ++beat)
            score.chord(shuffled(bar, beat * 2 + 1), 3, piano, shellOf(chord), beat % 2 == 1 ? 100 : 84);
        score.chord(shuffled(bar, 0), TicksPerBar - 2, organ, shellOf(chord), 80);

        for (int eighth = 0; eighth < 8; ++eighth)
            score.hit(shuffled(bar, eighth), Ride, eighth % 2 == 0 ? 84 : 56);
        score.hit(shuffled(bar, 0), Kick, 112);
        score.hit(shuffled(bar, 3), Kick, 80);
        score.hit(shuffled(bar, 4), Kick, 104);
        score.hit(shuffled(bar, 2), Snare, 108);
        score.hit(shuffled(bar, 6), Snare, 112);
        score.hit(shuffled(bar, 2), Tambourine, 64);
        score.hit(shuffled(bar, 6), Tambourine, 64);
        score.hit(shuffled(bar, 1), PedalHat, 50);
        score.hit(shuffled(bar, 5), PedalHat, 50);
        if (bar == 11) {
            score.hit(shuffled(bar, 5), SideStick, 70);
            score.hit(shuffled(bar, 7), Snare, 90);
        }
    }
    score.hit(0, Crash, 92);
    // The horn riff: root, minor third bent up to the major, fifth, sixth, seventh, and back.
    const struct {
        int tick;
        int length;
        int step;
    } riff[] = {{0, 7, 0}, {8, 3, 3}, {12, 7, 4}, {20, 3, 7}, {24, 7, 9}, {32, 3, 10}, {36, 10, 9}};
    for (int bar : {0, 2, 4, 6, 8, 10}) {
        const int root = rootOf(changes[bar]) + 12;
        for (const auto& note : riff)
            score.add(bar * TicksPerBar + note.tick, note.length, sax, root + note.step, 96);
    }
    return score;
}

Score failScore()
{
    Score score{1100, 5 * TicksPerBeat, {}, {}};  // about 100 bpm
    const int horn = 0, low = 1;
    score.instruments = {{horn, Trombone, 118, 60, 0}, {low, Tuba, 100, 40, 0}, {DrumChannel, 0, 110, 30, 0}};
    // Four sagging steps down a semitone each, the last one held.
    const int line[] = {62, 61, 60, 59};
    for (int i = 0; i < 4; ++i) {
        const int length = i == 3 ? 24 : 10;
        score.add(i * TicksPerBeat, length, horn, line[i], 104);
        score.add(i * TicksPerBeat, length, low, line[i] - 24, 96);
        score.hit(i * TicksPerBeat, Kick, 100);
        if (i % 2 == 1)
            score.hit(i * TicksPerBeat, Snare, 92);
    }
    score.hit(3 * TicksPerBeat, Crash, 70);
    return score;
}

Score winScore()
{
    Score score{919, 5 * TicksPerBeat, {}, {}};  // 120 bpm
    const int arp = 0, brass = 1, voices = 2, choir = 3;
    score.instruments = {{arp, SawLead, 127, 60, 127},
                         {brass, SynthBrass, 110, 70, 127},
                         {voices, SynthVoice, 120, 90, 127},
                         {choir, ChoirPad, 100, 90, 127},
                         {DrumChannel, 0, 100, 60, 0}};
    // C major climbing two octaves in sixteenths...
    const int climb[] = {60, 64, 67, 72, 76, 79};
    for (int i = 0; i < 6; ++i)
        score.add(i * 3, 3, arp, climb[i], 100 + i * 5);
    // ...then the whole chord, sung and blown, held to the end.
    const int landing = 6 * 3;
    const std::vector<int> chord = {60, 64, 67, 72, 76};
    score.chord(landing, score.lengthTicks - landing, brass, {48, 60, 64, 67, 72}, 100);
    score.chord(landing, score.lengthTicks - landing, voices, chord, 110);
    score.chord(landing, score.lengthTicks - landing, choir, chord, 96);
    score.add(landing, 6, arp, 84, 110);
    score.hit(landing, Crash, 100);
    score.hit(landing, Kick, 110);
    for (int i = 0; i < 6; ++i)
        score.hit(i * 3, ClosedHat, 50 + i * 8);
    return score;
}

}  // namespace soundgen
